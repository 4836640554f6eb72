"""The generated mobile site on a real Apache 2.4 with PHP: a published mobile page sends a
desktop browser to the desktop page of the same name, "?view=mobil" deletes the desktop cookie,
and a phone gets the page.  Run by CTest with /usr/bin/python3 and the path of karvista-cli."""

import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "webspace"))
import webspace_fixture as wf  # noqa: E402

CLI = None
SITE_URL = "www.autohaus-sonnental.example"  # CurrentSiteUrl of the sample dealership
SENTENCE = "Dies ist die mobile Version der Webseite, hier geht es zur klassischen Website"
PHONE = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/116.0.0.0 Mobile Safari/537.36")
DESKTOP = ("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
           "Chrome/116.0.0.0 Safari/537.36")


class GeneratedSiteServer(wf.ApacheServer):
    """The web server of the kit's tests, serving the sample dealership's published site."""

    def __init__(self):  # noqa: super().__init__ builds the kit's own page set
        self.tmp = tempfile.mkdtemp(prefix="karvista-mobile-")
        os.chmod(self.tmp, 0o755)
        self.docroot = os.path.join(self.tmp, "htdocs")
        self.mail_dir = os.path.join(self.tmp, "mails")
        self.conf = os.path.join(self.tmp, "httpd.conf")
        self.port = wf.free_port()
        self.proc = None
        self.sites = {}
        os.makedirs(self.mail_dir)
        data = os.path.join(self.tmp, "data")
        subprocess.run([CLI, "--data-dir", data, "demo"], check=True, capture_output=True)
        subprocess.run([CLI, "--data-dir", data, "generate", "--publish", "--out", self.docroot],
                       check=True, capture_output=True)
        for root, dirs, files in os.walk(wf.KIT_DIR):
            dirs[:] = [d for d in dirs if d not in wf.KIT_SKIP]
            for name in files:
                if name in wf.KIT_SKIP:
                    continue
                src = os.path.join(root, name)
                dst = os.path.join(self.docroot, os.path.relpath(src, wf.KIT_DIR))
                if not os.path.exists(dst):
                    os.makedirs(os.path.dirname(dst), exist_ok=True)
                    shutil.copy(src, dst)
        self._write_config()
        self._open_up()


server = None


def setUpModule():
    global server
    server = GeneratedSiteServer().start()


def tearDownModule():
    if server:
        server.cleanup()


def get(path, agent, cookie=None):
    conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=20)
    headers = {"User-Agent": agent}
    if cookie:
        headers["Cookie"] = cookie
    conn.request("GET", path, headers=headers)
    resp = conn.getresponse()
    body = resp.read().decode("utf-8", "replace")
    conn.close()
    return resp, body


class MobileRedirectTest(unittest.TestCase):
    def test_a_desktop_browser_is_sent_to_the_desktop_page_of_the_same_name(self):
        # A vehicle's detail page belongs to its group's page, the appointment page to the
        # contact page: the desktop site has no pages of their own for them.
        cases = [("index.php", "index.php"), ("haus.php", "haus.php"), ("neu.php", "neu.php"),
                 ("neu1.php", "neu.php"), ("meinung.php", "meinung.php"),
                 ("termin.php", "meinung.php")]
        for mobile, desktop in cases:
            with self.subTest(page=mobile):
                resp, _ = get("/mobil/" + mobile, DESKTOP)
                self.assertEqual(resp.status, 301)
                self.assertEqual(resp.getheader("Location"), "http://%s/%s" % (SITE_URL, desktop))

    def test_a_phone_gets_the_mobile_page(self):
        resp, body = get("/mobil/neu.php", PHONE)
        self.assertEqual(resp.status, 200)
        self.assertIn('data-filter-placeholder="Suche"', body)
        self.assertIn(SENTENCE, body)
        self.assertNotIn("<?php", body)

    def test_view_mobil_deletes_the_desktop_cookie_first(self):
        resp, _ = get("/mobil/haus.php?view=mobil", PHONE, cookie="desktop=true")
        self.assertEqual(resp.status, 200)
        cookie = resp.getheader("Set-Cookie") or ""
        self.assertTrue(cookie.startswith("desktop=deleted;"), cookie)
        self.assertIn("path=/", cookie)
        # A desktop browser asking for the mobile page loses the cookie and is still sent on.
        resp, _ = get("/mobil/haus.php?view=mobil", DESKTOP, cookie="desktop=true")
        self.assertEqual(resp.status, 301)
        self.assertTrue((resp.getheader("Set-Cookie") or "").startswith("desktop=deleted;"))

    def test_the_mobile_pages_find_the_files_of_the_desktop_site(self):
        _, body = get("/mobil/neu1.php", PHONE)
        for ref in ("../css/jquery.mobile-1.3.2.min.css", "../js/jquery-1.10.2.min.js",
                    "../js/jquery.mobile-1.3.2.min.js", "../css/mobil3.css", "../images/neu-1"):
            self.assertIn(ref, body)
        for path in ("/css/jquery.mobile-1.3.2.min.css", "/js/jquery.mobile-1.3.2.min.js",
                     "/css/mobil3.css", "/fix/preload.gif", "/fix/blank.gif"):
            with self.subTest(path=path):
                resp, _ = get(path, PHONE)
                self.assertEqual(resp.status, 200)


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main()
