// The page's one door to the native side. The shell installs `window.__vellacor_ipc` before the
// page's script runs; its promise resolves with the command's decoded result. Callers always get
// a rejection as the plain error text: the WebKit bridge hands rejections over as Error objects,
// so their message is unwrapped here and nowhere else.
export async function invoke(cmd, args) {
  try {
    return await window.__vellacor_ipc.invoke(cmd, args);
  } catch (failure) {
    throw failure instanceof Error ? failure.message : failure;
  }
}
