"""A small workbook with pictures opens in LibreOffice: headless conversion to PDF, with a
private profile, must succeed and give a one-page PDF.
Usage: libreoffice_test.py PATH-TO-vellacor-dispatch [KEEP-DIR]
With KEEP-DIR the workbook and the PDF are left there for a look."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from workbook_testlib import convert, dispatch, export_args, read_bytes, write_png  # noqa: E402

TOOL = None
KEEP = None


class LibreOffice(unittest.TestCase):
    def test_converts_to_pdf(self):
        with tempfile.TemporaryDirectory() as work:
            def at(name):
                return os.path.join(work, name)
            pairs = [
                {"key": "login", "left_image": write_png(at("a.png"), 630, 520, (230, 120, 30)),
                 "right_image": convert(at("b.jpg"), "-size", "1000x800", "-density", "72",
                                        "-units", "PixelsPerInch", "gradient:red-blue"),
                 "extra_image": convert(at("c.gif"), "-size", "200x120", "xc:green")},
                {"key": "logout", "right_image": convert(at("d.bmp"), "-size", "300x200",
                                                          "plasma:fractal")},
            ]
            out = at("evidence.xlsx")
            replies, _ = dispatch(TOOL, export_args(out, pairs, subject="Vellacor check"))
            self.assertEqual(replies, [{"ok": None}])
            profile = "file://" + at("profile")
            done = subprocess.run(
                ["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to",
                 "pdf", "--outdir", work, out], capture_output=True, timeout=180)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            pdf = read_bytes(at("evidence.pdf"))
            self.assertTrue(pdf.startswith(b"%PDF"))
            info = subprocess.run(["pdfinfo", at("evidence.pdf")], capture_output=True,
                                  check=True).stdout.decode()
            self.assertRegex(info, r"(?m)^Pages: +1$")
            if KEEP:
                for name in ("evidence.xlsx", "evidence.pdf"):
                    shutil.copy(at(name), os.path.join(KEEP, name))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    if len(sys.argv) > 1:
        KEEP = sys.argv.pop(1)
    unittest.main()
