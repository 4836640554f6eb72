"""The sample dealership's preview in headless Chromium: every page of the desktop and the mobile
site is opened from disk, as the preview window opens it, and every file a page asks for and
does not find is listed.  Run by CTest with /usr/bin/python3 and the path of karvista-cli;
with a second argument (a folder) it also leaves a screenshot of the start page there."""

import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

CLI = None
SHOTS = None
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


class DevTools:
    """Headless Chromium driven over its DevTools pipe (file descriptors 3 and 4)."""

    def __init__(self, profile):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        args = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--hide-scrollbars", "--user-data-dir=" + profile, "--remote-debugging-pipe",
                # Nothing leaves this machine: no host name resolves.
                "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium's sandbox cannot run as root
        args.append("about:blank")

        def wire():
            # Through spare numbers first: either end may already sit on 3 or 4.
            read_end, write_end = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     pass_fds=(3, 4), preexec_fn=wire)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        target = next(t for t in self.call("Target.getTargets")["targetInfos"] if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=target["targetId"],
                                 flatten=True)["sessionId"]
        for domain in ("Page.enable", "Network.enable"):
            self.call(domain, session=True)
        # Outside addresses are refused before they are asked for.
        self.call("Network.setBlockedURLs", session=True, urls=["http://*", "https://*"])

    def _read(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                return None
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium has ended")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=False, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read(60)
            if reply is None:
                raise RuntimeError("no answer to " + method)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def wait_quiet(self, until_event, quiet=0.7, timeout=30):
        """Collects events until until_event came and then nothing for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        seen = any(e["method"] == until_event for e in self.events)
        while time.monotonic() < deadline:
            event = self._read(quiet if seen else deadline - time.monotonic())
            if event is None:
                if seen:
                    return
                continue
            if "method" in event:
                self.events.append(event)
                seen = seen or event["method"] == until_event
        raise RuntimeError("the page did not finish loading")

    def close(self):
        try:
            self.call("Browser.close")
        except RuntimeError:
            pass
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)


def missing_files(browser, page_url):
    """The file:// addresses the page asked for and did not get, and the outside addresses."""
    browser.events = []
    browser.call("Page.navigate", session=True, url=page_url)
    browser.wait_quiet("Page.loadEventFired")
    urls = {}
    missing, outside = set(), set()
    for event in browser.events:
        p = event.get("params", {})
        if event["method"] == "Network.requestWillBeSent":
            urls[p["requestId"]] = p["request"]["url"]
        elif event["method"] == "Network.loadingFailed":
            url = urls.get(p["requestId"], "?")
            if url.startswith("file:"):
                missing.add(url.split("?")[0].split("#")[0])
            else:
                outside.add(url)
        elif event["method"] == "Network.responseReceived" and p["response"].get("status") == 404:
            missing.add(p["response"]["url"])
    return missing, outside


class DemoPreviewTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="karvista-demo-site-")
        data = os.path.join(cls.tmp, "data")
        cls.site = os.path.join(cls.tmp, "site")
        subprocess.run([CLI, "--data-dir", data, "demo"], check=True, capture_output=True)
        subprocess.run([CLI, "--data-dir", data, "generate", "--preview", "--out", cls.site],
                       check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def pages(self):
        found = []
        for root, _, files in os.walk(self.site):
            found += [os.path.join(root, f) for f in files if f.endswith(".htm")]
        return sorted(found)

    def test_every_page_finds_every_file_it_loads(self):
        pages = self.pages()
        names = [os.path.relpath(p, self.site) for p in pages]
        for expected in ("index.htm", "neu.htm", "meinung.htm",
                         "mobil/index.htm", "mobil/neu1.htm", "mobil/noextern.htm"):
            self.assertIn(expected, names)
        profile = tempfile.mkdtemp(prefix="karvista-chromium-", dir=self.tmp)
        browser = DevTools(profile)
        report = {}
        outside = set()
        try:
            for page in pages:
                missing, away = missing_files(browser, "file://" + page)
                outside |= away
                for url in missing:
                    report.setdefault(url.replace("file://" + self.site + "/", ""), []).append(
                        os.path.relpath(page, self.site))
        finally:
            browser.close()
        for url in sorted(outside):
            print("outside address, not loaded:", url)
        lines = ["%s (from %s)" % (f, ", ".join(sorted(p)[:3]) + (" ..." if len(p) > 3 else ""))
                 for f, p in sorted(report.items())]
        self.assertEqual(lines, [], "missing files:\n" + "\n".join(lines))

    def test_start_page_screenshot(self):
        if not SHOTS:
            self.skipTest("no screenshot folder given")
        os.makedirs(SHOTS, exist_ok=True)
        profile = tempfile.mkdtemp(prefix="karvista-chromium-", dir=self.tmp)
        args = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--hide-scrollbars", "--user-data-dir=" + profile, "--virtual-time-budget=4000",
                "--host-resolver-rules=MAP * ~NOTFOUND", "--window-size=1280,1500",
                "--screenshot=" + os.path.join(SHOTS, "demo_desktop.png")]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        subprocess.run(args + ["file://" + os.path.join(self.site, "index.htm")],
                       capture_output=True, check=True, timeout=90)


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    CLI = sys.argv[1]
    if len(sys.argv) > 2 and not sys.argv[2].startswith("-"):
        SHOTS = sys.argv[2]
    result = unittest.main(argv=[sys.argv[0]], verbosity=2, exit=False).result
    failed = len(result.failures) + len(result.errors)
    sys.exit(1 if failed else 0)
