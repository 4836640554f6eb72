"""Screenshots of the sample dealership's preview with the web-space kit, for looking at the design.

    /usr/bin/python3 tests/e2e/webspace/screenshots.py KARVISTA_CLI [OUTPUT_DIR]

For each modern layout a copy of the sample data gets that layout (lay.adt `layout`) and its
preview is generated (`generate --preview`); headless Chromium takes the start page, a vehicle
page and the contact page (1280 wide), and the mobile start page and a vehicle's detail page
(390 wide, a phone held upright) as PNG files. Writes to /work/shots without OUTPUT_DIR.
"""

import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webspace_fixture as wf  # noqa: E402
from chromium import screenshot  # noqa: E402

IPHONE = ("Mozilla/5.0 (iPhone; CPU iPhone OS 16_0 like Mac OS X) AppleWebKit/605.1.15 "
          "(KHTML, like Gecko) Version/16.0 Mobile/15E148 Safari/604.1")


def preview(cli, demo, tmp, n, layout):
    data = os.path.join(tmp, "data%d" % n)
    shutil.copytree(demo, data)
    with wf.open_table(os.path.join(wf.branch_directory(data), "lay.adt")) as db:
        db.execute("UPDATE lay SET layout = ?", (layout,))
    site = os.path.join(tmp, "site%d" % n)
    wf.run_cli(cli, data, "generate", "--preview", "--out", site)
    return site


def main(cli, out):
    os.makedirs(out, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="karvista-shots-")
    try:
        demo = os.path.join(tmp, "demo")
        wf.run_cli(cli, demo, "demo")
        for n, layout in wf.LAYOUTS.items():
            site = preview(cli, demo, tmp, n, layout)
            for page, height in (("index", 1400), ("neu", 2400), ("meinung", 1600)):
                path = os.path.join(out, "preview-l%d-%s.png" % (n, page))
                screenshot("file://" + os.path.join(site, page + ".htm"), path, 1280, height)
                print(path)
            if n == 4:
                # The first drop-down list opened, as a visitor's mouse would open it.
                with open(os.path.join(site, "index.htm"), encoding="utf-8") as f:
                    text = f.read()
                probe = os.path.join(site, "dropdown.htm")
                with open(probe, "w", encoding="utf-8") as f:
                    f.write(text.replace("</head>", "<style>#multi_drop_menue > ul > li:nth-child(2)"
                                         " > ul {display:block}</style>\n</head>", 1))
                path = os.path.join(out, "preview-l4-dropdown.png")
                screenshot("file://" + probe, path, 1280, 700)
                print(path)
            if n == 2:
                for page, height in (("index", 1400), ("neu1", 2000)):
                    path = os.path.join(out, "mobile-%s.png" % page)
                    screenshot("file://" + os.path.join(site, "mobil", page + ".htm"), path, 390,
                               height, IPHONE)
                    print(path)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "/work/shots")
