"""Headless Chromium for the web-space tests: screenshots and the DOM after the scripts ran."""

import os
import shutil
import subprocess
import tempfile

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


def _run(url, extra, user_agent=None, timeout=60):
    profile = tempfile.mkdtemp(prefix="karvista-chromium-")
    args = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--hide-scrollbars", "--user-data-dir=" + profile, "--virtual-time-budget=4000"]
    if os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium's sandbox cannot run as root
    if user_agent:
        args.append("--user-agent=" + user_agent)
    try:
        return subprocess.run(args + extra + [url], capture_output=True, text=True, timeout=timeout,
                              check=True)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def screenshot(url, path, width, height, user_agent=None):
    _run(url, ["--window-size=%d,%d" % (width, height), "--screenshot=" + path], user_agent)


def dump_dom(url, user_agent=None):
    return _run(url, ["--window-size=1280,900", "--dump-dom"], user_agent).stdout
