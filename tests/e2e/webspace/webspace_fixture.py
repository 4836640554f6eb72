"""The sample dealership's published site on a real Apache 2.4 with mod_php, for the web-space
tests.

DemoSiteServer builds the site as a dealer's web space holds it: karvista-cli fills a new data
directory with the sample dealership (`demo`), writes the publishing form of its site into the
document root (`generate --publish`, which copies the kit beside the pages) and the server part
with the mail configuration (`webspace`), and the protected area's access files are renamed as
publishing stores them. Apache runs with its own configuration on 127.0.0.1 and a free port;
PHP's sendmail_path points at a stand-in that stores each message as a file.
"""

import os
import shutil
import signal
import socket
import sqlite3
import subprocess
import tempfile
import time

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
KIT_DIR = os.path.join(SOURCE_DIR, "share", "webspace")
APACHE = "/usr/sbin/apache2"
MODULES = "/usr/lib/apache2/modules"

LAYOUTS = {2: "Modern Normal", 3: "Modern Untermenu", 4: "Modern Quer"}

# Files of the kit that belong to its build, not to a web space.
KIT_SKIP = {"node_modules", "tools", "package.json", "package-lock.json", "README.md", ".gitignore",
            "qv2mail.conf.sample.php"}

# Where the access file of the protected area expects the user list on the hoster's server;
# this server's document root stands in for it.
HOSTER_ROOT = "/var/customers/webs/"
# The logins of the sample dealership's protected page (kDemoLogins in src/sample/demo_site.h);
# its table keeps only their hashes.
SAMPLE_LOGINS = [("partner", "Sonnental2024"), ("werkstatt", "OelFilter2024")]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def convert(args):
    subprocess.run(["convert"] + args, check=True)


def run_cli(cli, data, *args):
    return subprocess.run([cli, "--data-dir", data] + list(args), check=True, capture_output=True,
                          text=True)


def open_table(path):
    """A table file of a branch; the program's own collation is stood in for by a plain one."""
    db = sqlite3.connect(path)
    db.create_collation("ANSI:de_DE", lambda a, b: (a > b) - (a < b))
    return db


def branch_directory(data):
    """The table set of the first branch (the data directory itself holds the template set)."""
    for entry in sorted(os.listdir(data)):
        path = os.path.join(data, entry)
        if os.path.isfile(os.path.join(path, "kontakt.adt")):
            return path
    raise RuntimeError("no branch in " + data)


def publish_renames(root):
    """Renames the server files of the protected areas as publishing stores them."""
    for area in ("gesichert", os.path.join("mobil", "gesichert")):
        for name in ("htaccess", "htpasswd"):
            src = os.path.join(root, area, "sec." + name)
            if os.path.exists(src):
                os.replace(src, os.path.join(root, area, "." + name))


class ApacheServer:
    """Apache with mod_php on a document root that a subclass fills; start() and stop()."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="karvista-webspace-")
        os.chmod(self.tmp, 0o755)
        self.docroot = os.path.join(self.tmp, "htdocs")
        self.mail_dir = os.path.join(self.tmp, "mails")
        self.conf = os.path.join(self.tmp, "httpd.conf")
        self.port = free_port()
        self.proc = None
        self.sites = {}
        os.makedirs(self.docroot)
        os.makedirs(self.mail_dir)

    def url(self, page=""):
        return "http://127.0.0.1:%d/%s" % (self.port, page)

    def _write_config(self):
        stub = os.path.join(self.tmp, "sendmail-stub.sh")
        with open(stub, "w") as f:
            f.write("#!/bin/sh\n# Stands in for sendmail: keeps each message and its arguments.\n"
                    "out=%s/mail-$(date +%%s%%N)-$$\n"
                    "printf '%%s\\n' \"$*\" > \"$out.args\"\n"
                    "cat > \"$out.eml\"\n" % self.mail_dir)
        os.chmod(stub, 0o755)
        user = ""
        if os.geteuid() == 0:
            # Apache refuses to serve as root; its children run as the web server's user.
            user = "User www-data\nGroup www-data\n"
        mods = ["mpm_prefork", "authz_core", "authz_user", "authn_core", "authn_file",
                "auth_basic", "mime", "dir", "alias", "headers", "filter", "deflate", "expires"]
        lines = ["LoadModule %s_module %s/mod_%s.so" % (m, MODULES, m) for m in mods]
        lines.append("LoadModule php_module %s/libphp8.2.so" % MODULES)
        php = [f for f in os.listdir(MODULES) if f.startswith("libphp")]
        if php and "libphp8.2.so" not in php:
            lines[-1] = "LoadModule php_module %s/%s" % (MODULES, sorted(php)[-1])
        cfg = "\n".join(lines) + "\n" + user + f"""
