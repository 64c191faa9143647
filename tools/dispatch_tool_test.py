#!/usr/bin/python3
"""Drives build/vellacor-dispatch over its line protocol and checks each answer byte for byte."""
import subprocess
import sys

CASES = [
    # (input line, expected output line)
    ('{"cmd":"nothing","args":{}}', '{"err":"Command nothing not found"}'),
    ('{"cmd":"plugin:fs|read_file","args":{}}',
     '{"err":"Command plugin:fs|read_file not allowed by ACL"}'),
    ('{"cmd":"scan_directory","args":{"path":"/nonexistent/x","leftToken":"_b",'
     '"rightToken":"_a","extraToken":"_aa"}}', '{"ok":{"pairs":[],"errors":[]}}'),
    ('{"cmd":"rename_files","args":{"filePaths":[],"suffix":"_a"}}', '{"ok":null}'),
    ('{"cmd":"read_file_base64","bytes":"AQID"}',
     '{"err":"invalid args `path` for command `read_file_base64`: command read_file_base64 '
     'expected a value for key path but the IPC call used a bytes payload"}'),
    ('{"cmd":"read_file_base64"}',
     '{"err":"invalid args `path` for command `read_file_base64`: command read_file_base64 '
     'missing required key path"}'),
    ('{"cmd":"rename_files","args":{"filePaths":["a\\"b",5],"suffix":""}}',
     '{"err":"invalid args `filePaths` for command `rename_files`: invalid type: integer `5`, '
     'expected a string"}'),
    ('not json', '{"err":"input line is not a JSON object"}'),
]


def main():
    tool = sys.argv[1]
    stdin = "".join(line + "\n" for line, _ in CASES)
    out = subprocess.run([tool], input=stdin.encode(), capture_output=True, check=True).stdout
    lines = out.decode().split("\n")
    failures = 0
    for (line, expected), got in zip(CASES, lines):
        if got != expected:
            failures += 1
            print(f"for {line}\n  expected {expected}\n  got      {got}")
    if len(lines) != len(CASES) + 1:
        failures += 1
        print(f"expected {len(CASES)} lines, got {len(lines) - 1}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
