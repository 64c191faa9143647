"""Helpers for the workbook's read-back tests: image files, the export through
vellacor-dispatch, and the parts of a saved package."""

import json
import struct
import subprocess
import zipfile
import zlib
import xml.etree.ElementTree as ET

NS = {
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "ct": "http://schemas.openxmlformats.org/package/2006/content-types",
}
EMU = 9525


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(path, width, height, rgb=(200, 80, 40), ppm=None):
    """A decodable RGB PNG of one colour; `ppm` adds a pHYs chunk in pixels per metre."""
    row = b"\x00" + bytes(rgb) * width
    data = b"\x89PNG\r\n\x1a\n" + png_chunk(
        b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    if ppm:
        data += png_chunk(b"pHYs", struct.pack(">IIB", ppm, ppm, 1))
    data += png_chunk(b"IDAT", zlib.compress(row * height, 1)) + png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
    return path


def convert(path, *args):
    """An image written by ImageMagick (JPEG, BMP, GIF)."""
    subprocess.run(["convert", *args, path], check=True)
    return path


def export_args(save_path, pairs, **changes):
    args = {
        "savePath": save_path, "pairs": pairs, "leftHeader": "変更前", "rightHeader": "変更後",
        "extraHeader": "補足", "leftColor": "#fed7aa", "rightColor": "#bbf7d0",
        "extraColor": "#e9d5ff", "subjectColor": "#FFFF00", "sheetName": "試験",
        "subject": "ログイン画面の確認", "skipImages": False,
    }
    args.update(changes)
    return args


def dispatch(tool, *args_list):
    """Runs one generate_excel command a line; the decoded reply lines and stderr."""
    lines = "".join(json.dumps({"cmd": "generate_excel", "args": a}) + "\n" for a in args_list)
    done = subprocess.run([tool], input=lines.encode(), capture_output=True, check=True)
    return [json.loads(l) for l in done.stdout.decode().splitlines()], done.stderr.decode()


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def part(path, name):
    with zipfile.ZipFile(path) as z:
        return z.read(name)


def anchors(path):
    """(from, to, ext, editAs) of every picture anchor, from the drawing XML."""
    root = ET.fromstring(part(path, "xl/drawings/drawing1.xml"))
    found = []
    for anchor in root.findall("xdr:twoCellAnchor", NS):
        def cell(tag):
            e = anchor.find(tag, NS)
            return tuple(int(e.find("xdr:" + k, NS).text) for k in ("col", "colOff", "row", "rowOff"))
        ext = anchor.find("xdr:pic/xdr:spPr/a:xfrm/a:ext", NS)
        found.append({"from": cell("xdr:from"), "to": cell("xdr:to"),
                      "ext": (int(ext.get("cx")), int(ext.get("cy"))),
                      "editAs": anchor.get("editAs")})
    return found


def shown_pixels(width):
    """Pixels a spreadsheet shows for a stored column width (7-pixel digit)."""
    return int((256 * width + int(128 / 7)) / 256 * 7)
