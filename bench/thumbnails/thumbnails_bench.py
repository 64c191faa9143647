#!/usr/bin/python3
"""A user's scan and export in the real window: build/vellacor under Xvfb, the real page, the
real GTK dialogs driven by xdotool, times taken inside the page.

The folder: 500 pairs, 1,500 noise PNGs of about 200 KB (left, right and extra image of each
key), spread over the folder and three subfolders. A fresh program for each of RUNS choices, so
that every choice reads every image. Prints figures and never fails on them:
  scan request -> last thumbnail   from the page showing the chosen folder (it asks
                     scan_directory right after) to all 1,500 thumbnails loaded, and to the
                     frame after that; split at the rows, the first and the last image inserted
                     (their read_file_base64 answers arrived); then until the program's
                     process is quiet again, its CPU time from the click and its peak RSS;
  export             the same folder through "Excel出力" and the save dialog: from Return to the
                     export button showing "出力中...", how long it shows it, and Return to the
                     message box; the workbook's media entries are counted;
  anchors            cat of the image files (warm), the scan through vellacor-dispatch, and in
                     the page 1,500 read_file_base64 at once and the decoding of the same bytes.
Usage: bench/thumbnails/thumbnails_bench.py [BUILD_DIR] (default: build)
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "window"))
sys.path.insert(0, os.path.join(HERE, "..", "export"))

from export_bench import noise_png  # noqa: E402
from harness import App, Driving, Xvfb, click_button, wait_for, x  # noqa: E402

PAIRS = 500
IMAGES = 3 * PAIRS
SIDE = 260  # 260 x 260 RGB stored without compression: about 203 KB a file
SUBFOLDERS = ["", "day1", os.path.join("day1", "late"), "day2"]
RUNS = 5
EXPORTS = 3

# Installed before the click: marks on the page's clock (performance.now(), ms) of the folder
# line (the page sets the folder just before it asks scan_directory), the rows, each thumbnail
# inserted (its answer arrived) and loaded, and the frame after the last one loaded.
WATCH_SCAN = """(() => {
  const b = window.__bench = {folder: null, rows: null, firstImage: null, lastImage: null,
                              inserted: 0, loaded: 0, all: null, shown: null};
  const seen = new WeakSet(), loaded = new WeakSet();
  const preview = 'img[alt="Preview"]';
  const finish = (now) => {
    const imgs = document.querySelectorAll(preview);
    if (b.all !== null || imgs.length !== IMAGES ||
        ![...imgs].every(i => i.complete && i.naturalWidth > 0)) return;
    b.all = now;
    requestAnimationFrame(() => setTimeout(() => { b.shown = performance.now(); }));
  };
  new MutationObserver(records => {
    const now = performance.now();
    if (b.folder === null &&
        [...document.querySelectorAll('div[title]')].some(d => d.title === FOLDER)) b.folder = now;
    if (b.rows === null && document.querySelector('tbody tr td[title="screen0001"]')) b.rows = now;
    for (const r of records) for (const n of r.addedNodes) {
      if (n.nodeType !== 1) continue;
      for (const img of n.matches(preview) ? [n] : n.querySelectorAll(preview)) {
        if (seen.has(img)) continue;
        seen.add(img);
        b.inserted += 1;
        if (b.firstImage === null) b.firstImage = now;
        b.lastImage = now;
      }
    }
  }).observe(document.body, {childList: true, subtree: true});
  document.addEventListener('load', e => {
    const img = e.target;
    if (img.tagName !== 'IMG' || img.alt !== 'Preview' || loaded.has(img)) return;
    loaded.add(img);
    b.loaded += 1;
    if (b.loaded === IMAGES) finish(performance.now());
  }, true);
  const poll = () => {
    if (b.all !== null) return;
    finish(performance.now());
    requestAnimationFrame(poll);
  };
  requestAnimationFrame(poll);
  return true;
})()"""

# Marks on the wall clock (ms since the epoch) of the export button turning to "出力中..." and
# back; the page shows the message box as the button turns back.
WATCH_EXPORT = """(() => {
  const w = window.__export = {busy: null, idle: null};
  const button = [...document.querySelectorAll('button')]
    .find(b => b.textContent.trim() === 'Excel出力');
  new MutationObserver((_, observer) => {
    const text = button.textContent.trim(), now = performance.timeOrigin + performance.now();
    if (w.busy === null && text === '出力中...') w.busy = now;
    if (w.busy !== null && text === 'Excel出力') { w.idle = now; observer.disconnect(); }
  }).observe(button, {childList: true, characterData: true, subtree: true});
  return true;
})()"""

# 1,500 read_file_base64 at once as the thumbnails ask them, then the decoding of the same bytes
# with createImageBitmap, which loads no URL: the bridge and the image decoder without the table.
ANCHOR_PAGE = """(async () => {
  let t = performance.now();
  const urls = await Promise.all(PATHS.map(path =>
    window.__vellacor_ipc.invoke('read_file_base64', {path})));
  const bridge = performance.now() - t;
  const blobs = urls.map(url => {
    const text = atob(url.slice(url.indexOf(',') + 1)), bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return new Blob([bytes], {type: 'image/png'});
  });
  t = performance.now();
  await Promise.all(blobs.map(blob => createImageBitmap(blob)));
  return [bridge, performance.now() - t];
})()"""


class Session(Driving):
    """The dialog helpers of the window checks, on one run of the program."""

    def __init__(self, app):
        self.app, self.page, self.display = app, app.page, app.display


def click(page, text):
    assert click_button(page, text), text


def make_folder(root):
    """The generated folder; returns the image paths."""
    paths = []
    for n in range(1, PAIRS + 1):
        folder = os.path.join(root, SUBFOLDERS[n % len(SUBFOLDERS)])
        os.makedirs(folder, exist_ok=True)
        for token in ["_b", "_a", "_aa"]:
            paths.append(os.path.join(folder, f"screen{n:04d}{token}.png"))
            noise_png(paths[-1], SIDE, SIDE)
    return paths


def cat_ms(paths, runs=3):
    """Milliseconds of `cat` of the files to /dev/null; the first run warms the cache."""
    times = []
    for _ in range(runs + 1):
        start = time.perf_counter()
        subprocess.run(["cat", *paths], stdout=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times[1:])


def dispatch_scan_ms(build, folder, runs=20):
    """Milliseconds of one scan_directory of the folder through vellacor-dispatch (warm), its
    start-up shared by `runs` scans."""
    args = {"path": folder, "leftToken": "_b", "rightToken": "_a", "extraToken": "_aa"}
    line = (json.dumps({"cmd": "scan_directory", "args": args}) + "\n").encode()
    start = time.perf_counter()
    replies = subprocess.run([os.path.join(build, "vellacor-dispatch")], input=line * runs,
                             capture_output=True, check=True).stdout.splitlines()
    ms = (time.perf_counter() - start) * 1000 / runs
    assert len(replies) == runs and len(json.loads(replies[0])["ok"]["pairs"]) == PAIRS
    return ms


def cpu_seconds(pid):
    """User and system CPU seconds of the process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmHWM")) / 1024


