"""Figures of the web page's sheets, in a real headless Chromium, for the largest sheet there
is (QBPV3V30.AGI: SCREEN 9 with 43 rows, every character in seven colours):

- a sheet added back: from the PNG's bytes to the file in the folder (the browser decodes
  the picture, glyforge's code reads it back, the page compares it with the file there), at
  scale 8 (1328 x 12,528 pixels, as `glyforge sheet --scale 8` draws it) and at the page's
  own scale 2;
- the sheet beside the file: drawn by glyforge's code, encoded by the canvas, the note put in.

Best and median of several runs. Run: /usr/bin/python3 bench/web_sheet_bench.py [BUILD_DIR]
"""
import base64
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
if len(sys.argv) > 1:
    os.environ["GLYFORGE_BUILD_DIR"] = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(HERE, "../tests/web"))
from browser import BUILD, Browser, PageServer  # noqa: E402

NAME = "QBPV3V30.AGI"
RUNS = 5

# Times the sheet `arguments[0]` (base64) added back as a file the user chose, in ms.
IMPORT = """
    const done = arguments[arguments.length - 1];
    const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));
    const file = new File([bytes], 'sheet.png', { type: 'image/png' });
    const start = performance.now();
    GlySheets.importSheet(file, GlyPage.addFile).then(
        note => done([performance.now() - start, note]), e => done([0, String(e)]));"""

# Times the sheet of the folder's file `arguments[0]`, in ms.
DRAW = """
    const done = arguments[arguments.length - 1];
    const start = performance.now();
    GlySheets.sheetPng(arguments[0]).then(
        png => done([performance.now() - start, png.length]), e => done([0, String(e)]));"""


def glyforge(*args):
    subprocess.run([os.path.join(BUILD, "glyforge"), *args], check=True, capture_output=True)


def timed(browser, script, argument, check):
    times = []
    for _ in range(RUNS):
        ms, what = browser.driver.execute_async_script(script, argument)
        if not check(what):
            raise RuntimeError(f"the page said: {what}")
        times.append(ms)
    return times


def row(times):
    return f"best {min(times):.0f} ms, median {statistics.median(times):.0f} ms ({RUNS} runs)"


def main():
    work = tempfile.mkdtemp(prefix="glyforge-sheet-bench-")
    glyforge("make", "-C", work, NAME)
    sheets = {}
    for scale in (8, 2):
        png = os.path.join(work, f"{scale}.png")
        glyforge("sheet", os.path.join(work, NAME), "-o", png, "--scale", str(scale))
        with open(png, "rb") as f:
            sheets[scale] = f.read()
    server = PageServer()
    browser = Browser()
    browser.driver.set_script_timeout(300)
    try:
        browser.open(server.url("?program=glystart"))
        results = []
        for scale in (8, 2):
            data = base64.b64encode(sheets[scale]).decode()
            times = timed(browser, IMPORT, data, lambda note: NAME in note and "Not added" not in note)
            results.append((f"add back the largest sheet, scale {scale} ({len(sheets[scale]) / 1024:.0f} KiB PNG)",
                            row(times)))
        draws = timed(browser, DRAW, NAME, lambda size: isinstance(size, int) and size > 0)
        results.append(("the largest file's sheet, scale 2", row(draws)))
    finally:
        browser.close()
        server.close()
    width = max(len(name) for name, _ in results)
    for name, value in results:
        print(f"{name:<{width}}  {value}")


if __name__ == "__main__":
    main()
