"""The program installed into a temporary prefix, as `cmake --install BUILD --prefix DIR` does it:
exactly the program, its desktop entry, its AppStream metadata and its icons; the entry and the
metadata carry the built-in identity and pass the desktop's own validators with nothing to say;
each icon is a PNG of its size, and all of them are the one design.

Usage: install_test.py CMAKE BUILD_DIR
"""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

APP_ID = "com.vellacor.evidence"
SIZES = [16, 24, 32, 48, 64, 256]
ENTRY = f"share/applications/{APP_ID}.desktop"
METAINFO = f"share/metainfo/{APP_ID}.metainfo.xml"
ICONS = {size: f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png" for size in SIZES}

CMAKE = None
BUILD = None

BLUE = bytes([0x25, 0x63, 0xEB, 0xFF])
WHITE = bytes([0xFF, 0xFF, 0xFF, 0xFF])


def png_header(path):
    """(width, height, bit depth, colour type) from a PNG's signature and first chunk."""
    with open(path, "rb") as f:
        head = f.read(29)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is no PNG")
    return (int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big"), head[24],
            head[25])


def rgba_pixels(path):
    """The picture's pixels as 4-byte RGBA values, decoded by ImageMagick, which refuses a file
    whose chunks are cut short or fail their checksums."""
    decoded = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                             timeout=60)
    if decoded.returncode != 0:
        raise AssertionError(f"{path} does not decode: {decoded.stderr.decode(errors='replace')}")
    data = decoded.stdout
    return [data[i:i + 4] for i in range(0, len(data), 4)]


def run(*args):
    result = subprocess.run(args, capture_output=True, text=True, timeout=120)
    return result.returncode, (result.stdout + result.stderr).strip()


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="vellacor-install-")
        installed = subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix],
                                   capture_output=True, text=True, timeout=120)
        if installed.returncode != 0:
            raise RuntimeError(f"cmake --install failed:\n{installed.stdout}{installed.stderr}")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_installs_exactly_the_program_and_its_desktop_files(self):
        found = {os.path.relpath(os.path.join(folder, name), self.prefix)
                 for folder, _, names in os.walk(self.prefix) for name in names}
        self.assertEqual(found, {"bin/vellacor", ENTRY, METAINFO, *ICONS.values()})
        self.assertTrue(os.access(self.path("bin/vellacor"), os.X_OK))

    def test_desktop_entry_starts_the_installed_program_with_its_identity(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        with open(self.path(ENTRY), encoding="utf-8") as f:
            entry.read_file(f)
        fields = entry["Desktop Entry"]
        expected = {"Type": "Application", "Name": "Vellacor",
                    "Comment": "Before/After Image Evidence Tool", "Icon": APP_ID,
                    "Exec": "vellacor", "StartupWMClass": APP_ID}
        for key, value in expected.items():
            with self.subTest(key=key):
                self.assertEqual(fields.get(key), value)
        self.assertTrue(os.path.isfile(self.path(os.path.join("bin", fields["Exec"]))))

    def test_metainfo_carries_the_identity_and_launches_the_entry(self):
        component = ElementTree.parse(self.path(METAINFO)).getroot()
        self.assertEqual(component.get("type"), "desktop-application")
        expected = {"id": APP_ID, "name": "Vellacor",
                    "summary": "Before/After Image Evidence Tool",
                    "developer_name": "vellacor",
                    "launchable": os.path.basename(ENTRY)}
        for tag, text in expected.items():
            with self.subTest(tag=tag):
                self.assertEqual([e.text for e in component.findall(tag)], [text])
        self.assertEqual(component.find("launchable").get("type"), "desktop-id")
        self.assertEqual([r.get("version") for r in component.iterfind("releases/release")],
                         ["0.1.0"])

    def test_validators_have_nothing_to_say(self):
        checks = [
            # It exits 0 on warnings and hints too, so only silence is a pass.
            (["desktop-file-validate", self.path(ENTRY)], True),
            # --strict fails on every warning and information, not only on errors.
            (["appstreamcli", "validate", "--no-net", "--strict", self.path(METAINFO)], False),
            # The installed tree: the metadata's launchable entry is where a desktop looks for it.
            (["appstreamcli", "validate-tree", "--no-net", "--strict", self.prefix], False),
        ]
        for command, silent in checks:
            with self.subTest(command=command[:2]):
                status, output = run(*command)
                self.assertEqual(status, 0, output)
                if silent:
                    self.assertEqual(output, "")

    def test_each_icon_is_a_png_of_its_size_and_all_are_one_design(self):
        def shares(pixels):
            n = len(pixels)
            return [sum(p[3] == 0 for p in pixels) / n, pixels.count(BLUE) / n,
                    pixels.count(WHITE) / n]

        reference = shares(rgba_pixels(self.path(ICONS[256])))
        for size, icon in ICONS.items():
            with self.subTest(size=size):
                self.assertEqual(png_header(self.path(icon)), (size, size, 8, 6))  # 8-bit RGBA
                pixels = rgba_pixels(self.path(icon))
                self.assertEqual(len(pixels), size * size)
                # Every pixel is the square's blue, the letter's white or clear, and each takes
                # about the same share of the picture at every size.
                measured = shares(pixels)
                self.assertAlmostEqual(sum(measured), 1.0)
                for got, want in zip(measured, reference):
                    self.assertAlmostEqual(got, want, delta=0.05)


if __name__ == "__main__":
    CMAKE = sys.argv.pop(1)
    BUILD = sys.argv.pop(1)
    unittest.main(verbosity=2)
