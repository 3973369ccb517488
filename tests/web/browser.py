"""The page in a real headless Chromium, for the browser tests and benchmarks.

Serves build/web on 127.0.0.1, drives Chromium through chromedriver (Debian's chromium,
chromium-driver and python3-selenium), types keys as key events, reads the canvas, and runs
the native programs headless for the pictures and files to compare with.
"""
import base64
import functools
import http.server
import os
import shutil
import subprocess
import tempfile
import threading
import unittest
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

BUILD = os.path.abspath(os.environ.get("GLYFORGE_BUILD_DIR",
                                       os.path.join(os.path.dirname(__file__), "../../build")))

# Key names as the key scripts spell them; anything else is typed as text.
KEY_NAMES = {
    "Enter": Keys.ENTER, "Esc": Keys.ESCAPE, "Space": " ", "Tab": Keys.TAB,
    "Backspace": Keys.BACKSPACE, "Up": Keys.UP, "Down": Keys.DOWN, "Left": Keys.LEFT,
    "Right": Keys.RIGHT, "Home": Keys.HOME, "End": Keys.END, "PgUp": Keys.PAGE_UP,
    "PgDn": Keys.PAGE_DOWN, "Ins": Keys.INSERT, "Del": Keys.DELETE,
}


def _program(setting, name):
    path = os.environ.get(setting) or shutil.which(name)
    if not path:
        raise RuntimeError(f"{name} not found: install it or set {setting}")
    return path


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Link:
    """A slow network between the server and the browser: every answer starts `latency`
    seconds after its request, and all answers together get `bytes_per_second`."""

    def __init__(self, bytes_per_second, latency):
        self.bytes_per_second = bytes_per_second
        self.latency = latency
        self.lock = threading.Lock()
        self.free_at = 0.0  # when the link has sent everything queued so far

    def send(self, write, data):
        for at in range(0, len(data), 1460):  # a packet at a time
            piece = data[at:at + 1460]
            with self.lock:
                start = max(time.monotonic(), self.free_at)
                self.free_at = start + len(piece) / self.bytes_per_second
                wait = self.free_at - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            write(piece)


class _LinkWriter:
    def __init__(self, raw, link, counter):
        self.raw, self.link, self.counter = raw, link, counter

    def write(self, data):
        self.counter(len(data))
        if self.link:
            self.link.send(self.raw.write, bytes(data))
        else:
            self.raw.write(data)
        return len(data)

    def flush(self):
        self.raw.flush()

    def __getattr__(self, name):
        return getattr(self.raw, name)


class PageServer:
    """build/web served on 127.0.0.1 at a port of its own, until closed, as `python3 -m
    http.server` serves it. While `offline` is set, every request is dropped unanswered, as a
    missing network would; `link` (a Link) makes it a slow network. `sent` counts the bytes
    sent, headers and all."""

    def __init__(self, folder=os.path.join(BUILD, "web"), link=None):
        self.offline = False
        self.link = link
        self.sent = 0
        self.lock = threading.Lock()
        server = self

        class Handler(QuietHandler):
            def setup(self):
                super().setup()
                self.wfile = _LinkWriter(self.wfile, server.link, server._count)

            def handle_one_request(self):
                if server.offline:
                    self.raw_requestline = self.rfile.readline(65537)
                    self.close_connection = True
                    return
                super().handle_one_request()

            def do_GET(self):
                if server.link:
                    time.sleep(server.link.latency)  # the request's way there and back
                super().do_GET()

        handler = functools.partial(Handler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def _count(self, n):
        with self.lock:
            self.sent += n

    def url(self, query=""):
        return f"http://127.0.0.1:{self.server.server_port}/{query}"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


# Phones and tablets as the browser emulates them: the viewport in CSS pixels, touch.
PHONE_UPRIGHT = {"width": 390, "height": 844, "pixelRatio": 3, "touch": True}
PHONE_ON_ITS_SIDE = {"width": 844, "height": 390, "pixelRatio": 3, "touch": True}
TABLET_UPRIGHT = {"width": 768, "height": 1024, "pixelRatio": 2, "touch": True}
TABLET_ON_ITS_SIDE = {"width": 1024, "height": 768, "pixelRatio": 2, "touch": True}
PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 "
               "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36")


