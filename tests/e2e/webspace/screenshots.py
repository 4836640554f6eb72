"""Screenshots of the sample dealer site with the web-space kit, for looking at the design.

    /usr/bin/python3 tests/e2e/webspace/screenshots.py OUTPUT_DIR

Writes desktop pages of each modern layout (1280 wide) and mobile pages (480x800) as PNG files.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webspace_fixture as wf  # noqa: E402
from chromium import screenshot  # noqa: E402

IPHONE = ("Mozilla/5.0 (iPhone; CPU iPhone OS 16_0 like Mac OS X) AppleWebKit/605.1.15 "
          "(KHTML, like Gecko) Version/16.0 Mobile/15E148 Safari/604.1")


def main(out):
    os.makedirs(out, exist_ok=True)
    server = wf.ApacheServer().start()
    try:
        for n, site in server.sites.items():
            for page, height in (("index", 1100), ("neu", 2600), ("meinung", 1500)):
                path = os.path.join(out, "desktop-l%d-%s.png" % (n, page))
                screenshot(site.url(page + ".php"), path, 1280, height)
                print(path)
        # The drop-down menu opened and a picture in the lightbox, as a visitor would see them.
        probes = {
            "dropdown": (4, "index", "<style>#multi_drop_menue > ul > li:nth-child(2) > ul "
                                     "{display:block}</style>"),
            "lightbox": (3, "neu", "<script>$(function(){$(\"a[rel^='QV2box']\").eq(1).click();});"
                                   "</script>"),
        }
        for probe, (n, page, extra) in probes.items():
            site = server.sites[n]
            with open(os.path.join(site.dir, page + ".php"), encoding="utf-8") as f:
                text = f.read()
            with open(os.path.join(site.dir, probe + ".php"), "w", encoding="utf-8") as f:
                f.write(text.replace("</head>", extra + "\n</head>", 1))
            path = os.path.join(out, "desktop-l%d-%s.png" % (n, probe))
            screenshot(site.url(probe + ".php"), path, 1280, 800)
            print(path)
        site = server.sites[3]
        for page, height in (("index", 800), ("neu", 800), ("neu1", 1800)):
            path = os.path.join(out, "mobile-%s.png" % page)
            screenshot(site.url("mobil/" + page + ".php"), path, 480, height, IPHONE)
            print(path)
    finally:
        server.cleanup()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/work/shots")
