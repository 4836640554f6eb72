"""A published dealer site on a real Apache 2.4 with mod_php, for the web-space kit tests.

The site is built in a temporary folder: the kit of share/webspace, a small page set in the
markup of the generated pages (publishing form: .php pages with their PHP prologue, the
protected area's access files already renamed as publishing stores them), a var<N>.css like the
generator's, drawn sample pictures, and the mail script's configuration. Apache runs with its own
configuration on 127.0.0.1 and a free port; PHP's sendmail_path points at a stand-in that stores
each message as a file.
"""

import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.request

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
KIT_DIR = os.path.join(SOURCE_DIR, "share", "webspace")
APACHE = "/usr/sbin/apache2"
MODULES = "/usr/lib/apache2/modules"

CUSTOMER = "12345"
DEALER_MAIL = "verkauf@autohaus-berger.example"
SENDER_MAIL = "webformular@autohaus-berger.example"
USERS = [("haendler", "Sommer2024!"), ("werkstatt", "Öl & Filter")]

LAYOUTS = {2: "Modern Normal", 3: "Modern Untermenu", 4: "Modern Quer"}

# Files of the kit that belong to its build, not to a web space.
KIT_SKIP = {"node_modules", "tools", "package.json", "package-lock.json", "README.md", ".gitignore",
            "qv2mail.conf.sample.php"}

MENU = [  # (Typ, label, page file without extension or None for a group heading)
    (1, "Startseite", "index"),
    (0, "Fahrzeuge", None),
    (1, "Neuwagen", "neu"),
    (1, "Gebrauchtwagen", "geb"),
    (0, "Autohaus", None),
    (1, "Unser Haus", "haus"),
    (1, "Team", "team"),
    (1, "Service", "service"),
    (1, "Anfahrt", "anfahrt"),
    (0, "Kontakt", None),
    (1, "Kontakt", "meinung"),
    (1, "Händlerbereich", "gesichert/index"),
    (1, "Impressum", "impressum"),
    (1, "Datenschutzerklärung", "datenschutz"),
]

VEHICLES = [
    dict(make="Vela", model="Aurora 1.5 TSI Style", colour="#1d4e89", kw=110, erst="03/2024",
         km=12500, farbe="Atlantikblau Metallic", ccm=1498, verbrauch="5,6 l/100 km",
         co2="128 g/km", hu="03/2027", preis="28990", bez="inkl. 19% MwSt.", eff="B",
         extra=3, ausstattung="Klimaautomatik, Navigationssystem, LED-Scheinwerfer, "
                              "Sitzheizung, Einparkhilfe vorn und hinten, 17-Zoll-Leichtmetallfelgen"),
    dict(make="Vela", model="Cargo Kombi 2.0 TDI", colour="#b71c1c", kw=85, erst="08/2022",
         km=48200, farbe="Tornadorot", ccm=1968, verbrauch="4,9 l/100 km", co2="129 g/km",
         hu="08/2025", preis="19450", bez="inkl. 19% MwSt.", eff="A", extra=2,
         ausstattung="Anhängerkupplung, Tempomat, Bluetooth-Freisprecheinrichtung"),
    dict(make="Nordmark", model="Terra 4x4 Hybrid", colour="#37474f", kw=165, erst="11/2023",
         km=8900, farbe="Graphitgrau", ccm=2487, verbrauch="5,9 l/100 km", co2="134 g/km",
         hu="11/2026", preis="41900", bez="inkl. 19% MwSt.", eff="C", extra=0,
         ausstattung="Allradantrieb, Panoramadach, Rückfahrkamera"),
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def price(text):
    return (text if len(text) < 4 else text[:-3] + "." + text[-3:]) + ",- Euro"


def _convert(args):
    subprocess.run(["convert"] + args, check=True)


def draw_car(path, colour, width=1200, height=800, sky=("#dfe9f3", "#f7f9fb")):
    """A side view of a car on a showroom floor, drawn so that the tests need no photo files."""
    s = width / 1200.0

    def p(*pts):
        return " ".join("%d,%d" % (x * s, y * s) for x, y in pts)

    _convert([
        "-size", "%dx%d" % (width, height), "gradient:%s-%s" % sky,
        "-fill", "#c9d2dc", "-draw", "rectangle 0,%d %d,%d" % (560 * s, width, height),
        "-fill", "#b7c1cc", "-draw", "rectangle 0,%d %d,%d" % (556 * s, width, 564 * s),
        "-fill", "#00000030", "-draw", "ellipse %d,%d %d,%d 0,360" % (600 * s, 585 * s, 470 * s, 26 * s),
        "-fill", colour, "-draw",
        "polygon " + p((150, 520), (150, 440), (230, 400), (420, 380), (520, 290), (760, 285),
                       (880, 380), (1030, 400), (1060, 440), (1060, 520)),
        "-fill", "#e8f1f8", "-draw", "polygon " + p((445, 380), (535, 305), (630, 302), (630, 380)),
        "-fill", "#e8f1f8", "-draw", "polygon " + p((650, 380), (650, 302), (750, 302), (840, 380)),
        "-fill", "#ffffff55", "-draw", "polygon " + p((170, 450), (1040, 450), (1040, 462), (170, 462)),
        "-fill", "#fff6c8", "-draw", "polygon " + p((1020, 410), (1058, 420), (1058, 440), (1020, 436)),
        "-fill", "#c62828", "-draw", "polygon " + p((150, 420), (170, 412), (170, 440), (150, 444)),
        "-fill", "#222222", "-draw", "circle %d,%d %d,%d" % (320 * s, 520 * s, 320 * s, 448 * s),
        "-fill", "#222222", "-draw", "circle %d,%d %d,%d" % (880 * s, 520 * s, 880 * s, 448 * s),
        "-fill", "#b0b8c0", "-draw", "circle %d,%d %d,%d" % (320 * s, 520 * s, 320 * s, 480 * s),
        "-fill", "#b0b8c0", "-draw", "circle %d,%d %d,%d" % (880 * s, 520 * s, 880 * s, 480 * s),
        "-quality", "85", path])


def draw_logo(path):
    _convert(["-size", "260x80", "xc:none",
              "-fill", "#d32f2f", "-draw", "roundrectangle 4,8 72,72 12,12",
              "-fill", "white", "-font", "DejaVu-Sans-Bold", "-pointsize", "44",
              "-draw", "text 20,58 'B'",
              "-fill", "white", "-pointsize", "26", "-draw", "text 86,44 'AUTOHAUS'",
              "-fill", "#c9d6e6", "-font", "DejaVu-Sans", "-pointsize", "19",
              "-draw", "text 88,68 'BERGER'", path])


def draw_person(path, shirt, skin="#e0b693"):
    _convert(["-size", "360x420", "gradient:#eef2f6-#d5dde6",
              "-fill", shirt, "-draw", "ellipse 180,420 150,130 180,360",
              "-fill", skin, "-draw", "circle 180,170 180,95",
              "-fill", "#4e3b2a", "-draw", "ellipse 180,118 78,40 180,360", path])


def draw_teaser(path):
    _convert(["-size", "400x260", "gradient:#d32f2f-#8e1b1b",
              "-fill", "white", "-font", "DejaVu-Sans-Bold", "-pointsize", "54",
              "-draw", "text 28,120 'Winter-'", "-draw", "text 28,182 'Check'",
              "-font", "DejaVu-Sans", "-pointsize", "26", "-draw", "text 30,230 'nur 29,- Euro'",
              path])


class Site:
    """One published site of a layout below /l<N>/ of the document root."""

    def __init__(self, server, layout):
        self.server = server
        self.layout = layout
        self.path = "/l%d/" % layout
        self.dir = os.path.join(server.docroot, "l%d" % layout)
        self.url_base = "127.0.0.1:%d/l%d" % (server.port, layout)  # CurrentSiteUrl

    def url(self, page=""):
        return "http://" + self.url_base + "/" + page


class ApacheServer:
    """Apache with mod_php serving one site per modern layout; start() and stop()."""

    def __init__(self, layouts=(2, 3, 4)):
        self.tmp = tempfile.mkdtemp(prefix="karvista-webspace-")
        os.chmod(self.tmp, 0o755)
        self.docroot = os.path.join(self.tmp, "htdocs")
        self.mail_dir = os.path.join(self.tmp, "mails")
        self.conf = os.path.join(self.tmp, "httpd.conf")
        self.port = free_port()
        self.proc = None
        os.makedirs(self.docroot)
        os.makedirs(self.mail_dir)
        self._pictures = os.path.join(self.tmp, "pictures")
        self._draw_pictures()
        self.sites = {n: Site(self, n) for n in layouts}
        for site in self.sites.values():
            build_site(site, self._pictures)
        self._write_config()
        self._open_up()

    # -- set-up ---------------------------------------------------------------------------------
    def _draw_pictures(self):
        d = self._pictures
        os.makedirs(d)
        for i, v in enumerate(VEHICLES, 1):
            draw_car(os.path.join(d, "neu-%d.jpg" % i), v["colour"])
            for m in range(1, v["extra"] + 1):
                sky = [("#f3e7d3", "#fbf6ee"), ("#dde7dd", "#f4f8f4"), ("#e3e0ef", "#f6f5fb")][m - 1]
                draw_car(os.path.join(d, "neu-%d-%d.jpg" % (i, m)), v["colour"], 900, 600, sky)
        draw_car(os.path.join(d, "home-1.jpg"), "#1d4e89", 1100, 560, ("#cfe0f2", "#f2f6fa"))
        draw_logo(os.path.join(d, "logo.png"))
        draw_person(os.path.join(d, "team-1.jpg"), "#14304f")
        draw_person(os.path.join(d, "team-2.jpg"), "#8e1b1b", "#c99a76")
        draw_teaser(os.path.join(d, "teaser-l-1.jpg"))
        # The thumbnail script also serves PNG pictures with transparency.
        _convert(["-size", "640x320", "xc:none", "-fill", "#1d4e89", "-draw",
                  "circle 320,160 320,20", os.path.join(d, "probe.png")])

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
                "auth_basic", "mime", "dir", "alias"]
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
  AllowOverride AuthConfig
  Require all granted