def wait_idle(pid, window=0.25):
    """Waits until the process uses under a tenth of a CPU over `window`; returns the wall
    time (s since the epoch) at which that quiet window began."""
    while True:
        began, used = time.time(), cpu_seconds(pid)
        time.sleep(window)
        if cpu_seconds(pid) - used < window / 10:
            return began


def choose_folder(session, folder):
    """Chooses the folder in the real chooser. Returns the page's marks (ms on the page's clock)
    once every thumbnail shows, with "idle" (the program's process quiet again), the
    program's CPU seconds from the click and its peak RSS in MB."""
    page, pid = session.page, session.app.process.pid
    page.evaluate(WATCH_SCAN.replace("IMAGES", str(IMAGES)).replace("FOLDER", json.dumps(folder)))
    used = cpu_seconds(pid)
    click(page, "画像一括選択")
    chooser = session.dialog()
    session.type_location(chooser, folder + "/")
    wait_for(lambda: chooser not in session.app.windows(), what="the folder dialog to close")
    try:
        marks = wait_for(lambda: page.evaluate("window.__bench.shown !== null && window.__bench"),
                         timeout=300, step=0.2, what="every thumbnail")
    except TimeoutError as e:
        raise TimeoutError(f"{e}; the page's marks: {page.evaluate('window.__bench')}") from None
    idle = wait_idle(pid)
    marks["idle"] = idle * 1000 - page.evaluate("performance.timeOrigin")
    marks["cpu"] = cpu_seconds(pid) - used
    marks["rss"] = peak_rss_mb(pid)
    return marks


