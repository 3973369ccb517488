"""The page's sheets in a real browser: the sheet beside each file is glyforge's, and a sheet
added through the upload comes back as the very file `glyforge import` gives, by the page's
one way in (asking before it replaces a file), or is refused with glyforge's reason.

Run by ctest (one test per case); by hand: /usr/bin/python3 tests/web/sheet_test.py [-k NAME].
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

sys.path.insert(0, os.path.dirname(__file__))
from browser import BUILD, NativeRun, PageTestCase  # noqa: E402

GLYFORGE = os.path.join(BUILD, "glyforge")

# QBSV3004.AGI: SCREEN 12 with 60 rows, every character, Bright Magenta. On its sheet at
# scale 2 the image of character c starts at (8 + 20 (c % 16), 52 + 20 (c // 16)), each
# screen pixel 2 x 2 pixels of the sheet.
FILE = "QBSV3004.AGI"
INK = (0xFF, 0x55, 0xFF)


def image_origin(character):
    return 8 + 20 * (character % 16), 52 + 20 * (character // 16)


def paint(sheet, character, x, y, rgb):
    """Screen pixel (x, y) of a character's image painted, as a paint program would."""
    left, top = image_origin(character)
    for dy in range(2):
        for dx in range(2):
            sheet.putpixel((left + 2 * x + dx, top + 2 * y + dy), rgb)


def chunks(png):
    """The chunks of a PNG file: [(type, data)]."""
    found, at = [], 8
    while at + 12 <= len(png):
        length = int.from_bytes(png[at:at + 4], "big")
        found.append((png[at + 4:at + 8].decode("latin-1"), png[at + 8:at + 8 + length]))
        at += 12 + length
    return found


def png_bytes(picture):
    """The picture as a paint program saves it: a PNG without glyforge's note."""
    out = io.BytesIO()
    picture.save(out, "PNG")
    return out.getvalue()