</Directory>
<FilesMatch "^\\.ht">
  Require all denied
</FilesMatch>
<FilesMatch "\\.php$">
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
        for site in self.sites.values():
            os.chmod(os.path.join(site.dir, "images"), 0o777)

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


# ---- the page set -----------------------------------------------------------------------------

def install_kit(target):
    for entry in os.listdir(KIT_DIR):
        if entry in KIT_SKIP:
            continue
        src = os.path.join(KIT_DIR, entry)
        dst = os.path.join(target, entry)
        if os.path.isdir(src):
            shutil.copytree(src, dst, dirs_exist_ok=True)
        else:
            shutil.copy2(src, dst)


def hash_password(password):
    """bcrypt ($2y$) as PHP's password_hash writes it; Apache 2.4 reads it through APR."""
    out = subprocess.run(["php", "-r", "echo password_hash($argv[1], PASSWORD_BCRYPT);", password],
                         capture_output=True, text=True, check=True)
    return out.stdout.strip()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace("\n", "\r\n"))


class Page:
    def __init__(self, site, name, nr, title, root=""):
        self.site, self.name, self.nr, self.title, self.root = site, name, nr, title, root
        self.lines = []

    def add(self, *lines):
        self.lines.extend(lines)


def desktop_head(site, page):
    n = site.layout
    root = page.root
    fname = page.name + ".php"
    L = ["<?php", "include '%sdetectmobilebrowser.php';" % root,
         "if(( $_GET['view'] == 'desktop' ) OR ( $_COOKIE['desktop'] == 'true' )) {",
         "\tsetcookie('desktop', 'true', time()+60*60*24,'/');", "\t\t$force_desktop = true;",
         "} else {", "\t$force_desktop = false;", "\t$detect = new Mobile_Detect();",
         "\tif( $detect->isMobile() ){",
         " header('Location: http://%s/mobil/%s', true, 301);" % (site.url_base, fname),
         "\t}", "}", "?>", "<!DOCTYPE html>",
         '<html xmlns="http://www.w3.org/1999/xhtml" lang="de">', "<head>",
         '<link rel="alternate" media="only screen and (max-width: 640px)" href="http://%s/mobil/%s">'
         % (site.url_base, fname),
         '<meta http-equiv="content-type" content="text/html; charset=UTF-8">', '<meta charset="utf-8">',
         '<link rel="icon" type="image/png" href="images/logo.png" />',
         '<link rel="shortcut icon" href="%simages/logo.png" type="image/png; charset=binary">' % root,
         "<title>Autohaus Berger - %s</title>" % page.title,
         '<meta name="Generator" content="Karvista 3.08" />',
         '<meta name="description" content="%s" />' % page.title,
         '<meta name="robots" content="index, follow" />']
    for sheet in ("layout", "text", "menu"):
        L.append('<link href="%scss/%s%d.css" rel="stylesheet" type="text/css" />' % (root, sheet, n))
    var = '<link href="%scss/var%d.css" rel="stylesheet" type="text/css" />' % (root, n)
    script = '<script src="%sjs/jquery-1.10.2.min.js" type="text/javascript"></script>' % root
    L += [script, var] if n == 4 else [var, script]
    L += ['<link href="%scss/colorbox.css" rel="stylesheet" type="text/css" media="screen" />' % root,
          '<script src="%sjs/jquery.colorbox.min.js" type="text/javascript"></script>' % root,
          '<script src="%sjs/jquery.colorbox-de.js" type="text/javascript"></script>' % root,
          '<script type="text/javascript">', ' $(document).ready(function(){',
          '  $("a[rel^=\'QV2box\']").colorbox();',
          '\t$("a[rel^=\'QV2boxMap\']").colorbox({width:"650px", height:"80%", iframe:true});',
          ' });', '</script>']
    groups = [m for m in MENU if m[0] == 0]
    if n == 3:
        L += ['<script type="text/javascript">', '<!--', 'function zeigen(id) {',
              '\tfor (var i = 1; i<=%d; i++) {' % len(groups),
              '\t\tif (document.getElementById("submenue"+i)) {document.getElementById("submenue"+i).style.display="none";}',
              '\t}', 'if (document.getElementById(id)) {document.getElementById(id).style.display="block";}',
              '}', '//-->', '</script>']
    L += ["<?php include 'siteheader.php';?>", "</head>"]
    if n == 3:
        group, active_group = 0, 1
        for typ, label, target in MENU:
            if typ == 0:
                group += 1
            elif target == page.name:
                active_group = max(group, 1)
        L.append("<body onload=\"zeigen('submenue%d')\">" % active_group)
    else:
        L.append("<body>")
    L += ['<script language="JavaScript" type="text/javascript">', '<!--', 'this.window.focus();',
          'var Bild;', 'function Fenster(url,breite,hoehe,sb) {',
          '  if (Bild && !Bild.closed) Bild.close();',
          '  Bild=window.open(url,"Detailbilder","width="+breite+",height="+hoehe+",resizable=no");',
          '  Bild.focus();}', '// -->\t</script>']
    # header
    L += ['<div id="main-wrapper">', '<div id="header">', '<div class="header-left">',
          '<img id="logo" src="%simages/logo.png" WIDTH="260" HEIGHT="80" alt="Autohaus Berger" '
          'title="Autohaus Berger" >' % root, '</div>', '<div class="header-right">',
          '<h1 class="header">Autohaus Berger', ' ', '<span class="hervortitel">GmbH</span></h1>',
          '<h2 class="header">Ihr Partner für Neu- und Gebrauchtwagen in Musterstadt</h2>', '</div>',
          '<div class="clearfloats"></div>', '</div>']

    def target(t):
        return root + t + ".php"

    if n == 2:
        L += ['<div id="trenner"></div>', '<div id="content">', '<div id="left">', '<div class="menue">',
              '<ul id="menue">']
        for typ, label, t in MENU:
            if typ != 0:
                L.append('<li><a href="%s">%s</a></li>' % (target(t), label))
        L += ['</ul>', '</div>']
    elif n == 3:
        L += ['<div id="trenner"></div>', '<div id="content">', '<div id="left">', '<div class="menue">',
              '<ul id="menue">']
        group, open_ = 0, False
        for typ, label, t in MENU:
            if typ == 0:
                if open_:
                    L += ['</ul>', '</li>']
                group += 1
                L += ['<li><a href="#" onclick="javascript:zeigen(\'submenue%d\' )">%s</a>' % (group, label),
                      '<ul id="submenue%d" class="submenue">' % group]
                open_ = True
            else:
                L.append('<li><a href="%s">%s</a>' % (target(t), label) + ("" if open_ else "</li>"))
                if open_:
                    L.append("</li>")
        if open_:
            L += ['</ul>', '</li>']
        L += ['</ul>', '</div>']
    else:
        L += ['<div id="navbar">', '<div id="main-menue">', '<div id="multi_drop_menue">', '<ul>']
        open_ = False
        for typ, label, t in MENU:
            if typ == 0:
                if open_:
                    L += ['</ul>', '</li>']
                L += ['<li><a href="#">%s</a>' % label, '<ul>']
                open_ = True
            else:
                L.append('<li><a href="%s">%s</a></li>' % (target(t), label))
        if open_:
            L += ['</ul>', '</li>']
        L += ['</ul>', '</div>', '</div>', '</div>', '<div id="content">', '<div id="left">']
    # left teaser
    L += ['<div class="infoboxlinks">', '<h1 class="infoheader">Aktion</h1>',
          '<a href="%sservice.php" target="_self"><img border="0" title="Winter-Check" alt="Winter-Check" '
          'src="%simages/showthump.php?b=188&amp;ex=t&amp;p=teaser-l-1.jpg" width="188" height="122"  /></a>'
          % (root, root),
          '<p>', 'Licht, Batterie, Reifen und Frostschutz: wir machen Ihr Auto fit für den Winter.', '</p>',
          '<p class="right"><a class="wtext" href="%sservice.php">mehr &gt;&gt;</a></p>' % root, '</div>',
          '</div>', '<div id="center">']
    return L


