"""A tester's whole task in the real program under Xvfb, through the real GTK dialogs.

From an empty data folder: choose a folder of screenshots, review the rows, findings and
thumbnails, reorder with the keyboard, change a token in the settings panel, rename two files
by token, export under the proposed name, restart, and close. Screenshots of the main steps, in
the light and the dark theme, go to $VELLACOR_SHOTS (default: the temporary folder).

Usage: end_to_end_test.py BUILD/vellacor
"""

import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

import openpyxl

from harness import App, Driving, Xvfb, click_button, wait_for, window_title, x

SHOTS = os.environ.get("VELLACOR_SHOTS", tempfile.gettempdir())

DEFAULT_SETTINGS = {
    "leftToken": "_b", "rightToken": "_a", "extraToken": "_aa",
    "leftHeader": "改修前", "rightHeader": "改修後", "extraHeader": "補足",
    "leftColor": "#fed7aa", "rightColor": "#bbf7d0", "extraColor": "#fef08a",
    "subjectColor": "#FFFF00", "authorName": "担当者名",
    "registeredSystems": "システムA,システムB,システムC", "selectedSystem": "システムA",
    "registeredConditions": "単体テスト,結合テスト", "selectedCondition": "単体テスト",
    "sheetName": "検証（開発）",
}

# Keys of complete pairs, by subfolder ("" is the chosen folder itself).
COMPLETE = {
    "": ["ログイン画面01", "ログイン画面02", "ログアウト03"],
    "01 ログイン": ["認証エラー04", "パスワード変更06", "二段階認証07", "セッション切れ08"],
    "02 検索": ["検索05", "検索結果09", "絞り込み11", "並べ替え12", "ページ送り13"],
    "02 検索/詳細": ["詳細検索14", "保存条件15", "履歴16", "候補表示17"],
    "03 帳票": ["一覧出力18", "印刷プレビュー19", "帳票設定20", "CSV出力23", "PDF出力24",
               "集計25", "グラフ26", "日報27", "月報28"],
}
WITH_EXTRA = ["検索結果09", "帳票設定20", "月報28"]  # also have a `_c` image
DUPLICATE = ("02 検索/詳細", "検索05")  # a second left image of a key from another folder
LEFT_ONLY = "通知10"
RENAMED = ["設定21", "設定22"]  # right images in the folder, untokened left ones in rename/


def cjk_font():
    found = subprocess.run(["fc-match", "-f", "%{file}", "Noto Sans CJK JP"],
                           capture_output=True, text=True).stdout
    return found if found.endswith((".ttc", ".otf", ".ttf")) else None