def export(session, base):
    """Exports through the real save dialog into `base`.xlsx; seconds from Return to the button
    showing "出力中...", that state's length and Return to the message box."""
    page, app = session.page, session.app
    page.evaluate(WATCH_EXPORT)
    click(page, "Excel出力")
    chooser = session.dialog()
    session.keys(chooser, "ctrl+a")
    session.type_text(chooser, base)
    time.sleep(0.3)
    session.focus(chooser)
    pressed = time.time()
    x(session.display, "xdotool", "key", "Return")
    box = wait_for(lambda: (lambda w: w[0] if w else None)(
        [w for w in app.windows() if w not in (app.window, chooser)]), timeout=600, step=0.05,
        what="the message box")
    boxed = time.time()
    marks = wait_for(lambda: page.evaluate("window.__export.idle !== null && window.__export"),
                     what="the export button to turn back")
    with zipfile.ZipFile(base + ".xlsx") as package:
        media = sum(1 for n in package.namelist() if n.startswith("xl/media/"))
    assert media == IMAGES, media
    session.keys(box, "Return")
    session.wait_dialog_gone()
    return (marks["busy"] / 1000 - pressed, (marks["idle"] - marks["busy"]) / 1000,
            boxed - pressed)


def spread(values, unit="s", digits=2):
    """Median, then the range and the number of runs."""
    return (f"{statistics.median(values):7.{digits}f} {unit}  ({min(values):.{digits}f} to "
            f"{max(values):.{digits}f}, {len(values)} runs)")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    binary = os.path.join(build, "vellacor")
    work = tempfile.mkdtemp(prefix="vellacor-thumbnails-bench-")
    folder = os.path.join(work, "shots")
    xvfb = None
    try:
        paths = make_folder(folder)
        image_mb = sum(os.path.getsize(p) for p in paths) / 1e6
        cat = cat_ms(paths)
        scan = dispatch_scan_ms(build, folder)
        xvfb = Xvfb()
        scans, exports = [], []
        for run in range(RUNS):
            app = App(binary, xvfb.display)
            try:
                session = Session(app)
                scans.append(choose_folder(session, folder))
                if run == RUNS - 1:
                    for n in range(EXPORTS):
                        exports.append(export(session, os.path.join(work, f"evidence{n + 1}")))
                    bridge, decode = app.page.evaluate(
                        ANCHOR_PAGE.replace("PATHS", json.dumps(paths)), timeout=600)
                app.close()
                app.wait_helpers_gone()
            finally:
                app.kill()
                app.remove_home()
    finally:
        if xvfb:
            xvfb.stop()
        shutil.rmtree(work, ignore_errors=True)

    def gap(start, end):
        return [(m[end] - m[start]) / 1000 for m in scans]

    print(f"{PAIRS} pairs, {IMAGES:,} images, {image_mb:.1f} MB of image files "
          f"({image_mb * 1000 / IMAGES:.0f} KB each) in {len(SUBFOLDERS)} folders; "
          "a fresh program for each choice")
    target = "   [target <= 3 s from the scan answer; these start before it]"
    print(f"  scan request -> last thumbnail       {spread(gap('folder', 'all'))}{target}")
    print(f"  scan request -> the frame showing it {spread(gap('folder', 'shown'))}")
    print(f"    scan request -> rows               {spread(gap('folder', 'rows'))}")
    print(f"    rows -> first image inserted       {spread(gap('rows', 'firstImage'))}")
    print(f"    first -> last image inserted       {spread(gap('firstImage', 'lastImage'))}")
    print(f"    last inserted -> last loaded       {spread(gap('lastImage', 'all'))}")
    print(f"    last loaded -> the frame after     {spread(gap('all', 'shown'))}")
    print(f"  scan request -> program idle again   {spread(gap('folder', 'idle'))}")
    print(f"  program CPU from the click           {spread([m['cpu'] for m in scans])}")
    print(f"  program peak RSS                     {spread([m['rss'] for m in scans], 'MB', 0)}")
    print("  anchors (warm cache)")
    print(f"    cat of the image files             {cat / 1000:7.2f} s")
    print(f"    scan_directory, vellacor-dispatch  {scan / 1000:7.3f} s")
    print(f"    1,500 read_file_base64 at once     {bridge / 1000:7.2f} s   (in the page)")
    print(f"    createImageBitmap of those bytes   {decode / 1000:7.2f} s   (in the page)")
    print(f"export of the {PAIRS} pairs through the save dialog, workbook of {IMAGES:,} images")
    print(f"  Return -> button '出力中...'         {spread([e[0] for e in exports])}")
    print(f"  button shows '出力中...'             {spread([e[1] for e in exports])}")
    print(f"  Return -> message box                {spread([e[2] for e in exports])}")
    print(f"  anchor: cat of the image files       {cat / 1000:7.2f} s")


if __name__ == "__main__":
    main()
