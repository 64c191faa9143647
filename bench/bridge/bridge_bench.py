#!/usr/bin/python3
"""The bridge in the real window: build/vellacor under Xvfb, timed inside the page.

Prints figures and never fails on them:
  one 5 MB reply     read_file_base64 of a 5 MB file, from invoke to the resolved data URL,
                     median of 15; anchor: the same call through build/vellacor-dispatch
                     (the native work without the bridge), timed the same way;
  300 in flight      300 such calls at once, until the last resolves;
  1,500 thumbnails   read_file_base64 of 1,500 files of 200 KB at once, as a scan's
                     thumbnails arrive;
  3,000 tiny calls   read_file_base64 of a 16-byte file, 3,000 at once, calls per second;
  first paint        from starting the program to the page's first contentful paint,
                     median of 7 starts.
Usage: bench/bridge/bridge_bench.py [BUILD_DIR] (default: build)
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "window"))

from harness import App, Xvfb  # noqa: E402

FIVE_MB = 5 * 1000 * 1000


def invoke_expr(cmd, args):
    return f"window.__vellacor_ipc.invoke({json.dumps(cmd)}, {json.dumps(args)})"


def timed_in_page(page, body):
    """Milliseconds that `body` (an async JS expression) takes inside the page."""
    return page.evaluate(f"(async () => {{ const t = performance.now(); const n = await ({body});"
                         " return [performance.now() - t, n]; })()", timeout=600)


def dispatch_anchor(build, path, runs):
    """Milliseconds of one read_file_base64 through vellacor-dispatch, per call (warm)."""
    line = (json.dumps({"cmd": "read_file_base64", "args": {"path": path}}) + "\n").encode()
    process = subprocess.Popen([os.path.join(build, "vellacor-dispatch")], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE)
    times = []
    for _ in range(runs + 1):
        start = time.perf_counter()
        process.stdin.write(line)
        process.stdin.flush()
        reply = process.stdout.readline()
        times.append((time.perf_counter() - start) * 1000)
        assert reply.startswith(b'{"ok":"data:image/png;base64,'), reply[:80]
    process.stdin.close()
    process.wait()
    return statistics.median(times[1:])


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    binary = os.path.join(build, "vellacor")
    work = tempfile.mkdtemp(prefix="vellacor-bridge-bench-")
    big = os.path.join(work, "big.png")
    tiny = os.path.join(work, "tiny.png")
    with open(big, "wb") as f:
        f.write(os.urandom(FIVE_MB))
    with open(tiny, "wb") as f:
        f.write(os.urandom(16))
    thumbs = []
    for i in range(1500):
        thumbs.append(os.path.join(work, f"thumb{i:04d}_b.png"))
        with open(thumbs[-1], "wb") as f:
            f.write(os.urandom(200 * 1000))
    url_length = len("data:image/png;base64,") + 4 * ((FIVE_MB + 2) // 3)

    xvfb = Xvfb()
    try:
        app = App(binary, xvfb.display)
        page = app.page
        try:
            one = []
            for _ in range(16):
                ms, n = timed_in_page(page, invoke_expr("read_file_base64", {"path": big}) +
                                      ".then(u => u.length)")
                assert n == url_length, n
                one.append(ms)
            one = one[1:]  # the first call warms the caches
            anchor = dispatch_anchor(build, big, 15)
            median = statistics.median(one)
            print(f"one 5 MB reply:    median {median:.1f} ms (min {min(one):.1f}), "
                  f"{FIVE_MB / 1e6 / (median / 1000):.0f} MB/s of file; vellacor-dispatch "
                  f"{anchor:.1f} ms, ratio {median / anchor:.2f}   [target <= 60 ms]")

            ms, n = timed_in_page(
                page, "Promise.all(Array.from({length: 300}, () => " +
                invoke_expr("read_file_base64", {"path": big}) +
                ".then(u => u.length))).then(l => l.every(x => x === " + str(url_length) +
                ") ? l.length : -1)")
            assert n == 300, n
            print(f"300 in flight:     {ms:.0f} ms, {ms / 300:.1f} ms per reply, "
                  f"{300 * FIVE_MB / 1e6 / (ms / 1000):.0f} MB/s of file")

            ms, n = timed_in_page(
                page, "Promise.all(" + json.dumps(thumbs) + ".map(path => " +
                "window.__vellacor_ipc.invoke('read_file_base64', {path}).then(u => u.length)))"
                ".then(l => l.length)")
            assert n == 1500, n
            print(f"1,500 thumbnails:  {ms:.0f} ms, {1500 * 0.2 / (ms / 1000):.0f} MB/s of file")

            tiny_runs = []
            for _ in range(5):
                ms, n = timed_in_page(
                    page, "Promise.all(Array.from({length: 3000}, () => " +
                    invoke_expr("read_file_base64", {"path": tiny}) + ")).then(l => l.length)")
                assert n == 3000, n
                tiny_runs.append(3000 / (ms / 1000))
            tiny_anchor = 1000 / dispatch_anchor(build, tiny, 3000)
            best = max(tiny_runs)
            print(f"3,000 tiny calls:  median {statistics.median(tiny_runs):,.0f} calls/s "
                  f"(best {best:,.0f}); vellacor-dispatch one at a time {tiny_anchor:,.0f} "
                  "calls/s   [target >= 20,000]")
        finally:
            app.kill()
            app.remove_home()

        paints = []
        for _ in range(7):
            app = App(binary, xvfb.display)
            try:
                origin, paint = app.page.evaluate(
                    "[performance.timeOrigin, performance.getEntriesByType('paint')"
                    ".find(e => e.name === 'first-contentful-paint').startTime]")
                paints.append(origin + paint - app.started * 1000)
                app.close()
                app.wait_helpers_gone()
            finally:
                app.kill()
                app.remove_home()
        print(f"first paint:       median {statistics.median(paints):.0f} ms from start "
              f"(min {min(paints):.0f}, max {max(paints):.0f})   [target <= 700 ms under Xvfb]")
    finally:
        xvfb.stop()
        for name in [big, tiny] + thumbs:
            os.unlink(name)
        os.rmdir(work)


if __name__ == "__main__":
    main()