def desktop_tail(site, page):
    root = page.root
    fname = page.name + ".php"
    L = ['</div>', '<div id="right">', '<div class="infoboxrechts">', '<h1 class="infoheader">Kontakt</h1>',
         '<p class="bold">Autohaus Berger<br />', 'GmbH</p>', '<p class="bold">',
         'Industriestraße 12<br />', '12345 Musterstadt<br />', 'Tel. 01234 56789-0<br />',
         'Fax 01234 56789-99<br />', '</p>',
         '<p><a href="mailto:%s">%s</a></p>' % (DEALER_MAIL, DEALER_MAIL.replace("@", "&#8203;@")),
         '<p>Unsere Öffnungszeiten:<br />']
    for vt, bt, von, bis in (("Mo", "Fr", "08", "18:30"), ("Sa", "", "09", "14")):
        L += ['<span class="tage">' + vt, ("-" + bt) if bt else "", '</span>', '<span class="von">von</span>',
              '<span class="zeit">%s</span>' % von, '<span class="strich">-</span>',
              '<span class="zeit">%s</span>' % bis, '<br />']
    L += ['Werkstatt-Termine nach Vereinbarung<br />', '</p>', '</div>', '</div>',
          '<div class="clearfloats"></div>', '</div>', '<div class="clearfloats"></div>',
          '<div id="footer">', '<div id="subnavigation">', '<ul>',
          '<li class="subnavi">(c) 2026 Autohaus Berger GmbH</li>']
    for name, label in (("index", "Startseite"), ("sitemap", "Sitemap"), ("meinung", "Kontakt"),
                        ("datenschutz", "Datenschutzerklärung"), ("impressum", "Impressum")):
        L.append('<li class="subnavi"><a href="%s%s.php">%s</a></li>' % (root, name, label))
    L += ['<?php', "if( $force_desktop == 'true' ){",
          "  echo '<li class=\"subnavi\"><a href=\"/%smobil/%s?view=mobil\">Mobile Ansicht</a></li>';"
          % (site.path.lstrip("/"), fname), '}', '?>',
          '</ul>', '</div>', '</div>', '</div>', "<?php include 'sitefooter.php';?>", '</body>', '</html>']
    return L


