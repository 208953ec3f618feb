#!/usr/bin/env python3
"""Checks the save-data envelope against Python's own JSON, Base64 and gzip.

Usage: crosscheck.py <CrossCheckTool> <work folder>
Our envelope is decoded here and compared with the table the tool wrote; envelopes written here
(compressed, uncompressed, without the "compressed" member) must read back with the reader's types.
"""
import base64
import gzip
import json
import os
import struct
import subprocess
import sys

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def check_our_envelope(tool, folder):
    path = os.path.join(folder, "ours.txt")
    subprocess.run([tool, "write", path], check=True)
    text = open(path, "rb").read().decode("ascii")
    envelope = json.loads(text)
    check(set(envelope) == {"version", "compressed", "data"}, "envelope members: %r" % sorted(envelope))
    check(envelope.get("version") == "0.0.1.0", "version: %r" % envelope.get("version"))
    check(envelope.get("compressed") is True, "compressed: %r" % envelope.get("compressed"))
    raw = base64.b64decode(envelope["data"], validate=True)
    check(base64.b64encode(raw).decode() == envelope["data"], "Base64 is not the standard padded form")
    check(raw[:2] == b"\x1f\x8b", "payload is not gzip")
    payload = gzip.decompress(raw).decode("utf-8")
    check(all(32 <= ord(c) <= 126 for c in payload), "payload text is not plain ASCII")
    check("\\u00e9" in payload and "\\ud83d\\ude00" in payload, "non-ASCII escapes: " + payload)
    check('"small_float":9.99999974737875E-06' in payload, "small float text: " + payload)
    check('"float":0.100000001490116' in payload, "float text: " + payload)
    check('"list":[1, "two", 2.5]' in payload, "list layout: " + payload)
    check('"int":5, ' in payload, "member separator: " + payload)
    table = json.loads(payload)
    expected = {
        "int": 5, "negative": -2147483648, "bool_as_int": 1, "long_text": "9007199254740993",
        "text": "caf\u00e9 \U0001F600 \"q\" \\ /\n\t\x01", "none": None, "flag": False,
        "list": [1, "two", 2.5], "nested": {"inner": -3},
    }
    for key, value in expected.items():
        check(table.get(key) == value, "%s: %r, expected %r" % (key, table.get(key), value))
    check(float32(table.get("float", 0.0)) == float32(0.1), "0.1 does not come back as the same float")
    check(float32(table.get("small_float", 0.0)) == float32(1e-5), "1e-05 does not come back as the same float")
    check(float32(table.get("large_float", 0.0)) == float32(1e20), "1e20 does not come back as the same float")


def write_python_envelopes(folder):
    table = {
        "i": 7, "neg": -2147483648, "big": 12345678901, "f": 0.25, "tiny": 1e-05, "pi": 3.14159,
        "s": "caf\u00e9 \U0001F600", "b": True, "n": None, "l": [1, [2, "x"]], "t": {"k": "v"},
    }
    payload = base64.b64encode(gzip.compress(json.dumps(table).encode("utf-8"))).decode("ascii")
    envelopes = {
        "compressed.txt": {"version": "9.9", "compressed": True, "data": payload},
        "uncompressed.txt": dict(table, compressed=False),
        "no_member.txt": table,
    }
    paths = []
    for name, envelope in envelopes.items():
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            json.dump(envelope, f, indent=2 if name == "no_member.txt" else None)
        paths.append(path)
    return paths


def check_python_envelopes(tool, folder):
    paths = write_python_envelopes(folder)
    out = subprocess.run([tool, "read"] + paths, check=True, capture_output=True, text=True).stdout
    read = {}
    for line in out.splitlines():
        path, key, kind, value = line.split(" ", 3)
        read.setdefault(os.path.basename(path), {})[key] = (kind, value)
    expected = {
        "i": ("int", "7"), "neg": ("long", "-2147483648"), "big": ("long", "12345678901"),
        "f": ("float", "0.25"), "tiny": ("float", "%.9g" % float32(1e-05)),
        "pi": ("float", "%.9g" % float32(3.14159)),
        "s": ("string", '"caf\\u00e9 \\ud83d\\ude00"'), "b": ("bool", "true"), "n": ("none", "null"),
        "l": ("list", '[1, [2, "x"]]'), "t": ("table", '{"k":"v"}'),
    }
    for name in ("compressed.txt", "uncompressed.txt", "no_member.txt"):
        entries = read.get(name)
        check(entries is not None, "%s was not read: %s" % (name, out))
        if entries is None:
            continue
        for key, value in expected.items():
            check(entries.get(key) == value, "%s %s: %r, expected %r" % (name, key, entries.get(key), value))
    check(read.get("uncompressed.txt", {}).get("compressed") == ("bool", "false"),
          "an uncompressed envelope is the table itself")


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    check_our_envelope(tool, folder)
    check_python_envelopes(tool, folder)
    for failure in failures:
        print("FAIL:", failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
