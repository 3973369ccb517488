"""The README's picture of the web page: the maker's menu in headless Chromium.

Run: /usr/bin/python3 tools/web_screenshot.py [BUILD_DIR] [OUT.png]
     (defaults: build, docs/screenshots/web-page.png)
"""
import os
import sys

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
if len(sys.argv) > 1:
    os.environ["GLYFORGE_BUILD_DIR"] = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(TOP, "tests/web"))
from browser import Browser, NativeRun, PageServer  # noqa: E402

out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, "docs/screenshots/web-page.png")
native = NativeRun("glystart", "snap:document Esc snap:menu")
server = PageServer()
browser = Browser()
try:
    browser.driver.set_window_size(1280, 820)
    browser.open(server.url("?program=glystart"))
    browser.wait_for(lambda: browser.canvas_equals(native.snapshot("document")), what="the document")
    browser.type("Esc")
    browser.wait_for(lambda: browser.canvas_equals(native.snapshot("menu")), what="the menu")
    browser.driver.save_screenshot(out)
    print(f"web page screenshot written to {out}")
finally:
    browser.close()
    server.close()
    native.close()
