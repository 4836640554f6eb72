"""The sample dealership's published site with the web-space kit on a real Apache 2.4 with PHP:
phones sent to the mobile site, the desktop cookie, the protected area, thumbnails, the mail
script behind the real contact forms, and that no generated page needs a missing file.
Run by CTest with /usr/bin/python3 and the path of karvista-cli."""

import base64
import gzip
import html.parser
import http.client
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webspace_fixture as wf  # noqa: E402
import chromium  # noqa: E402

CLI = None
SITE_URL = "www.autohaus-sonnental.example"  # CurrentSiteUrl of the sample dealership
IPHONE = ("Mozilla/5.0 (iPhone; CPU iPhone OS 16_0 like Mac OS X) AppleWebKit/605.1.15 "
          "(KHTML, like Gecko) Version/16.0 Mobile/15E148 Safari/604.1")
ANDROID = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
           "Chrome/116.0.0.0 Mobile Safari/537.36")
IPAD = ("Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
        "Version/16.0 Mobile/15E148 Safari/604.1")
ANDROID_TABLET = ("Mozilla/5.0 (Linux; Android 12; SM-T870) AppleWebKit/537.36 (KHTML, like Gecko) "
                  "Chrome/116.0.0.0 Safari/537.36")
DESKTOP = ("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
           "Chrome/116.0.0.0 Safari/537.36")
WINDOWS_FIREFOX = "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:120.0) Gecko/20100101 Firefox/120.0"
PHP_TROUBLE = r"(Warning|Notice|Deprecated|Fatal error|Parse error)"

server = None


def setUpModule():
    global server
    if not os.path.exists(os.path.join(wf.KIT_DIR, "js", "jquery-1.10.2.min.js")):
        raise RuntimeError("share/webspace/js is empty: run scripts/setup (npm ci) first")
    server = wf.DemoSiteServer(CLI).start()


def tearDownModule():
    if server:
        server.cleanup()


def request(path, method="GET", headers=None, body=None):
    conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30)
    h = {"User-Agent": DESKTOP}
    h.update(headers or {})
    if isinstance(body, dict):
        body = urllib.parse.urlencode(body)
        h["Content-Type"] = "application/x-www-form-urlencoded"
    conn.request(method, path, body=body, headers=h)
    r = conn.getresponse()
    data = r.read()
    conn.close()
    return r.status, r, data


def basic(login, password):
    token = base64.b64encode(("%s:%s" % (login, password)).encode("utf-8")).decode()
    return {"Authorization": "Basic " + token}


