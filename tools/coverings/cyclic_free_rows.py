#!/usr/bin/env python3
"""Decides a covering of pairs by rows of five made of one full orbit of Z_n and free rows.

The points are Z_n and `--fixed` points outside it; the rows are the n images of one base row
(turned points only) and `--rows` − n free rows. For every base row up to x -> u·x + t (u a unit),
cbc decides whether free rows can cover every pair the orbit leaves open; a base row whose open
pairs outnumber the free rows' pair slots is ruled out by counting alone. Each point needs
ceil(open pairs / 4) free rows, which cbc gets as a bound (its relaxation alone is too weak).

usage: cyclic_free_rows.py --cycle N [--fixed S] --rows R [--seconds T] [--base "1 2 4 8 13"] [--work DIR]

`--base` decides that one base row only (points 1..N), e.g. one left undecided within the time.
"""
import argparse
import itertools
import math
import os
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cycle", type=int, required=True)
    ap.add_argument("--fixed", type=int, default=0)
    ap.add_argument("--rows", type=int, required=True)
    ap.add_argument("--seconds", type=int, default=120)
    ap.add_argument("--base", help="one base row only, points 1..N")
    ap.add_argument("--work", default="/tmp/kw_cyclic_free_rows")
    a = ap.parse_args()
    n, v = a.cycle, a.cycle + a.fixed
    free = a.rows - n
    if free < 0:
        sys.exit("fewer rows than one orbit")
    os.makedirs(a.work, exist_ok=True)
    units = [u for u in range(1, n) if math.gcd(u, n) == 1]

    def canonical(row):
        best = None
        for u in units:
            m = [(u * x) % n for x in row]
            for t in m:
                key = tuple(sorted((x - t) % n for x in m))
                if best is None or key < best:
                    best = key
        return best

    if a.base:
        bases = [tuple(int(x) - 1 for x in a.base.split())]
    else:
        bases = sorted({canonical((0,) + r) for r in itertools.combinations(range(1, n), 4)})
    undecided, found = 0, None
    for base in bases:
        covered = {tuple(sorted(((x + t) % n, (y + t) % n))) for t in range(n)
                   for x, y in itertools.combinations(base, 2)}
        open_pairs = [p for p in itertools.combinations(range(v), 2) if p not in covered]
        if len(open_pairs) > 10 * free:
            continue
        verdict, rows = decide(v, free, open_pairs, a)
        print(" ".join(str(x + 1) for x in base), len(open_pairs), "open pairs:", verdict, flush=True)
        if verdict == "undecided":
            undecided += 1
        if rows:
            orbit = [sorted((x + t) % n for x in base) for t in range(n)]
            found = orbit + [list(r) for r in rows]
            break
    if found:
        print("covering:")
        for r in found:
            print(" ".join(str(x + 1) for x in sorted(r)))
    elif undecided:
        print(f"no covering found; {undecided} base rows undecided within the time")
    else:
        print("no covering: every base row ruled out")


def decide(v, free, open_pairs, a):
    index = {p: i for i, p in enumerate(open_pairs)}
    # A free row that covers few open pairs wastes slots the others cannot spare.
    least = max(1, 10 - (10 * free - len(open_pairs)))
    cands, by_pair, by_point = [], [[] for _ in open_pairs], [[] for _ in range(v)]
    for row in itertools.combinations(range(v), 5):
        hits = [index[p] for p in itertools.combinations(row, 2) if p in index]
        if len(hits) >= least:
            j = len(cands)
            cands.append(row)
            for h in hits:
                by_pair[h].append(j)
            for x in row:
                by_point[x].append(j)
    if any(not js for js in by_pair):
        return "no covering", None  # a pair no row can cover
    degree = [0] * v
    for x, y in open_pairs:
        degree[x] += 1
        degree[y] += 1
    lp, sol = os.path.join(a.work, "m.lp"), os.path.join(a.work, "m.sol")

    def terms(js):
        return " + ".join(f"x{j}" for j in js)

    with open(lp, "w") as f:
        f.write("Minimize\n obj: x0\nSubject To\n")
        for i, js in enumerate(by_pair):
            f.write(f" e{i}: {terms(js)} >= 1\n")
        for x in range(v):
            if degree[x] > 4:
                f.write(f" p{x}: {terms(by_point[x])} >= {(degree[x] + 3) // 4}\n")
        f.write(f" rows: {terms(range(len(cands)))} <= {free}\nBinary\n")
        f.write("".join(f" x{j}\n" for j in range(len(cands))) + "End\n")
    if os.path.exists(sol):
        os.remove(sol)
    subprocess.run(["cbc", lp, "sec", str(a.seconds), "threads", "1", "solve", "solu", sol],
                   capture_output=True, text=True, check=False)
    lines = open(sol).readlines() if os.path.exists(sol) else [""]
    status = lines[0]
    if "infeasible" in status.lower():
        return "no covering", None
    if status.startswith("Optimal") or status.startswith("Stopped on time - objective"):
        return "covered", [cands[int(line.split()[1][1:])] for line in lines[1:] if float(line.split()[2]) > 0.5]
    return "undecided", None


if __name__ == "__main__":
    main()
