"""The generated mobile site on a real Apache 2.4 with PHP: a published mobile page sends a
desktop browser to the desktop page of the same name, "?view=mobil" deletes the desktop cookie,
and a phone gets the page.  Run by CTest with /usr/bin/python3 and the path of karvista-cli."""

import http.client
import os
import sys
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


server = None


def setUpModule():
    global server
    # The sample dealership published with the server part, as the web-space tests serve it.
    server = wf.DemoSiteServer(CLI).start()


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
                # The sample branch is a new one: its site runs on "https://".
                self.assertEqual(resp.getheader("Location"), "https://%s/%s" % (SITE_URL, desktop))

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


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main()
