"""The web-space kit on a real Apache 2.4 with PHP: redirects, protected area, thumbnails, mail
script, and that every file a page loads is there.  Run by CTest with /usr/bin/python3."""

import base64
import html.parser
import http.client
import os
import re
import struct
import subprocess
import sys
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webspace_fixture as wf  # noqa: E402
import chromium  # noqa: E402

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

server = None


def setUpModule():
    global server
    if not os.path.exists(os.path.join(wf.KIT_DIR, "js", "jquery-1.10.2.min.js")):
        raise RuntimeError("share/webspace/js is empty: run scripts/setup (npm ci) first")
    server = wf.ApacheServer(layouts=(3, 4)).start()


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
    def test_phone_on_desktop_page_goes_to_mobile_site(self):
        for agent in (IPHONE, ANDROID, IPAD):
            status, r, _ = request("/l3/neu.php", headers={"User-Agent": agent})
            self.assertEqual(status, 301, agent)
            self.assertEqual(r.getheader("Location"), server.sites[3].url("mobil/neu.php"))

    def test_desktop_browser_stays_and_page_has_no_php_warnings(self):
        for page in ("index.php", "neu.php", "meinung.php", "mail.php", "mobil/index.php"):
            agent = IPHONE if page.startswith("mobil/") else DESKTOP
            status, _, body = request("/l3/" + page, headers={"User-Agent": agent})
            self.assertEqual(status, 200, page)
            text = body.decode("utf-8")
            self.assertNotRegex(text, r"(Warning|Notice|Deprecated|Fatal error)", page)
            self.assertNotIn("<?php", text, page)

    def test_view_desktop_sets_cookie_and_keeps_phone_on_desktop_page(self):
        status, r, body = request("/l3/index.php?view=desktop", headers={"User-Agent": IPHONE})
        self.assertEqual(status, 200)
        cookie = r.getheader("Set-Cookie")
        self.assertRegex(cookie, r"^desktop=true;.*path=/")
        self.assertIn('href="/l3/mobil/index.php?view=mobil">Mobile Ansicht', body.decode())
        status, _, _ = request("/l3/neu.php", headers={"User-Agent": IPHONE, "Cookie": "desktop=true"})
        self.assertEqual(status, 200)

    def test_mobile_page_sends_desktop_browser_back_and_view_mobil_clears_cookie(self):
        status, r, _ = request("/l3/mobil/neu.php")
        self.assertEqual(status, 301)
        self.assertEqual(r.getheader("Location"), server.sites[3].url("neu.php"))
        status, r, _ = request("/l3/mobil/neu.php?view=mobil",
                               headers={"User-Agent": IPHONE, "Cookie": "desktop=true"})
        self.assertEqual(status, 200)
        self.assertRegex(r.getheader("Set-Cookie"), r"^desktop=deleted;|^desktop=;")


class ProtectedAreaTest(unittest.TestCase):
    def test_login_from_the_user_list(self):
        for page, agent in (("/l3/gesichert/index.php", DESKTOP), ("/l3/mobil/gesichert/index.php", IPHONE)):
            status, r, _ = request(page, headers={"User-Agent": agent})
            self.assertEqual(status, 401, page)
            self.assertIn('realm="gesicherter Bereich"', r.getheader("WWW-Authenticate"))
            for login, password in wf.USERS:
                h = basic(login, password)
                h["User-Agent"] = agent
                status, _, body = request(page, headers=h)
                self.assertEqual(status, 200, (page, login))
                self.assertIn("Händlerbereich", body.decode("utf-8"))
            h = basic(wf.USERS[0][0], "falsch")
            h["User-Agent"] = agent
            self.assertEqual(request(page, headers=h)[0], 401)

    def test_user_list_holds_bcrypt_and_is_not_served(self):
        with open(os.path.join(server.sites[3].dir, "gesichert", ".htpasswd")) as f:
            self.assertRegex(f.read(), r"^haendler:\$2y\$\d\d\$")
        self.assertEqual(request("/l3/gesichert/.htpasswd", headers=basic(*wf.USERS[0]))[0], 403)