def vehicle_block(v, n, first):
    L = [] if first else ["<hr />"]
    pre = "neu-%d" % n
    L += ['<h2 class="u2">%s %s</h2>' % (v["make"], v["model"]),
          '<a href="images/%s.jpg" rel="QV2box[%s]"><img class="center border pic" title="%s" alt="%s" '
          'src="images/showthump.php?b=540&amp;ex=t&amp;p=%s.jpg" width="540" height="360" /></a>'
          % (pre, pre, v["model"], v["model"], pre), '<br />', '<p>']
    rows = [("KW (PS)", "%d (%d)" % (v["kw"], round(v["kw"] * 1.36))), ("Erstzulassung", v["erst"]),
            ("KM-Stand", str(v["km"])), ("Farbe", v["farbe"]), ("Hubraum", "%d ccm" % v["ccm"]),
            ("Verbrauch", v["verbrauch"]), ("CO2", v["co2"]), ("HU", v["hu"])]
    for label, value in rows:
        L.append('<span style="width:200px;float:left">%s</span><span>%s</span><br />' % (label, value))
    L += ['</p>', '<br />', '<p class="bold">Ausstattung:</p>', '<br />', '<p>',
          v["ausstattung"] + '</p>', '<p>', '<br />',
          '<span style="width:200px;float:left">%s</span>' % price(v["preis"]),
          '<span>Barpreis<br /><span style="width:200px;float:left">&nbsp;</span>%s<br /></span><br />'
          % v["bez"], 'Finanzierung ab 1,99 % effektivem Jahreszins möglich.<br />', '</p>']
    if v["extra"]:
        L += ['<br />', '<p class="wbilder">Weitere Bilder, zum Vergrößern bitte anklicken:</p>',
              '<div class="wbilder center">']
        for m in range(1, v["extra"] + 1):
            L.append('<a href="images/%s-%d.jpg" rel="QV2box[%s]"><img class="border pic" '
                     'src="images/showthump.php?b=160&amp;ex=t&amp;p=%s-%d.jpg" width="160" height="107" /></a>'
                     % (pre, m, pre, pre, m))
        L += ['</div>', '<div class="clearfloats"></div>']
    e = v["eff"].lower()
    L += ['<p class="bold">CO2-Effizienz:</p>',
          '<p style="float:left;width:50%">Auf der Grundlage der gemessenen CO2-Emission unter '
          'Berücksichtigung der Masse des Fahrzeugs ermittelt.</p>',
          '<p><a href="fix/co2%s800.gif" rel="QV2box[%s]"><img class="pic" alt="%s" longdesc="%s" '
          'src="fix/co2%s215.gif" style="border:1px solid LightGray" height="150" width="215"></a></p>'
          % (e, pre, v["eff"], v["eff"], e),
          '<p>', 'Weitere Informationen zum offiziellen Kraftstoffverbrauch und den offiziellen spezifischen '
          'CO2-Emissionen neuer Personenkraftwagen',
          'können dem "Leitfaden über den Kraftstoffverbrauch, die CO2-Emissionen und den Stromverbrauch '
          'aller neuen Personenkraftwagenmodelle" entnommen werden,',
          'der an allen Verkaufsstellen und bei der Deutschen Automobil Treuhand GmbH unentgeltlich '
          'erhältlich ist.', '</p>']
    return L


