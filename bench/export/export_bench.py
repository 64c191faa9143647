"""Export benchmark: 300 pairs, each a ~1 MB PNG and a ~0.5 MB JPEG of random (incompressible)
pixels, exported through vellacor-dispatch, against two anchors in the same run: `cat` of the
same image files into one file (the floor), the same `cat` followed by fsync of its output (the
durable floor: the limit for an export that survives a crash) and the same workbook written by
Python XlsxWriter (a peer), which like ours ends with fsync. Every side runs RUNS times (default
3); prints the median wall time and peak RSS of each (from /usr/bin/time -v) and the ratios.
Figures only: nothing here passes or fails.

Usage: export_bench.py PATH-TO-vellacor-dispatch [WORK-DIR] [RUNS]"""

import json
import os
import re
import statistics
import struct
import subprocess
import sys
import zlib

PAIRS = 300
PNG_SIZE = (600, 580)   # 3 bytes a pixel: about 1.04 MB of stored (uncompressed) pixel data
JPEG_SIZE = (800, 600)  # header by the format, then 0.5 MB of entropy-coded noise


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def noise_png(path, width, height):
    rows = b"".join(b"\x00" + os.urandom(3 * width) for _ in range(height))
    data = (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(rows, 0))  # stored blocks: no compression
            + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def segment(marker, data):
    return bytes([0xFF, marker]) + struct.pack(">H", len(data) + 2) + data


def noise_jpeg(path, width, height, scan_bytes=500_000):
    jfif = b"JFIF\x00\x01\x02\x01" + struct.pack(">HH", 96, 96) + b"\x00\x00"
    frame = struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00"
    scan = struct.pack(">B", 1) + b"\x01\x00" + b"\x00\x3f\x00"
    # Entropy-coded data may not hold 0xFF without stuffing; random bytes with 0xFF taken out
    # keep the file well-formed at the marker level.
    body = os.urandom(scan_bytes).replace(b"\xff", b"\xfe")
    data = (b"\xff\xd8" + segment(0xE0, jfif) + segment(0xC0, frame) + segment(0xDA, scan)
            + body + b"\xff\xd9")
    with open(path, "wb") as f:
        f.write(data)


def make_images(work):
    images = os.path.join(work, "images")
    os.makedirs(images, exist_ok=True)
    pairs = []
    for n in range(PAIRS):
        before = os.path.join(images, f"case{n:03}_b.png")
        after = os.path.join(images, f"case{n:03}_a.jpg")
        if not os.path.exists(before):
            noise_png(before, *PNG_SIZE)
        if not os.path.exists(after):
            noise_jpeg(after, *JPEG_SIZE)
        pairs.append({"key": f"case{n:03}", "left_image": before, "right_image": after,
                      "extra_image": None})
    return pairs


def timed(command, **kwargs):
    """Runs `command` under /usr/bin/time -v; (wall seconds, peak RSS in MB)."""
    done = subprocess.run(["/usr/bin/time", "-v", *command], capture_output=True, check=True,
                          **kwargs)
    report = done.stderr.decode()
    wall = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", report)
    hours, minutes, seconds = wall.group(1), wall.group(2), wall.group(3)
    wall_seconds = int(hours or 0) * 3600 + int(minutes) * 60 + float(seconds)
    rss_kb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report).group(1))
    return wall_seconds, rss_kb / 1024, done.stdout


def drawn_scale(width, height):
    """The workbook's fit of a 96-dpi image: into 315 x 260 pixels, never enlarged."""
    return min(315 / width, 260 / height, 1.0)


def median_of(runs):
    """Median wall time and median peak RSS of (wall, rss) runs, each taken on its own."""
    return (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs))


