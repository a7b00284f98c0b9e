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
import sys

from sat_formula import Formula, open_sets, solve, write_rows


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
        out = f.counter(through, 3)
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
            out = f.counter(xs, extra + 2)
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
    print(f"{f.count} variables, {len(f.clauses)} clauses", file=sys.stderr)
    status, model = solve(f, a.seconds, a.cnf)
    if status != "s SATISFIABLE":
        sys.exit("no rows: " + status)
    picked = [rows[i - 1] for i in sorted(model) if i <= len(rows)]
    if open_sets(picked, a.points, 3):
        sys.exit("cadical's rows leave triples open")
    write_rows(picked, a.out)
    print(f"{len(picked)} rows cover every triple: {a.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
