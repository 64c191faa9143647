// The shell's test page: shows that the module script ran, and keeps a tick counter going so
// that tests can see the page's script run on while a native dialog is open.
const status = document.getElementById("status");
const ticks = document.getElementById("ticks");
let count = 0;
setInterval(() => {
  count += 1;
  ticks.textContent = String(count);
}, 20);
status.textContent = window.__vellacor_ipc
  ? "テストページ: ブリッジあり"
  : "テストページ: ブリッジなし";
window.__page_ready = true;
