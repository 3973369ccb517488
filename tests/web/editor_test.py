"""The page's glyph editor in a real browser, driven by keys and by touch on an emulated phone:
a pixel set in one character is that pixel in every layer of the file; the file saved is the
one `glyforge import` makes of its sheet painted the same way (with PIL); undoing every change
gives back the very bytes; a file that is not sound opens with its reason; a file another tab
changed meanwhile is replaced only when the user says so.

Run by ctest (one test per case); by hand: /usr/bin/python3 tests/web/editor_test.py [-k NAME].
"""
import base64
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(__file__))
from browser import BUILD, PHONE_UPRIGHT, Browser, PageTestCase  # noqa: E402

GLYFORGE = os.path.join(BUILD, "glyforge")
LAYERED = "QBCV3802.AGI"  # SCREEN 12, 30 rows, every character, two colour layers
SHIPPED = "QBSV3004.AGI"  # a demonstration file: SCREEN 12, 60 rows, one layer


def sheet_place(info, layer, slot):
    """The top-left sheet pixel of a character's image, and a screen pixel's size there, as
    `glyforge sheet` lays out scale 2."""
    count = len(info["values"])
    width, height = 2, max(1, round(2 * info["aspect"]))
    step_x, step_y = info["width"] * width + 4, info["height"] * height + 4
    layer_height = 20 + (count + 15) // 16 * step_y + 8
    x = 8 + (slot % 16) * step_x
    y = 32 + layer * layer_height + 20 + (slot // 16) * step_y
    return x, y, width, height


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


class EditorTest(PageTestCase):
    def setUp(self):
        super().setUp()
        self.work = tempfile.mkdtemp(prefix="glyforge-editor-")
        self.addCleanup(shutil.rmtree, self.work, True)

    # ---- glyforge on the command line ----

    def glyforge(self, *args):
        result = subprocess.run([GLYFORGE, *args], cwd=self.work, capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        return result.stdout.decode()

    def made(self, name):
        """A file as glyforge makes it: its path."""
        source = os.path.join(BUILD, "disk", name)
        if os.path.exists(source):
            return source
        self.glyforge("make", "-C", self.work, name)
        return os.path.join(self.work, name)

    def painted_import(self, name, original, info, pixels):
        """glyforge import of the sheet of `original` with each (slot, x, y, set) painted in
        every layer, as a paint program would."""
        path = os.path.join(tempfile.mkdtemp(dir=self.work), name)
        with open(path, "wb") as f:
            f.write(original)
        sheet_path = os.path.join(self.work, "sheet.png")
        self.glyforge("sheet", path, "-o", sheet_path)
        sheet = Image.open(sheet_path).convert("RGB")
        for slot, x, y, on in pixels:
            for layer, facts in enumerate(info["layers"]):
                left, top, w, h = sheet_place(info, layer, slot)
                for dy in range(h):
                    for dx in range(w):
                        sheet.putpixel((left + x * w + dx, top + y * h + dy),
                                       rgb(facts["rgb"]) if on else (0, 0, 0))
        sheet.save(sheet_path)
        out = tempfile.mkdtemp(dir=self.work)
        self.glyforge("import", sheet_path, "-o", out)
        with open(os.path.join(out, name), "rb") as f:
            return f.read()

    def info_good(self, name, data):
        path = os.path.join(tempfile.mkdtemp(dir=self.work), name)
        with open(path, "wb") as f:
            f.write(data)
        result = subprocess.run([GLYFORGE, "info", path], capture_output=True, timeout=60)
        return result.returncode == 0

    # ---- the page ----

    def start(self, browser=None):
        self.browser = browser or self.browser
        self.browser.open(self.server.url("?program=glystart"))
        self.browser.wait_for(lambda: self.browser.js(
            "return !!(GlyPage.editor && window.Module && Module._glyforge_edit_open)"),
            what="the editor")

    def add(self, path):
        self.browser.upload(path)
        name = os.path.basename(path)
        self.browser.wait_for(lambda: name in self.browser.listed_files(), what=name + " listed")

    def folder_file(self, name):
        data = self.browser.js("""
            const bytes = FS.readFile('/disk/' + arguments[0]);
            let s = '';
            for (let i = 0; i < bytes.length; i += 0x8000)
              s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            return btoa(s);""", name)
        return base64.b64decode(data)

    def edit_layered(self):
        """The file of two layers added to the page and opened in the editor: its bytes and
        the editor's facts of it."""
        path = self.made(LAYERED)
        with open(path, "rb") as f:
            original = f.read()
        self.add(path)
        self.open_editor(LAYERED)
        return original, self.info()

    def open_editor(self, name):
        self.browser.driver.find_element(
            "css selector", f"#files button.edit[aria-label='Edit {name}']").click()
        self.browser.wait_for(lambda: self.browser.js(
            "return document.getElementById('editor').open && "
            "(document.activeElement === document.getElementById('editor-grid') || "
            "!!GlyPage.editor.state().error)"),
            what="the editor open")

    def state(self):
        return self.browser.js("return GlyPage.editor.state()")

    def info(self):
        return self.browser.js("return GlyPage.editor.info()")

    def keys(self, *keys):
        actions = ActionChains(self.browser.driver)
        for key in keys:
            if isinstance(key, tuple):  # (modifier, key)
                actions.key_down(key[0]).send_keys(key[1]).key_up(key[0])
            else:
                actions.send_keys(key)
        actions.perform()

    def note(self):
        return self.browser.driver.find_element("id", "editor-note").text

    def answer(self, choice):
        self.browser.wait_for(lambda: self.browser.js(
            "return document.getElementById('replace').open"), what="the question")
        self.browser.driver.find_element("css selector", f"#replace button[value={choice}]").click()

    def saved(self, what):
        try:
            self.browser.wait_for(lambda: what in self.note(), timeout=10, what=what)
        except AssertionError:
            self.fail(f"the editor's note is {self.note()!r}, not {what!r}")

    # ---- by keys ----

    def test_one_pixel_set_by_keys_is_that_pixel_in_every_layer_and_undone_the_bytes_come_back(self):
        self.start()
        original, info = self.edit_layered()
        self.assertEqual(len(info["layers"]), 2)
        self.assertEqual((info["width"], info["height"]), (8, 16))

        # "A" chooses the character; the cursor starts on its top-left pixel.
        self.keys("A")
        state = self.state()
        slot = info["values"].index(65)
        self.assertEqual((state["slot"], state["x"], state["y"]), (slot, 0, 0))
        self.keys(Keys.RIGHT, Keys.RIGHT, Keys.DOWN, " ")
        state = self.state()
        self.assertEqual((state["x"], state["y"]), (2, 1))
        self.assertTrue(state["unsaved"])
        self.assertEqual(bytes(state["bytes"]),
                         self.painted_import(LAYERED, original, info, [(slot, 2, 1, True)]))

        # Ctrl+S saves it in place, without a question: the file here is the one opened.
        self.keys((Keys.CONTROL, "s"))
        self.saved("saved")
        saved = self.folder_file(LAYERED)
        self.assertEqual(saved, bytes(state["bytes"]))
        self.assertTrue(self.info_good(LAYERED, saved), "glyforge info calls it good")
        self.browser.settled_store()
        self.assertEqual(self.browser.stored_files()[LAYERED], saved, "kept in the browser")

        # Shift+arrow sets the pixel reached; PgDn, Home and End choose; Ctrl+Z undoes each,
        # across characters, back to the very bytes opened.
        self.keys((Keys.SHIFT, Keys.RIGHT), Keys.PAGE_DOWN, " ", Keys.END, " ", Keys.HOME, " ")
        state = self.state()
        self.assertEqual((state["slot"], state["x"], state["y"]), (0, 3, 1))
        expected = self.painted_import(LAYERED, original, info, [
            (slot, 2, 1, True), (slot, 3, 1, True), (slot + 1, 3, 1, True),
            (len(info["values"]) - 1, 3, 1, True), (0, 3, 1, True)])
        self.assertEqual(bytes(state["bytes"]), expected)
        self.keys(*[(Keys.CONTROL, "z")] * 5)
        self.assertEqual(bytes(self.state()["bytes"]), original)
        self.assertEqual(self.state()["slot"], slot)
        self.keys((Keys.CONTROL, "y"))
        self.assertEqual(bytes(self.state()["bytes"]), saved)
        self.assertFalse(self.state()["unsaved"], "redone to the state saved")
        self.keys((Keys.CONTROL, "z"), (Keys.CONTROL, "s"))
        self.saved("saved")
        self.assertEqual(self.folder_file(LAYERED), original)

    def test_the_tools_change_one_character_and_the_font_brings_it_back(self):
        self.start()
        self.open_editor(SHIPPED)
        info = self.info()
        with open(os.path.join(BUILD, "disk", SHIPPED), "rb") as f:
            original = f.read()
        self.keys("A")
        shape = self.state()["shape"]
        w, h = info["width"], info["height"]
        rows = [shape[y * w:(y + 1) * w] for y in range(h)]

        def tool(label):
            self.browser.js("""Array.from(document.querySelectorAll('#editor .tools button'))
                                 .find(b => b.title === arguments[0]).click()""", label)
            state = self.state()
            return [state["shape"][y * w:(y + 1) * w] for y in range(h)]

        self.assertEqual(tool("Flip horizontally"), [r[::-1] for r in rows])
        self.assertEqual(tool("Flip horizontally"), rows)
        self.assertEqual(tool("Flip vertically"), rows[::-1])
        self.assertEqual(tool("Flip vertically"), rows)
        self.assertEqual(tool("Shift right one pixel"), [[0] + r[:-1] for r in rows])
        self.assertEqual(tool("Shift down one pixel"), [[0] * w] + [[0] + r[:-1] for r in rows[:-1]])
        self.assertEqual(tool("Invert the character"),
                         [[1 - p for p in r] for r in [[0] * w] + [[0] + r[:-1] for r in rows[:-1]]])
        self.assertEqual(tool("Clear the character"), [[0] * w] * h)
        self.assertEqual(tool("Back to the programs' own font's glyph"), rows)
        self.assertEqual(bytes(self.state()["bytes"]), original)

        # Copy from another character: B's shape onto A.
        self.keys("B")
        b_shape = self.state()["shape"]
        self.keys("A")
        self.browser.driver.find_element("id", "editor-copy-from").send_keys("B")
        self.browser.driver.find_element(
            "css selector", "#editor .tools button[aria-label='Copy the shape of that character']").click()
        self.assertEqual(self.state()["shape"], b_shape)
        self.assertEqual(self.state()["slot"], info["values"].index(65))

    def escape_answering(self, answer):
        """Esc in the editor, then the answer to its question about the changes not saved."""
        self.keys(Keys.ESCAPE)
        self.browser.wait_for(lambda: self.browser.js(
            "return document.getElementById('editor-ask').open"), what="the question")
        self.browser.driver.find_element("css selector", f"#editor-ask button[value={answer}]").click()

    def test_esc_asks_before_closing_with_changes_not_saved(self):
        self.start()
        self.open_editor(SHIPPED)
        self.keys(" ")
        self.escape_answering("stay")
        self.browser.wait_for(lambda: not self.browser.js(
            "return document.getElementById('editor-ask').open"), what="the question answered")
        self.assertTrue(self.browser.js("return document.getElementById('editor').open"))
        self.assertTrue(self.state()["unsaved"])
        self.escape_answering("discard")
        self.browser.wait_for(lambda: not self.browser.js(
            "return document.getElementById('editor').open"), what="the editor closed")
        with open(os.path.join(BUILD, "disk", SHIPPED), "rb") as f:
            self.assertEqual(self.folder_file(SHIPPED), f.read(), "nothing saved")
        # Unchanged, Esc closes at once.
        self.open_editor(SHIPPED)
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.browser.js("return document.getElementById('editor').open"))

    def test_closed_after_a_save_the_focus_is_on_the_files_edit_control_not_lost(self):
        self.start()
        for save in (False, True):
            with self.subTest(save=save):
                self.open_editor(SHIPPED)
                if save:
                    self.keys(" ", (Keys.CONTROL, "s"))
                    self.saved("saved")
                self.keys(Keys.ESCAPE)
                self.assertFalse(self.browser.js("return document.getElementById('editor').open"))
                self.assertEqual(self.browser.js("const e = document.activeElement; return e.getAttribute('aria-label') || e.outerHTML.slice(0, 200)"),
                                 f"Edit {SHIPPED}")

    # ---- bad cases ----

    def test_a_file_that_is_not_sound_opens_with_its_reason_and_cannot_be_edited(self):
        self.start()
        with open(os.path.join(BUILD, "disk", SHIPPED), "rb") as f:
            damaged = bytearray(f.read())
        damaged[7 + 4] = 0xFF  # a padding bit past the first image's width
        path = os.path.join(tempfile.mkdtemp(dir=self.work), "QBSV3004.AGI")
        with open(path, "wb") as f:
            f.write(bytes(damaged[:-2]))  # and two bytes short
        self.browser.upload(path)
        self.answer("replace")
        self.browser.wait_for(lambda: self.folder_file(SHIPPED) == bytes(damaged[:-2]),
                              what="the damaged file added")
        result = subprocess.run([GLYFORGE, "info", path], capture_output=True, timeout=60)
        self.assertNotEqual(result.returncode, 0)
        self.open_editor(SHIPPED)
        text = self.browser.driver.find_element("css selector", "#editor").text
        self.assertIn("is shorter than its name promises", text)
        self.assertIn("It cannot be edited.", text)
        self.assertTrue(self.state()["error"])
        self.keys(" ", (Keys.CONTROL, "s"))
        self.assertEqual(self.folder_file(SHIPPED), bytes(damaged[:-2]), "nothing written")
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.browser.js("return document.getElementById('editor').open"))

    def test_a_file_another_tab_changed_meanwhile_is_replaced_only_when_the_user_says_yes(self):
        self.start()
        with open(os.path.join(BUILD, "disk", SHIPPED), "rb") as f:
            original = f.read()
        first = self.browser.driver.current_window_handle
        self.open_editor(SHIPPED)
        self.keys(" ")
        mine = bytes(self.state()["bytes"])

        # The other tab edits the same file and saves it first.
        second = self.browser.new_tab()
        self.start()
        self.open_editor(SHIPPED)
        self.keys(Keys.RIGHT, " ", (Keys.CONTROL, "s"))
        self.saved("saved")
        theirs = self.folder_file(SHIPPED)
        self.assertNotEqual(theirs, original)
        self.browser.settled_store()

        self.browser.switch_to_tab(first)
        self.browser.wait_for(lambda: self.folder_file(SHIPPED) == theirs,
                              what="the other tab's file here")
        self.browser.wait_for(lambda: self.state()["changedElsewhere"], what="the editor told")
        self.keys((Keys.CONTROL, "s"))
        self.answer("keep")
        self.saved("kept")
        self.assertEqual(self.folder_file(SHIPPED), theirs)
        self.assertTrue(self.state()["unsaved"])
        self.keys((Keys.CONTROL, "s"))
        self.answer("replace")
        self.saved("replaced")
        self.assertEqual(self.folder_file(SHIPPED), mine)
        self.browser.settled_store()
        self.browser.switch_to_tab(second)
        self.browser.wait_for(lambda: self.folder_file(SHIPPED) == mine,
                              what="the other tab told")

    # ---- by touch, on a phone ----

    def test_on_a_phone_a_tap_toggles_and_a_drag_paints_and_the_grid_fills_the_width(self):
        self.browser.close()
        self.start(Browser(device=PHONE_UPRIGHT))
        self.addCleanup(self.browser.close)
        original, info = self.edit_layered()
        driver = self.browser.driver
        grid = self.browser.js("""
            const grid = document.getElementById('editor-grid');
            grid.scrollIntoView({block: 'start'});
            const r = grid.getBoundingClientRect();
            return [r.left, r.top, r.width, r.height, innerWidth];""")
        left, top, width, height, viewport = grid
        self.assertGreaterEqual(width, viewport * 0.9, "the grid fills the phone's width")
        self.assertAlmostEqual(height / width, info["height"] / info["width"] * info["aspect"], 1)
        small = self.browser.js("""
            return Array.from(document.querySelectorAll('#editor button, #editor summary,
                                                         #editor input'))
              .filter(b => b.offsetParent !== null)
              .map(b => b.getBoundingClientRect())
              .filter(r => r.width < 44 || r.height < 44).length;""".replace("\n", " "))
        self.assertEqual(small, 0, "every control a finger's size")

        def at(x, y):
            return {"x": left + (x + 0.5) * width / info["width"],
                    "y": top + (y + 0.5) * height / info["height"]}

        fingers = iter(range(1, 100))  # each touch a finger of its own, as a phone numbers them

        def stroke(*points):
            finger = next(fingers)
            for i, point in enumerate(points):
                driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                    "type": "touchStart" if i == 0 else "touchMove",
                    "touchPoints": [{**point, "id": finger}]})
            driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

        # A tap on (1, 1) of character 0 sets it; a drag from (2, 3) to (5, 3) sets the row;
        # a drag starting on a set pixel clears.
        stroke(at(1, 1))
        stroke(at(2, 3), at(3, 3), at(4, 3), at(5, 3))
        stroke(at(4, 3), at(5, 3))
        self.browser.wait_for(lambda: self.state()["steps"] == 3, what="three strokes")
        expected = self.painted_import(LAYERED, original, info, [
            (0, 1, 1, True), (0, 2, 3, True), (0, 3, 3, True)])
        self.assertEqual(bytes(self.state()["bytes"]), expected)
        # Save, clicked as a tap does: a tap synthesized by the devtools right after such
        # strokes is at times taken by Chromium as part of the gesture before it.
        self.browser.js("document.querySelector(\"#editor .file-bar button[title^='Save']\").click()")
        self.saved("saved")
        self.assertEqual(self.folder_file(LAYERED), expected)


if __name__ == "__main__":
    unittest.main()