class Browser:
    """A headless Chromium with a fresh profile (so a fresh IndexedDB). `device`: a phone's
    metrics to emulate; `before_load`: a script run in every page before its own;
    `javascript`, `site_data`: whether the user allows the site scripts and keeping data."""

    def __init__(self, device=None, before_load=None, javascript=True, site_data=True):
        self.profile = tempfile.mkdtemp(prefix="glyforge-chromium-")
        self.downloads = os.path.join(self.profile, "downloads")
        options = webdriver.ChromeOptions()
        blocked = {}  # content settings the user turned off
        if not javascript:
            blocked["profile.managed_default_content_settings.javascript"] = 2
        if not site_data:
            blocked["profile.default_content_setting_values.cookies"] = 2
        if blocked:
            options.add_experimental_option("prefs", blocked)
        if device:
            options.add_experimental_option(
                "mobileEmulation", {"deviceMetrics": device, "userAgent": PHONE_AGENT})
        options.binary_location = _program("GLYFORGE_CHROMIUM", "chromium")
        for arg in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--window-size=1280,1000",
                    f"--user-data-dir={self.profile}"):
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        service = Service(_program("GLYFORGE_CHROMEDRIVER", "chromedriver"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.before_load = before_load
        self._prepare_tab()

    def _prepare_tab(self):
        if self.before_load:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": self.before_load})
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def new_tab(self):
        """Another tab of the same browser (the same IndexedDB), made the current one."""
        self.driver.switch_to.new_window("tab")
        self._prepare_tab()
        return self.driver.current_window_handle

    def switch_to_tab(self, handle):
        self.driver.switch_to.window(handle)

    def close(self):
        if self.driver is None:
            return
        self.driver.quit()
        self.driver = None
        shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, condition, timeout=30, what="the page"):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.02)

    def open(self, url):
        self.driver.get(url)
        self.wait_for(lambda: self.js("return typeof GlyPage !== 'undefined' && GlyPage.draws > 0"),
                      what="the first screen")

    def draws(self):
        return self.js("return GlyPage.draws")

    def answered(self, taken_before, timeout=60):
        """Wait until the program took a key after taken_before and, as a key script would
        have it, then found the keyboard empty, with the screen it shows on the canvas (or
        ended)."""
        self.wait_for(lambda: self.js(
            "return GlyPage.keysTaken() > arguments[0] && "
            "(GlyPage.keysAnswered() || GlyPage.ended !== null)", taken_before),
            timeout, "the program to take the key")

    def type(self, *keys):
        """Type keys one by one, each once the program answered the one before."""
        for key in keys:
            before = self.js("return GlyPage.keysTaken()")
            ActionChains(self.driver).send_keys(KEY_NAMES.get(key, key)).perform()
            self.answered(before)

    def canvas(self):
        """The canvas's pixels as an RGB image."""
        width, height, data = self.js("""
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 0x8000)
              s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return [c.width, c.height, btoa(s)];""")
        return Image.frombytes("RGBA", (width, height), base64.b64decode(data)).convert("RGB")

    def canvas_equals(self, picture):
        shown = self.canvas()
        return shown.size == picture.size and shown.tobytes() == picture.tobytes()

    def upload(self, *paths):
        """Choose files in the page's file control, as the file chooser would."""
        self.driver.find_element("id", "upload").send_keys("\n".join(paths))

    def stored_files(self):
        """The image files kept in the browser's IndexedDB: name -> bytes."""
        records = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const request = indexedDB.open('/disk');
            request.onsuccess = () => {
              const db = request.result, found = {};
              if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done(found); }
              const cursor = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
              cursor.onsuccess = () => {
                const at = cursor.result;
                if (!at) { db.close(); return done(found); }
                if (at.value && at.value.contents) {
                  const bytes = new Uint8Array(at.value.contents);
                  let s = '';
                  for (let i = 0; i < bytes.length; i += 0x8000)
                    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                  found[String(at.key).replace('/disk/', '')] = btoa(s);
                }
                at.continue();
              };
            };
            request.onerror = () => done(null);""")
        if records is None:
            return None
        return {name: base64.b64decode(data) for name, data in records.items()
                if name.upper().endswith(".AGI")}

    def origin(self):
        return self.js("return location.origin")

    def store_note(self):
        return self.driver.find_element("id", "store-note").text

    def settled_store(self):
        """Wait until every change of the folder is written to IndexedDB."""
        self.wait_for(lambda: self.js("return !GlyPage.saving()"), what="the folder to be kept")

    def listed_files(self):
        return self.js("return Array.from(document.querySelectorAll('#files a'))"
                       ".map(a => a.textContent)")

    def download(self, name):
        """The bytes the file list's link for `name` downloads."""
        data = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const link = Array.from(document.querySelectorAll('#files a'))
                              .find(a => a.textContent === arguments[0]);
            if (!link) return done(null);
            fetch(link.href).then(r => r.arrayBuffer()).then(b => {
              const bytes = new Uint8Array(b);
              let s = '';
              for (let i = 0; i < bytes.length; i += 0x8000)
                s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
              done(btoa(s));
            });""", name)
        return None if data is None else base64.b64decode(data)


class NativeRun:
    """A native program run headless in a copy of the demonstration folder."""

    def __init__(self, program, keys, with_demo_files=True, extra_files=None, options=()):
        self.folder = tempfile.mkdtemp(prefix="glyforge-native-")
        for name, data in (extra_files or {}).items():
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(data)
        disk = os.path.join(BUILD, "disk")
        for name in os.listdir(disk):
            if name.endswith(".COM") or name == "LOGO.BDL" or (
                    with_demo_files and name.endswith(".AGI")):
                shutil.copy(os.path.join(disk, name), self.folder)
        self.snapshots = os.path.join(self.folder, "snaps")
        self.result = subprocess.run(
            [os.path.join(BUILD, program), "--headless", "--snapshots", self.snapshots,
             *options, "--keys", keys], cwd=self.folder, capture_output=True, timeout=120)

    def snapshot(self, name):
        with Image.open(os.path.join(self.snapshots, name + ".png")) as picture:
            return picture.convert("RGB")

    def file(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


class PageTestCase(unittest.TestCase):
    """A page server for the class, and a fresh browser for each test (closed at its end)."""

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.browser = Browser()
        self.addCleanup(lambda: self.browser.close())  # the one the test ends with
