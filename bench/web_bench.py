"""Figures of the web page, in a real headless Chromium:

- size of the WebAssembly module and its script as the page ships them (gzip-compressed by
  the build, unpacked by the page);
- page load to the first drawn screen (the time from the start of navigation to the first
  picture on the canvas), and to the maker's menu with pauses skipped (the start-up document
  left by a key script and the clock jumping over the logo's pauses);
- a key to a changed canvas: a key event sent to the page at the menu until the canvas is
  drawn anew, median and worst of many;
- the glyph editor: opened on the largest demonstration file, and Space to the toggled pixel
  drawn on the grid (the goal: under 16 ms, one frame);
- CPU while the page waits for a key, on four screens once their text cursor, blinking after
  the last key, stands steady: the maker's menu, the maker's creation grid (also while its
  cursor blinks after a key), the viewer's menu and the viewer's SCREEN 9 demonstration
  waiting at its exit prompt (after the prompt's first sweep, which ends about 3 s after the
  drawing; its later sweeps come at long intervals): of the page's renderer process (as Chromium counts
  it), of the browser's GPU process (which composes and shows every frame; software
  compositing in a headless browser), and of the whole browser (all its processes) beside the
  same browser showing about:blank. The goal is under 0.5 % of a core for renderer and GPU
  process together.

- on a slow phone: the page served through a slow link of the bench's own (1.6 Mbit/s, 150 ms
  to each answer; the browser's own network throttling does not reach the service worker's
  fetches) to a browser whose CPU is slowed 4x: the bytes sent, and the times to the first
  drawing and to the first screen that waits for a key, on a first visit (nothing cached) and
  on the two visits after it (the service worker and the browser's cache in place).

Run: /usr/bin/python3 bench/web_bench.py [BUILD_DIR]   (default build)
"""
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
if len(sys.argv) > 1:
    os.environ["GLYFORGE_BUILD_DIR"] = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(HERE, "../tests/web"))
from browser import BUILD, Browser, Link, NativeRun, PageServer  # noqa: E402

IDLE_SECONDS = float(os.environ.get("IDLE_SECONDS", "20"))
# The viewer's exit prompt is animated: its first sweep ends about 3 s after the drawing.
EXIT_SWEEP_SECONDS = 4
KEY_PRESSES = 40
SLOW_LINK = (1.6e6 / 8, 0.150)  # bytes per second, seconds to each answer
SLOW_CPU = 4


def process_tree(root):
    """The pids of root and every process under it."""
    children = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(pid))
        except OSError:
            continue
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def cpu_seconds(pids):
    ticks = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            continue
    return ticks / os.sysconf("SC_CLK_TCK")


def page_process_seconds(browser):
    """CPU seconds of the page's own renderer process so far, as the browser counts them
    (other renderers, such as the browser's own user interface pages, left out)."""
    metrics = browser.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "ProcessTime")


def gpu_processes(pids):
    """Those of the pids that are the browser's GPU process."""
    found = []
    for pid in pids:
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if b"--type=gpu-process" in f.read():
                    found.append(pid)
        except OSError:
            continue
    return found


def idle_cpu(browser, seconds=IDLE_SECONDS):
    """Shares of a core over these seconds: the page's renderer process, the GPU process and
    the whole browser."""
    browser.driver.execute_cdp_cmd("Performance.enable", {})
    pids = process_tree(browser.driver.service.process.pid)
    gpu = gpu_processes(pids)
    start = time.monotonic()
    page, composing, everything = page_process_seconds(browser), cpu_seconds(gpu), cpu_seconds(pids)
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return ((page_process_seconds(browser) - page) / elapsed,
            (cpu_seconds(gpu) - composing) / elapsed,
            (cpu_seconds(pids) - everything) / elapsed)


def slow_phone_visits(visits=3):
    """A first visit and the later ones over a slow link with the CPU slowed: for each, the
    bytes sent, and the seconds from navigation to the first drawing and to the first screen
    that waits for a key."""
    server = PageServer(link=Link(*SLOW_LINK))
    browser = Browser()
    try:
        browser.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": SLOW_CPU})
        found = []
        for _ in range(visits):
            server.sent = 0
            browser.driver.get(server.url("?program=glystart"))
            browser.wait_for(lambda: browser.js("return typeof GlyPage !== 'undefined' && "
                                                "GlyPage.draws > 0"), timeout=120, what="the page")
            usable = browser.wait_for(lambda: browser.js(
                "return GlyPage.keysAnswered() && performance.now()"), timeout=120,
                what="the first screen waiting for a key")
            found.append((server.sent, browser.js("return GlyPage.firstDrawAt") / 1000, usable / 1000))
            time.sleep(2)  # the service worker's own fetches, after the first visit
        return found
    finally:
        browser.close()
        server.close()


