"""The page in a real browser: the same screens and the same files as the native programs.

Run by ctest (one test per case); by hand: /usr/bin/python3 tests/web/web_test.py [-k NAME].
"""
import io
import os
import shutil
import sys
import tempfile
import time
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
from browser import BUILD, Browser, NativeRun, PageServer  # noqa: E402

# Create, every range of mode 9 (25 rows), colour 10; write it, decline the review, quit.
CREATE_QB9V30G0 = (["c", "Left"] + ["Space", "Right"] * 6 + ["Space", "Enter"] +
                   ["Up"] * 5 + ["Space"] + ["Down"] * 5 + ["Enter", "y", "n", "q", "y"])
# Create, the range 33-127 of mode 9, colour 15 (the README's example): QB92000G.AGI.
CREATE_QB92000G = ["c", "Space", "Enter", "Space", "Enter", "y", "n", "q", "y"]


def script(keys):
    """Keys as a key script for the native programs."""
    return " ".join(k if len(k) > 1 else f'"{k}"' for k in keys)


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = PageServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def native(self, program, keys, **options):
        run = NativeRun(program, keys, **options)
        self.addCleanup(run.close)
        return run

    def shows(self, picture, what, timeout=30):
        self.browser.wait_for(lambda: self.browser.canvas_equals(picture), timeout, what)

    def start_maker(self, native):
        """The maker's page, past its start-up document, at the menu."""
        self.browser.open(self.server.url("?program=glystart"))
        self.shows(native.snapshot("document"), "the start-up document")
        self.browser.type("Esc")
        self.shows(native.snapshot("menu"), "the menu")

    def wait_until_ended(self):
        ended = self.browser.wait_for(lambda: self.browser.js("return GlyPage.ended"),
                                      what="the program's end")
        self.assertEqual(ended["status"], 0, ended["message"])

    def test_maker_menu_is_the_native_menu_pixel_for_pixel(self):
        native = self.native("glystart", "snap:document Esc snap:menu")
        self.start_maker(native)  # each screen compared in full

    def test_typed_keys_make_the_file_the_native_maker_makes(self):
        native = self.native("glystart", "snap:document Esc snap:menu " + script(CREATE_QB9V30G0),
                             with_demo_files=False)
        made = native.file("QB9V30G0.AGI")
        self.start_maker(native)
        shipped_at = self.browser.js("return FS.stat('/disk/QB9V30G0.AGI').mtime.getTime()")
        time.sleep(0.01)  # the file made now has a later time than the shipped copy
        self.browser.type(*CREATE_QB9V30G0)
        self.wait_until_ended()
        self.assertGreater(self.browser.js("return FS.stat('/disk/QB9V30G0.AGI').mtime.getTime()"),
                           shipped_at, "the maker wrote the file anew")
        self.assertEqual(self.browser.download("QB9V30G0.AGI"), made)

    def test_a_made_file_is_still_there_after_a_reload(self):
        native = self.native("glystart", "snap:document Esc snap:menu " + script(CREATE_QB92000G),
                             with_demo_files=False)
        self.start_maker(native)
        self.assertNotIn("QB92000G.AGI", self.browser.listed_files())
        self.browser.type(*CREATE_QB92000G)
        self.wait_until_ended()
        self.browser.wait_for(lambda: self.browser.js("return GlyPage.saves > 0 && !GlyPage.saving()"),
                              what="the folder to be kept")
        self.browser.driver.refresh()
        self.browser.open(self.server.url("?program=glystart"))
        self.browser.wait_for(lambda: "QB92000G.AGI" in self.browser.listed_files(),
                              what="the file in the list")
        self.assertEqual(self.browser.download("QB92000G.AGI"), native.file("QB92000G.AGI"))

    def test_a_file_made_is_listed_and_kept_while_the_maker_waits_at_its_menu(self):
        native = self.native("glystart", "snap:document Esc snap:menu " + script(CREATE_QB92000G),
                             with_demo_files=False)
        self.start_maker(native)
        self.browser.type(*CREATE_QB92000G[:-2])  # made, the review declined: the menu waits
        self.browser.wait_for(lambda: "QB92000G.AGI" in self.browser.listed_files(),
                              timeout=10, what="the file in the list, no key pressed")
        self.browser.wait_for(lambda: self.browser.js("return GlyPage.saves > 0 && !GlyPage.saving()"),
                              timeout=10, what="the folder to be kept, no key pressed")
        self.assertIsNone(self.browser.js("return GlyPage.ended"))
        self.assertEqual(self.browser.download("QB92000G.AGI"), native.file("QB92000G.AGI"))

    def test_the_viewer_menus_text_cursor_blinks(self):
        native = self.native("glyviewr", "snap:start Esc snap:menu")
        self.browser.open(self.server.url("?program=glyviewr"))
        self.shows(native.snapshot("start"), "the viewer's start-up screen")
        self.browser.type("Esc")
        self.shows(native.snapshot("menu"), "the viewer's menu")
        x, y = self.browser.js("""
            const r = document.getElementById('cursor').getBoundingClientRect();
            return [Math.floor(r.x + r.width / 2), Math.floor(r.y + r.height / 2)];""")
        seen = set()
        deadline = time.monotonic() + 3
        while len(seen) < 2 and time.monotonic() < deadline:  # as the page is seen
            shot = Image.open(io.BytesIO(self.browser.driver.get_screenshot_as_png()))
            seen.add(shot.convert("RGB").getpixel((x, y)))
            time.sleep(0.05)
        self.assertEqual(len(seen), 2, f"the cursor's place shows only {seen}")

    def test_tones_sound_after_the_silent_audio_has_been_put_to_rest(self):
        native = self.native("glystart", "snap:document Esc snap:menu")
        self.start_maker(native)
        self.browser.type("Down")  # Esc is no user activation for the browser: this lets sound start
        audio_state = "return GlyWeb.audio && GlyWeb.audio.state"
        self.browser.wait_for(lambda: self.browser.js(audio_state) == "running",
                              timeout=5, what="the audio to start")
        self.browser.wait_for(lambda: self.browser.js(audio_state) == "suspended",
                              timeout=10, what="the silent audio to rest")
        self.browser.js("""
            window.tonesStarted = 0;
            const make = GlyWeb.audio.createOscillator.bind(GlyWeb.audio);
            GlyWeb.audio.createOscillator = () => { window.tonesStarted += 1; return make(); };""")
        self.browser.type("q")  # the alert tone, then the question
        self.assertEqual(self.browser.js("return window.tonesStarted"), 2, "its two notes")
        self.browser.wait_for(lambda: self.browser.js(audio_state) == "running",
                              timeout=5, what="the audio to sound again")
        self.browser.wait_for(lambda: self.browser.js(audio_state) == "suspended",
                              timeout=10, what="the audio to rest again")

    def test_uploaded_files_join_the_folder_under_their_dos_names(self):
        folder = tempfile.mkdtemp(prefix="glyforge-upload-")
        self.addCleanup(shutil.rmtree, folder, True)
        with open(os.path.join(BUILD, "disk", "QB2V3CGA.AGI"), "rb") as f:
            image = f.read()
        files = {"qbmine.agi": image, "a-name-too-long.agi": image, "notes.txt": b"hello"}
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        self.browser.open(self.server.url("?program=glystart"))
        self.browser.driver.find_element("id", "upload").send_keys(
            "\n".join(os.path.join(folder, name) for name in files))
        self.browser.wait_for(lambda: "QBMINE.AGI" in self.browser.listed_files(),
                              what="the uploaded file in the list")
        self.assertEqual(self.browser.download("QBMINE.AGI"), image)
        note = self.browser.driver.find_element("id", "upload-note").text
        self.assertIn("a-name-too-long.agi: not added", note)
        self.assertIn("notes.txt: not added", note)
        self.assertEqual(self.browser.js("return FS.readdir('/disk').filter(n => /TOO-LONG|NOTES/i.test(n))"), [])
        self.browser.wait_for(lambda: self.browser.js("return GlyPage.saves > 0 && !GlyPage.saving()"),
                              what="the folder to be kept")

    def test_viewer_screen_12_demonstration_is_the_native_one(self):
        native = self.native("glyviewr", 'snap:start Esc snap:menu "c" wait:1 Space "e" wait:3 '
                                         "snap:mode12")
        self.browser.open(self.server.url("?program=glyviewr"))
        self.shows(native.snapshot("start"), "the viewer's start-up screen")
        self.browser.type("Esc")
        self.shows(native.snapshot("menu"), "the viewer's menu")
        self.browser.type("c")
        time.sleep(2)  # the mode 9 demonstration, its exit prompt moving on
        self.browser.type("Space", "e")  # back to the menu, then SCREEN 12
        self.shows(native.snapshot("mode12"), "the SCREEN 12 demonstration", timeout=60)


if __name__ == "__main__":
    unittest.main()