def contact_forms(action):
    star = '<span style="color:#da2128;"><sup>*</sup></span>'
    L = ['<FORM method="POST" action="%s" onsubmit="return Form_Validator(this)" name="Form">' % action,
         '<h2 class="u2">Ihre Anfrage an uns</h2>', '<FIELDSET class=kontaktform>',
         '<LABEL for=anrede>Betreff:%s</LABEL>' % star,
         '<select size="1" name="betreff" tabindex="1">',
         '<option selected>Bitte wählen Sie den Betreff Ihrer Mail</option>',
         '<option>Probefahrt</option>', '<option>Werkstatttermin</option>', '<option>Finanzierung</option>',
         '</select>', '<br />',
         '<LABEL for=name>Name:%s</LABEL><INPUT id=name name=name><DIV class="clearfloats"></DIV>' % star,
         '<LABEL for=mail>Email:%s</LABEL><INPUT id=mail name=mail><DIV class="clearfloats"></DIV>' % star,
         '<LABEL for=text>Text an uns:%s</LABEL><TEXTAREA id=text name=text rows=3 cols=25></TEXTAREA>'
         % star, '<DIV class="clearfloats"></DIV>', '</FIELDSET>',
         '<span style="color:#da2128;"><sup>*</sup>=Pflichtfelder</span>',
         '<DIV class=kontaktbutton><INPUT class=button type=submit value=Abschicken name=send_contact_partner>',
         '<INPUT class=button type=reset value=Zurücksetzen name=reset></DIV><br />',
         '<input type="hidden" name="empfaenger" value="%s">' % CUSTOMER,
         '<input type="hidden" name="grund" value="Ihre Anfrage an uns">', '<hr />',
         '<DIV class="clearfloats"><br /></DIV>']
    L += ['</FORM>',
          '<form method="POST" action="%s" onsubmit="return Form_Validator2(this)" name="FormT">' % action,
          '<h2 class="u2">Teileanfrage</h2>', '<FIELDSET class=kontaktform>']
    for fid, label in (("s2", "Schlüsselnr. Feld 2(Alt)<br />Feld 2.1(Neu)"),
                       ("s3", "Schlüsselnr. Feld 3(Alt)<br />Feld 2.2(Neu)"), ("hersteller", "Hersteller"),
                       ("typ", "Typ"), ("fi", "Fhrzg-IdentNr."), ("name", "Name"), ("mail", "Email"),
                       ("strasse", "Strasse")):
        req = star if fid in ("s2", "s3", "name", "mail", "strasse") else ""
        L.append('<LABEL for=%s>%s%s</LABEL><INPUT id=%s name=%s><DIV class="clearfloats"></DIV>'
                 % (fid, label, req, fid, fid))
    L += ['<LABEL for=plz>PLZ und Ort:%s</LABEL><INPUT class=plz id=plz maxLength=5 name=plz>'
          '<INPUT class=ort id=ort name=ort><DIV class="clearfloats"></DIV>' % star,
          '<LABEL for=tel>Tel. tagsüber:%s</LABEL><INPUT id=tel name=tel><DIV class="clearfloats"></DIV>' % star,
          '<LABEL for=text>Notiz:%s</LABEL><TEXTAREA id=text name=text rows=3 cols=25></TEXTAREA>' % star,
          '</FIELDSET>',
          '<DIV class=kontaktbutton><INPUT class=button type=submit value=Abschicken name=send_contact_partner>',
          '<INPUT class=button type=reset value=Zurücksetzen name=reset></DIV><br />',
          '<input type="hidden" name="empfaenger" value="%s">' % CUSTOMER,
          '<input type="hidden" name="grund" value="Teileanfrage">',
          '<input type="hidden" name="mailtyp" value="Bestellung">',
          '<h2 class="u2">Datenschutzerklärung</h2>',
          '<P>Die von Ihnen zur Bestellung übermittelten Daten behandeln wir entsprechend den gesetzlichen '
          'Bestimmungen streng vertraulich.</P>', '</form>']
    return L


def desktop_pages(site):
    pages = {}

    def page(name, nr, title, body, root=""):
        p = Page(site, name, nr, title, root)
        pages[name] = desktop_head(site, p) + ['<div class="inhalt">'] + body + ['</div>'] + \
            desktop_tail(site, p)

    page("index", 0, "Willkommen", [
        '<h1 class="u1">Willkommen im Autohaus Berger</h1>',
        '<h2 class="u2">Neu eingetroffen: der Vela Aurora</h2>', '<div class="inhalt center">',
        '<a href="images/home-1.jpg" rel="QV2box[home-1]"><img class="center border pic" '
        'title="Autohaus Berger" src="images/showthump.php?b=540&amp;ex=t&amp;p=home-1.jpg" width="540" '
        'height="275" /></a>', '</div>',
        '<p>Seit über 40 Jahren sind wir in Musterstadt Ihr Ansprechpartner rund ums Auto: '
        'Neuwagen, geprüfte Gebrauchtwagen, Finanzierung und eine Meisterwerkstatt für alle Marken.</p>',
        '<div class="clearfloats"></div>',
        '<h3 class="fuss">Besuchen Sie uns – wir freuen uns auf Sie!</h3>'])
    body = ['<h1 class="u1">Unsere Neuwagen</h1>']
    for i, v in enumerate(VEHICLES, 1):
        body += vehicle_block(v, i, i == 1)
    page("neu", 16, "Unsere Neuwagen", body)
    page("geb", 17, "Gebrauchtwagen", ['<h1 class="u1">Gebrauchtwagen</h1>'] + vehicle_block(VEHICLES[1], 2, True))
    page("haus", 3, "Unser Haus", ['<h1 class="u1">Unser Haus</h1>', '<h2 class="u2">Tradition seit 1984</h2>',
                                   '<p>Ein Familienbetrieb in zweiter Generation.</p>',
                                   '<h3 class="fuss">Autohaus Berger GmbH</h3>'])
    team = ['<h1 class="u1">Unser Team</h1>']
    for i, (name, mail, role) in enumerate((("Thomas Berger", "t.berger", "Geschäftsführer"),
                                            ("Anna Keller", "a.keller", "Verkaufsberaterin")), 1):
        team += ['<div class="teambild">', '<img class="center border pic" src="images/team-%d.jpg" WIDTH="180" '
                 'HEIGHT="210" alt="%s" title="%s"  />' % (i, name, name), '</div>',
                 '<div class="teamtext%s">' % (" second" if i == 2 else ""), '<h2 class="u2">%s</h2>' % name,
                 '<p class="u2"><a href="mailto:%s@autohaus-berger.example">%s@autohaus-berger.example</a></p>'
                 % (mail, mail), '<p>%s</p>' % role, '</div>', '<div class="clearfloats"></div>']
    page("team", 4, "Unser Team", team)
    page("service", 5, "Service", ['<h1 class="u1">Service</h1>', '<h2 class="u2s">Werkstatt</h2>', '<ul>',
                                   '<li><h3>Inspektion</h3></li>', '<p>Nach Herstellervorgaben.</p>',
                                   '<div class="clearfloats"></div>', '</ul>'])
    page("anfahrt", 1, "Anfahrt", ['<h1 class="u1">Anfahrt</h1>', '<p>Direkt an der B 12, Ausfahrt Nord.</p>'])
    forms = ['<h1 class="u1">Kontakt</h1>', '<div class="bold">',
             '<p>Schreiben Sie uns – wir antworten in der Regel am selben Werktag.</p>', '</div>',
             '<script Language="JavaScript"><!--', 'function Form_Validator(theForm)', '{',
             'if (theForm.name.value == ""){alert("Bitte geben Sie einen Wert in das Feld \\"Name\\" ein.");'
             'theForm.name.focus();return (false);}', 'return (true);', '}',
             'function Form_Validator2(theForm)', '{', 'return (true);', '}', '//--></script>']
    page("meinung", 23, "Kontakt", forms + contact_forms("qv2mail.php"))
    page("mail", 23, "Kontakt", ['<h1 class="u1">Kontakt</h1>', '<h2 class="u2">Vielen Dank für Ihre Mail!</h2>'])
    page("impressum", 36, "Impressum", ['<h1 class="u1">Impressum</h1>', '<p style="text-align:left;">',
                                        'Autohaus Berger GmbH (Gesellschaft mit beschränkter Haftung)<br />',
                                        '</p>'])
    page("datenschutz", 37, "Datenschutz", ['<h1 class="u1">Datenschutzerklärung</h1>',
                                            '<p style="text-align:left;">Wir schützen Ihre Daten.<br /></p>'])
    page("sitemap", 0, "Sitemap", ['<h1 class="u1">Sitemap</h1>', '<ul class="sitemap">'] +
         ['<li><a href="%s.php">%s</a></li>' % (t, l) for typ, l, t in MENU if typ] + ['</ul>'])
    page("404", 0, "Seite nicht gefunden", ['<h1>Error 404 - Seite nicht gefunden</h1><p>',
                                            '<h2>Die von Ihnen gewünschte Seite existiert leider nicht</h2>', '</p>'])
    page("gesichert/index", 22, "Händlerbereich",
         ['<h1 class="u1">Händlerbereich</h1>', '<p>Preislisten und Aktionen für Geschäftskunden.</p>',
          '<img class="center border pic" src="../images/team-1.jpg" WIDTH="180" HEIGHT="210" alt="" title="" />'],
         root="../")
    return pages


