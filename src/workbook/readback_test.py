"""The saved workbook read back with openpyxl and the drawing XML: cells, formats, widths,
heights, page setup, picture anchors, the row limit and a ZIP64 package.
Usage: readback_test.py PATH-TO-vellacor-dispatch"""

import os
import re
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET
import zipfile

import openpyxl

sys.path.insert(0, os.path.dirname(__file__))
from workbook_testlib import (EMU, anchors, convert, dispatch, export_args, part,  # noqa: E402
                              read_bytes, shown_pixels, write_png)

TOOL = None
ROW_LIMIT = "Row or column exceeds Excel's allowed limits (1,048,576 x 16,384)."


class Readback(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def export(self, pairs, **changes):
        out = self.path("out.xlsx")
        replies, stderr = dispatch(TOOL, export_args(out, pairs, **changes))
        self.assertEqual(replies, [{"ok": None}])
        return out, stderr

    def test_layout_and_formats(self):
        pairs = [{"key": "login", "id": "login"}, {"key": "", "left_image": None},
                 {"key": "login"}]
        day_before = time.strftime("%Y/%m/%d")
        out, _ = self.export(pairs, skipImages=True)
        ws = openpyxl.load_workbook(out).active
        self.assertEqual(ws.title, "試験")
        self.assertIn(ws["E1"].value, {day_before, time.strftime("%Y/%m/%d")})
        expected = {"A1": "ログイン画面の確認", "A2": "No", "B2": "項目", "C2": "変更前",
                    "D2": "変更後", "E2": "補足", "A4": "1", "B4": "login", "A6": "2",
                    "A8": "3", "B8": "login"}
        for row in ws.iter_rows():
            for c in row:
                if c.coordinate == "E1":
                    continue
                self.assertEqual(c.value, expected.get(c.coordinate), c.coordinate)
                if c.value is not None:
                    self.assertEqual(c.data_type, "s", c.coordinate)
        self.assertEqual(ws.max_row, 8)

        def fill(c):
            return c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None

        def thin(c):
            b = c.border
            return all(s.style == "thin" for s in (b.left, b.right, b.top, b.bottom))

        a1 = ws["A1"]
        self.assertEqual((a1.font.b, a1.font.sz, a1.font.color.rgb), (True, 14, "FF000000"))
        self.assertEqual((a1.alignment.horizontal, a1.alignment.vertical), ("left", "center"))
        e1 = ws["E1"]
        self.assertEqual((bool(e1.font.b), e1.font.sz, e1.font.color.rgb), (False, 11, "FF000000"))
        self.assertEqual((e1.alignment.horizontal, e1.alignment.vertical), ("right", "center"))
        for name in ("A1", "B1", "C1", "D1", "E1"):
            self.assertEqual(fill(ws[name]), "FFFFFF00", name)
            self.assertFalse(thin(ws[name]), name)
        for name in ("B1", "C1", "D1"):
            c = ws[name]
            self.assertEqual((c.font.sz, bool(c.font.b), c.font.name), (11, False, "Calibri"))
            self.assertIsNone(c.alignment.horizontal)
        for name, colour in (("A2", None), ("B2", None), ("C2", "FFFED7AA"), ("D2", "FFBBF7D0"),
                             ("E2", "FFE9D5FF")):
            c = ws[name]
            self.assertEqual(fill(c), colour, name)
            self.assertTrue(thin(c), name)
            self.assertEqual((c.alignment.horizontal, c.alignment.vertical), ("center", "center"))
        for row in (4, 6, 8):
            for col in "ABCDE":
                c = ws[f"{col}{row}"]
                self.assertTrue(thin(c), c.coordinate)
                self.assertIsNone(fill(c), c.coordinate)
                self.assertEqual((c.alignment.horizontal, c.alignment.vertical),
                                 ("center", "center"))

        widths = {k: ws.column_dimensions[k].width for k in "ABCDE"}
        self.assertEqual({k: shown_pixels(w) for k, w in widths.items()},
                         {"A": 47, "B": 103, "C": 299, "D": 299, "E": 299})
        for row in range(1, 10):
            dim = ws.row_dimensions[row]
            if row in (4, 6, 8):
                self.assertEqual((dim.height, dim.customHeight), (252, True), row)
            else:
                self.assertIsNone(dim.height, row)
        setup = ws.page_setup
        self.assertEqual((setup.orientation, setup.fitToHeight), ("landscape", 0))
        self.assertIn(setup.fitToWidth, (None, 1))
        self.assertIsNone(setup.scale)
        self.assertTrue(ws.sheet_properties.pageSetUpPr.fitToPage)
        with zipfile.ZipFile(out) as z:
            self.assertNotIn("xl/drawings/drawing1.xml", z.namelist())

    def test_empty_list_and_blank_texts(self):
        out, _ = self.export([], subject="", leftHeader="", sheetName="\u3000 \u3000")
        ws = openpyxl.load_workbook(out).active
        self.assertEqual(ws.title, "Evidence")
        self.assertEqual(ws.max_row, 2)
        self.assertIsNone(ws["A1"].value)
        self.assertEqual(ws["A1"].fill.fgColor.rgb, "FFFFFF00")
        self.assertIsNone(ws["C2"].value)
        self.assertEqual(ws["C2"].border.left.style, "thin")
        self.assertEqual(ws["C2"].fill.fgColor.rgb, "FFFED7AA")
        self.assertEqual(ws.column_dimensions["C"].width, 42.7109375)
        self.assertEqual(ws.page_setup.orientation, "landscape")

    def test_names_and_texts_read_back_unchanged(self):
        plain = " lead\tand & <b> \"q\" 'a' end\n "
        # Control characters, carriage returns and text that looks like the _xHHHH_ escape.
        special = "_x0041_ \x01\x1f end\r\n\uffff"
        out, _ = self.export([{"key": plain}, {"key": special}], sheetName=" a&b ",
                             skipImages=True)
        ws = openpyxl.load_workbook(out).active
        self.assertEqual(ws.title, " a&b ")
        self.assertEqual(ws["B4"].value, plain)
        # openpyxl decodes only part of the escape form, so the strings are decoded here by the
        # spreadsheet rule: every _xHHHH_ stands for that character.
        root = ET.fromstring(part(out, "xl/sharedStrings.xml"))
        texts = ["".join(si.itertext()) for si in root]
        decoded = [re.sub("_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), t)
                   for t in texts]
        self.assertEqual(decoded[-1], special)
        self.assertIn(plain, decoded)

    def test_colour_texts(self):
        out, stderr = self.export([], subjectColor="#ffff00", leftColor="#FFFF00",
                                  rightColor="red", extraColor="")
        ws = openpyxl.load_workbook(out).active
        self.assertEqual(ws["A1"].fill.fgColor.rgb, "FFFFFF00")
        self.assertEqual(ws["C2"].fill.fgColor.rgb, "FFFFFF00")
        for name in ("D2", "E2"):
            self.assertNotEqual(ws[name].fill.fill_type, "solid", name)
            self.assertEqual(ws[name].border.left.style, "thin", name)
        self.assertEqual(stderr, "Error parsing 'red' to RGB color.\n"
                                 "Error parsing '' to RGB color.\n")

    def test_pictures_are_scaled_and_anchored(self):
        box = write_png(self.path("box.png"), 630, 520)
        wide = write_png(self.path("wide.png"), 1920, 1080)
        dense = write_png(self.path("dense.png"), 1920, 1080, ppm=5669)
        tall = write_png(self.path("tall.png"), 1000, 2000)
        small = write_png(self.path("small.png"), 100, 50)
        jpeg72 = convert(self.path("photo.jpg"), "-size", "1000x800", "-density", "72", "-units",
                         "PixelsPerInch", "xc:teal")
        bmp = convert(self.path("b.bmp"), "-size", "40x30", "xc:green")
        gif = convert(self.path("g.gif"), "-size", "20x10", "xc:blue")
        pairs = [
            {"key": "all", "left_image": box, "right_image": wide, "extra_image": dense},
            {"key": "left only", "left_image": tall},
            {"key": "none"},
            {"key": "others", "left_image": small, "right_image": jpeg72, "extra_image": bmp},
            {"key": "gif", "extra_image": gif},
        ]
        out, _ = self.export(pairs)
        found = anchors(out)
        dpi = 5669 * 0.0254
        expected = [  # column, row, drawn width and height in pixels
            (2, 3, 315, 260), (3, 3, 315, 177.1875), (4, 3, 315 * 96 / dpi, 177.1875 * 96 / dpi),
            (2, 5, 130, 260),
            (2, 9, 100, 50), (3, 9, 420, 336), (4, 9, 40, 30),
            (4, 11, 20, 10),
        ]
        self.assertEqual(len(found), len(expected))
        for anchor, (col, row, w, h) in zip(found, expected):
            self.assertEqual(anchor["editAs"], "oneCell")
            self.assertEqual(anchor["from"], (col, 0, row, 0))
            self.assertEqual(anchor["ext"], (round(w * EMU), round(h * EMU)))
        self.assertAlmostEqual(found[2]["ext"][0] / EMU, 210, delta=0.5)
        self.assertAlmostEqual(found[2]["ext"][1] / EMU, 118, delta=0.5)
        # Box-wide in C: 16 pixels into D; box-high: 76 pixels of the row stay free.
        self.assertEqual(found[0]["to"], (3, 16 * EMU, 3, 260 * EMU))
        # The 72-dpi JPEG in D reaches 121 pixels into E and down to the next row.
        self.assertEqual(found[5]["to"], (4, 121 * EMU, 10, 0))
        with zipfile.ZipFile(out) as z:
            names = z.namelist()
            media = sorted(n for n in names if n.startswith("xl/media/"))
            self.assertEqual(len(media), 8)
            for info in z.infolist():
                stored = info.filename.startswith("xl/media/")
                self.assertEqual(info.compress_type,
                                 zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED)
            self.assertIsNone(z.testzip())
            self.assertEqual(z.read("xl/media/image6.jpeg"), read_bytes(jpeg72))
        types = part(out, "[Content_Types].xml").decode()
        for ext in ("png", "jpeg", "bmp", "gif"):
            self.assertIn(f'Extension="{ext}"', types)
        openpyxl.load_workbook(out)

    def test_row_limit(self):
        pairs = [{"key": str(n)} for n in range(524287)]
        out = self.path("out.xlsx")
        refused = self.path("refused.xlsx")
        replies, _ = dispatch(TOOL, export_args(out, pairs, skipImages=True),
                              export_args(refused, pairs + [{"key": "x"}], skipImages=True))
        self.assertEqual(replies, [{"ok": None}, {"err": ROW_LIMIT}])
        self.assertFalse(os.path.exists(refused))
        self.assertEqual(sorted(os.listdir(self.dir)), ["out.xlsx"])
        sheet = part(out, "xl/worksheets/sheet1.xml")
        tail = sheet[sheet.rindex(b"<row "):]
        self.assertTrue(tail.startswith(b'<row r="1048576" ht="252" customHeight="1">'), tail[:80])
        self.assertIn(b'<c r="A1048576" s="8" t="s">', tail)

    def test_zip64_when_entries_pass_65535(self):
        tiny = write_png(self.path("tiny.png"), 2, 2)
        pairs = [{"key": "k", "left_image": tiny, "right_image": tiny, "extra_image": tiny}
                 for _ in range(21845)]
        out, _ = self.export(pairs)
        data = read_bytes(out)
        self.assertIn(b"PK\x06\x06", data[-200:])  # the ZIP64 end record
        with zipfile.ZipFile(out) as z:
            self.assertEqual(len(z.namelist()), 65535 + 10)
            self.assertEqual(z.read("xl/media/image65535.png"), read_bytes(tiny))
        self.assertEqual(len(anchors(out)), 65535)
        ws = openpyxl.load_workbook(out, read_only=True).active
        self.assertEqual(ws["B4"].value, "k")

    def test_small_package_has_no_zip64_records(self):
        out, _ = self.export([{"key": "k", "left_image": write_png(self.path("a.png"), 4, 4)}])
        data = read_bytes(out)
        self.assertNotIn(b"PK\x06\x06", data)
        self.assertNotIn(b"PK\x06\x07", data)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
