#!/usr/bin/env python3
"""Rewrites authored JSON files in the house layout: two-space indents, and lists of plain
values (vectors, colours) kept on one line, so files stay easy to read and edit by hand.

usage: tools/format_json.py FILE...   (rewrites the files in place; exits 1 on invalid JSON)
"""
import json
import sys


def is_flat(value):
    return isinstance(value, list) and all(not isinstance(v, (list, dict)) for v in value)


def render(value, indent=0):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{inner}{json.dumps(k, ensure_ascii=False)}: {render(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if is_flat(value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        return "[\n" + ",\n".join(inner + render(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def main(paths):
    failed = False
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, json.JSONDecodeError) as e:
            print(f"{path}: {e}", file=sys.stderr)
            failed = True
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(render(data) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