def mobile_head(site, name, title, root="", forms=False):
    fname = name + ".php"
    desktop = (root.replace("../", "") and "") + fname
    L = ["<?php", "include '../detectmobilebrowser.php';", 'if( $_GET[\'view\'] == "mobil" ){',
         "\tsetcookie('desktop', '', time() - 3600,'/');", "}", "$detect = new Mobile_Detect();",
         "if( !$detect->isMobile() ){",
         "\theader('Location: http://%s/%s', true, 301);" % (site.url_base, ("gesichert/" if root else "") + desktop),
         "}", "?>", "<!DOCTYPE html> ", '<meta http-equiv="X-UA-Compatible" content="IE=10">', "<html>",
         "<head>", '<link rel="canonical" href="http://%s/%s">' % (site.url_base, fname), '<meta charset="utf-8">',
         '<meta name="Generator" content="Karvista 3.08.0">',
         '<meta name="viewport" content="width=device-width, initial-scale=1">',
         '<link rel="stylesheet" href="%s../css/jquery.mobile-1.3.2.min.css">' % root,
         '<script src="%s../js/jquery-1.10.2.min.js"></script>' % root,
         '<script src="%s../js/jquery.mobile-1.3.2.min.js"></script>' % root,
         '<link rel="stylesheet" href="%s../css/mobil3.css">' % root]
    if forms:
        L += ['<script src="%s../js/jquery.validate.min.js"></script>' % root,
              '<script src="%s../js/messages_de.min.js"></script>' % root, '<script>',
              '$(document).on("pageshow", "#page", function() {$("#Form1").validate();});',
              '$(document).on("pageshow", "#page", function() {$("#FormT").validate();});', '</script>']
    L += ["<title>Autohaus Berger - %s</title>" % title, "<?php include 'msiteheader.php';?>", "</head>", "<body>",
          '<div data-role="page" id="page" data-add-back-btn="true" data-back-btn-text="Zurück">',
          '<div data-role="header" data-id="foo1" data-position="fixed">', "<h1>Autohaus Berger GmbH</h1>",
          '<a href="%sindex.php" data-role="button" data-icon="home" data-inline="true" class="ui-btn-right" '
          'rel="external">Start</a>' % root, "</div>", '<div data-role="content">',
          '<div class="headersys" style="text-align: center;">',
          '<img class="hauptbild" style="max-width:260px" src="%s../images/logo.png" alt="Autohaus Berger" '
          'title="Autohaus Berger" />' % root, "</div>"]
    return L


def mobile_tail(root="", menu=False):
    L = []
    if menu:
        L += ['<div data-role="collapsible-set" data-inset="false" style="margin-top:-9px">']
        open_ = False
        for typ, label, t in MENU:
            if typ == 0:
                if open_:
                    L += ["</ul>", "</div>"]
                L += ['<div data-role="collapsible">', "<h2>%s</h2>" % label, '<ul data-role="listview">']
                open_ = True
            elif open_:
                L.append('<li><a  href="%s.php"  data-transition="slide">%s</a></li>' % (root + t, label))
        if open_:
            L += ["</ul>", "</div>"]
        L += ["</div>"]
    L += ['<div data-role="collapsible-set" data-inset="false" data-collapsed-icon="arrow-r" '
          'data-expanded-icon="arrow-d">', '<div data-role="collapsible">', "<h2>Öffnungszeiten</h2>",
          '<div text-align="left">', '<table border="0" cellspacing="0" cellpadding="3" width="1">',
          '<tr><td width="10">Mo</td><td width="13" align="center">-</td><td width="20">Fr</td>'
          '<td width="25">von</td><td width="33" align="right">08</td><td width="20" align="center">bis</td>'
          '<td width="25">18:30</td><td width="25">Uhr</td></tr>', "</table>", "</div>",
          "</div><!-- collapsible -->", '<div data-role="collapsible">', "<h2>Adresse</h2>",
          "<p>Autohaus Berger GmbH<br>Industriestraße 12<br>12345 Musterstadt</p>",
          '<a href="tel:0123456789" data-role="button" data-inline="true" data-icon="arrow-r" '
          'data-mini="true">Anrufen</a>', "</div>", "</div><!-- collapsible-set -->", "</div><!-- /content -->",
          '<div data-role="footer"   data-id="foo2"  data-position="fixed">',
          '<a href="javascript:scrollTo(0,0)"  data-role="button" data-icon="arrow-u" data-inline="true">Anfang</a>',
          '<a href="%smeinung.php" data-role="button" data-icon="arrow-r" data-inline="true" '
          'data-transition="slide">Kontakt</a>' % root,
          '<a href="%simpressum.php" data-role="button" data-icon="info" data-inline="true">Impressum</a>' % root,
          '<a href="%sdatenschutz.php" data-role="button" data-icon="info" data-inline="true">'
          'Datenschutzerklärung</a>' % root, "  </div>", "</div><!-- /page -->",
          "<?php include 'msitefooter.php';?>", "</body>", "</html>"]
    return L


