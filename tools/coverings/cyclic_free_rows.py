#!/usr/bin/env python3
"""Decides a covering of pairs by rows of five made of full orbits of Z_n and free rows.

The points are `--blocks` copies of Z_n, turned together, and `--fixed` points outside them; the
rows are the n images of each of `--orbits` base rows (turned points only) and the rest of
`--rows` free rows. With one block and one orbit, for every base row up to x -> u·x + t (u a
unit), cbc decides whether free rows can cover every pair the orbit leaves open; a base row whose
open pairs outnumber the free rows' pair slots is ruled out by counting alone. Each point needs
ceil(open pairs / 4) free rows, which cbc gets as a bound (its relaxation alone is too weak).

With more orbits or blocks the free rows depend only on the classes of pairs the base rows leave
open, so those sets come first, one per symmetry class (units, block orders, block shifts), kept
when counting allows them: a point's covered pairs come 4 to an orbit row, the base rows' points
per block and classes must fit rows of five, and the free rows must hold every point's open
pairs. cbc decides the free rows of each set; where it finds them, a backtrack looks for base rows
taking every other class exactly once. Base rows that repeat a class are not tried: their pairs
would leave even fewer for the free rows.

usage: cyclic_free_rows.py --cycle N [--blocks C] [--fixed S] [--orbits B] --rows R [--seconds T]
                           [--base "1 2 4 8 13" | --open "1-1:3 1-2:0 ..."] [--least L]
                           [--share K/M] [--work DIR]

`--base` decides that one base row only (points 1..N), e.g. one left undecided within the time;
`--open` one set of open classes only, written as the decider prints them.
`--least L` offers cbc only free rows covering at least L open pairs: a search, no longer a proof,
for point counts where every row would be too many. `--share K/M` takes every M-th set of classes
from the K-th, for M runs side by side. Points are numbered block by block, the fixed ones last.
"""
import argparse
import itertools
import math
import os
import re
import sys

import cbc_run


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cycle", type=int, required=True)
    ap.add_argument("--blocks", type=int, default=1)
    ap.add_argument("--fixed", type=int, default=0)
    ap.add_argument("--orbits", type=int, default=1)
    ap.add_argument("--rows", type=int, required=True)
    ap.add_argument("--seconds", type=int, default=120)
    ap.add_argument("--base", help="one base row only, points 1..N")
    ap.add_argument("--least", type=int, default=0)
    ap.add_argument("--open", help="one set of open classes only, as printed: 1-1:3 1-2:0 ...")
    ap.add_argument("--share", default="1/1")
    ap.add_argument("--work", default="/tmp/kw_cyclic_free_rows")
    a = ap.parse_args()
    a.part, a.parts = (int(x) for x in a.share.split("/"))
    a.part -= 1
    lay = Layout(a.cycle, a.blocks, a.fixed)
    n, v = lay.n, lay.v
    free = a.rows - lay.n * a.orbits
    if free < 0:
        sys.exit("fewer rows than the orbits")
    os.makedirs(a.work, exist_ok=True)
    if a.open:
        layouts = [(tuple(sorted((int(c[0]) - 1, int(c[1]) - 1, int(c[2]))
                                 for c in (re.split("[-:]", w) for w in a.open.split()))), None)]
    elif a.orbits > 1 or a.blocks > 1:
        layouts = [(rest, None) for k, rest in enumerate(leftover_sets(lay, a.orbits, free)) if k % a.parts == a.part]
    elif a.base:
        layouts = [(None, [tuple(int(x) - 1 for x in a.base.split())])]
    else:
        layouts = [(None, [b]) for b in sorted({canonical_row((0,) + r, n, lay.units)
                                                for r in itertools.combinations(range(1, n), 4)})]
    undecided, found = 0, None
    for rest, bases in layouts:
        if bases:
            orbit_rows = [sorted(lay.turn(x, t) for x in base) for base in bases for t in range(n)]
            covered = {p for row in orbit_rows for p in itertools.combinations(row, 2)}
            open_pairs = [p for p in itertools.combinations(range(v), 2) if p not in covered]
        else:
            open_pairs = [(x, y) for x, y in itertools.combinations(range(v), 2)
                          if y >= lay.turned or lay.cls(x, y) in rest]
        if len(open_pairs) > 10 * free:
            continue
        verdict, rows = decide(v, free, open_pairs, a)
        if rows and not bases:
            # The free rows depend on the open classes alone; now the base rows must take the rest.
            bases = exact_family(lay, a.orbits, set(lay.classes) - set(rest))
            if not bases:
                verdict, rows = "free rows found, but no base rows take the other classes", None
        name = " | ".join(" ".join(str(x + 1) for x in base) for base in bases) if bases else \
            "open classes " + " ".join(f"{i + 1}-{j + 1}:{d}" for i, j, d in rest)
        print(name, len(open_pairs), "open pairs:", verdict, flush=True)
        if verdict == "undecided":
            undecided += 1
        if rows:
            found = [sorted(lay.turn(x, t) for x in base) for base in bases for t in range(n)] + \
                [list(r) for r in rows]
            break
    if found:
        print("covering:")
        for r in found:
            print(" ".join(str(x + 1) for x in sorted(r)))
    elif undecided:
        print(f"no covering found; {undecided} layouts undecided within the time")
    elif a.least:
        print(f"no covering among free rows covering at least {a.least} open pairs")
    else:
        print("no covering: every layout ruled out")


