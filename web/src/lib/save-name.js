// The file name the save dialog proposes for an export started at `now` (the page's local time).
// The settings go in unchanged: not trimmed, no character replaced.
export function defaultSaveName(now, settings, subject) {
  const two = (n) => String(n).padStart(2, '0');
  const date = String(now.getFullYear()).padStart(4, '0').slice(-2) + two(now.getMonth() + 1) + two(now.getDate());
  const trimmedSubject = subject.trim();
  return (
    `${date}-【${settings.authorName}】【${settings.selectedCondition}】${settings.selectedSystem}` +
    (trimmedSubject === '' ? '' : `-${trimmedSubject}`) +
    '.xlsx'
  );
}