ServerName 127.0.0.1
ServerRoot {self.tmp}
PidFile {self.tmp}/httpd.pid
Listen 127.0.0.1:{self.port}
ErrorLog {self.tmp}/error.log
LogLevel warn
TypesConfig /etc/mime.types
DocumentRoot {self.docroot}
DirectoryIndex index.php index.html
StartServers 2
MinSpareServers 1
MaxSpareServers 4
<Directory />
  AllowOverride None
  Require all denied
</Directory>
<Directory {self.docroot}>
  Options FollowSymLinks
  # As a hoster's web space: the site's .htaccess files may set what they need.
  AllowOverride All
  Require all granted
</Directory>
<FilesMatch "^\\.ht">
  Require all denied
</FilesMatch>
# PHP as Debian's php module configures it: .phtml and .phar run as PHP too.
<FilesMatch ".+\\.ph(?:ar|p|tml)$">
  SetHandler application/x-httpd-php
</FilesMatch>
php_admin_value sendmail_path "{stub}"
php_admin_flag display_errors on
php_admin_value error_reporting -1
php_admin_value error_log {self.tmp}/php-error.log
"""
        with open(self.conf, "w") as f:
            f.write(cfg)

    def _open_up(self):
        # The server's user must read the site and write the picture cache and the mails.
        for root, dirs, files in os.walk(self.tmp):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
            for f in files:
                full = os.path.join(root, f)
                os.chmod(full, 0o755 if os.access(full, os.X_OK) else 0o644)
        os.chmod(self.mail_dir, 0o777)
        images = os.path.join(self.docroot, "images")
        if os.path.isdir(images):
            os.chmod(images, 0o777)  # showthump.php creates its cache below

    # -- life cycle -----------------------------------------------------------------------------
    def start(self):
        check = subprocess.run([APACHE, "-t", "-f", self.conf], capture_output=True, text=True)
        if check.returncode != 0:
            raise RuntimeError("apache configuration: " + check.stderr)
        self._stderr = open(os.path.join(self.tmp, "stderr.log"), "w+")
        self.proc = subprocess.Popen([APACHE, "-f", self.conf, "-DFOREGROUND"],
                                     stdout=subprocess.DEVNULL, stderr=self._stderr,
                                     start_new_session=True)
        deadline = time.time() + 20
        while time.time() < deadline:
            if self.proc.poll() is not None:
                self._stderr.seek(0)
                raise RuntimeError("apache stopped: " + self._stderr.read() + self.error_log())
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.5):
                    return self
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("apache did not start on port %d" % self.port)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        if self.proc:
            self._stderr.close()
        self.proc = None

    def cleanup(self):
        self.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def mails(self):
        out = []
        for name in sorted(os.listdir(self.mail_dir)):
            if name.endswith(".eml"):
                with open(os.path.join(self.mail_dir, name), "rb") as f:
                    msg = f.read().decode("utf-8")
                with open(os.path.join(self.mail_dir, name[:-4] + ".args")) as f:
                    args = f.read().strip()
                out.append((msg, args))
        return out

    def clear_mails(self):
        for name in os.listdir(self.mail_dir):
            os.remove(os.path.join(self.mail_dir, name))

    def error_log(self):
        text = ""
        for name in ("error.log", "php-error.log"):
            p = os.path.join(self.tmp, name)
            if os.path.exists(p):
                with open(p, errors="replace") as f:
                    text += f.read()
        return text


class DemoSiteServer(ApacheServer):
    """The sample dealership, published into the document root with the server part."""

    def __init__(self, cli):
        super().__init__()
        self.cli = cli
        self.data = os.path.join(self.tmp, "data")
        run_cli(cli, self.data, "demo")
        run_cli(cli, self.data, "generate", "--publish", "--out", self.docroot)
        self.webspace_output = run_cli(cli, self.data, "webspace", "--out", self.docroot).stdout
        publish_renames(self.docroot)
        branch = self.branch_directory()
        self.customer = os.path.basename(branch)
        for area in ("gesichert", os.path.join("mobil", "gesichert")):
            path = os.path.join(self.docroot, area, ".htaccess")
            with open(path, encoding="utf-8", newline="") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text.replace(HOSTER_ROOT + self.customer, self.docroot))
        self.users = SAMPLE_LOGINS
        with open_table(os.path.join(branch, "kontakt.adt")) as db:
            self.dealer_mail = db.execute("SELECT Email FROM kontakt").fetchone()[0].strip()
        # A dealer's own PNG picture with transparency, which the thumbnail script serves too.
        convert(["-size", "640x320", "xc:none", "-fill", "#1d4e89", "-draw",
                 "circle 320,160 320,20", os.path.join(self.docroot, "images", "probe.png")])
        self._write_config()
        self._open_up()

    def branch_directory(self):
        return branch_directory(self.data)

    def generated_files(self):
        """The files of the generation run, relative to the document root (its run record)."""
        with open(os.path.join(self.docroot, ".karvista-erzeugt"), encoding="utf-8") as f:
            return [line for line in f.read().splitlines() if line]
