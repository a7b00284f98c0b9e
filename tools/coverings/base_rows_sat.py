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

Base row j holds exactly the fixed points given by the j-th `--holds` (later rows hold none,
or choose their own with `--free-fixed`), and `--degree D` puts every point of the blocks in D
rows. Each base row is taken in the turn whose first block it meets holds that block's first
point, and base rows holding the same fixed points are ordered, which leaves one formula per
solution up to those choices.

Rows the turn leaves in place (`--invariant R`: whole blocks and fixed points, a variable per
row and block or fixed point) count once each. `--invariant-holds "P ..."` gives the r-th of
them the blocks of the named block points and, if it names fixed points, exactly those.

Where counting fixes every point's number of rows, `--degrees "D ..."` (blocks, then fixed
points; 0 leaves one open) says so, and two bounds on how often a t-set is covered (its count
times the turns that keep it) follow: `--light D --cap C` allows no t-set through a point in D
rows more than C times, and `--excess` makes each point's t-sets together take exactly the
slots to spare, C(K-1, T-1) D - C(V-1, T-1), beyond once each.

usage: base_rows_sat.py --cycle NxM [--fixed F] --size K [--t T] --base B [--holds "P ..."]...
                        [--free-fixed] [--invariant R [--invariant-holds "P ..."]...]
                        [--exact] [--twice "P ..."]... [--degree D | --degrees "D ..."]
                        [--light D --cap C] [--excess] [--seconds S] [--cnf FILE] --out FILE
"""
import argparse
import itertools
import math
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


def slot(p, n, m):
    """Point p's place among the blocks and then the fixed points (an invariant row's variables,
    a degree's position in --degrees)."""
    return p // n if p < m * n else m + p - m * n


def build(n, m, fixed, k, t, base, holds, exact, twice, degree, free_fixed=False, invariant=0,
          invariant_holds=(), degrees=None, light=None, cap=None, excess=False):
    v = m * n + fixed

    def canon(points):
        return min(tuple(sorted(turn(p, s, n, m) for p in points)) for s in range(n))

    def kept(tset):
        """How many turns keep the t-set."""
        return sum(1 for s in range(n) if tuple(sorted(turn(p, s, n, m) for p in tset)) == tset)

    classes = {}
    for tset in itertools.combinations(range(v), t):
        classes.setdefault(canon(tset), []).append(tset)

    f = RowFormula()
    z = [[f.new() for _ in range(v)] for _ in range(base)]
    for row in z:
        f.between(row, k, k)
    # An invariant row: one variable per block and per fixed point it may hold.
    inv = [[f.new() for _ in range(m + fixed)] for _ in range(invariant)]
    for row in inv:
        f.between([x for x in row[:m] for _ in range(n)] + row[m:], k, k)
    for row, held in zip(inv, invariant_holds):
        for p in held:
            if p < m * n:
                f.clauses.append([row[slot(p, n, m)]])
        if any(p >= m * n for p in held):
            for p in range(m * n, v):
                x = row[slot(p, n, m)]
                f.clauses.append([x] if p in held else [-x])
    free = [j >= len(holds) and free_fixed for j in range(base)]
    holds = holds + [[]] * (base - len(holds))
    for j, (row, held) in enumerate(zip(z, holds)):
        if free[j]:
            continue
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

    def decreasing(pairs):
        equal = None
        for x, y in pairs:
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

    # Base rows with the same fixed points are interchangeable: strictly decreasing, as 0/1
    # words over the block points (fixed points first where the rows choose them). So are the
    # invariant rows.
    for j in range(base - 1):
        if free[j] and free[j + 1]:
            order = list(range(m * n, v)) + list(range(m * n))
            decreasing([(z[j][p], z[j + 1][p]) for p in order])
        elif not free[j] and not free[j + 1] and holds[j] == holds[j + 1]:
            decreasing(zip(z[j][: m * n], z[j + 1][: m * n]))
    for r in range(invariant - 1):
        decreasing(zip(inv[r][m:] + inv[r][:m], inv[r + 1][m:] + inv[r + 1][:m]))

    def degree_of(p):
        return degrees[slot(p, n, m)]

    spare = {}
    doubled = {canon(tset) for tset in twice}
    for key, members in classes.items():
        inside = [f.both([row[p] for p in tset]) for row in z for tset in members]
        whole = [f.both([row[slot(p, n, m)] for p in key]) for row in inv]
        count = 2 if key in doubled else 1
        f.between(inside + whole, count, count if exact else None)
        if cap is None and not excess:
            continue
        # How often each t-set of the class is covered.
        times = [x for x in inside for _ in range(kept(key))] + whole
        capped = cap is not None and any(degree_of(p) == light for p in key)
        most = min(degree_of(p) or len(times) for p in key)  # no t-set lies in more rows
        top = min(len(times), cap + 1 if capped else most)
        out = f.counter(times, top)
        if capped and cap + 1 <= top:
            f.clauses.append([-out[cap + 1]])
        for tset in members:
            for p in tset:
                spare.setdefault(p, []).extend(out[2:])

    if degree:
        for i in range(m):
            f.between([row[i * n + r] for row in z for r in range(n)], degree, degree)
    if degrees:
        for p in list(range(0, m * n, n)) + list(range(m * n, v)):
            d = degree_of(p)
            if not d:
                continue
            turns = 1 if p < m * n else n
            points = range(p, p + n) if p < m * n else [p]
            xs = [row[q] for row in z for q in points for _ in range(turns)]
            xs += [row[slot(p, n, m)] for row in inv]
            f.between(xs, d, d)
            if excess:
                slots = math.comb(k - 1, t - 1) * d - math.comb(v - 1, t - 1)
                f.between(spare[p], slots, slots)
    return f, z, inv, v


