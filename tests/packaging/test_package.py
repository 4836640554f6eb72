"""The Debian package built from the build tree: its control data, the installed programs run
from an unpacked root (they must use the installed kit, never the source tree's), the desktop
entry, the metainfo, the manual page and the bash completion.
Run by CTest with /usr/bin/python3, the build directory and the source directory."""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

BUILD = None
SOURCE = None
APP_ID = "de.karvista.Karvista"


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=240, **kwargs)


def clean_env():
    env = dict(os.environ)
    for name in ("KARVISTA_SHARE", "KARVISTA_HOME"):
        env.pop(name, None)
    return env


def help_commands(cli):
    """The command names "karvista-cli --help" lists."""
    out = run([cli, "--help"]).stdout
    block = out.split("Befehle:\n", 1)[1].split("\n\n", 1)[0]
    return sorted(line.split()[0] for line in block.splitlines() if line.strip())


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="karvista-deb-")
        out = os.path.join(cls.tmp, "out")
        made = run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", out],
                   cwd=BUILD)
        if made.returncode != 0:
            raise RuntimeError("cpack failed:\n" + made.stdout + made.stderr)
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        if len(debs) != 1:
            raise RuntimeError("expected one package, found %s" % debs)
        cls.deb = os.path.join(out, debs[0])
        cls.root = os.path.join(cls.tmp, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        cls.cli = os.path.join(cls.root, "usr/bin/karvista-cli")
        cls.share = os.path.join(cls.root, "usr/share")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.strip()

    def installed_version(self):
        out = run([self.cli, "--version"], env=clean_env())
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout.split()[-1]

    def test_control_data_follows_release_and_binaries(self):
        version = self.installed_version()
        self.assertRegex(version, r"^\d\.\d\d\.\d$")
        self.assertEqual(self.field("Version"), version)
        self.assertEqual(os.path.basename(self.deb), "karvista_%s_amd64.deb" % version)
        depends = self.field("Depends")
        # Computed from the binaries by dpkg-shlibdeps, plus what Qt loads at run time.
        for package in ("libc6 (>=", "libqt6core6", "libqt6webenginewidgets6", "libvips42",
                        "libcurl4", "qt6-qpa-plugins", "libqt6webenginecore6-bin"):
            self.assertIn(package, depends)
        for program in ("karvista", "karvista-cli"):
            self.assertTrue(os.access(os.path.join(self.root, "usr/bin", program), os.X_OK))

    def test_installed_cli_works_from_the_installed_kit_only(self):
        data = os.path.join(self.tmp, "daten")
        site = os.path.join(self.tmp, "vorschau")
        server = os.path.join(self.tmp, "server")
        trace = os.path.join(self.tmp, "trace")
        steps = [["demo"], ["generate", "--preview", "--out", site], ["webspace", "--out", server]]
        for step in steps:
            done = run(["strace", "-f", "-qq", "-e", "trace=%file", "-o", trace + "." + step[0],
                        self.cli, "--data-dir", data] + step, env=clean_env())
            self.assertEqual(done.returncode, 0, "%s: %s" % (step, done.stderr))
        kit = os.path.join(self.share, "karvista/webspace")
        with open(trace + ".generate") as f:
            generate_trace = f.read()
        with open(trace + ".webspace") as f:
            webspace_trace = f.read()
        for text in (generate_trace, webspace_trace):
            self.assertIn(os.path.realpath(kit), text)
            self.assertNotIn(os.path.join(SOURCE, "share"), text)
        for name in ("js/jquery-1.10.2.min.js", "css/layout3.css", "fix/blank.gif"):
            with open(os.path.join(site, name), "rb") as a, open(os.path.join(kit, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)
        for name in ("qv2mail.php", "qv2mail.conf.php", "images/showthump.php", "js/jquery.validate.min.js",
                     "data/.htaccess", "gesichert/data/.htaccess"):
            self.assertTrue(os.path.isfile(os.path.join(server, name)), name)
        self.assertTrue(os.path.isfile(os.path.join(site, "index.htm")))

    def test_kit_without_development_files(self):
        kit = os.path.join(self.share, "karvista/webspace")
        for name in ("node_modules", "tools", "package.json", "package-lock.json", "README.md",
                     ".gitignore"):
            self.assertFalse(os.path.exists(os.path.join(kit, name)), name)
        self.assertTrue(os.path.isfile(os.path.join(self.share, "karvista/help/karvista.html")))

    def test_desktop_entry_metainfo_and_icons(self):
        desktop = os.path.join(self.share, "applications", APP_ID + ".desktop")
        done = run(["desktop-file-validate", desktop])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(done.stdout.strip(), "")
        with open(desktop, encoding="utf-8") as f:
            entry = f.read()
        self.assertIn("\nCategories=Office;\n", entry)
        self.assertIn("\nExec=karvista\n", entry)
        icon = re.search(r"^Icon=(.*)$", entry, re.M).group(1)
        self.assertTrue(os.path.isfile(
            os.path.join(self.share, "icons/hicolor/scalable/apps", icon + ".svg")))
        for size in (16, 32, 48, 256):
            self.assertTrue(os.path.isfile(os.path.join(
                self.share, "icons/hicolor/%dx%d/apps" % (size, size), icon + ".png")))

        metainfo = os.path.join(self.share, "metainfo", APP_ID + ".metainfo.xml")
        done = run(["appstreamcli", "validate", "--no-net", metainfo])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(metainfo, encoding="utf-8") as f:
            text = f.read()
        self.assertIn('<release version="%s"' % self.installed_version(), text)
        self.assertIn("<launchable type=\"desktop-id\">%s.desktop</launchable>" % APP_ID, text)

    def test_manual_page_and_completion_name_every_command(self):
        commands = help_commands(self.cli)
        self.assertIn("generate", commands)
        with gzip.open(os.path.join(self.share, "man/man1/karvista-cli.1.gz"), "rt",
                       encoding="utf-8") as f:
            page = f.read()
        for command in commands:
            self.assertRegex(page, r'(\.BI? "?|\\fB)%s\b' % command, command)

        completion = os.path.join(self.share, "bash-completion/completions/karvista-cli")
        with open(completion) as f:
            listed = re.search(r'local commands="([^"]*)"', f.read()).group(1).split()
        self.assertEqual(sorted(listed), commands)
        script = (
            'source /usr/share/bash-completion/bash_completion; source "$1"; '
            'COMP_LINE="$2"; COMP_POINT=${#COMP_LINE}; read -ra COMP_WORDS <<<"$COMP_LINE"; '
            '[[ $COMP_LINE == *" " ]] && COMP_WORDS+=(""); '
            'COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _karvista_cli; echo "${COMPREPLY[*]}"')
        cases = [
            ("karvista-cli --data-dir /tmp ge", "generate"),
            ("karvista-cli branch ", "list create rename"),
            ("karvista-cli generate --p", "--preview --publish"),
            ("karvista-cli qr --level ", "L M Q H"),
            ("karvista-cli --v", "--version"),
        ]
        for line, expected in cases:
            done = run(["bash", "-c", script, "complete", completion, line])
            self.assertEqual(done.stdout.strip(), expected, line + done.stderr)


if __name__ == "__main__":
    BUILD, SOURCE = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    del sys.argv[1:3]
    unittest.main(verbosity=2)
