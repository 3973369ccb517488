"""The page in a real browser: the same screens and the same files as the native programs.

Run by ctest (one test per case); by hand: /usr/bin/python3 tests/web/web_test.py [-k NAME].
"""
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
from browser import (BUILD, PHONE_ON_ITS_SIDE, PHONE_UPRIGHT, TABLET_ON_ITS_SIDE,  # noqa: E402
                     TABLET_UPRIGHT, Browser, Link, NativeRun, PageServer, PageTestCase)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

# Create, every range of mode 9 (25 rows), colour 10; write it, decline the review, quit.
CREATE_QB9V30G0 = (["c", "Left"] + ["Space", "Right"] * 6 + ["Space", "Enter"] +
                   ["Up"] * 5 + ["Space"] + ["Down"] * 5 + ["Enter", "y", "n", "q", "y"])
# Create, the range 33-127 of mode 9, colour 15 (the README's example): QB92000G.AGI.
CREATE_QB92000G = ["c", "Space", "Enter", "Space", "Enter", "y", "n", "q", "y"]


# The page's on-screen keys by their accessible names, for the key script's names.
SCREEN_KEY_NAMES = {"Esc": "Esc", "Enter": "Enter", "Space": "Space", "Up": "Up", "Down": "Down",
                    "Left": "Left", "Right": "Right"}


def demo_file(name):
    with open(os.path.join(BUILD, "disk", name), "rb") as f:
        return f.read()


GLYFORGE = os.path.join(BUILD, "glyforge")


def glyforge(folder, *args):
    """glyforge run in `folder`: its status, standard output (bytes) and standard error."""
    result = subprocess.run([GLYFORGE, *args], cwd=folder, capture_output=True, timeout=60)
    return result.returncode, result.stdout, result.stderr.decode()


def native_programs(name, data):
    """The programs `glyforge basic NAME` and `glyforge basic --data NAME` print for a file of
    these bytes: (BLOAD program, DATA program), or None when glyforge refuses the file."""
    folder = tempfile.mkdtemp(prefix="glyforge-basic-")
    try:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        bload, data_program = glyforge(folder, "basic", name), glyforge(folder, "basic", "--data", name)
        if bload[0] != 0:
            return None
        return bload[1], data_program[1]
    finally:
        shutil.rmtree(folder, True)


def native_fault(name, data):
    """What `glyforge info` says is wrong with a file of these bytes ("is not ...")."""
    folder = tempfile.mkdtemp(prefix="glyforge-info-")
    try:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        status, _, err = glyforge(folder, "info", name)
        return err.strip().split(f"{name}: ", 1)[1] if status != 0 else None
    finally:
        shutil.rmtree(folder, True)


def script(keys):
    """Keys as a key script for the native programs."""
    return " ".join(k if len(k) > 1 else f'"{k}"' for k in keys)