def main():
    tool = os.path.abspath(sys.argv[1])
    work = sys.argv[2] if len(sys.argv) > 2 else "/tmp/vellacor-bench-export"
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    os.makedirs(work, exist_ok=True)
    pairs = make_images(work)
    files = [p[side] for p in pairs for side in ("left_image", "right_image")]
    image_mb = sum(os.path.getsize(f) for f in files) / 2**20
    args = {"savePath": os.path.join(work, "vellacor.xlsx"), "pairs": pairs,
            "leftHeader": "変更前", "rightHeader": "変更後", "extraHeader": "補足",
            "leftColor": "#fed7aa", "rightColor": "#bbf7d0", "extraColor": "#e9d5ff",
            "subjectColor": "#FFFF00", "sheetName": "試験", "subject": "ベンチマーク",
            "skipImages": False}
    request = os.path.join(work, "request.jsonl")
    with open(request, "w", encoding="utf-8") as f:
        f.write(json.dumps({"cmd": "generate_excel", "args": args}) + "\n")
    # The peer draws each image at the size the workbook gives it, so both write the same sheet.
    scales = {p["left_image"]: drawn_scale(*PNG_SIZE) for p in pairs}
    scales.update({p["right_image"]: drawn_scale(*JPEG_SIZE) for p in pairs})
    peer_out = os.path.join(work, "xlsxwriter.xlsx")
    peer_request = os.path.join(work, "peer.json")
    with open(peer_request, "w", encoding="utf-8") as f:
        json.dump(dict(args, savePath=peer_out, scales=scales), f)

    floor_out = os.path.join(work, "floor.bin")
    cat = ["sh", "-c", 'cat "$@" > "$0"', floor_out, *files]
    # The export saves with fsync of the file and of its folder; the durable floor does the same.
    durable_cat = ["sh", "-c", 'cat "$@" > "$0" && sync "$0" "${0%/*}"', floor_out, *files]
    peer = ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "xlsxwriter_export.py"),
            peer_request]
    outputs = [floor_out, args["savePath"], peer_out]

    def remove_outputs():
        # Each run writes a new file: dropping an old one of 450 MB would be timed otherwise.
        for path in outputs:
            if os.path.exists(path):
                os.remove(path)
        subprocess.run(["sync"], check=True)

    subprocess.run(cat, check=True)  # warm the page cache with the image files
    results = {name: [] for name in ("cat", "durable", "vellacor", "peer")}
    def export():
        with open(request, "rb") as stdin:
            wall, rss, out = timed([tool], stdin=stdin)
        if out.strip() != b'{"ok":null}':
            sys.exit(f"export failed: {out.decode()}")
        return wall, rss

    sides = [("cat", lambda: timed(cat)[:2]), ("durable", lambda: timed(durable_cat)[:2]),
             ("vellacor", export), ("peer", lambda: timed(peer)[:2])]
    for run in range(runs):
        # Each run starts at another side, so that no side always follows the same one: what the
        # side before did to the page cache and to free memory changes the next one's time.
        for name, side in sides[run % len(sides):] + sides[:run % len(sides)]:
            remove_outputs()
            results[name].append(side())
            if name == "vellacor":
                workbook_mb = os.path.getsize(args["savePath"]) / 2**20
    remove_outputs()

    print(f"export of {PAIRS} pairs, {len(files)} images, {image_mb:.1f} MB of image files; "
          f"workbook {workbook_mb:.1f} MB; median of {runs} runs each, page cache warm")
    titles = {
        "cat": "cat of the image files into one file (floor)",
        "durable": "cat, then fsync of the file and its folder (durable floor)",
        "vellacor": "vellacor-dispatch generate_excel, saved with fsync",
        "peer": "XlsxWriter, same images and drawn sizes, then fsync (peer)",
    }
    median = {name: median_of(r) for name, r in results.items()}
    for name, title in titles.items():
        wall, rss = median[name]
        print(f"  {title:60} wall {wall:7.2f} s   peak RSS {rss:7.1f} MB")
    ours = median["vellacor"][0]
    print(f"  vellacor / cat            {ours / median['cat'][0]:6.2f}x")
    print(f"  vellacor / durable floor  {ours / median['durable'][0]:6.2f}x   (target at most 2.5x)")
    print(f"  XlsxWriter / vellacor     {median['peer'][0] / ours:6.2f}x   (target at least 15x)")
    print(f"  vellacor peak RSS - image bytes  {median['vellacor'][1] - image_mb:6.1f} MB"
          f"   (target at most 64 MB)")


if __name__ == "__main__":
    main()
