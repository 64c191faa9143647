import { afterEach, expect, test } from 'vitest';
import { invoke } from '../../src/lib/invoke.js';

afterEach(() => {
  delete window.__vellacor_ipc;
});

test('passes the call through and resolves with the decoded result', async () => {
  const seen = [];
  window.__vellacor_ipc = {
    invoke: async (cmd, args) => {
      seen.push([cmd, args]);
      return { pairs: [] };
    },
  };
  await expect(invoke('scan_directory', { path: '/x' })).resolves.toEqual({ pairs: [] });
  expect(seen).toEqual([['scan_directory', { path: '/x' }]]);
});

test.each([
  ['a plain text', 'boom'],
  ['an Error', new Error('boom')],
])('rejects with the plain error text when the bridge rejects with %s', async (_name, failure) => {
  window.__vellacor_ipc = { invoke: () => Promise.reject(failure) };
  await expect(invoke('rename_files', {})).rejects.toBe('boom');
});