def mobile_pages(site):
    pages = {}
    pages["index"] = mobile_head(site, "index", "Willkommen") + [
        "<h1>Willkommen im Autohaus Berger</h1>", "<h2>Neu eingetroffen: der Vela Aurora</h2>",
        '<div style="text-align: center;"><img class="hauptbild" style="max-width:1100px;" '
        'src="../images/home-1.jpg" alt="Vela Aurora" title="Vela Aurora" /></div>',
        "<p>Neuwagen, geprüfte Gebrauchtwagen und eine Meisterwerkstatt für alle Marken.</p>"] + \
        mobile_tail(menu=True)
    lst = ["\t\t\t<h3>Unsere Neuwagen</h3>",
           '<ul data-role="listview" data-filter="true" data-filter-placeholder="Suche">']
    for i, v in enumerate(VEHICLES, 1):
        lst += ['<li><a href="neu%d.php" data-transition="slide">' % i,
                '<img src="../images/showthump.php?b=80&amp;ex=l&amp;p=neu-%d.jpg" />' % i,
                "<h3>%s %s</h3>" % (v["make"], v["model"]),
                "<p>%d kW / %d PS, %s, EZ %s</p>" % (v["kw"], round(v["kw"] * 1.36), v["farbe"], v["erst"]),
                '<p class="ui-li-aside"><b>Barpreis: %s</b><br></p>' % price(v["preis"]), "</a></li>"]
    lst.append('</ul> <!-- data-role="listview" -->')
    pages["neu"] = mobile_head(site, "neu", "Neuwagen") + lst + mobile_tail()
    for i, v in enumerate(VEHICLES, 1):
        rows = [("Hersteller:", v["make"]), ("Modell:", v["model"]), ("Farbe:", v["farbe"]),
                ("Leistung:", "%d kW / %d PS" % (v["kw"], round(v["kw"] * 1.36))), ("Hubraum:", "%d ccm" % v["ccm"]),
                ("Verbrauch:", v["verbrauch"]), ("CO2:", v["co2"]), ("Erstzulassung:", v["erst"]),
                ("KM-Stand:", str(v["km"])), ("Barpreis:", price(v["preis"]))]
        body = ["<h1>%s %s</h1>" % (v["make"], v["model"]),
                '<div style="text-align: center;"><img class="hauptbild" style="max-width:1200px;" '
                'src="../images/neu-%d.jpg" alt="%s" title="%s" /></div>' % (i, v["model"], v["model"]),
                '<table class="autodaten">'] + \
               ['<tr><td class="label">%s</td><td class="label">%s</td></tr>' % r for r in rows] + ["</table>"]
        if v["extra"]:
            body.append('<div id="wbilder1" class="wbilder" style="display: none;">')
            body += ['<img id="wb1-%d" src="../fix/preload.gif"><br>' % m for m in range(1, v["extra"] + 1)]
            body += ["</div>", "<script>", "function lade_wbilder1() {"]
            body += ["$('#wb1-%d').attr({'class':'wbilder','src':'../images/neu-%d-%d.jpg'}).css('max-width','900px');"
                     % (m, i, m) for m in range(1, v["extra"] + 1)]
            body += ["}", "</script>",
                     '<a id="zeigewbilder1" href="javascript: lade_wbilder1()" onClick="$(\'#wbilder1\').show();'
                     '$(\'#zeigewbilder1\').hide();$(\'#hidewbilder1\').show();" data-role="button" '
                     'data-icon="arrow-d">Weitere Bilder laden</a>',
                     '<a id="hidewbilder1" href="#" onClick="$(\'#wbilder1\').hide();$(\'#hidewbilder1\').hide();'
                     '$(\'#zeigewbilder1\').show();return false;" data-role="button" data-icon="arrow-u" '
                     'style="display: none;">Weitere Bilder ausblenden</a>']
        body += ["<br><strong>Ausstattung:</strong><br>", v["ausstattung"], "<br><strong>CO2-Effizienz:</strong><br>",
                 "Auf der Grundlage der gemessenen CO2-Emission unter Berücksichtigung der Masse des Fahrzeugs "
                 "ermittelt.<br>", '<img class="hauptbild" style="max-width:1291px" src="../fix/co2%s.gif" alt="%s" />'
                 % (v["eff"].lower(), v["eff"])]
        pages["neu%d" % i] = mobile_head(site, "neu%d" % i, v["model"]) + body + mobile_tail()
    form = ['<h1>Kontakt</h1>', '<form method="POST" action="qv2mail.php" id="Form1" data-ajax="false">',
            '<label for="betreff">Betreff:</label>', '<select name="betreff" id="betreff" class="required">',
            '<option value="">Bitte wählen Sie den Betreff Ihrer Mail</option>', '<option>Probefahrt</option>',
            '</select>', '<label for="name">Name:</label><input id="name" name="name" class="required">',
            '<label for="mail">Email:</label><input id="mail" name="mail" class="required email">',
            '<label for="text">Text an uns:</label><textarea id="text" name="text" class="required"></textarea>',
            '<input type="hidden" name="empfaenger" value="%s">' % CUSTOMER,
            '<input type="hidden" name="grund" value="Ihre Anfrage an uns">',
            '<input type="submit" value="Abschicken">', '</form>']
    pages["meinung"] = mobile_head(site, "meinung", "Kontakt", forms=True) + form + mobile_tail()
    for name, title in (("impressum", "Impressum"), ("datenschutz", "Datenschutzerklärung"),
                        ("haus", "Unser Haus"), ("team", "Team"), ("service", "Service"),
                        ("anfahrt", "Anfahrt"), ("geb", "Gebrauchtwagen")):
        pages[name] = mobile_head(site, name, title) + ["<h1>%s</h1>" % title] + mobile_tail()
    pages["gesichert/index"] = mobile_head(site, "index", "Händlerbereich", root="../") + \
        ["<h1>Händlerbereich</h1>"] + mobile_tail(root="../")
    return pages