def image_size(data):
    """Width and height of a JPEG, PNG or GIF."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", data[16:24])
    if data[:6] in (b"GIF87a", b"GIF89a"):
        return struct.unpack("<HH", data[6:10])
    i = 2
    while i < len(data):
        marker, size = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        i += 2 + size
    raise ValueError("no picture")


class _Forms(html.parser.HTMLParser):
    """The forms of a page: action and every named field with the value the page gives it."""

    def __init__(self):
        super().__init__()
        self.forms = []
        self._select = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "form":
            self.forms.append({"action": a.get("action", ""), "fields": {}})
        elif self.forms and tag in ("input", "textarea", "select") and a.get("name"):
            if a.get("type") in ("submit", "reset", "button"):
                return
            self.forms[-1]["fields"][a["name"]] = a.get("value") or ""
            self._select = a["name"] if tag == "select" else None


def page_forms(path, agent=DESKTOP):
    status, _, body = request(path, headers={"User-Agent": agent})
    assert status == 200, path
    parser = _Forms()
    parser.feed(body.decode("utf-8"))
    return parser.forms


class DetectorTest(unittest.TestCase):
    """Mobile_Detect on its own, through PHP's command line."""

    def test_user_agents(self):
        cases = [(IPHONE, True), (ANDROID, True), (IPAD, True), (ANDROID_TABLET, True),
                 ("Opera/9.80 (J2ME/MIDP; Opera Mini/9.80 (S60; SymbOS; Opera Mobi/23.348; U; en) "
                  "Presto/2.5.25 Version/10.54", True),
                 ("Mozilla/5.0 (Windows Phone 10.0; Android 6.0.1; Microsoft; Lumia 950) "
                  "AppleWebKit/537.36 (KHTML, like Gecko) Chrome/52.0 Mobile Safari/537.36 Edge/15.15063", True),
                 (DESKTOP, False), (WINDOWS_FIREFOX, False),
                 ("Mozilla/5.0 (Macintosh; Intel Mac OS X 13_5) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                  "Version/16.6 Safari/605.1.15", False),
                 ("", False)]
        script = ("require $argv[1]; $d = new Mobile_Detect([], $argv[2]); "
                  "echo $d->isMobile() ? 'mobile' : 'desktop';")
        for agent, mobile in cases:
            out = subprocess.run(["php", "-r", script, os.path.join(wf.KIT_DIR, "detectmobilebrowser.php"), agent],
                                 capture_output=True, text=True, check=True).stdout
            self.assertEqual(out, "mobile" if mobile else "desktop", agent)


class RedirectTest(unittest.TestCase):
    def test_phone_on_a_desktop_page_goes_to_the_mobile_site(self):
        for page in ("index.php", "neu.php", "meinung.php"):
            for agent in (IPHONE, ANDROID, IPAD):
                status, r, _ = request("/" + page, headers={"User-Agent": agent})
                self.assertEqual(status, 301, (page, agent))
                # The sample branch is a new one, so its site runs on "https://".
                self.assertEqual(r.getheader("Location"), "https://%s/mobil/%s" % (SITE_URL, page))

    def test_view_desktop_sets_the_cookie_and_keeps_the_phone_on_the_desktop_site(self):
        status, r, body = request("/index.php?view=desktop", headers={"User-Agent": IPHONE})
        self.assertEqual(status, 200)
        self.assertRegex(r.getheader("Set-Cookie") or "", r"^desktop=true;.*path=/")
        self.assertNotRegex(body.decode("utf-8"), PHP_TROUBLE)
        status, _, _ = request("/neu.php", headers={"User-Agent": IPHONE, "Cookie": "desktop=true"})
        self.assertEqual(status, 200)


class ProtectedAreaTest(unittest.TestCase):
    def test_login_from_the_user_list(self):
        self.assertGreaterEqual(len(server.users), 1)
        for page, agent in (("/gesichert/index.php", DESKTOP), ("/mobil/gesichert/index.php", IPHONE)):
            status, r, _ = request(page, headers={"User-Agent": agent})
            self.assertEqual(status, 401, page)
            self.assertIn('realm="gesicherter Bereich"', r.getheader("WWW-Authenticate"))
            for login, password in server.users:
                status, _, body = request(page, headers=dict(basic(login, password), **{"User-Agent": agent}))
                self.assertEqual(status, 200, (page, login))
                self.assertIn("Händlerbereich", body.decode("utf-8"))
            wrong = dict(basic(server.users[0][0], "falsch"), **{"User-Agent": agent})
            self.assertEqual(request(page, headers=wrong)[0], 401)

    def test_user_list_holds_bcrypt_lines_and_is_not_served(self):
        with open(os.path.join(server.docroot, "gesichert", ".htpasswd")) as f:
            lines = f.read().split()
        self.assertEqual(len(lines), len(server.users))
        for line in lines:
            self.assertRegex(line, r"^[^:]+:\$2y\$\d\d\$")
        self.assertEqual(request("/gesichert/.htpasswd", headers=basic(*server.users[0]))[0], 403)
        self.assertFalse(os.path.exists(os.path.join(server.docroot, "gesichert", "sec.htpasswd")))


class DownloadFolderTest(unittest.TestCase):
    """data/ holds the dealer's downloads. A script that reaches it by hand (the program refuses
    such names when a document is loaded) is sent back as a file, never run."""

    SCRIPT = b'<?php echo "LAUF" . (6 * 7); ?>\n'

    def place(self, relative):
        path = os.path.join(server.docroot, relative)
        with open(path, "wb") as f:
            f.write(self.SCRIPT)
        os.chmod(path, 0o644)
        self.addCleanup(os.remove, path)

    def test_the_server_runs_phtml_elsewhere(self):
        # Without the rules of data/ this server runs .phtml as PHP, as a standard one does.
        self.place("probe-lauf.phtml")
        status, _, body = request("/probe-lauf.phtml")
        self.assertEqual((status, body.strip()), (200, b"LAUF42"))

    def test_scripts_in_data_come_back_as_files(self):
        self.assertTrue(os.path.exists(os.path.join(server.docroot, "data", ".htaccess")))
        for area in ("data", os.path.join("gesichert", "data")):
            for name in ("probe.phtml", "probe.php", "PROBE.PHP", "probe.php5", "probe.phar",
                         "probe.pl", "probe.cgi", "probe.shtml"):
                with self.subTest(area=area, name=name):
                    self.place(os.path.join(area, name))
                    headers = basic(*server.users[0]) if area != "data" else None
                    status, r, body = request("/%s/%s" % (area, name), headers=headers)
                    self.assertEqual(status, 200)
                    self.assertEqual(body, self.SCRIPT)
                    self.assertEqual(r.getheader("Content-Disposition"), "attachment")
                    self.assertEqual(r.getheader("Content-Type"), "application/octet-stream")

    def test_documents_are_downloads(self):
        names = [n for n in os.listdir(os.path.join(server.docroot, "data")) if not n.startswith(".")]
        self.assertTrue(names)
        for name in names:
            status, r, _ = request("/data/" + urllib.parse.quote(name))
            self.assertEqual(status, 200, name)
            self.assertEqual(r.getheader("Content-Disposition"), "attachment", name)
        self.assertEqual(request("/data/.htaccess")[0], 403)


class ThumbnailTest(unittest.TestCase):
    def test_scaled_copy_served_again_from_the_cache(self):
        cache = os.path.join(server.docroot, "images", "cache")
        with open(os.path.join(server.docroot, "images", "neu-1.jpg"), "rb") as f:
            w, h = image_size(f.read())
        for name, width, ex, mime, expected in (
                ("neu-1.jpg", 200, "t", "image/jpeg", (200, h * 200 / w)),
                ("neu-1.jpg", 80, "l", "image/jpeg", (80, h * 80 / w)),
                ("probe.png", 160, "t", "image/png", (160, 80))):
            path = "/images/showthump.php?b=%d&ex=%s&p=%s" % (width, ex, name)
            status, r, data = request(path)
            self.assertEqual(status, 200, name)
            self.assertEqual(r.getheader("Content-Type"), mime)
            got = image_size(data)
            self.assertEqual(got[0], expected[0])
            self.assertLessEqual(abs(got[1] - expected[1]), 1)
            self.assertTrue(os.path.exists(os.path.join(cache, "%s%d-%s" % (ex, width, name))))
            self.assertEqual(request(path)[2], data)

    def test_walking_through_the_widths_does_not_fill_the_cache(self):
        cache = os.path.join(server.docroot, "images", "cache")
        with open(os.path.join(server.docroot, "images", "neu-2.jpg"), "rb") as f:
            w, _ = image_size(f.read())
        widths = [b for b in range(1, 400, 7) if b < w] + [120]
        for b in widths:
            status, _, data = request("/images/showthump.php?b=%d&ex=t&p=neu-2.jpg" % b)
            self.assertEqual(status, 200, b)
            self.assertEqual(image_size(data)[0], b)  # still served at the asked width
        copies = [f for f in os.listdir(cache) if f.endswith("-neu-2.jpg")]
        # The fixed widths (thumbnail, mobile list) and at most three others, whoever asked.
        self.assertIn("t120-neu-2.jpg", copies)
        others = [f for f in copies if f not in ("t120-neu-2.jpg", "l80-neu-2.jpg")]
        self.assertLessEqual(len(others), 3, copies)
        self.assertFalse([f for f in os.listdir(cache) if f.endswith(".tmp")])

    def test_a_small_picture_is_not_enlarged(self):
        with open(os.path.join(server.docroot, "images", "logo.jpg"), "rb") as f:
            size = image_size(f.read())
        status, _, data = request("/images/showthump.php?b=5000&ex=t&p=logo.jpg")
        self.assertEqual(status, 200)
        self.assertEqual(image_size(data), size)

    def test_only_files_directly_in_images(self):
        for p in ("../x", "../detectmobilebrowser.php", "..%2Fqv2mail.conf.php", "/etc/passwd",
                  "cache/../neu-1.jpg", ".htaccess", "showthump.php", "missing.jpg", "neu-1.jpg%00.png", ""):
            status, _, _ = request("/images/showthump.php?b=100&ex=t&p=" + p)
            self.assertEqual(status, 404, p)


class MailScriptTest(unittest.TestCase):
    """The contact forms of the generated pages, posted as a visitor fills them in."""

    VISITOR = {"betreff": "Probefahrt", "name": "Jürgen Weiß", "mail": "juergen@kunde.example",
               "text": "Ich möchte den Wagen Probe fahren.\r\nAm liebsten Samstag.",
               "s2": "0603", "s3": "AKH", "hersteller": "Vela", "typ": "Aurora", "kw": "110",
               "ccm": "1498", "edat": "03/2024", "strasse": "Lindenweg 3", "plz": "12345",
               "ort": "Musterstadt", "tel": "0123 4567", "datum": "Freitag, 12. Juni, 9 Uhr"}

    @classmethod
    def setUpClass(cls):
        cls.general, cls.order = page_forms("/meinung.php")[:2]
        cls.mobile_general = page_forms("/mobil/meinung.php", IPHONE)[0]
        cls.appointment = page_forms("/mobil/termin.php", IPHONE)[0]

    def setUp(self):
        server.clear_mails()

    def filled(self, form, **changes):
        fields = dict(form["fields"])
        for name in fields:
            if name in self.VISITOR and not fields[name]:
                fields[name] = self.VISITOR[name]
        fields.update(changes)
        return fields

    def post(self, form, fields, folder="/"):
        return request(urllib.parse.urljoin(folder, form["action"]), "POST", body=fields)

    def subject(self, msg):
        encoded = re.search(r"^Subject: =\?UTF-8\?B\?([A-Za-z0-9+/=]+)\?=", msg, re.M).group(1)
        return base64.b64decode(encoded).decode()

    def test_the_forms_post_to_the_mail_script_for_this_branch(self):
        for form in (self.general, self.order, self.mobile_general, self.appointment):
            self.assertEqual(form["action"], "qv2mail.php")
            self.assertEqual(form["fields"]["empfaenger"], server.customer)

    def test_inquiry_goes_to_the_configured_address(self):
        status, r, _ = self.post(self.general, self.filled(self.general))
        self.assertEqual(status, 303)
        self.assertEqual(r.getheader("Location"), "mail.php")
        self.assertEqual(request("/mail.php")[0], 200)
        mails = server.mails()
        self.assertEqual(len(mails), 1)
        msg, args = mails[0]
        self.assertIn("To: " + server.dealer_mail, msg)
        self.assertIn("Reply-To: juergen@kunde.example", msg)
        self.assertEqual(self.subject(msg), self.general["fields"]["grund"] + " - Probefahrt")
        self.assertIn("Jürgen Weiß", msg)
        self.assertIn("Am liebsten Samstag.", msg)
        self.assertIn("-f" + server.dealer_mail, args)

    def test_the_thank_you_page_has_the_extension_of_the_site_the_form_came_from(self):
        self.assertEqual(self.general["fields"]["endung"], ".php")
        self.assertEqual(self.order["fields"]["endung"], ".php")
        # A classic site of ".htm" pages has mail.htm; nothing else than the two extensions
        # of generated pages can be named.
        for endung, thanks in ((".htm", "mail.htm"), (".php", "mail.php"), ("", "mail.php"),
                               ("../x", "mail.php"), ("https://fremd.example/", "mail.php")):
            status, r, _ = self.post(self.general, self.filled(self.general, endung=endung))
            self.assertEqual(status, 303, endung)
            self.assertEqual(r.getheader("Location"), thanks, endung)
        # The mobile thank-you page leads to the start page the site has.
        status, _, body = request("/mobil/mail.php", headers={"User-Agent": IPHONE})
        self.assertEqual(status, 200)
        self.assertIn(b'href="index.php"', body)
        self.assertNotIn(b"<?", body)

    def test_parts_order_and_the_mobile_forms(self):
        self.assertEqual(self.post(self.order, self.filled(self.order, text="Bremsbeläge vorn"))[0], 303)
        status, r, _ = self.post(self.mobile_general, self.filled(self.mobile_general), "/mobil/")
        self.assertEqual(status, 303)
        self.assertEqual(request("/mobil/" + r.getheader("Location"), headers={"User-Agent": IPHONE})[0], 200)
        self.assertEqual(self.post(self.appointment, self.filled(self.appointment, betreff="Inspektion",
                                                                 text="Mit Ölwechsel bitte."), "/mobil/")[0], 303)
        mails = server.mails()
        self.assertEqual(len(mails), 3)
        for msg, _ in mails:
            self.assertIn("To: " + server.dealer_mail, msg)
        order = [m for m, _ in mails if "Bremsbeläge" in m][0]
        self.assertRegex(order, r"Schlüsselnr\. Feld 2:\s+0603")
        self.assertRegex(order, r"Strasse:\s+Lindenweg 3")
        appointment = [m for m, _ in mails if "Ölwechsel" in m][0]
        self.assertRegex(appointment, r"Wunschtermin:\s+Freitag, 12\. Juni, 9 Uhr")
        self.assertRegex(appointment, r"Anliegen:\s+Inspektion")

    def test_refused_posts_send_nothing(self):
        g, o, a = self.general, self.order, self.appointment
        cases = [
            ("header in mail", g, dict(mail="a@kunde.example\r\nBcc: opfer@fremd.example"), 400),
            ("header in name", g, dict(name="X\nBcc: opfer@fremd.example"), 400),
            ("header in subject", g, dict(betreff="Probefahrt\r\nCc: opfer@fremd.example"), 400),
            ("header in reason", g, dict(grund="Anfrage\rTo: opfer@fremd.example"), 400),
            ("header in date", a, dict(datum="Freitag\r\nBcc: opfer@fremd.example"), 400),
            ("header in telephone", a, dict(tel="0123\nBcc: opfer@fremd.example"), 400),
            ("invalid address", g, dict(mail="kein-at-zeichen"), 400),
            ("prompt as subject", g, dict(betreff="Bitte wählen Sie den Betreff Ihrer Mail"), 400),
            ("missing text", g, dict(text=""), 400),
            ("order without street", o, dict(strasse=""), 400),
            ("order with bad postcode", o, dict(plz="12a45"), 400),
            ("appointment without date", a, dict(datum=""), 400),
            ("address as recipient", g, dict(empfaenger="opfer@fremd.example"), 500),
            ("unknown recipient", g, dict(empfaenger="99999"), 500),
        ]
        for label, form, changes, expected in cases:
            status, _, body = self.post(form, self.filled(form, **changes))
            self.assertEqual(status, expected, label)
            self.assertIn("Ihre Nachricht wurde nicht gesendet", body.decode("utf-8"), label)
            self.assertNotIn("opfer@", body.decode("utf-8"), label)
        fields = self.filled(g)
        fields["name[]"] = fields.pop("name")
        self.assertEqual(self.post(g, fields)[0], 400)
        self.assertEqual(server.mails(), [])
        self.assertEqual(request("/qv2mail.php")[0], 405)

    def test_the_configuration_is_not_served(self):
        status, _, body = request("/qv2mail.conf.php")
        self.assertEqual(status, 404)
        self.assertNotIn(server.dealer_mail, body.decode("utf-8"))


class _Refs(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.refs = []

    def handle_starttag(self, tag, attrs):
        for key, value in attrs:
            # srcset: the WebP copies the mobile pages offer beside their JPEGs.
            # A srcset lists its candidates, each an address and its width, by commas.
            values = ([c.split()[0] for c in value.split(",") if c.strip()]
                      if key == "srcset" and value else [value])
            for value in values:
                if key in ("src", "href", "srcset") and value and not re.match(
                        r"(#|mailto:|tel:|javascript:|https?:|//)", value, re.I):
                    self.refs.append(value)


class CompletenessTest(unittest.TestCase):
    def test_no_generated_page_needs_a_missing_file(self):
        # mobil/noextern.htm belongs to the mobile preview only (its fixed "Zurück" link names
        # the preview's index.htm); the published site never links to it.
        pages = [f for f in server.generated_files()
                 if f.endswith((".php", ".htm")) and f != "mobil/noextern.htm"]
        self.assertGreater(len(pages), 50)
        checked = set()
        sheets = set()
        for page in pages:
            agent = IPHONE if page.startswith("mobil/") else DESKTOP
            headers = dict(basic(*server.users[0]), **{"User-Agent": agent})
            status, _, body = request("/" + page, headers=headers)
            self.assertIn(status, (200, 404) if page == "404.php" else (200,), page)
            text = body.decode("utf-8")
            self.assertNotIn("<?php", text, page)
            self.assertNotRegex(text, PHP_TROUBLE, page)
            parser = _Refs()
            parser.feed(text)
            for ref in parser.refs:
                target = urllib.parse.urljoin("/" + page, ref)
                if target in checked:
                    continue
                checked.add(target)
                status, _, _ = request(target, headers=headers)
                self.assertEqual(status, 200, "%s needs %s" % (page, ref))
                if urllib.parse.urlsplit(target).path.endswith(".css"):
                    sheets.add(urllib.parse.urlsplit(target).path)
        self.assertGreater(len(checked), 100)
        # What the style sheets load in turn (@import, pictures).
        self.assertIn("/css/colorbox.css", sheets)
        for sheet in sorted(sheets):
            _, _, data = request(sheet)
            for ref in set(re.findall(r"""(?:url\(\s*['"]?|@import\s+['"])([^'")]+)""", data.decode("utf-8"))):
                if ref.startswith("data:"):
                    continue
                target = urllib.parse.urljoin(sheet, ref)
                self.assertEqual(request(target)[0], 200, "%s needs %s" % (sheet, ref))


class CompressionTest(unittest.TestCase):
    """The kit's style sheets and scripts leave the server compressed and with a cache time."""

    def test_style_sheets_and_scripts_are_compressed_and_cached(self):
        for path, kind in (("/css/mobil3.css", "text/css"),
                           ("/css/jquery.mobile-1.3.2.min.css", "text/css"),
                           ("/js/jquery-1.10.2.min.js", "javascript"),
                           ("/js/jquery.mobile-1.3.2.min.js", "javascript")):
            with self.subTest(path=path):
                status, r, data = request(path, headers={"Accept-Encoding": "gzip"})
                self.assertEqual(status, 200)
                self.assertIn(kind, r.getheader("Content-Type", ""))
                self.assertEqual(r.getheader("Content-Encoding"), "gzip")
                with open(os.path.join(wf.KIT_DIR, path.lstrip("/")), "rb") as f:
                    self.assertEqual(gzip.decompress(data), f.read())
                self.assertIsNotNone(r.getheader("Expires"))
                self.assertRegex(r.getheader("Cache-Control", ""), r"max-age=[1-9][0-9]{5,}")

    def test_without_accept_encoding_the_file_is_sent_plain(self):
        status, r, data = request("/css/mobil3.css")
        self.assertEqual(status, 200)
        self.assertIsNone(r.getheader("Content-Encoding"))
        with open(os.path.join(wf.KIT_DIR, "css", "mobil3.css"), "rb") as f:
            self.assertEqual(data, f.read())


class WebspaceCommandTest(unittest.TestCase):
    """karvista-cli webspace: the server part and the mail address of every branch."""

    def test_server_part_with_the_address_of_every_branch(self):
        tmp = tempfile.mkdtemp(prefix="karvista-webspace-cmd-")
        try:
            data = os.path.join(tmp, "data")
            shutil.copytree(server.data, data)
            # A second branch with its own address, a third whose address cannot be used.
            for number, name, mail in (("20002", "Filiale Nord", "nord@autohaus-sonnental.example"),
                                       ("30003", "Filiale Süd", "sued'); echo 1; //@x.example")):
                wf.run_cli(CLI, data, "branch", "create", "--id", number + "ABCDEFGHIJKL", "--name", name)
                with wf.open_table(os.path.join(data, number, "kontakt.adt")) as db:
                    if db.execute("SELECT COUNT(*) FROM kontakt").fetchone()[0] == 0:
                        db.execute("INSERT INTO kontakt (Email) VALUES (?)", (mail,))
                    else:
                        db.execute("UPDATE kontakt SET Email = ?", (mail,))
            out = os.path.join(tmp, "webspace")
            run = wf.run_cli(CLI, data, "webspace", "--out", out)
            self.assertIn("Mailkonfiguration qv2mail.conf.php mit 2 Filialen geschrieben", run.stdout)
            self.assertIn("der Filiale 30003 ist keine gültige Adresse", run.stderr)
            for f in ("qv2mail.php", "mobil/qv2mail.php", "mobil/mail.php", "images/showthump.php",
                      "detectmobilebrowser.php", "siteheader.php", "gesichert/siteheader.php",
                      "mobil/gesichert/msiteheader.php", "css/layout2.css", "css/mobil3.css",
                      "js/jquery-1.10.2.min.js", "fix/co2a+800.gif", "fix/blank.gif"):
                self.assertTrue(os.path.isfile(os.path.join(out, f)), f)
            for f in ("README.md", "package.json", "node_modules", "tools", "qv2mail.conf.sample.php",
                      "index.php"):
                self.assertFalse(os.path.exists(os.path.join(out, f)), f)
            script = ("define('QV2MAIL', true); $c = include $argv[1]; "
                      "echo json_encode($c['empfaenger']);")
            got = subprocess.run(["php", "-r", script, os.path.join(out, "qv2mail.conf.php")],
                                 capture_output=True, text=True, check=True).stdout
            self.assertEqual(got, '{"%s":"%s","20002":"nord@autohaus-sonnental.example"}'
                             % (server.customer, server.dealer_mail))
            # Without a branch there is nothing to configure: said in German, exit code 1.
            empty = subprocess.run([CLI, "--data-dir", os.path.join(tmp, "leer"), "webspace", "--out", out],
                                   capture_output=True, text=True)
            self.assertEqual(empty.returncode, 1)
            self.assertIn("keine Filiale eingerichtet", empty.stderr)
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


class BrowserTest(unittest.TestCase):
    """The scripts run in a real browser: jQuery Mobile builds its page, colorbox loads."""

    def test_mobile_page_is_enhanced(self):
        dom = chromium.dump_dom(server.url("mobil/neu.php"), IPHONE)
        self.assertIn("ui-page-active", dom)
        self.assertIn("ui-listview", dom)

    def test_desktop_page_runs_its_scripts(self):
        dom = chromium.dump_dom(server.url("neu.php"))
        self.assertIn('id="colorbox"', dom)


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    result = unittest.main(verbosity=2, exit=False).result
    failed = len(result.failures) + len(result.errors)
    print("%d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(1 if failed else 0)
