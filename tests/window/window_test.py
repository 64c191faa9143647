"""The program in a real window under Xvfb: window, page, bridge, dialogs, safety, exit codes.

Usage: window_test.py BUILD/vellacor
"""

import configparser
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

import harness
from harness import App, Driving, Xvfb, wait_for, window_size, window_title, x
from inspector import JsError

BINARY = None
SHOTS = os.environ.get("VELLACOR_SHOTS", tempfile.gettempdir())


def start_call(page, name, args):
    """Starts a bridge call without waiting; its outcome lands in window.__calls[id]."""
    return page.evaluate(
        "(() => { window.__calls = window.__calls || []; const id = window.__calls.length;"
        " window.__calls.push({state: 'pending'});"
        f" window.__vellacor_ipc.invoke({json.dumps(name)}, {json.dumps(args)}).then("
        "   v => { window.__calls[id] = {state: 'ok', value: v}; },"
        "   e => { window.__calls[id] = {state: 'err', value: e}; });"
        " return id; })()")


def call_outcome(page, call_id, timeout=20):
    return wait_for(lambda: (lambda c: c if c["state"] != "pending" else None)(
        page.evaluate(f"window.__calls[{call_id}]")), timeout=timeout, what="the call to settle")


class Window(Driving, unittest.TestCase):
    """One program run shared by the checks that leave it as they found it."""

    def test_title_inner_size_and_icon(self):
        self.assertEqual(window_title(self.display, self.app.window), "Vellacor")
        self.assertEqual(window_size(self.display, self.app.window), (1280, 800))
        self.assertEqual(self.page.evaluate("[window.innerWidth, window.innerHeight]"), [1280, 800])
        icon = x(self.display, "xprop", "-id", str(self.app.window), "_NET_WM_ICON")
        self.assertIn("Icon (32 x 32)", icon)

    def test_window_class_is_the_desktop_entrys(self):
        # A desktop matches the running window to its menu entry by the window's class.
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        path = os.path.join(os.environ["VELLACOR_DESKTOP_DIR"], "applications",
                            harness.APP_ID + ".desktop")
        with open(path, encoding="utf-8") as f:
            entry.read_file(f)
        startup_class = entry["Desktop Entry"]["StartupWMClass"]
        wm_class = x(self.display, "xprop", "-id", str(self.app.window), "WM_CLASS")
        self.assertEqual(re.findall(r'"([^"]*)"', wm_class), [startup_class, startup_class])

    def test_page_renders(self):
        # Whatever page is built in: its document, its module script and its style sheet ran.
        self.assertEqual(self.page.evaluate("location.href"), "app://localhost/index.html")
        self.assertTrue(self.page.evaluate("document.body.innerText.trim().length > 0"))
        self.assertTrue(self.page.evaluate(
            "[...document.scripts].some(s => s.type === 'module' && s.src)"
            " && document.styleSheets.length > 0"))
        shot = os.path.join(SHOTS, "vellacor-window.png")
        x(self.display, "import", "-window", str(self.app.window), shot)
        colours = int(x(self.display, "convert", shot, "-format", "%k", "info:"))
        self.assertGreater(colours, 16, "the window shows next to nothing")

    def test_routing_of_unknown_and_ungranted_names(self):
        cases = [
            ("nothing_here", "Command nothing_here not found"),
            ("Scan_Directory", "Command Scan_Directory not found"),
            ("plugin:fs|read_file", "Command plugin:fs|read_file not allowed by ACL"),
            ("plugin:opener|open_url", "Command plugin:opener|open_url not allowed by ACL"),
        ]
        for name, text in cases:
            with self.subTest(name=name):
                with self.assertRaises(JsError) as raised:
                    self.page.evaluate(f"window.__vellacor_ipc.invoke({json.dumps(name)}, {{}})")
                self.assertEqual(raised.exception.text, text)
                self.assertEqual(raised.exception.raw_type, "string")

    def test_commands_reach_the_dispatcher(self):
        with self.assertRaises(JsError) as raised:
            self.page.evaluate("window.__vellacor_ipc.invoke('read_file_base64', {})")
        self.assertEqual(raised.exception.text,
                         "invalid args `path` for command `read_file_base64`: command "
                         "read_file_base64 missing required key path")

    def test_message_without_this_runs_key_is_dropped(self):
        post = "window.webkit.messageHandlers.vellacor.postMessage"
        for message in [{"cmd": "plugin:dialog|message", "args": {"message": "no key"}},
                        {"key": "0" * 64, "cmd": "plugin:dialog|message",
                         "args": {"message": "wrong key"}}]:
            with self.subTest(message=message):
                answer = self.page.evaluate(
                    f"{post}({json.dumps(json.dumps(message))}).then(v => String(v))")
                self.assertEqual(answer, "undefined")
                time.sleep(0.5)
                self.assertEqual(self.app.windows(), [self.app.window], "a dialog opened")

    def test_alert_shows_a_box_while_the_script_runs_on(self):
        ran_on = self.page.evaluate(
            "(() => { window.__ticks = 0; setInterval(() => { window.__ticks += 1; }, 10);"
            " window.alert('保存しました'); window.__after_alert = true; return true; })()")
        self.assertTrue(ran_on)
        box = self.dialog()
        self.assertEqual(window_title(self.display, box), "Vellacor")
        ticks = self.page.evaluate("window.__ticks")
        time.sleep(0.3)
        self.assertGreater(self.page.evaluate("window.__ticks"), ticks,
                           "the page's script stopped while the box was open")
        x(self.display, "import", "-window", "root", os.path.join(SHOTS, "vellacor-alert.png"))
        self.keys(box, "Return")
        self.wait_dialog_gone()

    def test_confirm_shows_nothing_returns_at_once_and_is_refused(self):
        # The page never reads what confirm's call is answered; the test sees it by keeping the
        # promises chained while confirm runs and waiting for what they settle with. WebKit's
        # own confirm would hold the page's script, and so this evaluation, until its box closed.
        outcome = self.page.evaluate(
            "(() => { const chained = []; const then = Promise.prototype.then;"
            " Promise.prototype.then = function (...handlers) {"
            "   chained.push(this); return then.apply(this, handlers); };"
            " let answer;"
            " try { answer = window.confirm('x'); } finally { Promise.prototype.then = then; }"
            " return Promise.all(chained.map(p => then.call(p, () => null,"
            "   e => (e && e.message !== undefined ? e.message : String(e)))))"
            "   .then(reasons => ({answer: typeof answer, reasons})); })()", timeout=20)
        self.assertEqual(outcome["answer"], "undefined")
        self.assertIn("Command plugin:dialog|confirm not allowed by ACL", outcome["reasons"])
        time.sleep(0.5)
        self.assertEqual(self.app.windows(), [self.app.window], "a dialog opened")

    def test_folder_dialog_answers_null_on_escape_and_the_typed_path(self):
        options = {"options": {"directory": True, "multiple": False}}
        cancelled = start_call(self.page, "plugin:dialog|open", options)
        self.keys(self.dialog(), "Escape")
        self.assertEqual(call_outcome(self.page, cancelled), {"state": "ok", "value": None})
        self.wait_dialog_gone()

        folder = os.path.join(self.work, "evidence folder")
        os.makedirs(folder, exist_ok=True)
        chosen = start_call(self.page, "plugin:dialog|open", options)
        self.type_location(self.dialog(), folder + "/")
        self.assertEqual(call_outcome(self.page, chosen), {"state": "ok", "value": folder})
        self.wait_dialog_gone()

    def test_save_dialog_proposes_the_name_and_adds_the_extension(self):
        options = {"options": {"defaultPath": "evidence_20261231.xlsx",
                               "filters": [{"name": "Excel", "extensions": ["xlsx"]}]}}
        call = start_call(self.page, "plugin:dialog|save", options)
        dialog = self.dialog()
        x(self.display, "import", "-window", str(dialog), os.path.join(SHOTS, "vellacor-save.png"))
        self.keys(dialog, "ctrl+a")
        self.type_text(dialog, os.path.join(self.work, "report"))
        time.sleep(0.3)
        self.keys(dialog, "Return")
        self.assertEqual(call_outcome(self.page, call),
                         {"state": "ok", "value": os.path.join(self.work, "report.xlsx")})
        self.wait_dialog_gone()

    def test_files_dialog_filters_images_in_any_letter_case(self):
        folder = os.path.join(self.work, "pictures")
        os.makedirs(folder, exist_ok=True)
        for name in ["a_b.png", "B_a.JPG", "c_aa.jpeg", "d_b.Bmp", "notes.txt", "e.gif"]:
            with open(os.path.join(folder, name), "w") as f:
                f.write("x")
        options = {"options": {"multiple": True, "filters": [
            {"name": "Images", "extensions": ["png", "jpg", "jpeg", "bmp"]}]}}
        call = start_call(self.page, "plugin:dialog|open", options)
        dialog = self.dialog()
        self.type_location(dialog, folder + "/")  # opens the folder
        time.sleep(0.5)
        self.keys(dialog, "ctrl+a")
        time.sleep(0.3)
        self.keys(dialog, "Return")
        outcome = call_outcome(self.page, call)
        self.assertEqual(outcome["state"], "ok")
        self.assertEqual(sorted(outcome["value"]),
                         sorted(os.path.join(folder, n)
                                for n in ["a_b.png", "B_a.JPG", "c_aa.jpeg", "d_b.Bmp"]))
        self.wait_dialog_gone()

    def test_save_dialog_asks_before_the_added_extension_replaces_a_file(self):
        existing = os.path.join(self.work, "kept.xlsx")
        with open(existing, "w") as f:
            f.write("earlier export")
        options = {"options": {"defaultPath": "x.xlsx",
                               "filters": [{"name": "Excel", "extensions": ["xlsx"]}]}}
        for answer_keys, expected in [(["Escape"], None), (["alt+r"], existing)]:
            with self.subTest(answer=answer_keys):
                call = start_call(self.page, "plugin:dialog|save", options)
                chooser = self.dialog()
                self.keys(chooser, "ctrl+a")
                self.type_text(chooser, existing[: -len(".xlsx")])
                time.sleep(0.3)
                self.keys(chooser, "Return")
                wait_for(lambda: chooser not in self.app.windows(), what="the chooser to hide")
                question = self.dialog()
                self.keys(question, *answer_keys)
                wait_for(lambda: question not in self.app.windows(), what="the question to close")
                if expected is None:  # back to the chooser, which is then cancelled
                    self.keys(self.dialog(), "Escape")
                self.assertEqual(call_outcome(self.page, call), {"state": "ok", "value": expected})
                self.wait_dialog_gone()
        with open(existing) as f:
            self.assertEqual(f.read(), "earlier export")

    def test_subframes_get_no_bridge(self):
        self.assertEqual(self.page.evaluate(
            "new Promise(resolve => { const f = document.createElement('iframe');"
            " document.body.appendChild(f);"
            " setTimeout(() => { const w = f.contentWindow;"
            "   resolve(w ? typeof w.__vellacor_ipc : 'no window'); f.remove(); }, 200); })"),
            "undefined")

    def test_a_file_dragged_in_from_outside_changes_nothing(self):
        dropped = os.path.join(self.work, "dropped_b.png")
        with open(dropped, "w") as f:
            f.write("x")
        env = dict(os.environ, DISPLAY=self.display, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        source = subprocess.Popen([os.environ["VELLACOR_DRAG_SOURCE"], "file://" + dropped],
                                  env=env)
        try:
            wait_for(lambda: harness.visible_windows(self.display, "^drag source$"),
                     what="the drag source")
            time.sleep(0.5)
            self.page.evaluate(
                "(window.__drag = [], ['dragenter', 'dragover', 'drop'].forEach(t =>"
                " document.addEventListener(t, () => window.__drag.push(t), true)), 1)")
            # The source sits at x=1500..1700; the main window at the screen's top left.
            x(self.display, "xdotool", "mousemove", "1600", "200", "mousedown", "1")
            for px in range(1590, 500, -40):
                x(self.display, "xdotool", "mousemove", str(px), "300")
                time.sleep(0.02)
            time.sleep(0.3)
            x(self.display, "xdotool", "mouseup", "1")
            time.sleep(0.5)
            self.assertEqual(self.page.evaluate("[location.href, window.__drag]"),
                             ["app://localhost/index.html", []])
        finally:
            source.terminate()
            source.wait()

    def test_navigation_away_and_new_windows_are_refused(self):
        self.assertIsNone(self.page.evaluate("window.open('app://localhost/index.html')"))
        for target in ["http://127.0.0.1:9/", "file:///etc/hostname", "about:blank"]:
            with self.subTest(target=target):
                self.page.evaluate(f"(location.href = {json.dumps(target)}, true)")
                time.sleep(0.5)
                self.assertEqual(self.page.evaluate("location.href"),
                                 "app://localhost/index.html")
        self.assertEqual(self.app.windows(), [self.app.window])

    def test_keyboard_and_wheel_do_not_zoom_the_page(self):
        x(self.display, "xdotool", "windowfocus", "--sync", str(self.app.window))
        x(self.display, "xdotool", "key", "ctrl+plus", "ctrl+equal", "ctrl+minus")
        x(self.display, "xdotool", "mousemove", "300", "300", "keydown", "ctrl", "click", "4",
          "click", "4", "keyup", "ctrl")
        time.sleep(0.3)
        self.assertEqual(self.page.evaluate("[devicePixelRatio, innerWidth]"), [1, 1280])

    def test_unknown_asset_answers_the_page_document(self):
        document = self.page.evaluate("fetch('/index.html').then(r => r.text())")
        self.assertIn("<html", document.lower())
        for path in ["/no/such/file.png", "/assets/missing.js", "/", "/index"]:
            with self.subTest(path=path):
                answer = self.page.evaluate(
                    f"fetch({json.dumps(path)}).then(async r => [r.status,"
                    " r.headers.get('content-type'), await r.text()])")
                self.assertEqual(answer, [200, "text/html", document])

    def test_nothing_loads_from_outside_the_program(self):
        blocked = self.page.evaluate(
            "new Promise(resolve => {"
            " document.addEventListener('securitypolicyviolation',"
            "   e => resolve(e.blockedURI + ' ' + e.effectiveDirective), {once: true});"
            " const img = document.createElement('img');"
            " img.src = 'http://127.0.0.1:9/x.png'; document.body.appendChild(img); })")
        self.assertEqual(blocked, "http://127.0.0.1:9/x.png img-src")
        # data: images and the page's own blob: images are allowed (the thumbnails).
        png = ("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9aw"
               "AAAABJRU5ErkJggg==")
        sources = {
            "data": f"'data:image/png;base64,{png}'",
            "blob": "URL.createObjectURL(new Blob([Uint8Array.from(atob('" + png + "'),"
                    " c => c.charCodeAt(0))], {type: 'image/png'}))",
        }
        for kind, source in sources.items():
            with self.subTest(kind=kind):
                loaded = self.page.evaluate(
                    "new Promise(resolve => { const img = new Image();"
                    " img.onload = () => resolve(img.src.split(':')[0]);"
                    " img.onerror = () => resolve(false); img.src = " + source + "; })")
                self.assertEqual(loaded, kind)


class Lifecycle(unittest.TestCase):
    """Checks that start and end the program themselves."""

    @classmethod
    def setUpClass(cls):
        cls.xvfb = Xvfb()

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.stop()

    def test_close_exits_zero_and_local_storage_survives_a_restart(self):
        first = App(BINARY, self.xvfb.display)
        try:
            first.page.evaluate("(localStorage.setItem('window_test', '設定'), 1)")
            self.assertEqual(first.close(), 0)
            first.wait_helpers_gone()
            folder = os.path.join(first.data_home, harness.APP_ID)
            self.assertTrue(os.path.isdir(folder))
            second = App(BINARY, self.xvfb.display, home=first.home)
            try:
                self.assertEqual(second.page.evaluate("localStorage.getItem('window_test')"),
                                 "設定")
                self.assertEqual(second.close(), 0)
            finally:
                second.kill()
        finally:
            first.kill()
            first.remove_home()

    def run_failing_start(self, env):
        home = tempfile.mkdtemp(prefix="vellacor-fail-")
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        base.update(HOME=home, GSETTINGS_BACKEND="memory")
        base.update(env)
        result = subprocess.run([BINARY], env=base, capture_output=True, text=True, timeout=60)
        return result.returncode, result.stderr

    def test_no_display_exits_101(self):
        status, stderr = self.run_failing_start({})
        self.assertEqual(status, 101)
        self.assertIn("failed to build the shell: cannot open display", stderr)

    def test_data_folder_that_cannot_be_made_exits_101(self):
        with tempfile.NamedTemporaryFile() as not_a_folder:
            status, stderr = self.run_failing_start(
                {"DISPLAY": self.xvfb.display, "XDG_DATA_HOME": not_a_folder.name})
        self.assertEqual(status, 101)
        self.assertIn("Failed to setup app: cannot create the data folder", stderr)
        self.assertIn("(os error 20)", stderr)


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    Driving.binary = BINARY
    unittest.main(verbosity=2)