def make_screenshots(display, folder):
    """Writes the fixture: variations of a real screenshot of this X display, before images as
    PNG and after images as JPEG, each labelled with its file name."""
    base = os.path.join(folder, ".base.png")
    x(display, "import", "-window", "root", "-crop", "1280x800+0+0", base)
    font = cjk_font()
    jobs = []

    def shot(relative, index, after):
        target = os.path.join(folder, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        command = ["convert", base, "-crop", f"{960 - index * 8}x{600 - index * 5}+{index * 9}+"
                   f"{index * 4}", "+repage"]
        if after:
            command += ["-modulate", "100,160,90"]
        if font:
            command += ["-font", font, "-pointsize", "36", "-fill", "#b91c1c", "-gravity",
                        "southeast", "-annotate", "+20+20", os.path.basename(relative)]
        jobs.append(command + ["-quality", "85", target])

    index = 0
    for sub, keys in COMPLETE.items():
        for key in keys:
            shot(os.path.join(sub, f"{key}_b.png"), index, False)
            shot(os.path.join(sub, f"{key}_a.jpg"), index, True)
            if key in WITH_EXTRA:
                shot(os.path.join(sub, f"{key}_c.png"), index, True)
            index += 1
    shot(os.path.join(DUPLICATE[0], f"{DUPLICATE[1]}_b.png"), index, False)
    shot(f"{LEFT_ONLY}_b.png", index + 1, False)
    for offset, key in enumerate(RENAMED):
        shot(f"{key}_a.jpg", index + 2 + offset, True)
        shot(os.path.join("rename", f"{key}.png"), index + 2 + offset, False)
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for done in pool.map(lambda c: subprocess.run(c, capture_output=True), jobs):
            if done.returncode != 0:
                raise RuntimeError(done.stderr.decode(errors="replace"))
    os.remove(base)


def by_bytes(keys):
    return sorted(keys, key=lambda k: k.encode())


ROWS_JS = """(() => [...document.querySelectorAll('tbody tr')]
  .filter(tr => tr.children.length === 5)
  .map(tr => ({key: tr.children[1].textContent.trim(),
               sides: [2, 3, 4].map(i => {
                 const img = tr.children[i].querySelector('img[alt="Preview"]');
                 return img ? (img.complete && img.naturalWidth > 0 ? 'shown' : 'loading')
                            : tr.children[i].textContent.trim(); })})))()"""

ERRORS_JS = """(() => { const box = document.querySelector('.bg-red-50');
  return box ? [...box.children].map(c => c.textContent.trim()) : []; })()"""


class EndToEnd(Driving, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(SHOTS, exist_ok=True)
        cls.xvfb = Xvfb()
        cls.display = cls.xvfb.display
        cls.work = tempfile.mkdtemp(prefix="vellacor-e2e-")
        cls.app = None

    @classmethod
    def tearDownClass(cls):
        if cls.app:
            cls.app.kill()
            cls.app.remove_home()
        cls.xvfb.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def start(self, home=None):
        self.app = type(self).app = App(self.binary, self.display, home=home)
        self.page = self.app.page

    def click(self, text):
        self.assertTrue(click_button(self.page, text), text)

    def rows(self):
        return self.page.evaluate(ROWS_JS)

    def wait_rows(self, keys, what, extra=(), also=lambda rows: True):
        """Waits for the rows `keys` in that order with every thumbnail shown (the `extra` keys'
        third column too) and `also(rows)` true; returns the rows."""
        def settled():
            rows = self.rows()
            if [r["key"] for r in rows] != keys:
                return None
            if any(s in ("loading", "○") for r in rows for s in r["sides"]):
                return None
            if any(r["sides"][2] != "shown" for r in rows if r["key"] in extra):
                return None
            return rows if also(rows) else None
        try:
            return wait_for(settled, timeout=30, what=what)
        except TimeoutError as e:
            raise TimeoutError(f"{e}: the page shows {self.rows()[:4]}, errors"
                               f" {self.page.evaluate(ERRORS_JS)}") from None

    def shoot(self, step):
        """The screen in the light and the dark theme; the page is left light."""
        for theme in ["light", "dark"]:
            if theme == "dark":
                self.page.evaluate("document.querySelector('[aria-label=\"Toggle theme\"]')"
                                   ".click(), 1")
                time.sleep(0.4)
            x(self.display, "import", "-window", "root",
              os.path.join(SHOTS, f"vellacor-e2e-{step}-{theme}.png"))
        self.page.evaluate("document.querySelector('[aria-label=\"Toggle theme\"]').click(), 1")
        self.assertFalse(self.page.evaluate("document.documentElement.classList.contains('dark')"))

    def choose_all_files(self, chooser):
        """Selects every file of the chooser's folder and confirms; tries again while the
        chooser is still listing the folder."""
        for _ in range(5):
            time.sleep(0.5)
            self.keys(chooser, "ctrl+a")
            time.sleep(0.3)
            self.keys(chooser, "Return")
            try:
                wait_for(lambda: chooser not in self.app.windows(), timeout=3,
                         what="the files dialog to close")
                return
            except TimeoutError:
                pass
        self.fail("the files dialog did not take the folder's files")

    def move_row(self, index, downs):
        """Grabs row `index` with the keyboard, moves it `downs` places down and drops it."""
        self.focus(self.app.window)
        self.page.evaluate(f"document.querySelectorAll('tbody tr')[{index}].focus(), 1")
        self.keys(self.app.window, "space", *["Down"] * downs, "space")

    def focus_field(self, element_id):
        self.focus(self.app.window)
        self.page.evaluate(f"document.getElementById({json.dumps(element_id)}).focus(), 1")

    def stored_settings(self):
        text = self.page.evaluate("localStorage.getItem('vellacor_settings')")
        return None if text is None else json.loads(text, object_pairs_hook=list)

    def test_a_testers_whole_task(self):
        folder = os.path.join(self.work, "evidence 2026")
        os.makedirs(folder)
        complete = [k for keys in COMPLETE.values() for k in keys]
        all_keys = by_bytes(complete + [LEFT_ONLY] + RENAMED)

        # 1. An empty data folder: the sixteen defaults are stored as soon as the page is up.
        self.start()
        self.assertEqual(self.stored_settings(), list(DEFAULT_SETTINGS.items()))
        make_screenshots(self.display, folder)

        # 2. The folder, chosen in the real chooser.
        self.click("画像一括選択")
        chooser = self.dialog()
        self.type_location(chooser, folder + "/")
        wait_for(lambda: chooser not in self.app.windows(), what="the folder dialog to close")

        # 3. Rows in key order, the findings, and every thumbnail.
        rows = self.wait_rows(all_keys, "the first scan")
        sides = {r["key"]: r["sides"] for r in rows}
        self.assertEqual(sides[LEFT_ONLY], ["shown", "×", "-"])
        self.assertEqual(sides[RENAMED[0]], ["×", "shown", "-"])
        self.assertEqual(sides[complete[0]], ["shown", "shown", "-"])
        missing = by_bytes([LEFT_ONLY] + RENAMED)
        self.assertEqual(self.page.evaluate(ERRORS_JS),
                         [f"{DUPLICATE[1]} の左画像が複数存在します"]
                         + [f"{k} の右画像が見つかりません" if k == LEFT_ONLY
                            else f"{k} の左画像が見つかりません" for k in missing])
        self.assertIn(folder, self.page.evaluate("document.body.innerText"))
        self.shoot("3-rows")

        # 4. The second row moved one place down with the keyboard.
        self.move_row(1, 1)
        moved = all_keys[:1] + [all_keys[2], all_keys[1]] + all_keys[3:]
        wait_for(lambda: [r["key"] for r in self.rows()] == moved, what="the moved row")

        # 5. The extra token changed in the panel; leaving the field scans again.
        self.page.evaluate("document.querySelector('button[aria-haspopup=\"dialog\"]').click(), 1")
        wait_for(lambda: self.page.evaluate("!!document.getElementById('extraToken')"),
                 what="the settings panel")
        self.focus_field("extraToken")
        self.keys(self.app.window, "ctrl+a")
        self.type_text(self.app.window, "_c")
        self.keys(self.app.window, "Tab")
        rows = self.wait_rows(all_keys, "the rescan in key order", extra=WITH_EXTRA)
        self.assertEqual([r["key"] for r in rows if r["sides"][2] == "shown"],
                         by_bytes(WITH_EXTRA))
        self.assertEqual(dict(self.stored_settings())["extraToken"], "_c")
        self.shoot("5-settings")
        self.keys(self.app.window, "Escape")
        wait_for(lambda: self.page.evaluate("!document.getElementById('extraToken')"),
                 what="the panel to close")

        # 6. Two files get the left token through the real multiple-file chooser.
        self.click("左側識別子")
        chooser = self.dialog()
        self.type_location(chooser, os.path.join(folder, "rename") + "/")
        self.choose_all_files(chooser)
        box = self.dialog()
        self.assertEqual(window_title(self.display, box), "Vellacor")
        self.assertEqual(sorted(os.listdir(os.path.join(folder, "rename"))),
                         sorted(f"{k}_b.png" for k in RENAMED))
        remaining = [f"{DUPLICATE[1]} の左画像が複数存在します",
                     f"{LEFT_ONLY} の右画像が見つかりません"]
        self.wait_rows(all_keys, "the rescan after the rename", extra=WITH_EXTRA,
                       also=lambda rows: all(r["sides"] == ["shown", "shown", "-"]
                                             for r in rows if r["key"] in RENAMED)
                       and self.page.evaluate(ERRORS_JS) == remaining)
        self.keys(box, "Return")
        self.wait_dialog_gone()

        # 7. A screen order of the user's own, a subject, and the export under the proposed name.
        self.move_row(0, 2)
        screen = all_keys[1:3] + all_keys[:1] + all_keys[3:]
        wait_for(lambda: [r["key"] for r in self.rows()] == screen, what="the moved row")
        self.focus_field("subjectTop")
        self.type_text(self.app.window, "  Sprint 12 ")
        days = {time.strftime("%y%m%d")}
        self.click("Excel出力")
        chooser = self.dialog()
        days.add(time.strftime("%y%m%d"))
        self.keys(chooser, "Return")
        wait_for(lambda: chooser not in self.app.windows(), what="the save dialog to close")
        box = self.dialog()
        self.shoot("7-exported")
        names = {f"{d}-【担当者名】【単体テスト】システムA-Sprint 12.xlsx" for d in days}
        saved = [os.path.join(self.app.home, n) for n in names
                 if os.path.exists(os.path.join(self.app.home, n))]
        self.assertEqual(len(saved), 1, os.listdir(self.app.home))
        self.keys(box, "Return")
        self.wait_dialog_gone()
        self.assertEqual(self.page.evaluate(
            "[...document.querySelectorAll('button')].some(b => b.textContent.trim() ==="
            " 'Excel出力' && !b.disabled)"), True)
        self.check_workbook(saved[0], folder, screen)

        # 8. A restart keeps the changed token.
        self.assertEqual(self.app.close(), 0)
        self.app.wait_helpers_gone()
        self.start(home=self.app.home)
        self.assertEqual(dict(self.stored_settings())["extraToken"], "_c")
        self.page.evaluate("document.querySelector('button[aria-haspopup=\"dialog\"]').click(), 1")
        self.assertEqual(wait_for(lambda: self.page.evaluate(
            "(e => e && e.value)(document.getElementById('extraToken'))"),
            what="the token field"), "_c")

        # 9. Closing the window ends the program with status 0.
        self.assertEqual(self.app.close(), 0)

    def check_workbook(self, path, folder, screen):
        """The rows in screen order, the subject as typed, and each row's pictures the very
        files of its pair."""
        sheet = openpyxl.load_workbook(path).active
        self.assertEqual(sheet.title, "検証（開発）")
        self.assertEqual(sheet["A1"].value, "  Sprint 12 ")
        self.assertEqual([sheet.cell(row=4 + 2 * i, column=2).value for i in range(len(screen))],
                         screen)
        self.assertEqual([sheet[c].value for c in ("C2", "D2", "E2")], ["改修前", "改修後", "補足"])
        pictures = self.pictures(path)
        by_stem = {}
        for place, _, files in os.walk(folder):
            for name in files:
                by_stem.setdefault(os.path.splitext(name)[0], []).append(os.path.join(place, name))
        for index, key in enumerate(screen):
            expected = {column: by_stem[key + token]
                        for column, token in [(2, "_b"), (3, "_a"), (4, "_c")]
                        if key + token in by_stem}
            got = {c: data for (r, c), data in pictures.items() if r == 3 + 2 * index}
            self.assertEqual(sorted(got), sorted(expected), key)
            for column, data in got.items():
                self.assertIn(data, [open(f, "rb").read() for f in expected[column]], key)

    @staticmethod
    def pictures(path):
        """The package's pictures by their top-left cell (0-based row, column)."""
        ns = {"xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
              "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
              "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
        with zipfile.ZipFile(path) as package:
            rels = ElementTree.fromstring(package.read("xl/drawings/_rels/drawing1.xml.rels"))
            targets = {r.get("Id"): r.get("Target") for r in rels}
            drawing = ElementTree.fromstring(package.read("xl/drawings/drawing1.xml"))
            found = {}
            for anchor in drawing.findall("xdr:twoCellAnchor", ns):
                start = anchor.find("xdr:from", ns)
                cell = (int(start.find("xdr:row", ns).text), int(start.find("xdr:col", ns).text))
                blip = anchor.find(".//a:blip", ns).get(f"{{{ns['r']}}}embed")
                found[cell] = package.read(
                    os.path.normpath(os.path.join("xl/drawings", targets[blip])))
            return found


if __name__ == "__main__":
    Driving.binary = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
