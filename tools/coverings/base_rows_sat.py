#!/usr/bin/env python3
"""Searches the base rows of a covering turned by Z_n, with CaDiCaL.

The points are m blocks of n (block i holds the points i n + 1 .. i n + n, turned by + 1 within
the block) and f fixed points after them. A base row stands for its n turned copies. Unlike a
variable per orbit of rows, the formula has a 0/1 variable per base row and point, so it stays
small on many points: 14 base rows on 44 points are 616 such variables.

The t-sets fall into classes under the turn; a class's count is the number of pairs (base row,
t-set of the class inside it). Every class needs a count of at least one; `--exact` makes it
exactly one, except the classes named by `--twice` (one t-set of each), which need exactly two.
Counting arguments decide which classes those are; the formula only checks the rest.

Base row j holds exactly the fixed points given by the j-th `--holds` (later rows hold none),
and `--degree D` puts every point of the blocks in D rows. Each base row is taken in the turn
whose first block it meets holds that block's first point, and base rows holding the same fixed
points are ordered, which leaves one formula per solution up to those choices.

usage: base_rows_sat.py --cycle NxM [--fixed F] --size K [--t T] --base B [--holds "P ..."]...
                        [--exact] [--twice "P ..."]... [--degree D] [--seconds S] [--cnf FILE]
                        --out FILE
"""
import argparse
import itertools
import sys

from sat_formula import Formula, open_sets, solve, write_rows


class RowFormula(Formula):
    def both(self, xs):
        """A variable true exactly when all of xs are."""
        y = self.new()
        for x in xs:
            self.clauses.append([-y, x])
        self.clauses.append([y] + [-x for x in xs])
        return y

    def between(self, xs, least, most=None):
        """least <= (number of true xs) <= most (no bound if None)."""
        top = min(least if most is None else max(least, most + 1), len(xs))
        if least > len(xs):
            self.clauses.append([])
            return
        out = self.counter(xs, top)
        if least >= 1:
            self.clauses.append([out[least]])
        if most is not None and most + 1 <= top:
            self.clauses.append([-out[most + 1]])


def turn(p, s, n, m):
    """Point p turned s steps: + s within its block, fixed points stay."""
    return p if p >= m * n else p - p % n + (p % n + s) % n


def build(n, m, fixed, k, t, base, holds, exact, twice, degree):
    v = m * n + fixed

    def canon(points):
        return min(tuple(sorted(turn(p, s, n, m) for p in points)) for s in range(n))

    classes = {}
    for tset in itertools.combinations(range(v), t):
        classes.setdefault(canon(tset), []).append(tset)

    f = RowFormula()
    z = [[f.new() for _ in range(v)] for _ in range(base)]
    for row in z:
        f.between(row, k, k)
    holds = holds + [[]] * (base - len(holds))
    for row, held in zip(z, holds):
        for p in range(m * n, v):
            f.clauses.append([row[p]] if p in held else [-row[p]])

    # The turn of each base row: the first block it meets holds that block's first point.
    for row in z:
        meets = []
        for i in range(m):
            y = f.new()
            block = [row[i * n + r] for r in range(n)]
            for x in block:
                f.clauses.append([-x, y])
            f.clauses.append([-y] + block)
            meets.append(y)
        for i in range(m):
            f.clauses.append([-meets[i]] + meets[:i] + [row[i * n]])

    # Base rows with the same fixed points are interchangeable: strictly decreasing, as 0/1
    # words over the block points.
    for j in range(base - 1):
        if holds[j] != holds[j + 1]:
            continue
        equal = None
        for x, y in zip(z[j][: m * n], z[j + 1][: m * n]):
            f.clauses.append([-y, x] if equal is None else [-equal, -y, x])
            e = f.new()
            if equal is not None:
                f.clauses.append([-e, equal])
            f.clauses.append([-e, -x, y])
            f.clauses.append([-e, x, -y])
            keep = [] if equal is None else [-equal]
            f.clauses.append(keep + [-x, -y, e])
            f.clauses.append(keep + [x, y, e])
            equal = e
        f.clauses.append([-equal])

    doubled = {canon(tset) for tset in twice}
    for key, members in classes.items():
        inside = [f.both([row[p] for p in tset]) for row in z for tset in members]
        count = 2 if key in doubled else 1
        f.between(inside, count, count if exact else None)

    if degree:
        for i in range(m):
            f.between([row[i * n + r] for row in z for r in range(n)], degree, degree)
    return f, z, v


def rows_of(z, model, n, m, v):
    rows = set()
    for row in z:
        points = [p for p in range(v) if row[p] in model]
        for s in range(n):
            rows.add(tuple(sorted(turn(p, s, n, m) for p in points)))
    return sorted(rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--cycle", required=True, help="NxM: M blocks of N points, turned by Z_N")
    ap.add_argument("--fixed", type=int, default=0)
    ap.add_argument("--size", type=int, required=True)
    ap.add_argument("--t", type=int, default=2)
    ap.add_argument("--base", type=int, required=True)
    ap.add_argument("--holds", action="append", default=[])
    ap.add_argument("--exact", action="store_true")
    ap.add_argument("--twice", action="append", default=[])
    ap.add_argument("--degree", type=int)
    ap.add_argument("--seconds", type=int, default=0)
    ap.add_argument("--cnf")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    n, m = map(int, a.cycle.split("x"))
    points = lambda text: [int(p) - 1 for p in text.split()]
    f, z, v = build(n, m, a.fixed, a.size, a.t, a.base, [points(h) for h in a.holds],
                    a.exact, [points(p) for p in a.twice], a.degree)
    print(f"{f.count} variables, {len(f.clauses)} clauses", file=sys.stderr)

    status, model = solve(f, a.seconds, a.cnf)
    if status != "s SATISFIABLE":
        sys.exit(f"no base rows: {status}")
    rows = rows_of(z, model, n, m, v)
    missing = open_sets(rows, v, a.t)
    if missing:
        sys.exit(f"model leaves {missing} {a.t}-sets uncovered")
    write_rows(rows, a.out)
    print(f"{len(rows)} rows written to {a.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
