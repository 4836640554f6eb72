"""The web-space tests of test_webspace.py against a site that karvista-cli published itself:
the sample dealership sent by FTP into an empty document root (no folders, no kit), as a dealer
with an own, new web space does it with one "Senden". Run by CTest with /usr/bin/python3 and
the path of karvista-cli."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_webspace as tw  # noqa: E402
import webspace_fixture as wf  # noqa: E402

FTP_SERVER = os.path.join(wf.SOURCE_DIR, "tests", "e2e", "servers", "ftp_server.py")
PASSWORD = "leerer-webspace-5"


def set_ini(path, values):
    """Writes (section, key, value) into an INI file of the program, replacing a key that is
    there and adding what is not; sections and keys compare without regard to case."""
    with open(path, encoding="utf-8", errors="surrogateescape", newline="") as f:
        lines = f.read().splitlines()
    for section, key, value in values:
        start = None
        for i, line in enumerate(lines):
            if line.strip().lower() == "[%s]" % section.lower():
                start = i
                break
        if start is None:
            lines += ["", "[%s]" % section, "%s=%s" % (key, value)]
            continue
        end = len(lines)
        for i in range(start + 1, len(lines)):
            if lines[i].startswith("["):
                end = i
                break
        for i in range(start + 1, end):
            if lines[i].split("=", 1)[0].strip().lower() == key.lower():
                lines[i] = "%s=%s" % (key, value)
                break
        else:
            lines.insert(end, "%s=%s" % (key, value))
    with open(path, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


class PublishedSiteServer(wf.ApacheServer):
    """The sample dealership, published by karvista-cli over FTP into the empty document root."""

    def __init__(self, cli):
        super().__init__()
        self.cli = cli
        self.data = os.path.join(self.tmp, "data")
        wf.run_cli(cli, self.data, "demo")
        self.ftp = self._start_ftp()
        try:
            set_ini(os.path.join(self.data, "Qel.dat"), [
                ("Konto", "FTPServer", "127.0.0.1:%d" % self.ftp_port),
                ("Konto", "FTPUser", "web"),
                ("Konto", "FTPVz", "htdocs"),
                ("Optionen", "FTPS", "0"),
                ("Dienst", "PingURL1", ""),
                ("Dienst", "PingURL2", ""),
            ])
            run = subprocess.run([cli, "--data-dir", self.data, "publish"], input=PASSWORD + "\n",
                                 capture_output=True, text=True, timeout=240)
            if run.returncode != 0:
                raise RuntimeError("publish: " + run.stdout + run.stderr)
            self.publish_output = run.stdout + run.stderr
        finally:
            self.ftp.terminate()
            self.ftp.wait(timeout=10)
        branch = wf.branch_directory(self.data)
        self.customer = os.path.basename(branch)
        for area in ("gesichert", os.path.join("mobil", "gesichert")):
            path = os.path.join(self.docroot, area, ".htaccess")
            with open(path, encoding="utf-8", newline="") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text.replace(wf.HOSTER_ROOT + self.customer, self.docroot))
        self.users = wf.SAMPLE_LOGINS
        with wf.open_table(os.path.join(branch, "kontakt.adt")) as db:
            self.dealer_mail = db.execute("SELECT Email FROM kontakt").fetchone()[0].strip()
        # The pages of the run, as the generator lists them for the same data.
        self.expected = os.path.join(self.tmp, "erwartet")
        wf.run_cli(cli, self.data, "generate", "--publish", "--out", self.expected)
        wf.convert(["-size", "640x320", "xc:none", "-fill", "#1d4e89", "-draw",
                    "circle 320,160 320,20", os.path.join(self.docroot, "images", "probe.png")])
        self._write_config()
        self._open_up()

    def _start_ftp(self):
        env = dict(os.environ, FTP_TEST_PASSWORD=PASSWORD)
        proc = subprocess.Popen(["/usr/bin/python3", FTP_SERVER, "--root", self.tmp, "--user", "web"],
                                stdout=subprocess.PIPE, text=True, env=env)
        line = proc.stdout.readline()
        if not line.startswith("PORT "):
            proc.kill()
            raise RuntimeError("ftp server did not start: " + line)
        self.ftp_port = int(line.split()[1])
        return proc

    def branch_directory(self):
        return wf.branch_directory(self.data)

    def generated_files(self):
        with open(os.path.join(self.expected, ".karvista-erzeugt"), encoding="utf-8") as f:
            return [line for line in f.read().splitlines() if line]


class EmptyWebSpaceTest(unittest.TestCase):
    """What the one publication left on the web space besides the pages."""

    def test_kit_version_file_and_mail_configuration(self):
        root = tw.server.docroot
        kit = wf.KIT_DIR
        with open(os.path.join(kit, "kit-version.txt")) as a, \
                open(os.path.join(root, "kit-version.txt")) as b:
            self.assertEqual(a.read(), b.read())
        for f in ("qv2mail.php", "mobil/qv2mail.php", "images/showthump.php", "css/layout2.css",
                  "js/jquery-1.10.2.min.js", "fix/blank.gif", "siteheader.php",
                  "gesichert/siteheader.php", "mobil/gesichert/msiteheader.php"):
            self.assertTrue(os.path.isfile(os.path.join(root, f)), f)
        self.assertFalse(os.path.exists(os.path.join(root, "README.md")))
        script = ("define('QV2MAIL', true); $c = include $argv[1]; "
                  "echo json_encode($c['empfaenger']);")
        got = subprocess.run(["php", "-r", script, os.path.join(root, "qv2mail.conf.php")],
                             capture_output=True, text=True, check=True).stdout
        self.assertEqual(got, '{"%s":"%s"}' % (tw.server.customer, tw.server.dealer_mail))
        leftovers = [os.path.join(d, n) for d, _, names in os.walk(root) for n in names
                     if n.startswith(".htkv-")]
        self.assertEqual(leftovers, [])


def main():
    cli = sys.argv.pop(1)
    tw.CLI = cli
    if not os.path.exists(os.path.join(wf.KIT_DIR, "js", "jquery-1.10.2.min.js")):
        raise RuntimeError("share/webspace/js is empty: run scripts/setup (npm ci) first")
    # The tests of test_webspace.py run against this server instead of their own.
    tw.setUpModule = lambda: None
    tw.tearDownModule = lambda: None
    tw.server = PublishedSiteServer(cli).start()
    try:
        loader = unittest.defaultTestLoader
        suite = unittest.TestSuite([loader.loadTestsFromModule(tw),
                                    loader.loadTestsFromTestCase(EmptyWebSpaceTest)])
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        tw.server.cleanup()
    failed = len(result.failures) + len(result.errors)
    print("%d passed, %d failed" % (result.testsRun - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