class SheetTest(PageTestCase):
    def setUp(self):
        super().setUp()
        self.work = tempfile.mkdtemp(prefix="glyforge-sheets-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def glyforge(self, *args):
        result = subprocess.run([GLYFORGE, *args], cwd=self.work, capture_output=True, timeout=60)
        return result.returncode, result.stderr.decode()

    def native_sheet(self, name):
        """glyforge sheet of a demonstration file (or one glyforge makes): its PNG's bytes."""
        source = os.path.join(BUILD, "disk", name)
        if not os.path.exists(source):
            self.assertEqual(self.glyforge("make", "-C", self.work, name)[0], 0)
            source = os.path.join(self.work, name)
        out = os.path.join(self.work, name + ".png")
        self.assertEqual(self.glyforge("sheet", source, "-o", out)[0], 0)
        with open(out, "rb") as f:
            return f.read()

    def native_import(self, png, *options):
        """What glyforge import makes of a sheet: the file's name and bytes."""
        sheet = os.path.join(self.work, "in.png")
        with open(sheet, "wb") as f:
            f.write(png)
        folder = tempfile.mkdtemp(dir=self.work)
        status, err = self.glyforge("import", sheet, "-o", folder, *options)
        self.assertEqual(status, 0, err)
        (name,) = os.listdir(folder)
        with open(os.path.join(folder, name), "rb") as f:
            return name, f.read()

    def native_refusal(self, png):
        """Why glyforge import refuses a sheet: its message after the sheet's path."""
        sheet = os.path.join(self.work, "bad.png")
        with open(sheet, "wb") as f:
            f.write(png)
        status, err = self.glyforge("import", sheet, "-o", tempfile.mkdtemp(dir=self.work))
        self.assertEqual(status, 1, err)
        prefix = f"glyforge: {sheet}: "
        self.assertTrue(err.startswith(prefix), err)
        return err[len(prefix):].rstrip("\n")

    def add(self, files):
        """Chooses files (name -> bytes) in the page's upload; the note it gives then."""
        paths = []
        for name, data in files.items():
            path = os.path.join(tempfile.mkdtemp(dir=self.work), name)
            with open(path, "wb") as f:
                f.write(data)
            paths.append(path)
        self.browser.js("document.getElementById('upload-note').textContent = ''")
        self.browser.upload(*paths)

    def note(self):
        return self.browser.wait_for(
            lambda: self.browser.driver.find_element("id", "upload-note").text,
            what="the upload's note")

    def page_sheet(self, name):
        data = self.browser.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            GlySheets.sheetPng(arguments[0]).then(png => {
              let s = '';
              for (let i = 0; i < png.length; i += 0x8000)
                s += String.fromCharCode.apply(null, png.subarray(i, i + 0x8000));
              done(btoa(s));
            }, error => done('error: ' + error.message));""", name)
        self.assertFalse(data.startswith("error"), data)
        return base64.b64decode(data)

    def answer(self, choice):
        self.browser.wait_for(lambda: self.browser.js("return document.getElementById('replace').open"),
                              what="the question")
        self.browser.driver.find_element("css selector", f"#replace button[value={choice}]").click()

    # ---- the sheet beside each file ----

    def test_the_sheet_beside_a_file_is_glyforges_and_comes_back_as_the_same_bytes(self):
        self.browser.open(self.server.url("?program=glystart"))
        native = self.native_sheet(FILE)
        page = self.page_sheet(FILE)
        with Image.open(io.BytesIO(native)) as a, Image.open(io.BytesIO(page)) as b:
            self.assertEqual(a.size, b.size)
            self.assertEqual(a.convert("RGB").tobytes(), b.convert("RGB").tobytes(), "the same pixels")
        notes = [data for kind, data in chunks(page) if kind == "tEXt"]
        self.assertEqual(notes, [data for kind, data in chunks(native) if kind == "tEXt"])
        self.assertEqual(chunks(page)[1][0], "tEXt", "the note right after the header")

        # The list's control downloads it as QBSV3004.png.
        button = self.browser.driver.find_element(
            "css selector", f"#files button[aria-label='Sheet of {FILE} (PNG)']")
        button.click()
        downloaded = os.path.join(self.browser.downloads, "QBSV3004.png")
        self.browser.wait_for(lambda: os.path.exists(downloaded) and os.path.getsize(downloaded) > 0,
                              what="the sheet downloaded")
        with open(downloaded, "rb") as f:
            self.assertEqual(f.read(), page)

        # Added back unchanged, with its note or as a paint program saves it, it is the file.
        for png in (page, png_bytes(Image.open(io.BytesIO(page)).convert("RGB"))):
            self.add({"mine.png": png})
            self.assertEqual(self.note(), f"mine.png: {FILE} is already here, unchanged.")
        self.assertEqual(self.browser.download(FILE), self.native_import(page)[1])

    # ---- a sheet added through the upload ----

    def test_an_edited_sheet_replaces_its_file_only_when_the_user_says_yes(self):
        self.browser.open(self.server.url("?program=glystart"))
        shipped = self.browser.download(FILE)
        sheet = Image.open(io.BytesIO(self.native_sheet(FILE))).convert("RGB")
        paint(sheet, ord("A"), 0, 0, INK)  # a pixel set in the corner of "A"
        edited = png_bytes(sheet)
        name, expected = self.native_import(edited)
        self.assertEqual(name, FILE)
        self.assertNotEqual(expected, shipped)

        self.add({"edited.png": edited})
        self.answer("keep")
        self.assertEqual(self.note(), f"edited.png: {FILE}: not added, the file here is kept.")
        self.assertEqual(self.browser.download(FILE), shipped)
        self.add({"edited.png": edited})
        self.answer("replace")
        self.assertEqual(self.note(), f"edited.png: {FILE} replaced.")
        self.assertEqual(self.browser.download(FILE), expected)
        self.browser.settled_store()
        self.assertEqual(self.browser.stored_files()[FILE], expected)

    def test_a_sheet_added_at_the_menu_is_in_the_makers_next_browse_list(self):
        # A file the folder lacks, from its sheet: it joins the folder without a question,
        # and the maker, waiting at its menu meanwhile, lists it.
        new = "QB9V3002.AGI"
        png = self.native_sheet(new)
        with open(os.path.join(self.work, new), "rb") as f:
            made = f.read()
        native = NativeRun("glystart", 'snap:document Esc snap:menu "a" snap:list',
                           extra_files={new: made})
        self.addCleanup(native.close)
        self.browser.open(self.server.url("?program=glystart"))
        self.browser.wait_for(lambda: self.browser.canvas_equals(native.snapshot("document")),
                              what="the start-up document")
        self.browser.type("Esc")
        self.browser.wait_for(lambda: self.browser.canvas_equals(native.snapshot("menu")),
                              what="the menu")
        self.add({"QB9V3002.png": png})
        self.assertEqual(self.note(), f"QB9V3002.png: {new} added.")
        self.assertEqual(self.browser.download(new), made)
        self.browser.driver.find_element("id", "monitor").click()
        self.browser.type("a")
        self.browser.wait_for(lambda: self.browser.canvas_equals(native.snapshot("list")),
                              what="the browse list with the added file")

    def test_a_sheet_that_is_not_one_is_refused_with_glyforges_reason(self):
        self.browser.open(self.server.url("?program=glystart"))
        shipped = self.browser.download(FILE)
        original = Image.open(io.BytesIO(self.native_sheet(FILE))).convert("RGB")
        red = original.copy()
        paint(red, ord("A"), 1, 2, (0xFF, 0, 0))
        cropped = original.crop((0, 0, original.width, original.height - 4))
        nearest = 'the choice "any other colour counts as the nearer" (beside the upload)'
        sheet = self.native_sheet(FILE)
        claims = sheet[:33] + (989855815).to_bytes(4, "big") + b"tEXt" + b"x" * 100 + sheet[33:]

        def refused(name, png):
            """glyforge import's reason, in the page's words."""
            reason = self.native_refusal(png).replace("--nearest", nearest)
            return name + (" " if reason.startswith(("is ", "holds ")) else ": ") + reason + \
                ("" if reason[-1] in ".?!" else ".") + " Not added."

        cases = [
            ("red.png", png_bytes(red), refused("red.png", png_bytes(red))),
            ("cropped.png", png_bytes(cropped), refused("cropped.png", png_bytes(cropped))),
            ("notes.png", b"hello, no picture", "notes.png is not a PNG picture. Not added."),
            # a chunk that claims more than the file holds is refused before the browser
            # decodes anything: a file cut short, or one claiming nearly a gigabyte of text
            ("cut.png", png_bytes(original)[:2000], refused("cut.png", png_bytes(original)[:2000])),
            ("claims.png", claims, refused("claims.png", claims)),
            ("huge.png", bytes.fromhex("89504e470d0a1a0a0000000d49484452") +
             (40000).to_bytes(4, "big") * 2 + bytes(5) + bytes(4),
             "huge.png is 40000 x 40000 pixels, far larger than any sheet. Not added."),
        ]
        self.assertIn("is #FF0000; in this layer a pixel is #FF55FF (set) or #000000 (clear)", cases[0][2])
        self.assertIn("was it resized, cropped or extended? Not added.", cases[1][2])
        self.assertIn("is not a PNG picture that can be read (its IDAT chunk at byte", cases[3][2])
        self.assertIn("(its tEXt chunk at byte 33 claims 989855815 bytes, but the file holds",
                      cases[4][2])
        for name, data, message in cases:
            self.add({name: data})
            self.assertEqual(self.note(), message)
        self.assertEqual(self.browser.download(FILE), shipped, "nothing changed")

        # A damaged file of the folder has no sheet, and says why as glyforge sheet does.
        self.add({"QB9V3002.AGI": b"x" * 20})
        self.answer("replace")  # added all the same, though it is not an image file
        self.browser.wait_for(lambda: self.note() == "QB9V3002.AGI added.", what="the note")
        self.browser.driver.find_element(
            "css selector", "#files button[aria-label='Sheet of QB9V3002.AGI (PNG)']").click()
        self.assertEqual(self.browser.wait_for(lambda: self.browser.driver.find_element(
            "id", "upload-note").text.replace("QB9V3002.AGI added.", ""), what="the sheet's note"),
            "QB9V3002.AGI is not an image file (it has no memory-image header). No sheet.")
        self.assertEqual(self.browser.js("return FS.readdir('/disk').filter(n => /png$/i.test(n))"), [])

        # With the nearer colour chosen, the red pixel is read as glyforge import --nearest reads it.
        self.browser.driver.find_element("id", "sheet-nearest").click()
        self.add({"red.png": png_bytes(red)})
        self.answer("replace")
        self.assertEqual(self.note(), f"red.png: {FILE} replaced.")
        self.assertEqual(self.browser.download(FILE), self.native_import(png_bytes(red), "--nearest")[1])


if __name__ == "__main__":
    unittest.main()
