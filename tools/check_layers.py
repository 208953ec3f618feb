#!/usr/bin/env python3
"""Fails when two source folders include each other, directly or through a cycle.

A folder is a path counted down to its second level ("core/savedata", "game/bot"); deeper
folders ("engine/render/backend") count as their second-level parent. Only `#include "..."`
lines are read, and an include counts only when it names a file in the tree, so system and
third-party headers are ignored. Run from anywhere; exits 1 and prints each cycle it finds.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
SKIPPED = {".git", "assets", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def folder_of(path):
    parts = path.split("/")[:-1]
    return "/".join(parts[:2]) if parts else "."


def source_files():
    for directory, subdirs, files in os.walk(ROOT):
        rel = os.path.relpath(directory, ROOT)
        subdirs[:] = sorted(d for d in subdirs
                            if d not in SKIPPED and not d.startswith("build")
                            and not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield name if rel == "." else f"{rel}/{name}".replace(os.sep, "/")


def folder_graph():
    """Folder -> {included folder: one (file, included path) that shows the edge}."""
    edges = {}
    for path in source_files():
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        here = folder_of(path)
        for target in INCLUDE.findall(text):
            # Searched as the compiler does: beside the including file, then from the root.
            candidates = [f"{os.path.dirname(path)}/{target}", target]
            found = next((c for c in candidates if os.path.isfile(os.path.join(ROOT, c))), None)
            if found is None:
                continue
            there = folder_of(os.path.normpath(found).replace(os.sep, "/"))
            if there != here:
                edges.setdefault(here, {}).setdefault(there, (path, target))
    return edges


def cycles(edges):
    """The strongly connected components with more than one folder (Tarjan), each as a cycle."""
    index, low, stack, on_stack, components = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, {})):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(set(component))

    nodes = sorted(set(edges) | {t for targets in edges.values() for t in targets})
    for node in nodes:
        if node not in index:
            visit(node)
    return [shortest_cycle(edges, component) for component in components]


def shortest_cycle(edges, component):
    """A shortest cycle through the component's first folder, found breadth-first."""
    start = min(component)
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(edges.get(node, {})):
            if nxt not in component:
                continue
            if nxt == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return [start]


def main():
    sys.setrecursionlimit(10000)
    edges = folder_graph()
    found = cycles(edges)
    if not found:
        print(f"layers: {len(edges)} folders, no include cycles")
        return 0
    for cycle in found:
        print("layers: include cycle " + " -> ".join(cycle), file=sys.stderr)
        for a, b in zip(cycle, cycle[1:]):
            path, target = edges[a][b]
            print(f"  {path} includes \"{target}\"", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
