#!/usr/bin/env python3
"""Searches rows of four covering every triple of v points, v = 1 (mod 6), with CaDiCaL.

On such v a pair needs at least (v - 1) / 2 rows, and a point in the fewest rows (a light point)
has every pair exactly that often: through each of its pairs exactly one triple is covered twice
and every other once. The formula says this per triple rather than counting rows: a 0/1 variable
per row of four, for every triple a counter over its v - 3 rows (at least one, at most two where a
light point is in it, and "covered twice" as its own variable), and for every pair with a light
point exactly one triple through it covered twice. The rows then add up by themselves.

`--heavy-lambda L` makes the last three points heavy, each pair of them in L rows: the triples
through a heavy pair then hold 2 L - (v - 2) extra slots, counted with the rows of all three. For
19 points, L = 12 is the layout 56 · 3 + 54 · 16 of 258 rows.

The triples covered twice through point 1 (light) pair off the other points; one such pairing is
fixed, as any other is a relabelling of it. Points after the heavy ones' partners pair in order,
and each heavy point pairs with a light one (pairings that join two heavy points are not tried).
`--z3` asks for the rotation of the blocks 2-4, 5-7, ... (point 1 fixed), and the pairing joins
whole blocks, the heavy block with the light block before it.

usage: triple_sat.py --points V [--heavy-lambda L] [--z3] [--seconds T] [--cnf FILE] --out FILE
"""
import argparse
import itertools
import math
import os
import subprocess
import sys
import tempfile


class Formula:
    def __init__(self, variables):
        self.count = variables
        self.clauses = []

    def new(self):
        self.count += 1
        return self.count

    def at_least(self, xs, most):
        """out[j] is true exactly when at least j of xs are (j = 1..most), by a sequential counter."""
        TRUE = "T"
        prev = [TRUE] + [None] * most
        for x in xs:
            cur = [TRUE] + [None] * most
            for j in range(1, most + 1):
                a, b = prev[j], prev[j - 1]
                if b is None:
                    continue
                c = self.new()
                cur[j] = c
                if a is not None:
                    self.clauses.append([-a, c])
                self.clauses.append([-x, c] if b == TRUE else [-b, -x, c])
                if b != TRUE:
                    self.clauses.append([-c] + ([a] if a is not None else []) + [b])
                self.clauses.append([-c, x] + ([a] if a is not None else []))
            prev = cur
        return prev

    def write(self, path):
        with open(path, "w") as f:
            f.write(f"p cnf {self.count} {len(self.clauses)}\n")
            for cl in self.clauses:
                f.write(" ".join(map(str, cl)) + " 0\n")


def build(v, heavy_lambda, z3):
    heavy = list(range(v - 3, v)) if heavy_lambda else []
    rows = list(itertools.combinations(range(v), 4))
    var = {r: i + 1 for i, r in enumerate(rows)}
    f = Formula(len(rows))

    def row(*points):
        return var[tuple(sorted(points))]

    def tri(a, b, c):
        return tuple(sorted((a, b, c)))

    twice = {}
    for t in itertools.combinations(range(v), 3):
        through = [row(*t, z) for z in range(v) if z not in t]
        if all(p in heavy for p in t):
            f.clauses.append(through)
            continue
        out = f.at_least(through, 3)
        f.clauses.append([out[1]])
        f.clauses.append([-out[3]])
        twice[t] = out[2]
    for x, y in itertools.combinations(range(v), 2):
        if x in heavy and y in heavy:
            continue
        ds = [twice[tri(x, y, z)] for z in range(v) if z not in (x, y)]
        f.clauses.append(ds)
        f.clauses.extend([-i, -j] for i, j in itertools.combinations(ds, 2))
    if heavy:
        extra = 2 * heavy_lambda - (v - 2)
        light = [z for z in range(v) if z not in heavy]
        for x, y in itertools.combinations(heavy, 2):
            # extra slots: triples with a light point covered twice, and every row of the heavy
            # triple beyond its first
            xs = [twice[tri(x, y, z)] for z in light] + [row(*heavy, z) for z in light]
            out = f.at_least(xs, extra + 2)
            f.clauses.append([out[extra + 1]])
            f.clauses.append([-out[extra + 2]])
    if z3:
        blocks = [list(range(1 + 3 * i, 4 + 3 * i)) for i in range((v - 1) // 3)]
        pairing = [(a, b) for i in range(0, len(blocks), 2) for a, b in zip(blocks[i], blocks[i + 1])]

        def turn(p):
            return p if p == 0 else (p - 1) // 3 * 3 + 1 + p % 3

        for r in rows:
            image = tuple(sorted(turn(p) for p in r))
            if image != r:
                f.clauses.append([-var[r], var[image]])
    else:
        light = [p for p in range(1, v) if p not in heavy]
        cut = len(light) - len(heavy)
        pairing = list(zip(light[0:cut:2], light[1:cut:2])) + list(zip(light[cut:], heavy))
    for y, z in pairing:
        f.clauses.append([twice[tri(0, y, z)]])
    return f, rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--points", type=int, required=True)
    ap.add_argument("--heavy-lambda", type=int, default=0)
    ap.add_argument("--z3", action="store_true")
    ap.add_argument("--seconds", type=int, default=3600)
    ap.add_argument("--cnf")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    if a.points % 6 != 1:
        sys.exit("--points must be 1 more than a multiple of 6")
    f, rows = build(a.points, a.heavy_lambda, a.z3)
    with tempfile.TemporaryDirectory() as work:
        cnf = a.cnf or os.path.join(work, "triples.cnf")
        f.write(cnf)
        print(f"{f.count} variables, {len(f.clauses)} clauses in {cnf}", file=sys.stderr)
        run = subprocess.run(["cadical", "-q", "-t", str(a.seconds), cnf], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    status = next((line for line in lines if line.startswith("s ")), "no answer within --seconds")
    if status != "s SATISFIABLE":
        sys.exit("no rows: " + status)
    chosen = {int(t) for line in lines if line.startswith("v")
              for t in line.split()[1:] if 0 < int(t) <= len(rows)}
    picked = [rows[i - 1] for i in sorted(chosen)]
    covered = {t for r in picked for t in itertools.combinations(r, 3)}
    if len(covered) != math.comb(a.points, 3):
        sys.exit("cadical's rows leave triples open")
    with open(a.out, "w") as out:
        out.writelines(" ".join(str(p + 1) for p in r) + "\n" for r in picked)
    print(f"{len(picked)} rows cover every triple: {a.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