def load_to_first_screen(server):
    """Navigation start to the first picture on the canvas, in seconds, in a fresh browser
    (nothing cached, no service worker yet)."""
    browser = Browser()
    try:
        browser.driver.get(server.url("?program=glystart"))
        browser.wait_for(lambda: browser.js("return typeof GlyPage !== 'undefined' && "
                                            "GlyPage.draws > 0"), what="the page")
        return browser.js("return GlyPage.firstDrawAt") / 1000
    finally:
        browser.close()


def load_to_menu(server, menu):
    browser = Browser()
    try:
        browser.driver.get(server.url("?program=glystart&keys=Esc&pauses=skip"))
        browser.wait_for(lambda: browser.js("return typeof GlyPage !== 'undefined' && "
                                            "GlyPage.draws > 0"), what="the page")
        browser.wait_for(lambda: browser.canvas_equals(menu), what="the menu")
        return browser.js("return GlyPage.lastDrawAt") / 1000
    finally:
        browser.close()


def key_latencies(browser):
    """Key event to the next drawing, in seconds, alternating Down and Up at the menu."""
    latencies = []
    for i in range(KEY_PRESSES):
        key = "ArrowDown" if i % 2 == 0 else "ArrowUp"
        latency = browser.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const draws = GlyPage.draws;
            const sent = performance.now();
            document.getElementById('monitor').dispatchEvent(
                new KeyboardEvent('keydown', {key: arguments[0], code: arguments[0], bubbles: true}));
            (function check() {
              if (GlyPage.draws > draws) return done(GlyPage.lastDrawAt - sent);
              setTimeout(check, 0);
            })();""", key)
        latencies.append(latency / 1000)
        time.sleep(0.05)
    return latencies


def at_menu(server, program, first):
    """A browser showing the program's menu, its first screen `first` left with Esc; each
    screen checked against the native one."""
    native = NativeRun(program, f"snap:{first} Esc snap:menu")
    browser = Browser()
    try:
        browser.open(server.url(f"?program={program}"))
        browser.wait_for(lambda: browser.canvas_equals(native.snapshot(first)),
                         what=f"the first screen of {program}")
        browser.type("Esc")
        browser.wait_for(lambda: browser.canvas_equals(native.snapshot("menu")),
                         what=f"the menu of {program}")
        return browser
    except BaseException:
        browser.close()
        raise
    finally:
        native.close()


def blink_rest(browser):
    """Waits until the text cursor, blinking since the last key, stands steady."""
    time.sleep(browser.js("return GlyWeb.blinkForMs") / 1000 + 0.5)


def maker_screens(server):
    """Key latencies at the maker's menu, then its idle shares there and in the creation
    grid: while the grid's cursor blinks after a key, and once it stands steady."""
    browser = at_menu(server, "glystart", "document")
    try:
        latencies = key_latencies(browser)
        blink_rest(browser)
        menu = idle_cpu(browser)
        browser.type("c")
        time.sleep(1)
        blinking = idle_cpu(browser, browser.js("return GlyWeb.blinkForMs") / 1000 - 2)
        blink_rest(browser)
        return latencies, menu, blinking, idle_cpu(browser)
    finally:
        browser.close()


def viewer_screens(server):
    """The viewer's idle shares at its menu and in its SCREEN 9 demonstration's exit wait."""
    browser = at_menu(server, "glyviewr", "start")
    try:
        blink_rest(browser)
        menu = idle_cpu(browser)
        browser.type("c")  # drawn; the exit prompt sweeps first 2 s later, then at long intervals
        time.sleep(EXIT_SWEEP_SECONDS)
        return menu, idle_cpu(browser)
    finally:
        browser.close()


def largest_demonstration_file():
    disk = os.path.join(BUILD, "disk")
    return max((name for name in os.listdir(disk) if name.endswith(".AGI")),
               key=lambda name: os.path.getsize(os.path.join(disk, name)))