def var_css(n):
    """A layout style sheet as the generator writes it for the sample dealer."""
    W, left, center, right = 1000, 210, 580, 210
    rules = ['@charset "utf-8";',
             "body {background-color:#e9edf2;color:#1f2933;}",
             "#main-wrapper {background-color:#ffffff;width:%dpx;border-left:#dde3ea solid 0px;"
             "border-right:#dde3ea solid 0px;}" % W,
             "#header {background-color:#14304f;width:%dpx;margin: 24px 0 0 0;border-top:#d32f2f solid 0px;}" % W,
             "#header {height:110px}", "#content {width:%dpx;}" % W,
             ".header-left {width:260px;padding:15px 0 15px 24px;}", ".header-right {width:692px;padding:0 24px 0 0;}",
             "h1.header{color:#ffffff;margin-bottom:0px;}",
             "h2.header{color:#c9d6e6;margin-bottom:0px;margin-top:0px;}", ".hervortitel{color:#ff8a80;}"]
    if n != 4:
        rules.append("#trenner {width: %dpx;height: 4px;background-color:#d32f2f;}" % W)
    rules += ["#left {width:%dpx;}" % left, "#center {width:%dpx;}" % center, "#right\t{width:%dpx;}" % right,
              ".menue  {width:190px;}"]
    if n != 4:
        rules += ["ul#menue li a {background-color:#f0f3f7;color:#14304f;}",
                  "ul#menue li a:hover {background-color:#1d4e89;color:#ffffff;}",
                  "ul#submenue1 li a:hover, ul#submenue2 li a:hover, ul#submenue3 li a:hover, "
                  "ul#submenue4 li a:hover {background-color:#1d4e89;color:#ffffff;}"]
    rules += [".infoboxlinks {width:188px;background:#f6f8fb;margin-top:5px;border:#dde3ea solid 1px;}",
              ".infoboxrechts {width:188px;background:#f6f8fb;margin-top:5px;border:#dde3ea solid 1px;}",
              ".infoboxlinks h1.infoheader{background-color:#14304f;color:#ffffff;padding-left:12px}",
              ".infoboxrechts h1.infoheader{background-color:#14304f;color:#ffffff;padding-left:12px}",
              ".infoboxlinks p,.infoboxlinks a,.infoboxlinks div,.infoboxlinks div{color:#1f2933;}",
              ".infoboxrechts p,.infoboxrechts a,.infoboxrechts div,.infoboxrechts div{color:#1f2933;}",
              ".inhalt {width:540px;}",
              "#footer {width:%dpx;background-color:#14304f;border-top:#d32f2f solid 3px; "
              "border-bottom:#14304f solid 0px;}" % W,
              "#footer li,#footer a{color:#dfe7f1;}", "li.subnavi {border-left:1px solid #dfe7f1;}",
              ".teambild {width:180px;}", ".teamtext {margin-left:200px;}", ".wbilder {width: 540px;}",
              "hr {height: 1px; color: #e4e9ef; background-color: #e4e9ef; border: 0 none;}"]
    if n != 4:
        rules.append("ul#menue li a {border-top:#f0f3f7 solid 0px;border-bottom:#dde3ea solid 1px;"
                     "border-left:#d32f2f solid 3px;border-right:#f0f3f7 solid 0px;}")
    if n == 3:
        rules += ["ul#submenue1 li a,ul#submenue2 li a,ul#submenue3 li a,ul#dummy li a {background-color:#ffffff;"
                  "color:#14304f;padding-left:1.7em;margin-left:10px}",
                  "ul#submenue1 li a:hover,ul#submenue2 li a:hover,ul#submenue3 li a:hover,ul#dummy li a:hover "
                  "{background-color:#d32f2f;color:#ffffff;}",
                  "ul#menue li li  a {border-top:#ffffff solid 0px;border-bottom:#eef1f5 solid 1px;"
                  "border-left:#d6dce4 solid 2px;border-right:#ffffff solid 0px;}"]
    if n == 4:
        rules += ["#navbar {width: %dpx;background-color: #14304f;}" % W,
                  "#main-menue {width: 600px;margin-left:0;margin-right:auto;}",
                  "#multi_drop_menue ul {width: 600px;}",
                  "#multi_drop_menue li {background-color:#14304f;width:150px;border-left: solid 1px #2a4a6e;}",
                  "#multi_drop_menue li ul {width:220px;}", "#multi_drop_menue li:first-child {border:none;}",
                  "#multi_drop_menue {border-left: solid 0px #2a4a6e;}", "#multi_drop_menue a {color:#ffffff;}",
                  "#multi_drop_menue a:hover {color:#ffffff;background-color:#1d4e89;}",
                  "#multi_drop_menue li ul li a{background-color:#1a3b60;color:#ffffff;}",
                  "#multi_drop_menue li ul li:first-child{border-top:0px solid #2a4a6e;}",
                  "#multi_drop_menue li ul li a:hover {background-color:#d32f2f;}"]
    rules += ["#main-wrapper,#footer,img.pic,#myPlatzhalter{-moz-border-radius:4px;", "-webkit-border-radius:4px;",
              "-khtml-border-radius:4px;", "border-radius:4px;}"]
    return "\n".join(rules) + "\n"


def build_site(site, pictures):
    d = site.dir
    install_kit(d)
    for name in os.listdir(pictures):
        shutil.copy2(os.path.join(pictures, name), os.path.join(d, "images", name))
    write(os.path.join(d, "css", "var%d.css" % site.layout), var_css(site.layout))
    for name, lines in desktop_pages(site).items():
        write(os.path.join(d, name + ".php"), "\n".join(lines) + "\n")
    for name, lines in mobile_pages(site).items():
        write(os.path.join(d, "mobil", name + ".php"), "\n".join(lines) + "\n")
    # The protected area as publishing stores it: sec.htaccess/sec.htpasswd renamed on the server.
    users = "".join("%s:%s\n" % (login, hash_password(pw)) for login, pw in USERS)
    for area in ("gesichert", os.path.join("mobil", "gesichert")):
        folder = os.path.join(d, area)
        write(os.path.join(folder, ".htaccess"),
              "AuthUserFile %s/.htpasswd\nAuthType Basic\nAuthName \"gesicherter Bereich\"\nrequire valid-user\n"
              % folder)
        with open(os.path.join(folder, ".htpasswd"), "w") as f:
            f.write(users)
    with open(os.path.join(d, "qv2mail.conf.php"), "w") as f:
        f.write("<?php\nif (!defined('QV2MAIL')) { http_response_code(404); exit; }\n"
                "return ['empfaenger' => ['%s' => '%s'], 'absender' => '%s'];\n"
                % (CUSTOMER, DEALER_MAIL, SENDER_MAIL))
