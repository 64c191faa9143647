"""The peer anchor of the export benchmark: the same workbook written with Python XlsxWriter,
each image drawn at its scale from the request's "scales", and the file and its folder synced
at the end as the program's save does.
Usage: xlsxwriter_export.py REQUEST.json (the generate_excel arguments plus "scales")."""

import json
import os
import sys
import time

import xlsxwriter


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        r = json.load(f)
    wb = xlsxwriter.Workbook(r["savePath"])
    ws = wb.add_worksheet(r["sheetName"] or "Evidence")
    ws.set_landscape()
    ws.fit_to_pages(1, 0)
    for col, width in enumerate((6, 14, 42, 42, 42)):
        ws.set_column(col, col, width)
    subject = wb.add_format({"bold": True, "font_size": 14, "font_color": "#000000",
                             "bg_color": r["subjectColor"], "align": "left", "valign": "vcenter"})
    band = wb.add_format({"bg_color": r["subjectColor"]})
    date = wb.add_format({"font_size": 11, "font_color": "#000000", "bg_color": r["subjectColor"],
                          "align": "right", "valign": "vcenter"})
    framed = {"border": 1, "align": "center", "valign": "vcenter"}
    header = wb.add_format(framed)
    side_headers = [wb.add_format(dict(framed, bg_color=r[k]))
                    for k in ("leftColor", "rightColor", "extraColor")]
    item = wb.add_format(framed)
    ws.write_string(0, 0, r["subject"], subject)
    for col in (1, 2, 3):
        ws.write_blank(0, col, None, band)
    ws.write_string(0, 4, time.strftime("%Y/%m/%d"), date)
    ws.write_string(1, 0, "No", header)
    ws.write_string(1, 1, "項目", header)
    for col, key, fmt in zip((2, 3, 4), ("leftHeader", "rightHeader", "extraHeader"), side_headers):
        ws.write_string(1, col, r[key], fmt)
    for n, pair in enumerate(r["pairs"], start=1):
        row = 2 * n + 1
        ws.set_row_pixels(row, 336)
        ws.write_string(row, 0, str(n), item)
        ws.write_string(row, 1, pair["key"], item)
        for col in (2, 3, 4):
            ws.write_blank(row, col, None, item)
        for col, side in zip((2, 3, 4), ("left_image", "right_image", "extra_image")):
            if pair.get(side):
                scale = r["scales"][pair[side]]
                ws.insert_image(row, col, pair[side],
                                {"object_position": 2, "x_scale": scale, "y_scale": scale})
    wb.close()
    for path in (r["savePath"], os.path.dirname(os.path.abspath(r["savePath"]))):
        fd = os.open(path, os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)


if __name__ == "__main__":
    main()