class ThumbnailTest(unittest.TestCase):
    def test_scaled_copy_and_cache(self):
        cache = os.path.join(server.sites[3].dir, "images", "cache")
        for name, width, mime, expected in (("neu-1.jpg", 200, "image/jpeg", (200, 133)),
                                            ("probe.png", 160, "image/png", (160, 80)),
                                            ("neu-2.jpg", 80, "image/jpeg", (80, 53))):
            ex = "l" if width == 80 else "t"
            status, r, data = request("/l3/images/showthump.php?b=%d&ex=%s&p=%s" % (width, ex, name))
            self.assertEqual(status, 200, name)
            self.assertEqual(r.getheader("Content-Type"), mime)
            self.assertEqual(image_size(data), expected)
            self.assertTrue(os.path.exists(os.path.join(cache, "%s%d-%s" % (ex, width, name))))
            # Served again from the cache with the same bytes.
            self.assertEqual(request("/l3/images/showthump.php?b=%d&ex=%s&p=%s" % (width, ex, name))[2], data)

    def test_small_picture_is_not_enlarged(self):
        status, _, data = request("/l3/images/showthump.php?b=5000&ex=t&p=logo.png")
        self.assertEqual(status, 200)
        self.assertEqual(image_size(data), (260, 80))

    def test_only_files_directly_in_images(self):
        for p in ("../x", "../detectmobilebrowser.php", "..%2Fqv2mail.conf.php", "/etc/passwd",
                  "cache/../neu-1.jpg", ".htaccess", "showthump.php", "missing.jpg", "neu-1.jpg%00.png", ""):
            status, _, _ = request("/l3/images/showthump.php?b=100&ex=t&p=" + p)
            self.assertEqual(status, 404, p)