def editor_figures(server):
    """The glyph editor: opening it on the largest demonstration file (the call, and to the
    first frame shown after it), best of several; and Space to the toggled pixel drawn on
    the grid's canvas, median and worst of many, in seconds."""
    name = largest_demonstration_file()
    browser = Browser()
    try:
        browser.open(server.url("?program=glystart"))
        browser.wait_for(lambda: browser.js("return !!(window.Module && Module._glyforge_edit_open)"),
                         what="the module")
        opens = []
        for _ in range(5):
            opens.append(browser.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const start = performance.now();
                GlyPage.editor.open(arguments[0]);
                const called = performance.now();
                requestAnimationFrame(() => setTimeout(() => {
                  const shown = performance.now();
                  GlyPage.editor.close();
                  done([called - start, shown - start]);
                }, 0));""", name))
        browser.js("GlyPage.editor.open(arguments[0])", name)
        toggles = []
        for i in range(KEY_PRESSES):
            toggles.append(browser.js("""
                const grid = document.getElementById('editor-grid');
                const cell = grid.width / GlyPage.editor.info().width;
                const x = Math.floor(cell / 2), y = Math.floor(cell / 2);
                const context = grid.getContext('2d');
                const before = context.getImageData(x, y, 1, 1).data.join();
                const sent = performance.now();
                grid.dispatchEvent(new KeyboardEvent('keydown', {key: ' ', code: 'Space', bubbles: true}));
                if (context.getImageData(x, y, 1, 1).data.join() === before) return -1;
                return performance.now() - sent;"""))
        if min(toggles) < 0:
            raise AssertionError("a toggle left the pixel as it was")
        return name, [o[0] / 1000 for o in opens], [o[1] / 1000 for o in opens], \
            [t / 1000 for t in toggles]
    finally:
        browser.close()


def main():
    web = os.path.join(BUILD, "web")
    shipped = {name: os.path.getsize(os.path.join(web, name))
               for name in ("glyforge.wasm.gz", "glyforge.js.gz")}
    slow = slow_phone_visits()
    server = PageServer()
    try:
        native = NativeRun("glystart", "snap:document Esc snap:menu")
        try:
            first = min(load_to_first_screen(server) for _ in range(3))
            load = min(load_to_menu(server, native.snapshot("menu")) for _ in range(3))
        finally:
            native.close()
        latencies, maker_idle, grid_blinking, grid_idle = maker_screens(server)
        edited, opens, opens_shown, toggles = editor_figures(server)
        viewer_menu_idle, viewer_demo_idle = viewer_screens(server)
        blank = Browser()
        try:
            blank.driver.get("about:blank")
            time.sleep(1)
            _, _, blank_idle = idle_cpu(blank)
        finally:
            blank.close()
    finally:
        server.close()

    def idle_row(screen, shares):
        page, gpu, everything = shares
        return (f"idle, {screen}", f"page {page * 100:.2f} % + GPU process {gpu * 100:.2f} % "
                                   f"= {(page + gpu) * 100:.2f} %, whole browser "
                                   f"{everything * 100:.2f} % of a core")

    def slow_row(visit, figures):
        sent, first_draw, usable = figures
        return (f"slow phone, {visit}", f"{sent:,} bytes sent, first drawing {first_draw:.1f} s, "
                                        f"waiting for a key {usable:.1f} s")

    rows = [
        ("module and script as shipped", ", ".join(f"{name} {size:,} bytes"
                                                   for name, size in shipped.items())),
        slow_row("first visit", slow[0]),
        *(slow_row(f"visit {n + 2}", figures) for n, figures in enumerate(slow[1:])),
        ("page load to the first drawn screen", f"{first * 1000:.0f} ms (best of 3)"),
        ("page load to the maker's menu, pauses skipped", f"{load * 1000:.0f} ms (best of 3)"),
        ("key to a changed canvas", f"median {statistics.median(latencies) * 1000:.1f} ms, "
                                    f"worst {max(latencies) * 1000:.1f} ms ({KEY_PRESSES} keys)"),
        (f"glyph editor opened on {edited}",
         f"first {opens[0] * 1000:.1f} ms (to the frame shown {opens_shown[0] * 1000:.1f} ms), "
         f"best of 5 {min(opens) * 1000:.1f} ms ({min(opens_shown) * 1000:.1f} ms)"),
        ("glyph editor, Space to the pixel drawn", f"median {statistics.median(toggles) * 1000:.2f} ms, "
                                                   f"worst {max(toggles) * 1000:.2f} ms ({KEY_PRESSES} toggles)"),
        idle_row("the maker's menu", maker_idle),
        idle_row("the maker's creation grid, its cursor blinking after a key", grid_blinking),
        idle_row("the maker's creation grid", grid_idle),
        idle_row("the viewer's menu", viewer_menu_idle),
        idle_row("the viewer's exit wait, after its first sweep", viewer_demo_idle),
        ("idle, about:blank", f"whole browser {blank_idle * 100:.2f} % of a core"),
        ("idle measured over", f"{IDLE_SECONDS:.0f} s per screen, once the cursor stands steady"),
    ]
    width = max(len(name) for name, _ in rows)
    for name, value in rows:
        print(f"{name:<{width}}  {value}")


if __name__ == "__main__":
    main()
