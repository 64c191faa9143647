// A thumbnail's data URL turned into a short blob: URL of the same bytes and media type.
// WebKitGTK reports every image load to the program's main thread with the whole URL, which is
// parsed and copied there; with data URLs of 200 KB pictures, 1,500 thumbnails kept the window
// from answering for over ten seconds. A blob: URL is a few dozen characters. Throws on a text
// that is not a base64 data URL.
export function objectUrlFor(dataUrl) {
  const match = /^data:([^;,]*);base64,/.exec(dataUrl);
  if (!match) throw new Error('not a base64 data URL');
  const bytes = decodeBase64(dataUrl.slice(match[0].length));
  return URL.createObjectURL(new Blob([bytes], { type: match[1] }));
}

function decodeBase64(text) {
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