class MailScriptTest(unittest.TestCase):
    GENERAL = {"betreff": "Probefahrt", "name": "Jürgen Weiß", "mail": "juergen@kunde.example",
               "text": "Ich möchte den Aurora Probe fahren.\r\nAm liebsten Samstag.",
               "empfaenger": wf.CUSTOMER, "grund": "Ihre Anfrage an uns", "send_contact_partner": "Abschicken"}
    ORDER = {"s2": "0603", "s3": "AKH", "hersteller": "Vela", "typ": "Aurora", "fi": "", "kw": "110",
             "ccm": "1498", "edat": "03/2024", "name": "Eva Roth", "mail": "eva@kunde.example",
             "strasse": "Lindenweg 3", "plz": "12345", "ort": "Musterstadt", "tel": "0123 4567",
             "text": "Bremsbeläge vorn", "empfaenger": wf.CUSTOMER, "grund": "Teileanfrage", "mailtyp": "Bestellung"}
    APPOINTMENT = {"betreff": "Inspektion", "name": "Jürgen Weiß", "mail": "juergen@kunde.example",
                   "tel": "0123 98765", "datum": "Freitag, 12. Juni, 9 Uhr", "text": "Mit Ölwechsel bitte.",
                   "empfaenger": wf.CUSTOMER, "grund": "Terminvereinbarung", "mailtyp": "Termin"}

    def setUp(self):
        server.clear_mails()

    def post(self, fields, path="/l3/qv2mail.php"):
        return request(path, "POST", body=fields)

    def test_inquiry_goes_to_the_configured_address(self):
        status, r, _ = self.post(self.GENERAL)
        self.assertEqual(status, 303)
        self.assertEqual(r.getheader("Location"), "mail.php")
        mails = server.mails()
        self.assertEqual(len(mails), 1)
        msg, args = mails[0]
        self.assertIn("To: " + wf.DEALER_MAIL, msg)
        self.assertIn("From: " + wf.SENDER_MAIL, msg)
        self.assertIn("Reply-To: juergen@kunde.example", msg)
        subject = re.search(r"^Subject: =\?UTF-8\?B\?([A-Za-z0-9+/=]+)\?=", msg, re.M).group(1)
        self.assertEqual(base64.b64decode(subject).decode(), "Ihre Anfrage an uns - Probefahrt")
        self.assertIn("Jürgen Weiß", msg)
        self.assertIn("Am liebsten Samstag.", msg)
        self.assertIn("-f" + wf.SENDER_MAIL, args)
        # The thank-you page of the redirect exists.
        self.assertEqual(request("/l3/mail.php")[0], 200)

    def test_parts_order_and_mobile_form(self):
        status, _, _ = self.post(self.ORDER)
        self.assertEqual(status, 303)
        status, r, _ = self.post(self.GENERAL, "/l3/mobil/qv2mail.php")
        self.assertEqual(status, 303)
        self.assertEqual(request("/l3/mobil/" + r.getheader("Location"), headers={"User-Agent": IPHONE})[0], 200)
        mails = server.mails()
        self.assertEqual(len(mails), 2)
        order = [m for m, _ in mails if "Bremsbeläge" in m][0]
        self.assertIn("To: " + wf.DEALER_MAIL, order)
        self.assertRegex(order, r"Schlüsselnr\. Feld 2:\s+0603")
        self.assertRegex(order, r"Strasse:\s+Lindenweg 3")

    def test_appointment_request_of_the_mobile_site(self):
        status, r, _ = self.post(self.APPOINTMENT, "/l3/mobil/qv2mail.php")
        self.assertEqual(status, 303)
        self.assertEqual(r.getheader("Location"), "mail.php")
        mails = server.mails()
        self.assertEqual(len(mails), 1)
        msg, _ = mails[0]
        self.assertIn("To: " + wf.DEALER_MAIL, msg)
        self.assertIn("Reply-To: juergen@kunde.example", msg)
        subject = re.search(r"^Subject: =\?UTF-8\?B\?([A-Za-z0-9+/=]+)\?=", msg, re.M).group(1)
        self.assertEqual(base64.b64decode(subject).decode(), "Terminvereinbarung - Inspektion")
        self.assertIn("Terminvereinbarung über die Internetseite", msg)
        self.assertRegex(msg, r"Anliegen:\s+Inspektion")
        self.assertRegex(msg, r"Name:\s+Jürgen Weiß")
        self.assertRegex(msg, r"Telefon:\s+0123 98765")
        self.assertRegex(msg, r"Wunschtermin:\s+Freitag, 12\. Juni, 9 Uhr")
        self.assertRegex(msg, r"Notiz:\r?\nMit Ölwechsel bitte\.")

    def test_refused_posts_send_nothing(self):
        cases = [
            ("header in mail", dict(self.GENERAL, mail="a@kunde.example\r\nBcc: opfer@fremd.example"), 400),
            ("header in name", dict(self.GENERAL, name="X\nBcc: opfer@fremd.example"), 400),
            ("header in subject", dict(self.GENERAL, betreff="Probefahrt\r\nCc: opfer@fremd.example"), 400),
            ("header in reason", dict(self.GENERAL, grund="Anfrage\rTo: opfer@fremd.example"), 400),
            ("invalid address", dict(self.GENERAL, mail="kein-at-zeichen"), 400),
            ("prompt as subject", dict(self.GENERAL, betreff="Bitte wählen Sie den Betreff Ihrer Mail"), 400),
            ("missing text", dict(self.GENERAL, text=""), 400),
            ("order without street", dict(self.ORDER, strasse=""), 400),
            ("order with bad postcode", dict(self.ORDER, plz="12a45"), 400),
            ("appointment without date", dict(self.APPOINTMENT, datum=""), 400),
            ("appointment without telephone", dict(self.APPOINTMENT, tel=""), 400),
            ("header in date", dict(self.APPOINTMENT, datum="Freitag\r\nBcc: opfer@fremd.example"), 400),
            ("header in telephone", dict(self.APPOINTMENT, tel="0123\nBcc: opfer@fremd.example"), 400),
            ("address as recipient", dict(self.GENERAL, empfaenger="opfer@fremd.example"), 500),
            ("unknown recipient", dict(self.GENERAL, empfaenger="99999"), 500),
            ("array field", {k: v for k, v in self.GENERAL.items() if k != "name"} | {"name[]": "x"}, 400),
        ]
        for label, fields, expected in cases:
            status, r, body = self.post(fields)
            self.assertEqual(status, expected, label)
            self.assertIn("Ihre Nachricht wurde nicht gesendet", body.decode("utf-8"), label)
            self.assertNotIn("opfer@", body.decode("utf-8"), label)
        self.assertEqual(server.mails(), [])
        status, _, _ = request("/l3/qv2mail.php")
        self.assertEqual(status, 405)

    def test_configuration_is_not_readable(self):
        status, _, body = request("/l3/qv2mail.conf.php")
        self.assertEqual(status, 404)
        self.assertNotIn(wf.DEALER_MAIL, body.decode())