def rows_of(z, inv, model, n, m, v):
    rows = set()
    for row in z:
        points = [p for p in range(v) if row[p] in model]
        for s in range(n):
            rows.add(tuple(sorted(turn(p, s, n, m) for p in points)))
    for row in inv:
        rows.add(tuple(p for p in range(v) if row[slot(p, n, m)] in model))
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
    ap.add_argument("--free-fixed", action="store_true")
    ap.add_argument("--invariant", type=int, default=0)
    ap.add_argument("--invariant-holds", action="append", default=[])
    ap.add_argument("--degree", type=int)
    ap.add_argument("--degrees")
    ap.add_argument("--light", type=int)
    ap.add_argument("--cap", type=int)
    ap.add_argument("--excess", action="store_true")
    ap.add_argument("--seconds", type=int, default=0)
    ap.add_argument("--cnf")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    n, m = map(int, a.cycle.split("x"))
    if (a.cap is not None or a.excess) and not a.degrees:
        sys.exit("--cap and --excess need --degrees")
    points = lambda text: [int(p) - 1 for p in text.split()]
    degrees = [int(d) for d in a.degrees.split()] if a.degrees else None
    f, z, inv, v = build(n, m, a.fixed, a.size, a.t, a.base, [points(h) for h in a.holds],
                         a.exact, [points(p) for p in a.twice], a.degree, a.free_fixed,
                         a.invariant, [points(h) for h in a.invariant_holds], degrees,
                         a.light, a.cap, a.excess)
    print(f"{f.count} variables, {len(f.clauses)} clauses", file=sys.stderr)

    status, model = solve(f, a.seconds, a.cnf)
    if status != "s SATISFIABLE":
        sys.exit(f"no base rows: {status}")
    rows = rows_of(z, inv, model, n, m, v)
    missing = open_sets(rows, v, a.t)
    if missing:
        sys.exit(f"model leaves {missing} {a.t}-sets uncovered")
    write_rows(rows, a.out)
    print(f"{len(rows)} rows written to {a.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