def canonical_row(row, n, units):
    """The least image of a base row under x -> u·x + t."""
    best = None
    for u in units:
        m = [(u * x) % n for x in row]
        for t in m:
            key = tuple(sorted((x - t) % n for x in m))
            if best is None or key < best:
                best = key
    return best


class Layout:
    """`blocks` copies of Z_n, turned together, and fixed points after them."""

    def __init__(self, n, blocks, fixed):
        self.n, self.blocks, self.fixed = n, blocks, fixed
        self.turned = n * blocks
        self.v = self.turned + fixed
        self.units = [u for u in range(1, n) if math.gcd(u, n) == 1]
        self.classes = [(i, i, d) for i in range(blocks) for d in range(1, n // 2 + 1)] + \
                       [(i, j, d) for i in range(blocks) for j in range(i + 1, blocks) for d in range(n)]

    def turn(self, x, t):
        return x // self.n * self.n + (x + t) % self.n

    def cls(self, x, y):
        (i, r), (j, s) = sorted((divmod(x, self.n), divmod(y, self.n)))
        d = (s - r) % self.n
        return (i, i, min(d, self.n - d)) if i == j else (i, j, d)

    def degrees(self, rest):
        """Open pairs of a point of each block when the classes `rest` are left to the free rows."""
        deg = [self.fixed] * self.blocks
        for i, j, d in rest:
            if i == j:
                deg[i] += 1 if 2 * d == self.n else 2
            else:
                deg[i] += 1
                deg[j] += 1
        return deg

    def shapes(self, orbits):
        """What base rows can take: per block its points and its own classes, per two blocks the
        classes between them, over every choice of how many points each base row puts in each block."""
        def spread(left, blocks):
            if blocks == 1:
                yield (left,)
                return
            for k in range(left + 1):
                for rest in spread(left - k, blocks - 1):
                    yield (k,) + rest

        out = set()
        for rows in itertools.combinations_with_replacement(list(spread(5, self.blocks)), orbits):
            out.add(self.shape([sum(r[i] for r in rows) for i in range(self.blocks)],
                               [sum(r[i] * (r[i] - 1) // 2 for r in rows) for i in range(self.blocks)],
                               [sum(r[i] * r[j] for r in rows)
                                for i in range(self.blocks) for j in range(i + 1, self.blocks)]))
        return out

    @staticmethod
    def shape(points, within, between):
        return tuple(points), tuple(within), tuple(between)

    def canonical(self, rest):
        """The least image of the classes `rest` under units, block orders and block shifts."""
        n, best = self.n, None
        for u in self.units:
            for order in itertools.permutations(range(self.blocks)):
                moved = []
                for i, j, d in rest:
                    pi, pj, e = order[i], order[j], u * d % n
                    if i == j:
                        moved.append((pi, pi, min(e, n - e)))
                    else:
                        moved.append((pi, pj, e) if pi < pj else (pj, pi, (-e) % n))
                # In the least image the classes between the first block and block b start at 0,
                # so only the shifts of b that put one of them there can give it.
                tries = [[-e % n for i, j, e in moved if i == 0 and j == b] or range(n)
                         for b in range(1, self.blocks)]
                for shift in itertools.product(*tries):
                    s = (0,) + shift
                    key = tuple(sorted((i, j, e if i == j else (e + s[j] - s[i]) % n) for i, j, e in moved))
                    if best is None or key < best:
                        best = key
        return best


def leftover_sets(lay, orbits, free):
    """The sets of classes the base rows can leave open, one per symmetry class."""
    left = len(lay.classes) - 10 * orbits
    if left < 0:
        return
    seen, shapes = set(), lay.shapes(orbits)
    for rest in itertools.combinations(lay.classes, left):
        deg = lay.degrees(rest)
        # Exactly covered classes give a point 4 pairs per orbit row through it (its partner at
        # n/2 twice), and the base rows hold 5 points each.
        incidences = [lay.v - 1 - d + (lay.n % 2 == 0 and (i, i, lay.n // 2) not in rest)
                      for i, d in enumerate(deg)]
        if any(m % 4 for m in incidences):
            continue
        covered = set(lay.classes) - set(rest)
        if lay.shape([m // 4 for m in incidences],
                     [sum(1 for c in covered if c[0] == c[1] == i) for i in range(lay.blocks)],
                     [sum(1 for c in covered if c[:2] == (i, j))
                      for i in range(lay.blocks) for j in range(i + 1, lay.blocks)]) not in shapes:
            continue
        # Each point needs free rows for its open pairs: more than the free rows hold is hopeless.
        need = sum(lay.n * -(-d // 4) for d in deg) + lay.fixed * -(-(lay.v - 1) // 4)
        if need > 5 * free:
            continue
        key = lay.canonical(rest)
        if key in seen:
            continue
        seen.add(key)
        yield key


def exact_family(lay, orbits, todo):
    """Base rows whose pairs together take every class of `todo` once, or None."""
    def grow(row, after, todo, rows):
        if len(row) == 5:
            return fill(todo, rows + [tuple(sorted(row))])
        for x in range(after + 1, lay.turned):
            if x in row:
                continue
            got = [lay.cls(x, y) for y in row]
            if len(set(got)) == len(got) and all(c in todo for c in got):
                r = grow(row + [x], x, todo - set(got), rows)
                if r:
                    return r
        return None

    def fill(todo, rows):
        if not todo:
            return rows if len(rows) == orbits else None
        if len(rows) == orbits:
            return None
        c = min(todo)  # some row holds a pair of this class; turned, its first point is residue 0
        i, j, d = c
        return grow([i * lay.n, j * lay.n + d], -1, todo - {c}, rows)

    return fill(set(todo), [])


def decide(v, free, open_pairs, a):
    index = {p: i for i, p in enumerate(open_pairs)}
    # A free row that covers few open pairs wastes slots the others cannot spare.
    least = max(1, 10 - (10 * free - len(open_pairs)), a.least)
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
    lp = os.path.join(a.work, "m.lp")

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
    status, values = cbc_run.solve(lp, a.seconds, threads=1)
    if cbc_run.is_infeasible(status):
        return "no covering", None
    if cbc_run.has_solution(status):
        return "covered", [cands[int(name[1:])] for name, x in values.items() if name.startswith("x") and x > 0.5]
    return "undecided", None


if __name__ == "__main__":
    main()