class _Refs(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.refs = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for key in ("src", "href"):
            v = a.get(key)
            if v and not v.startswith(("#", "mailto:", "tel:", "javascript:", "Javascript:", "http")):
                self.refs.append(v)


class CompletenessTest(unittest.TestCase):
    def test_every_file_a_page_needs_exists(self):
        checked = set()
        for layout in (3, 4):
            base = "/l%d/" % layout
            pages = [("index.php", DESKTOP), ("neu.php", DESKTOP), ("meinung.php", DESKTOP),
                     ("mobil/index.php", IPHONE), ("mobil/neu.php", IPHONE), ("mobil/neu1.php", IPHONE),
                     ("mobil/meinung.php", IPHONE)]
            for page, agent in pages:
                status, _, body = request(base + page, headers={"User-Agent": agent})
                self.assertEqual(status, 200, page)
                parser = _Refs()
                parser.feed(body.decode("utf-8"))
                for ref in parser.refs:
                    target = urllib.parse.urljoin(base + page, ref)
                    if target in checked:
                        continue
                    checked.add(target)
                    status, _, _ = request(target, headers=dict(basic(*wf.USERS[0]), **{"User-Agent": agent}))
                    self.assertEqual(status, 200, "%s needs %s" % (page, ref))
        self.assertGreater(len(checked), 40)
        # Files the style sheets load.
        for sheet in ("css/colorbox.css", "css/jquery.mobile-1.3.2.min.css"):
            with open(os.path.join(wf.KIT_DIR, sheet)) as f:
                for ref in set(re.findall(r"url\(['\"]?([^'\")]+)", f.read())):
                    if ref.startswith("data:"):
                        continue
                    target = urllib.parse.urljoin("/l3/" + sheet, ref)
                    self.assertEqual(request(target)[0], 200, "%s needs %s" % (sheet, ref))
        for cls in ("a+", "a", "b", "c", "d", "e", "f", "g"):
            for size in ("800", "215", ""):
                self.assertEqual(request("/l3/fix/co2%s%s.gif" % (urllib.parse.quote(cls), size))[0], 200)


class BrowserTest(unittest.TestCase):
    """The scripts run in a real browser: jQuery Mobile builds its page, colorbox and menus load."""

    def test_mobile_page_is_enhanced(self):
        dom = chromium.dump_dom(server.sites[3].url("mobil/neu.php"), IPHONE)
        self.assertIn("ui-page-active", dom)
        self.assertIn('placeholder="Suche"', dom)
        self.assertIn("ui-listview", dom)

    def test_desktop_page_runs_its_scripts(self):
        dom = chromium.dump_dom(server.sites[4].url("neu.php"))
        self.assertIn('id="colorbox"', dom)
        self.assertIn("Vela Aurora", dom)


if __name__ == "__main__":
    result = unittest.main(verbosity=2, exit=False).result
    failed = len(result.failures) + len(result.errors)
    print("%d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(1 if failed else 0)
