"""Runs build/vellacor in a real X server (Xvfb) for the window tests and the bridge benchmark.

Xvfb picks its own free display (-displayfd). The program gets a temporary HOME and
XDG_DATA_HOME, GSETTINGS_BACKEND=memory, WEBKIT_DISABLE_COMPOSITING_MODE=1 and
WEBKIT_INSPECTOR_HTTP_SERVER on a free loopback port, which WebKit reads to serve its remote
inspector; the tests reach the page through it (inspector.py).
"""

import ctypes
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

from inspector import Inspector, InspectorError

APP_ID = "com.vellacor.evidence"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Xvfb:
    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24", "-nolisten",
             "tcp"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def x(display, *args, check=True):
    """Runs an X client (xdotool, xwininfo, ...) on `display` and returns its output."""
    env = dict(os.environ, DISPLAY=display)
    result = subprocess.run(args, env=env, capture_output=True, text=True, timeout=30)
    if check and result.returncode != 0:
        raise RuntimeError(f"{args}: {result.stderr.strip()}")
    return result.stdout


def visible_windows(display, name):
    """Ids of the mapped windows whose title matches the regular expression `name`."""
    out = x(display, "xdotool", "search", "--onlyvisible", "--name", name, check=False)
    return [int(w) for w in out.split()]


def window_title(display, window):
    return x(display, "xdotool", "getwindowname", str(window)).strip()


def window_size(display, window):
    info = x(display, "xwininfo", "-id", str(window))
    fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    return int(fields["Width"]), int(fields["Height"])


def wait_for(predicate, timeout=20, step=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(step)


def send_wm_delete_window(display, window):
    """Asks `window` to close the way a window manager does: a WM_PROTOCOLS client message
    carrying WM_DELETE_WINDOW (xdotool windowclose would destroy the window instead)."""
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    dpy = xlib.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    try:
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(dpy, window, 0, 0, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed")
        xlib.XFlush(dpy)
    finally:
        xlib.XCloseDisplay(dpy)


class App:
    """One run of the program. `home` is kept across runs when given."""

    def __init__(self, binary, display, home=None, extra_env=None):
        self.home = home or tempfile.mkdtemp(prefix="vellacor-window-")
        self.data_home = os.path.join(self.home, "data")
        self.port = free_port()
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY",)}
        env.update(DISPLAY=display, HOME=self.home, XDG_DATA_HOME=self.data_home,
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_RUNTIME_DIR=self.home, GSETTINGS_BACKEND="memory",
                   WEBKIT_DISABLE_COMPOSITING_MODE="1", GTK_USE_PORTAL="0", NO_AT_BRIDGE="1",
                   WEBKIT_INSPECTOR_HTTP_SERVER=f"127.0.0.1:{self.port}")
        env.update(extra_env or {})
        self.display = display
        self.started = time.time()
        # To a file, not a pipe: nobody reads a pipe, and a full one would stop the program.
        os.makedirs(self.home, exist_ok=True)
        self.log = os.path.join(self.home, f"output-{self.port}.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen([binary], env=env, cwd=self.home, stdout=log,
                                            stderr=log)
        try:
            self.page = Inspector(self.port)
            wait_for(self.page_loaded, what="the page to load")
            self.window = wait_for(lambda: self.main_window(), what="the main window")
        except (InspectorError, TimeoutError) as e:
            status = self.process.poll()
            self.process.kill()
            self.process.wait()
            with open(self.log, errors="replace") as log:
                output = log.read()[-3000:]
            raise RuntimeError(f"the program did not come up ({e}); exit status {status};"
                               f" its output:\n{output}") from None

    def page_loaded(self):
        # Until the page's document replaces the first empty one, an evaluation can be cut off.
        try:
            return self.page.evaluate(
                "document.readyState === 'complete' && location.protocol === 'app:'")
        except InspectorError:
            return False

    def main_window(self):
        """The program's one visible window, once it is mapped."""
        out = x(self.display, "xdotool", "search", "--onlyvisible", "--pid",
                str(self.process.pid), "--name", "^Vellacor$", check=False)
        windows = [int(w) for w in out.split()]
        return windows[0] if len(windows) == 1 else None

    def windows(self):
        """All visible windows of the program: the main window and any dialog."""
        out = x(self.display, "xdotool", "search", "--onlyvisible", "--pid",
                str(self.process.pid), "--name", ".", check=False)
        return [int(w) for w in out.split()]

    def close(self, timeout=20):
        """Closes the window as a window manager would; returns the exit status."""
        self.page.close()
        send_wm_delete_window(self.display, self.window)
        return self.process.wait(timeout=timeout)

    def helpers(self):
        """PIDs of WebKit's processes of this run, found by the run's own HOME."""
        marker = f"HOME={self.home}".encode() + b"\0"
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == self.process.pid:
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if marker in f.read():
                        pids.append(int(entry))
            except OSError:
                pass
        return pids

    def wait_helpers_gone(self, timeout=20):
        """Waits for WebKit's processes to end; its network process writes the page's storage
        out as it ends, after the program has exited."""
        wait_for(lambda: not self.helpers(), timeout=timeout, what="WebKit's processes to end")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.page.close()

    def remove_home(self):
        shutil.rmtree(self.home, ignore_errors=True)


def click_button(page, text):
    """Clicks the page's button whose text is `text`; false when there is none."""
    return page.evaluate("(() => { const b = [...document.querySelectorAll('button')]"
                         f".find(e => e.textContent.trim() === {json.dumps(text)});"
                         " if (!b) return false; b.click(); return true; })()")


class Driving:
    """A program run shared by a test class, with its dialogs and keys. The test's main sets
    `Driving.binary` to the program's path."""

    binary = None

    @classmethod
    def setUpClass(cls):
        cls.xvfb = Xvfb()
        cls.app = App(cls.binary, cls.xvfb.display)
        cls.page = cls.app.page
        cls.display = cls.xvfb.display
        cls.work = tempfile.mkdtemp(prefix="vellacor-files-")

    @classmethod
    def tearDownClass(cls):
        cls.app.kill()
        cls.app.remove_home()
        cls.xvfb.stop()

    def dialog(self):
        """The one dialog open over the main window, once it takes keys."""
        dialog = wait_for(lambda: (lambda w: w[0] if len(w) == 1 else None)(
            [w for w in self.app.windows() if w != self.app.window]), what="a dialog")
        time.sleep(0.7)  # a GTK dialog is mapped a moment before its widgets take input
        return dialog

    def wait_dialog_gone(self):
        wait_for(lambda: self.app.windows() == [self.app.window], what="the dialog to close")

    def focus(self, window):
        # Without a window manager the test gives the focus itself; a dialog shown again can
        # refuse it for a moment while GTK maps it.
        def focused():
            try:
                x(self.display, "xdotool", "windowfocus", "--sync", str(window))
                return True
            except RuntimeError:
                return False
        wait_for(focused, timeout=10, step=0.2, what="the focus")

    def keys(self, window, *keys):
        self.focus(window)
        x(self.display, "xdotool", "key", "--delay", "60", *keys)

    def type_text(self, window, text):
        self.focus(window)
        x(self.display, "xdotool", "type", "--delay", "20", text)

    def type_location(self, dialog, path):
        """Types `path` into a file chooser's location field (Ctrl+L) and presses Enter."""
        self.keys(dialog, "ctrl+l")
        self.type_text(dialog, path)
        time.sleep(0.3)
        # The field completes a folder's path inline with the common start of its entries'
        # names, selected; Delete drops that, and does nothing when there is none.
        self.keys(dialog, "Delete", "Return")