class PageTest(PageTestCase):
    def native(self, program, keys, **options):
        run = NativeRun(program, keys, **options)
        self.addCleanup(run.close)
        return run

    def shows(self, picture, what, timeout=30):
        self.browser.wait_for(lambda: self.browser.canvas_equals(picture), timeout, what)

    def files_to_add(self, files):
        """Files on the user's disk to choose in the page: name -> bytes; their paths."""
        folder = tempfile.mkdtemp(prefix="glyforge-upload-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        return [os.path.join(folder, name) for name in files]

    def start_maker(self, native, query="?program=glystart"):
        """The maker's page, past its start-up document, at the menu."""
        self.browser.open(self.server.url(query))
        self.shows(native.snapshot("document"), "the start-up document")
        self.browser.type("Esc")
        self.shows(native.snapshot("menu"), "the menu")

    def answer(self, answer):
        """Answer the page's question whether to replace a file: replace or keep."""
        self.browser.wait_for(lambda: self.browser.js("return document.getElementById('replace').open"),
                              what="the question")
        self.browser.driver.find_element("css selector", f"#replace button[value={answer}]").click()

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
        self.browser.wait_for(lambda: self.browser.js("return Date.now()") > shipped_at,
                              what="a later time than the shipped copy's")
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
        seen = self.cursor_colours(3)
        self.assertEqual(len(seen), 2, f"the cursor's place shows only {seen}")

    def cursor_colours(self, seconds):
        """The colours the middle of the text cursor shows over these seconds, as the page is
        seen (at most the two of a blink)."""
        x, y = self.browser.js("""
            const r = document.getElementById('cursor').getBoundingClientRect();
            return [Math.floor(r.x + r.width / 2), Math.floor(r.y + r.height / 2)];""")
        seen = set()
        deadline = time.monotonic() + seconds
        while len(seen) < 2 and time.monotonic() < deadline:
            shot = Image.open(io.BytesIO(self.browser.driver.get_screenshot_as_png()))
            seen.add(shot.convert("RGB").getpixel((x, y)))
            time.sleep(0.05)
        return seen

    def test_the_cursor_stands_steady_when_no_key_came_for_a_while_and_a_key_makes_it_blink(self):
        native = self.native("glyviewr", "snap:start Esc snap:menu")
        self.browser.open(self.server.url("?program=glyviewr"))
        self.shows(native.snapshot("start"), "the viewer's start-up screen")
        self.browser.type("Esc")
        self.shows(native.snapshot("menu"), "the viewer's menu")
        rest = self.browser.js("return GlyWeb.blinkForMs") / 1000
        time.sleep(rest + 0.5)
        steady = self.cursor_colours(1.5)
        self.assertEqual(len(steady), 1, f"the resting cursor still blinks: {steady}")
        self.assertTrue(self.browser.js(
            "return getComputedStyle(document.getElementById('cursor')).display") == "block",
            "the resting cursor is not shown")
        self.browser.type("z")  # a key the menu has no use for: the screen stays
        self.shows(native.snapshot("menu"), "the viewer's menu after the key")
        self.assertEqual(len(self.cursor_colours(3)), 2, "a key did not make the cursor blink")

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
        bad = ["a-name-too-long.agi", "notes.txt", "con.agi", "Lpt1.AGI", "two words.agi",
               "\u00c9t\u00e9.agi", "qb.agi.agi", "qb.agix"]
        files = dict({"qbmine.agi": image}, **{name: image for name in bad})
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
        for name in bad:
            self.assertIn(f"{name}: not added", note)
        self.assertIn("DOS keeps that name for a device", note)
        self.assertEqual(self.browser.js("return FS.readdir('/disk').filter(n => !/^QB/.test(n) && /AGI/i.test(n))"), [])
        self.assertEqual([n for n in self.browser.listed_files() if not n.startswith("QB")], [])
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
        drawn = self.browser.draws()
        self.browser.wait_for(lambda: self.browser.draws() > drawn, timeout=10,
                              what="the mode 9 demonstration's exit prompt moving on")
        self.browser.type("Space", "e")  # back to the menu, then SCREEN 12
        self.shows(native.snapshot("mode12"), "the SCREEN 12 demonstration", timeout=60)


    # ---- the user's files are safe ----

    def test_two_tabs_each_making_a_file_and_a_viewer_adding_one_keep_all_three(self):
        native = self.native("glystart", "snap:document Esc snap:menu " + script(CREATE_QB92000G),
                             with_demo_files=False)
        other = self.native("glystart", script(["Esc"] + CREATE_QB9V30G0), with_demo_files=False)
        mine = demo_file("QB2V3CGA.AGI")
        first = self.browser.driver.current_window_handle
        self.start_maker(native)  # tab A, open before B makes its file
        self.browser.new_tab()
        self.start_maker(native)  # tab B
        self.browser.type(*CREATE_QB92000G)
        self.wait_until_ended()
        self.browser.settled_store()
        self.browser.switch_to_tab(first)
        self.browser.wait_for(lambda: "QB92000G.AGI" in self.browser.listed_files(),
                              what="B's file in A's list")
        self.browser.type(*CREATE_QB9V30G0)
        self.wait_until_ended()
        self.browser.settled_store()
        self.browser.new_tab()  # a viewer tab adds a file of the user's
        self.browser.open(self.server.url("?program=glyviewr"))
        self.browser.upload(*self.files_to_add({"QBMINE.AGI": mine}))
        self.browser.wait_for(lambda: "QBMINE.AGI" in self.browser.listed_files(),
                              what="the added file")
        self.browser.settled_store()
        self.browser.new_tab()
        self.browser.open(self.server.url("?program=glystart"))
        listed = self.browser.listed_files()
        for name in ("QB92000G.AGI", "QB9V30G0.AGI", "QBMINE.AGI"):
            self.assertIn(name, listed)
        self.assertEqual(self.browser.download("QB92000G.AGI"), native.file("QB92000G.AGI"))
        self.assertEqual(self.browser.download("QB9V30G0.AGI"), other.file("QB9V30G0.AGI"))
        self.assertEqual(self.browser.download("QBMINE.AGI"), mine)
        stored = self.browser.stored_files()
        self.assertEqual(stored["QB92000G.AGI"], native.file("QB92000G.AGI"))
        self.assertEqual(stored["QB9V30G0.AGI"], other.file("QB9V30G0.AGI"))
        self.assertEqual(stored["QBMINE.AGI"], mine)

    def test_two_tabs_deleting_and_replacing_the_same_file_at_once_lose_no_file(self):
        # Each tab acts before it hears of the other's change: the messages between tabs
        # are held back until both have acted.
        hold = """(() => {
            const Real = window.BroadcastChannel;
            window.heldMessages = null;  // while a list, messages wait in it
            window.BroadcastChannel = function (name) {
              const channel = new Real(name);
              let handler = null;
              channel.onmessage = event => {
                const deliver = () => handler && handler(event);
                if (window.heldMessages) window.heldMessages.push(deliver); else deliver();
              };
              Object.defineProperty(channel, 'onmessage', {get: () => handler, set: h => { handler = h; }});
              return channel;
            };
            window.releaseMessages = () => {
              const held = window.heldMessages || [];
              window.heldMessages = null;
              held.forEach(deliver => deliver());
            };
          })();"""
        native = self.native("glystart", "snap:document Esc snap:menu")
        shipped = demo_file("QB2V3CGA.AGI")
        mine, theirs = shipped + b"\x1a", shipped + b"\x1a\x1a"
        name = "QB2V3CGA.AGI"  # first in the maker's Delete list
        delete = ["d", "Enter", "n", "Del"]
        # (first, then): what each tab does; what the folder then holds (None: the
        # user's files of that name are gone, the demonstration file comes back)
        cases = [((("b", "replace"), ("a", "delete")), theirs),
                 ((("a", "delete"), ("b", "replace")), theirs),
                 ((("a", "delete"), ("b", "delete")), None)]
        for steps, outcome in cases:
            with self.subTest(steps=steps):
                self.browser.close()
                self.browser = Browser(before_load=hold)
                tabs = {"a": self.browser.driver.current_window_handle}
                self.start_maker(native)
                self.browser.upload(*self.files_to_add({name: mine}))
                self.answer("replace")
                self.browser.wait_for(lambda: self.browser.stored_files().get(name) == mine,
                                      what="the user's file kept")
                tabs["b"] = self.browser.new_tab()
                self.start_maker(native)
                for tab in tabs.values():
                    self.browser.switch_to_tab(tab)
                    self.browser.js("window.heldMessages = []")
                for tab, action in steps:
                    self.browser.switch_to_tab(tabs[tab])
                    saves = self.browser.js("return GlyPage.saves")
                    if action == "delete":
                        self.browser.type(*delete)
                    else:
                        self.browser.upload(*self.files_to_add({name: theirs}))
                        self.answer("replace")
                    self.browser.wait_for(lambda: self.browser.js(
                        "return GlyPage.saves > arguments[0] && !GlyPage.saving()", saves),
                        what=f"tab {tab}'s {action} kept")
                for tab in tabs.values():
                    self.browser.switch_to_tab(tab)
                    self.browser.js("window.releaseMessages()")
                for key, tab in tabs.items():
                    self.browser.switch_to_tab(tab)
                    self.browser.wait_for(lambda: self.browser.download(name) == (outcome or None),
                                          what=f"the file in tab {key}")
                    self.browser.settled_store()
                self.assertEqual(self.browser.stored_files().get(name), outcome)
                self.browser.new_tab()
                self.browser.open(self.server.url("?program=glystart"))
                self.assertEqual(self.browser.download(name), outcome or shipped)
                if steps[0] == ("b", "replace"):  # tab A was told why the file is still there
                    self.browser.switch_to_tab(tabs["a"])
                    self.assertIn(f"{name}: not deleted", self.browser.store_note())

    def test_an_upload_asks_again_when_another_tab_replaced_the_file_while_it_asked(self):
        shipped = demo_file("QB2V3CGA.AGI")
        mine, theirs = shipped + b"\x1a", shipped + b"\x1a\x1a"
        name = "QB2V3CGA.AGI"
        first = self.browser.driver.current_window_handle
        self.browser.open(self.server.url("?program=glystart"))
        self.browser.upload(*self.files_to_add({name: mine}))
        question = lambda: self.browser.driver.find_element("id", "replace-text").text  # noqa: E731
        self.browser.wait_for(lambda: f"({len(shipped):,} bytes" in question(), what="the question")
        self.browser.new_tab()
        self.browser.open(self.server.url("?program=glyviewr"))
        self.browser.upload(*self.files_to_add({name: theirs}))
        self.answer("replace")
        self.browser.wait_for(lambda: self.browser.stored_files().get(name) == theirs, what="theirs kept")
        self.browser.switch_to_tab(first)
        self.browser.wait_for(lambda: self.browser.download(name) == theirs, what="theirs in this tab")
        self.browser.driver.find_element("css selector", "#replace button[value=replace]").click()
        self.browser.wait_for(lambda: f"({len(theirs):,} bytes" in question(),
                              what="the question about the file now here")
        self.assertIn(f"another tab of this page replaced {name}", question())
        self.answer("keep")
        self.browser.wait_for(lambda: "the file here is kept" in
                              self.browser.driver.find_element("id", "upload-note").text, what="the note")
        self.assertEqual(self.browser.download(name), theirs)
        self.assertEqual(self.browser.stored_files().get(name), theirs)

    def test_a_full_storage_keeps_the_file_in_the_page_says_so_and_keeps_it_once_there_is_room(self):
        native = self.native("glystart", "snap:document Esc snap:menu " + script(CREATE_QB92000G),
                             with_demo_files=False)
        self.start_maker(native)
        quota = {"origin": self.browser.origin()}
        self.browser.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", dict(quota, quotaSize=1))
        self.browser.type(*CREATE_QB92000G[:-2])  # made, the review declined: the menu waits
        self.browser.wait_for(lambda: "storage for this page is full" in self.browser.store_note(),
                              what="the note")
        self.assertIn("QB92000G.AGI", self.browser.store_note())
        self.assertEqual(self.browser.download("QB92000G.AGI"), native.file("QB92000G.AGI"))
        self.assertNotIn("QB92000G.AGI", self.browser.stored_files())
        self.browser.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", quota)
        self.browser.wait_for(lambda: self.browser.store_note() == "", timeout=30,
                              what="the file kept once there is room")
        self.assertEqual(self.browser.stored_files()["QB92000G.AGI"], native.file("QB92000G.AGI"))
        self.browser.type(*CREATE_QB92000G[-2:])
        self.wait_until_ended()

    def test_a_database_refused_or_held_by_an_older_page_runs_the_maker_without_keeping_files(self):
        hold_old = """
            const request = indexedDB.open('/disk', 20);  // an older page, never letting go
            request.onsuccess = () => { window.oldDatabase = request.result; };"""
        cases = [("site data blocked", {"site_data": False}, None, "do not let this site keep data"),
                 ("an older page", {}, hold_old, "an older copy of this page")]
        native = self.native("glystart", "snap:document Esc snap:menu " + script(CREATE_QB92000G),
                             with_demo_files=False)
        for what, options, before, reason in cases:
            with self.subTest(what):
                self.browser.close()
                self.browser = Browser(**options)
                if before:
                    self.browser.driver.get(self.server.url("icon.svg"))
                    self.browser.js(before)
                    self.browser.wait_for(lambda: self.browser.js("return !!window.oldDatabase"),
                                          what="the older page's database")
                    self.browser.new_tab()
                self.start_maker(native)
                self.assertEqual(self.browser.js("return GlyPage.store()"), "memory")
                self.assertIn(reason, self.browser.store_note())
                self.assertIn("last only until this page is closed", self.browser.store_note())
                self.assertFalse(self.browser.driver.find_element("id", "keep-note").is_displayed())
                self.browser.type(*CREATE_QB92000G)
                self.wait_until_ended()
                self.assertEqual(self.browser.download("QB92000G.AGI"), native.file("QB92000G.AGI"))

    def test_a_file_added_at_the_menu_is_in_the_makers_next_browse_list(self):
        added = {"QB9V3002.AGI": demo_file("QB9V300G.AGI")}
        native = self.native("glystart", 'snap:document Esc snap:menu "a" snap:list',
                             extra_files=added)
        self.start_maker(native)
        self.browser.upload(*self.files_to_add(added))
        self.answer("replace")  # added all the same, though its images are not what its name says
        self.browser.wait_for(lambda: "QB9V3002.AGI" in self.browser.listed_files(),
                              what="the added file in the page's list")
        self.assertEqual(self.browser.js("return document.activeElement.id"), "monitor",
                         "the keys are the program's again")
        self.browser.type("a")
        self.shows(native.snapshot("list"), "the browse list with the added file")

    def test_a_file_deleted_in_another_tab_leaves_the_makers_next_browse_list(self):
        kept = {name: demo_file(name) for name in os.listdir(os.path.join(BUILD, "disk"))
                if name.endswith(".AGI") and name != "QB2V3CGA.AGI"}
        native = self.native("glystart", 'snap:document Esc snap:menu "a" Esc "a" snap:list',
                             with_demo_files=False, extra_files=kept)
        first = self.browser.driver.current_window_handle
        self.start_maker(native)
        self.browser.type("a", "Esc")  # the maker has its list of the folder in memory now
        self.browser.new_tab()
        self.start_maker(native)
        saves = self.browser.js("return GlyPage.saves")
        self.browser.type("d", "Enter", "n", "Del")  # the first file of the list
        self.browser.wait_for(lambda: self.browser.js("return GlyPage.saves > arguments[0]", saves),
                              what="the deletion kept")
        self.browser.switch_to_tab(first)
        self.browser.wait_for(lambda: "QB2V3CGA.AGI" not in self.browser.listed_files(),
                              what="the deletion in the first tab's list")
        self.browser.type("a")
        self.shows(native.snapshot("list"), "the browse list without the deleted file")

    def test_del_on_a_file_another_tab_has_just_deleted_says_so(self):
        # The native maker deletes the same file; its menu afterwards is the page's once the
        # notice had its key.
        native = self.native("glystart", 'snap:document Esc snap:menu "d" Enter "n" snap:prompt '
                                         'Del snap:after')
        first = self.browser.driver.current_window_handle
        self.start_maker(native)
        self.browser.type("d", "Enter", "n")  # at the Del prompt of the first file
        self.shows(native.snapshot("prompt"), "the Del prompt")
        self.browser.new_tab()
        self.start_maker(native)
        self.browser.type("d", "Enter", "n", "Del")
        self.browser.settled_store()
        self.browser.switch_to_tab(first)
        self.browser.wait_for(lambda: "QB2V3CGA.AGI" not in self.browser.listed_files(),
                              what="the deletion in the first tab")
        self.browser.type("Del")  # answered: the maker waits for a key
        self.assertFalse(self.browser.canvas_equals(native.snapshot("after")),
                         "the notice, not the menu at once")
        self.browser.type("Space")
        self.shows(native.snapshot("after"), "the menu after the notice's key")

    def test_an_upload_over_an_existing_name_asks_and_changes_nothing_until_yes(self):
        shipped = demo_file("QB9V300G.AGI")
        other = demo_file("QB9V30G0.AGI")
        self.assertNotEqual(len(shipped), len(other) + 1)
        theirs = other + b"\x1a"
        self.browser.open(self.server.url("?program=glystart"))
        dialog_open = "return document.getElementById('replace').open"
        question = lambda: self.browser.driver.find_element("id", "replace-text").text  # noqa: E731
        for answer, kept in (("keep", shipped), ("replace", theirs)):
            self.browser.upload(*self.files_to_add({"qb9v300g.agi": theirs}))
            self.browser.wait_for(lambda: self.browser.js(dialog_open), what="the question")
            text = question()
            self.assertIn("QB9V300G.AGI", text)
            self.assertIn(f"{len(shipped):,} bytes", text)
            self.assertIn(f"{len(theirs):,} bytes", text)
            self.assertEqual(self.browser.download("QB9V300G.AGI"), shipped, "unchanged while asked")
            self.assertNotIn("QB9V300G.AGI", self.browser.stored_files())
            self.browser.driver.find_element("css selector", f"#replace button[value={answer}]").click()
            self.browser.wait_for(lambda: self.browser.download("QB9V300G.AGI") == kept,
                                  what=f"the file after '{answer}'")
            self.browser.settled_store()
        note = self.browser.driver.find_element("id", "upload-note").text
        self.assertIn("QB9V300G.AGI replaced", note)
        self.assertEqual(self.browser.stored_files()["QB9V300G.AGI"], theirs)
        self.assertIn("delete your file of that name", self.browser.driver.page_source)
        self.browser.driver.refresh()
        self.browser.open(self.server.url("?program=glystart"))
        self.assertEqual(self.browser.download("QB9V300G.AGI"), theirs, "kept after a reload")

    def test_a_key_script_in_the_address_runs_in_a_fresh_folder_of_its_own(self):
        mine = demo_file("QB9V30G0.AGI")
        self.browser.open(self.server.url("?program=glystart"))
        self.browser.upload(*self.files_to_add({"QB2V3CGA.AGI": mine, "QBMINE.AGI": mine}))
        self.browser.wait_for(lambda: self.browser.js("return document.getElementById('replace').open"),
                              what="the question")
        self.browser.driver.find_element("css selector", "#replace button[value=replace]").click()
        self.browser.wait_for(lambda: self.browser.download("QB2V3CGA.AGI") == mine, what="the file replaced")
        self.browser.settled_store()
        stored = self.browser.stored_files()
        self.assertEqual(set(stored), {"QB2V3CGA.AGI", "QBMINE.AGI"})
        # A link whose keys delete the first file of the list.
        self.browser.driver.get(self.server.url(
            '?program=glystart&pauses=skip&keys=Esc "d" Enter "n" Del'))
        self.browser.wait_for(lambda: self.browser.js(
            "return typeof GlyPage !== 'undefined' && GlyPage.draws > 0 && "
            "!FS.analyzePath('/disk/QB2V3CGA.AGI').exists"), what="the script's deletion")
        # the page's list follows the folder when it looks at its changes, where it would
        # keep them
        self.browser.wait_for(lambda: "QB2V3CGA.AGI" not in self.browser.listed_files(),
                              what="the deletion seen by the page")
        self.assertEqual(self.browser.js("return GlyPage.store()"), "scripted")
        self.assertEqual(self.browser.js("return [GlyPage.saves, GlyPage.saving()]"), [0, False])
        self.assertIn("scripted run", self.browser.driver.find_element("id", "banner").text)
        self.assertNotIn("QBMINE.AGI", self.browser.listed_files(), "a fresh demonstration folder")
        self.assertEqual(self.browser.stored_files(), stored)
        self.browser.open(self.server.url("?program=glystart"))
        self.assertEqual(self.browser.download("QB2V3CGA.AGI"), mine)
        self.assertEqual(self.browser.download("QBMINE.AGI"), mine)

    def test_keys_reach_the_program_again_after_the_file_chooser_and_the_page_says_when_not(self):
        native = self.native("glystart", "snap:document Esc snap:menu Down snap:down")
        self.start_maker(native)
        status = lambda: self.browser.driver.find_element("id", "status").text  # noqa: E731
        self.assertIn("is running", status())
        self.browser.js("document.getElementById('upload').focus()")
        self.browser.wait_for(lambda: "Keys go to the page" in status(), what="the notice")
        self.browser.js("document.getElementById('upload').dispatchEvent(new Event('cancel'))")
        self.assertEqual(self.browser.js("return document.activeElement.id"), "monitor")
        self.browser.upload(*self.files_to_add({"QBMINE.AGI": demo_file("QB2V3CGA.AGI")}))
        self.browser.wait_for(lambda: "QBMINE.AGI" in self.browser.listed_files(), what="the file")
        self.browser.wait_for(lambda: self.browser.js("return document.activeElement.id") == "monitor",
                              what="the screen's focus")
        self.assertNotIn("Keys go to the page", status())
        self.browser.type("Down")
        self.shows(native.snapshot("down"), "the menu answering Down")

    def test_without_indexeddb_the_maker_runs_makes_a_file_and_says_files_are_not_kept(self):
        self.browser.close()
        self.browser = Browser(before_load="Object.defineProperty(window, 'indexedDB', "
                                           "{value: undefined, configurable: true});")
        native = self.native("glystart", "snap:document Esc snap:menu " + script(CREATE_QB92000G),
                             with_demo_files=False)
        self.start_maker(native)
        self.assertEqual(self.browser.js("return GlyPage.store()"), "memory")
        note = self.browser.driver.find_element("id", "store-note").text
        self.assertIn("last only until this page is closed", note)
        self.browser.type(*CREATE_QB92000G)
        self.wait_until_ended()
        self.browser.wait_for(lambda: "QB92000G.AGI" in self.browser.listed_files(), what="the file")
        self.assertEqual(self.browser.download("QB92000G.AGI"), native.file("QB92000G.AGI"))

    def test_without_webassembly_or_javascript_the_page_says_what_it_needs(self):
        status = lambda: self.browser.driver.find_element("id", "status").text  # noqa: E731
        refused = ("WebAssembly.instantiate = WebAssembly.instantiateStreaming = "
                   "() => Promise.reject(new Error('refused'));")
        for before, notice in (("delete window.WebAssembly;", "WebAssembly"),
                               (refused, "could not be started")):
            self.browser.close()
            self.browser = Browser(before_load=before)
            self.browser.driver.get(self.server.url("?program=glystart"))
            self.browser.wait_for(lambda: notice in status(), what="the notice")
            self.assertNotIn("Loading", status())
        self.browser.close()
        self.browser = Browser(javascript=False)
        self.browser.driver.get(self.server.url("?program=glystart"))
        status = self.browser.driver.find_element("id", "status").get_property("innerText")
        self.assertIn("turn JavaScript on", status)
        self.assertNotIn("Loading", status)

    def test_every_control_is_reached_from_the_keyboard_while_tab_stays_the_programs(self):
        native = self.native("glystart", "snap:document Esc snap:menu")
        self.start_maker(native)
        active = lambda: self.browser.js(  # noqa: E731
            "const e = document.activeElement; return e.id || e.getAttribute('href') || e.download || e.textContent")
        taken = self.browser.js("return GlyPage.keysTaken()")
        self.browser.type("Tab")
        self.assertEqual(active(), "monitor", "Tab is the program's key on the screen")
        self.assertGreater(self.browser.js("return GlyPage.keysTaken()"), taken)
        self.assertIn("Ctrl+] to leave", self.browser.driver.find_element("id", "leave-note").text)
        ActionChains(self.browser.driver).key_down(Keys.CONTROL).send_keys("]").key_up(Keys.CONTROL).perform()
        self.assertNotEqual(active(), "monitor")
        reached = set()
        for _ in range(80):
            reached.add(self.browser.js("return document.activeElement.id || "
                                        "document.activeElement.textContent"))
            ActionChains(self.browser.driver).send_keys(Keys.TAB).perform()
        wanted = {"show-keys", "download-all", "upload", "display", "choose-glystart",
                  "choose-glyviewr", "monitor"} | set(self.browser.listed_files())
        self.assertEqual(wanted - reached, set())
        # a download link works from the keyboard: Enter on it downloads the file
        self.browser.js("Array.from(document.querySelectorAll('#files a'))"
                        ".find(a => a.textContent === 'QB2V3CGA.AGI').focus()")
        ActionChains(self.browser.driver).send_keys(Keys.ENTER).perform()
        path = os.path.join(self.browser.downloads, "QB2V3CGA.AGI")
        self.browser.wait_for(lambda: os.path.exists(path), what="the download")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), demo_file("QB2V3CGA.AGI"))

    def test_download_all_gives_every_image_file_in_one_zip(self):
        self.browser.open(self.server.url("?program=glystart"))
        listed = self.browser.listed_files()
        self.browser.driver.find_element("id", "download-all").click()
        path = os.path.join(self.browser.downloads, "glyforge-files.zip")
        self.browser.wait_for(lambda: os.path.exists(path) and zipfile.is_zipfile(path),
                              what="the .zip")
        with zipfile.ZipFile(path) as archive:
            self.assertIsNone(archive.testzip())
            expected = []
            for name in listed:
                data = self.browser.download(name)
                self.assertEqual(archive.read(name), data, name)
                expected.append(name)
                programs = native_programs(name, data)
                if programs:  # each program beside its file, as glyforge basic prints it
                    base = name[:-len(".AGI")]
                    self.assertEqual(archive.read(f"{base}.BAS"), programs[0], name)
                    self.assertEqual(archive.read(f"{base}-DATA.BAS"), programs[1], name)
                    expected += [f"{base}.BAS", f"{base}-DATA.BAS"]
            self.assertEqual(archive.namelist(), expected)
            for info in archive.infolist():
                self.assertEqual(info.compress_type, zipfile.ZIP_STORED, info.filename)

    def test_each_listed_file_offers_its_programs_as_glyforge_basic_prints_them(self):
        self.browser.open(self.server.url("?program=glystart"))
        self.browser.upload(*self.files_to_add({"QB2V3CGA.AGI": b""}))
        self.answer("replace")  # kept, though it is no image file: it has no programs
        self.browser.wait_for(lambda: self.browser.download("QB2V3CGA.AGI") == b"", what="the upload")
        buttons = "return Array.from(document.querySelectorAll('#files li')).map(li => " \
                  "[li.querySelector('a').textContent, Array.from(li.querySelectorAll(" \
                  "'button.program')).map(b => b.dataset.file)])"
        offered = dict(self.browser.js(buttons))
        self.assertEqual(offered["QB2V3CGA.AGI"], [])
        # The programs' controls are the list's own size, as sheet and edit beside them.
        sizes = self.browser.js("return ['sheet', 'edit', 'program'].map(c => "
                                "document.querySelector('#files button.' + c).offsetHeight)")
        self.assertEqual(len(set(sizes)), 1, f"sheet, edit and program controls: {sizes}")
        for name in ("QB9V30G0.AGI", "QB3V3HRC.AGI"):
            base = name[:-len(".AGI")]
            self.assertEqual(offered[name], [f"{base}.BAS", f"{base}-DATA.BAS"])
            programs = native_programs(name, demo_file(name))
            for button, program in zip(self.browser.driver.find_elements(
                    "css selector", f"#files button.program[data-file^='{base}']"), programs):
                target = os.path.join(self.browser.downloads, button.get_attribute("data-file"))
                button.click()
                self.browser.wait_for(lambda: os.path.exists(target) and
                                      open(target, "rb").read() == program, what=target)

    def test_an_upload_that_is_not_an_image_file_says_what_is_wrong_and_is_kept_only_when_asked(self):
        self.browser.open(self.server.url("?program=glystart"))
        question = lambda: self.browser.driver.find_element("id", "replace-text").text  # noqa: E731
        note = lambda: self.browser.driver.find_element("id", "upload-note").text  # noqa: E731
        name = "QB92000G.AGI"
        # (the file, the answer, the file in the folder afterwards, the note's words)
        cases = [(b"", "keep", None, f"{name}: not added, it is"),
                 (b"hello", "replace", b"hello", f"{name} added.")]
        for data, answer, kept, said in cases:
            fault = native_fault(name, data)
            self.assertTrue(fault)
            self.browser.upload(*self.files_to_add({name: data}))
            self.browser.wait_for(lambda: fault in question(), what=f"the question: {fault}")
            self.answer(answer)
            self.browser.wait_for(lambda: said in note(), what=f"the note: {said}")
            self.assertEqual(self.browser.download(name), kept)
        # A name the maker does not list (so could not delete): asked, whatever it holds.
        for name, data in (("EMPTY.AGI", b""), ("MINE.AGI", demo_file("QB9V300G.AGI"))):
            self.browser.upload(*self.files_to_add({name: data}))
            self.browser.wait_for(lambda: "the maker does not list it" in question(),
                                  what=f"the question about {name}")
            self.assertIn(native_fault(name, data)[:-1], question())
            self.answer("keep")
            self.browser.wait_for(lambda: f"{name}: not added" in note(), what="the note")
            self.assertNotIn(name, self.browser.listed_files())
        # The replace question says when the file that would replace one is damaged.
        shipped = demo_file("QB2V3CGA.AGI")
        self.browser.upload(*self.files_to_add({"QB2V3CGA.AGI": shipped[:100]}))
        self.browser.wait_for(lambda: "already here" in question(), what="the replace question")
        self.assertIn("which " + native_fault("QB2V3CGA.AGI", shipped[:100])[:-1], question())
        self.answer("keep")
        self.browser.wait_for(lambda: "the file here is kept" in note(), what="the note")
        self.assertEqual(self.browser.download("QB2V3CGA.AGI"), shipped)

    def test_the_display_adapter_is_chosen_on_the_page_and_in_the_address(self):
        native = self.native("glystart", "snap:document Esc snap:menu", options=["--display", "mda"])
        self.browser.open(self.server.url("?program=glystart"))
        select = self.browser.driver.find_element("id", "display")
        select.find_element("css selector", "option[value=mda]").click()
        self.browser.wait_for(lambda: "display=mda" in self.browser.driver.current_url,
                              what="the page for MDA")
        self.browser.open(self.browser.driver.current_url)
        self.shows(native.snapshot("document"), "the monochrome start-up document")
        self.browser.type("Esc")
        self.shows(native.snapshot("menu"), "the monochrome menu")

    # ---- phones and tablets ----

    def phone(self, device):
        self.browser.close()
        self.browser = Browser(device=device)

    def layout(self):
        """The screen's and every shown key's box, and the viewport."""
        return self.browser.js("""
            const box = e => { const r = e.getBoundingClientRect();
                               return {x: r.x, y: r.y, w: r.width, h: r.height}; };
            const buttons = Array.from(document.querySelectorAll('#keys button, #controls button'))
                                 .filter(b => b.offsetParent !== null);
            return {screen: box(document.getElementById('frame')),
                    monitor: box(document.getElementById('monitor')),
                    buttons: buttons.map(b => Object.assign(box(b), {name: b.textContent})),
                    width: innerWidth, height: innerHeight};""")

    def assert_fits(self, layout, what):
        boxes = [dict(layout["monitor"], name="screen")] + layout["buttons"]
        for b in layout["buttons"]:
            self.assertGreaterEqual(min(b["w"], b["h"]), 40, f"{what}: {b['name']} too small")
        for i, a in enumerate(boxes):
            self.assertLessEqual(a["x"] + a["w"], layout["width"] + 0.5, f"{what}: {a['name']} off")
            for b in boxes[i + 1:]:
                apart = (a["x"] + a["w"] <= b["x"] + 0.5 or b["x"] + b["w"] <= a["x"] + 0.5 or
                         a["y"] + a["h"] <= b["y"] + 0.5 or b["y"] + b["h"] <= a["y"] + 0.5)
                self.assertTrue(apart, f"{what}: {a['name']} overlaps {b['name']}")
        monitor = layout["monitor"]
        self.assertAlmostEqual(monitor["w"] / monitor["h"], 4 / 3, delta=0.02)

    def test_on_a_phone_the_on_screen_keys_alone_make_the_native_makers_file(self):
        self.phone(PHONE_UPRIGHT)
        native = self.native("glystart", "snap:document Esc snap:menu " + script(CREATE_QB92000G),
                             with_demo_files=False)
        self.browser.open(self.server.url("?program=glystart"))
        self.shows(native.snapshot("document"), "the start-up document")
        names = self.browser.js("return Array.from(document.querySelectorAll('#keys button'))"
                                ".map(b => b.getAttribute('aria-label') || b.textContent)")
        self.assertEqual(set(names), {"Esc", "Enter", "Space", "Backspace", "Tab", "Del", "Ins",
                                      "Home", "End", "PgUp", "PgDn", "Up", "Down", "Left",
                                      "Right"} | {f"F{n}" for n in range(1, 11)})
        for name in ("Esc", "Up", "F1", "Keyboard"):
            button = self.browser.driver.find_element(
                "xpath", f"//button[@aria-label='{name}' or normalize-space()='{name}']")
            self.assertEqual(button.accessible_name, name)
        layout = self.layout()
        self.assert_fits(layout, "upright")
        self.assertGreaterEqual(layout["monitor"]["w"], 380, "as wide as the phone")
        self.browser.driver.save_screenshot(os.path.join(BUILD, "web-phone-upright.png"))

        def tap(name):
            before = self.browser.js("return GlyPage.keysTaken()")
            button = self.browser.driver.find_element(
                "xpath", f"//div[@id='keys']//button[@aria-label='{name}' or normalize-space()='{name}']")
            ActionChains(self.browser.driver).click(button).perform()
            self.browser.answered(before)

        def type_on_device(text):
            # as many phones' keyboards do: the letter starts a word being composed (the
            # program takes it then), and the word is committed later (nothing more)
            before = self.browser.js("return GlyPage.keysTaken()")
            self.browser.driver.execute_cdp_cmd("Input.imeSetComposition", {
                "text": text, "selectionStart": len(text), "selectionEnd": len(text)})
            self.browser.answered(before)
            self.browser.driver.execute_cdp_cmd("Input.insertText", {"text": text})

        tap("Esc")
        self.shows(native.snapshot("menu"), "the menu")
        self.browser.driver.find_element("id", "keyboard").click()
        self.assertEqual(self.browser.js("return document.activeElement.id"), "typing")
        for key in CREATE_QB92000G:
            if len(key) == 1:
                type_on_device(key)
            else:
                tap(SCREEN_KEY_NAMES[key])
        self.wait_until_ended()
        self.assertEqual(self.browser.download("QB92000G.AGI"), native.file("QB92000G.AGI"))

    def test_on_a_phone_on_its_side_the_keys_sit_beside_the_screen_and_a_tap_focuses_it(self):
        self.phone(PHONE_ON_ITS_SIDE)
        self.browser.open(self.server.url("?program=glystart"))
        layout = self.layout()
        self.assert_fits(layout, "on its side")
        self.assertLessEqual(layout["monitor"]["y"] + layout["monitor"]["h"], layout["height"],
                             "the whole screen in view")
        self.assertGreater(min(b["x"] for b in layout["buttons"]),
                           layout["monitor"]["x"] + layout["monitor"]["w"] - 1, "keys beside it")
        self.browser.driver.save_screenshot(os.path.join(BUILD, "web-phone-side.png"))
        self.browser.js("document.getElementById('show-keys').focus()")
        ActionChains(self.browser.driver).click(
            self.browser.driver.find_element("id", "screen")).perform()
        self.assertEqual(self.browser.js("return document.activeElement.id"), "monitor")

    def test_on_phones_and_tablets_the_screen_and_its_keys_are_in_view_together(self):
        devices = [("phone-upright", PHONE_UPRIGHT), ("phone-side", PHONE_ON_ITS_SIDE),
                   ("tablet-upright", TABLET_UPRIGHT), ("tablet-side", TABLET_ON_ITS_SIDE),
                   ("desktop-keys-asked-for", None)]
        for name, device in devices:
            with self.subTest(name):
                self.phone(device)
                self.browser.open(self.server.url(
                    "?program=glystart" + ("" if device else "&keys-shown=yes")))
                layout = self.layout()
                self.assert_fits(layout, name)
                self.assertEqual(len(layout["buttons"]), 25 + 4, f"{name}: every key shown")
                for box in [layout["monitor"]] + layout["buttons"]:
                    self.assertLessEqual(box["y"] + box["h"], layout["height"] + 0.5,
                                         f"{name}: {box.get('name', 'the screen')} out of view")
                self.assertGreaterEqual(layout["monitor"]["w"], 0.5 * layout["width"],
                                        f"{name}: the screen kept small")
                if device:  # the list's links and controls too are a finger's size
                    small = self.browser.js("""
                        return Array.from(document.querySelectorAll(
                            'aside a, aside button, aside input, header a, header select'))
                          .filter(e => e.offsetParent !== null)
                          .map(e => [e.id || e.textContent,  // a control is tapped by its label too
                                     Math.max(...[e, e.closest('label')].filter(Boolean)
                                                    .map(b => b.getBoundingClientRect().height))])
                          .filter(([, h]) => h < 40);""")
                    self.assertEqual(small, [], f"{name}: too small to tap")
                self.browser.driver.save_screenshot(os.path.join(BUILD, f"web-{name}.png"))

    def test_in_laptop_windows_the_screen_its_controls_and_the_status_line_are_in_view(self):
        # The windows' sizes, less the browser's own bars (tabs, address: about 120 px) and
        # without them (full screen, kiosk), and a larger desktop.
        sizes = [(1280, 800 - 120), (1366, 768 - 120), (1280, 800), (1366, 768), (1920, 1080 - 120)]
        for width, height in sizes:
            with self.subTest(f"{width}x{height}"):
                self.browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
                self.browser.open(self.server.url("?program=glystart"))
                boxes = self.browser.js("""
                    return ['monitor', 'keyboard', 'show-keys', 'fullscreen', 'status'].map(id => {
                      const e = document.getElementById(id), r = e.getBoundingClientRect();
                      return {id, top: r.top, bottom: r.bottom, right: r.right,
                              shown: e.offsetParent !== null};
                    }).concat([{id: 'scrolled', top: scrollY, bottom: 0, right: 0, shown: true}]);""")
                for box in boxes:
                    if not box["shown"]:
                        continue
                    self.assertGreaterEqual(box["top"], 0, box)
                    self.assertLessEqual(box["bottom"], height, box)
                    self.assertLessEqual(box["right"], width, box)
                monitor = boxes[0]
                self.assertGreaterEqual(monitor["bottom"] - monitor["top"], 0.6 * height - 60,
                                        "the screen kept small")

    def test_a_slow_load_shows_its_progress_from_the_first_bytes(self):
        server = PageServer(link=Link(bytes_per_second=150_000, latency=0.05))
        self.addCleanup(server.close)
        shipped = sum(os.path.getsize(os.path.join(BUILD, "web", name))
                      for name in ("glyforge.js.gz", "glyforge.wasm.gz"))
        self.browser.js("location.href = arguments[0]", server.url("?program=glystart"))
        seen = []
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            sample = self.browser.js("""
                const bar = document.getElementById('progress');
                if (!bar || typeof GlyPage === 'undefined') return null;
                return {hidden: bar.hidden, value: bar.value, max: bar.max,
                        status: document.getElementById('status').textContent,
                        drawn: GlyPage.draws > 0};""")
            if sample:
                seen.append(sample)
                if sample["drawn"]:
                    break
            time.sleep(0.05)
        loading = [s for s in seen if not s["hidden"] and 0 < s["value"] < s["max"]]
        self.assertGreaterEqual(len({s["value"] for s in loading}), 3, seen[:5])
        values = [s["value"] for s in loading]
        self.assertEqual(values, sorted(values))
        self.assertTrue(all(s["max"] == shipped for s in loading), (loading[:1], shipped))
        said = [s["status"] for s in loading]
        self.assertTrue(any(re.fullmatch(r"Loading the programs.*: [\d,]+ kB of [\d,]+ kB "
                                         r"\(\d+ %\)\u2026", text) for text in said), said)
        self.assertTrue(seen[-1]["drawn"], "the program never drew")
        self.browser.wait_for(lambda: self.browser.js(
            "return document.getElementById('progress').hidden"), what="the progress bar to go")

    # ---- the screen for assistive technology ----

    def accessibility_tree(self):
        """Chromium's accessibility tree of the page: its nodes' roles and names, and the text
        of the page's announcements (its polite live region other than the status line)."""
        nodes = self.browser.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {node["nodeId"]: node for node in nodes}

        def value(node, key):
            return (node.get(key) or {}).get("value")

        def live(node):
            return any(p["name"] == "live" and p["value"]["value"] == "polite"
                       for p in node.get("properties", []))

        def text_under(node):
            return " ".join(filter(None, [value(by_id[c], "name") if value(by_id[c], "role") ==
                                          "StaticText" else text_under(by_id[c])
                                          for c in node.get("childIds", []) if c in by_id]))

        named = [(value(n, "role"), value(n, "name") or "") for n in nodes if not n.get("ignored")]
        return named, [text_under(n) for n in nodes if live(n) and value(n, "role") != "status"]

    def test_screen_readers_read_the_screen_its_changes_and_the_pages_controls(self):
        native = self.native("glystart", "snap:document Esc snap:menu")
        self.start_maker(native)
        read = lambda: self.browser.wait_for(  # noqa: E731
            lambda: (time.sleep(0.3), self.accessibility_tree())[1], what="the tree")
        named, _ = read()
        texts = [name for role, name in named if role == "StaticText"]
        for item in ("CREATE AN .AGI FILE", "ANALYZE A FILENAME", "DELETE AN .AGI FILE", "QUIT"):
            self.assertIn(item, texts, f"the menu's item {item}")
        self.assertIn(("image", "The program's screen: A QuickBASIC GRAPHICS TOOL."), named,
                      "the canvas labelled")
        buttons = {name for role, name in named if role == "button"}
        self.assertLessEqual({"On-screen keys", "Full screen", "Read out changes",
                              "Download all (.zip)"}, buttons, "the page's controls by name")
        self.assertTrue(all(name for role, name in named
                            if role in ("button", "link", "combobox", "checkbox", "textbox")),
                        [n for n in named if not n[1]])
        self.browser.type("Down")
        self.browser.wait_for(lambda: self.accessibility_tree()[1] == ["ANALYZE A FILENAME."],
                              what="the newly highlighted item announced, and only that")
        self.browser.type("Up", "c")
        self.browser.wait_for(lambda: any("AND SELECT AT LEAST ONE RANGE OF ASCII VALUES" in name
                                          for _, name in self.accessibility_tree()[0]),
                              what="the creation grid's title")
        self.browser.type("Right")
        self.browser.wait_for(lambda: any(said.endswith("128-167, 9, 25 ROWS: blank.")
                                          for said in self.accessibility_tree()[1]),
                              what="the grid's cell under the cursor announced")
        self.browser.driver.find_element("id", "announce").click()
        self.browser.driver.find_element("id", "monitor").click()
        self.browser.type("Esc", "a", "Right", "Enter", "y")
        self.browser.wait_for(lambda: any(name == "@A BCDE FGHI JKLM NOPQ RSTU VWXY Z[\\] ^_"
                                          for _, name in self.accessibility_tree()[0]),
                              what="the review's characters")
        self.assertEqual(self.accessibility_tree()[1], [""], "announced after they were turned off")
        self.assertEqual(self.browser.driver.find_element("id", "announce")
                         .get_attribute("aria-pressed"), "false")

    # ---- the screen ----

    def test_the_screen_is_scaled_by_whole_device_pixels_where_they_fill_most_of_it(self):
        native = self.native("glystart", "snap:document Esc snap:menu")
        self.browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1600, "height": 1000, "deviceScaleFactor": 2, "mobile": False})
        self.start_maker(native)
        size = self.browser.js("""
            const r = document.getElementById('frame').getBoundingClientRect();
            const m = document.getElementById('monitor').getBoundingClientRect();
            const c = document.getElementById('screen');
            return [r.width * devicePixelRatio, r.height * devicePixelRatio, c.width, c.height,
                    m.width * devicePixelRatio];""")
        across, down, width, height, room = size
        self.assertEqual(across % width, 0, size)
        self.assertEqual(down % height, 0, size)
        self.assertGreaterEqual(across, 0.8 * room, size)
        self.assertTrue(self.browser.js("return document.fullscreenEnabled"))
        self.browser.driver.find_element("id", "fullscreen").click()
        self.browser.wait_for(lambda: self.browser.js(
            "return document.fullscreenElement && document.fullscreenElement.id"), what="full screen")
        self.assertEqual(self.browser.js("return document.activeElement.id"), "monitor")

    # ---- offline ----

    def test_once_visited_the_page_works_offline_and_a_new_build_comes_on_the_next_visit(self):
        folder = tempfile.mkdtemp(prefix="glyforge-site-")
        self.addCleanup(shutil.rmtree, folder, True)
        site = os.path.join(folder, "web")
        shutil.copytree(os.path.join(BUILD, "web"), site)
        server = PageServer(site)
        self.addCleanup(server.close)
        self.browser.open(server.url("?program=glystart"))
        self.browser.wait_for(lambda: self.browser.js(
            "return navigator.serviceWorker.controller !== null || "
            "(window.swReady = window.swReady || navigator.serviceWorker.ready.then(() => 1), false)"),
            what="the service worker", timeout=30)
        self.assertTrue(self.browser.js(
            "return !!document.querySelector('link[rel=manifest]')"))
        server.offline = True
        self.browser.open(server.url("?program=glyviewr"))
        self.assertEqual(self.browser.js("return new URLSearchParams(location.search).get('program')"),
                         "glyviewr")
        # Every script the page loads was kept: the viewer runs.
        self.browser.wait_for(lambda: self.browser.js(
            "return typeof GlyPage !== 'undefined' && GlyPage.draws > 0"), what="the viewer offline")
        server.offline = False
        with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
            page = f.read()
        with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
            f.write(page.replace("<h1>GLYFORGE</h1>", "<h1>GLYFORGE next</h1>"))
        self.browser.open(server.url("?program=glystart"))
        self.assertEqual(self.browser.driver.find_element("tag name", "h1").text, "GLYFORGE next")

if __name__ == "__main__":
    unittest.main()
