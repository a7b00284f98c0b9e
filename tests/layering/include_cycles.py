#!/usr/bin/env python3
"""No include loops: a unit (a .h with its .cpp) that reaches itself again through the
project's own #include "..." lines fails, with the loop printed. Usage: include_cycles.py ROOT"""
import os
import re
import sys

root = sys.argv[1]
folders = ["app", "core", "evaluation", "generation", "analysis", "cli", "printing", "import", "platform",
           "update", "ui"]
include = re.compile(r'^\s*#\s*include\s*"([^"]+)\.(?:h|hpp)"', re.M)
edges = {}
for folder in folders:
    for dirpath, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            stem, ext = os.path.splitext(name)
            if ext not in (".h", ".cpp"):
                continue
            unit = os.path.relpath(os.path.join(dirpath, stem), root)
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                targets = include.findall(f.read())
            edges.setdefault(unit, set()).update(t for t in targets if t != unit)

# Tarjan's strongly connected components; any component of two or more units is a loop.
index, low, stack, on_stack, loops = {}, {}, [], set(), []
counter = [0]


def visit(v):
    index[v] = low[v] = counter[0]
    counter[0] += 1
    stack.append(v)
    on_stack.add(v)
    for w in edges.get(v, ()):
        if w not in edges:
            continue
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        component = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            component.append(w)
            if w == v:
                break
        if len(component) > 1:
            loops.append(sorted(component))


sys.setrecursionlimit(10000)
for unit in sorted(edges):
    if unit not in index:
        visit(unit)
for loop in loops:
    print("include loop: " + " <-> ".join(loop))
if not loops:
    print(f"no include loops among {len(edges)} units")
sys.exit(1 if loops else 0)
