#!/usr/bin/env python3
"""Completes a transversal design plus a few new points to a covering, with cbc choosing the rest.

An orthogonal array of strength t with k columns over GF(q) is a set of q^t rows of k points, one
from each of k groups of q points, that covers every t-set meeting t different groups exactly
once. Put `--points` − k·q new points beside the groups: what is still open are the t-sets with two
points in one group or with a new point, and cbc chooses `--rows` − q^t rows of k that cover them.
Rows that cover fewer than `--least` open t-sets are not offered.

For pairs it also states what every point needs: a point with p open pairs lies in at least
⌈p / (k − 1)⌉ new rows, and every row beyond those adds k − 1 pair slots, so the pairs a point
sees again in its new rows (its waste) are bounded by the rows it gets beyond the least. A row in
which one point sees more than `--waste` pairs again is not offered. For triples a pair with p
open triples lies in at least ⌈p / (k − 2)⌉ new rows.

usage: td_completion.py --points V --rows R --q Q [--k 5] [--t 2] [--least 3] [--waste 2]
                        [--drop-classes C] [--seconds 600] [--soft] [--out FILE] [--work DIR]

With fewer points than k·q the last group loses its last points, and the array every row through
them. `--drop-classes C` (pairs only) leaves out C parallel classes of the array: rows with the
same slope are disjoint. `--soft` takes exactly the free rows and lets cbc leave as few t-sets
open as it can, without the point bounds: a near covering as the start of `kw_coverings --lns`.

Points are numbered group by group, the new points last; the covering goes to `--out` (one row
per line, as in found/) only when it covers every t-set with at most `--rows` rows, or with
`--soft` as it stands.
"""
import argparse
import itertools
import math
import os
import sys

import cbc_run


def field(q):
    """Addition and multiplication tables of GF(q) for the prime powers used here."""
    polys = {4: (2, 0b111), 8: (3, 0b1011), 16: (4, 0b10011)}
    if all(q % d for d in range(2, q)):
        return ([[(a + b) % q for b in range(q)] for a in range(q)],
                [[(a * b) % q for b in range(q)] for a in range(q)])
    if q == 9:  # a0 + a1·i with i² = −1 over GF(3)
        add = [[(a % 3 + b % 3) % 3 + 3 * ((a // 3 + b // 3) % 3) for b in range(9)] for a in range(9)]
        mul = [[(a % 3 * (b % 3) - a // 3 * (b // 3)) % 3 + 3 * ((a % 3 * (b // 3) + a // 3 * (b % 3)) % 3)
                for b in range(9)] for a in range(9)]
        return add, mul
    if q not in polys:
        sys.exit(f"GF({q}) is not built in")
    deg, poly = polys[q]

    def times(a, b):
        r = 0
        for i in range(deg):
            if b >> i & 1:
                r ^= a << i
        for i in range(2 * deg - 2, deg - 1, -1):
            if r >> i & 1:
                r ^= poly << (i - deg)
        return r
    return ([[a ^ b for b in range(q)] for a in range(q)],
            [[times(a, b) for b in range(q)] for a in range(q)])


def orthogonal_array(q, k, t):
    """Rows of the array: polynomials of degree < t evaluated at k points of GF(q) ∪ {∞}."""
    if t > 3:
        sys.exit("strength 2 or 3 only")
    if k > q + 1:
        sys.exit("too many groups for this field")
    add, mul = field(q)
    rows = []
    for coeffs in itertools.product(range(q), repeat=t):
        row = []
        for i in range(k):
            if i == q:  # the point at infinity takes the leading coefficient
                value = coeffs[-1]
            else:
                value, power = 0, 1
                for c in coeffs:
                    value = add[value][mul[c][power]]
                    power = mul[power][i]
            row.append(i * q + value)
        rows.append(tuple(row))
    return rows


def seen_again(row, x, covered):
    """How many pairs of x in the row are covered already: slots x spends on nothing new."""
    return sum(1 for y in row if y != x and (min(x, y), max(x, y)) in covered)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--points", type=int, required=True)
    ap.add_argument("--rows", type=int, required=True)
    ap.add_argument("--q", type=int, required=True)
    ap.add_argument("--k", type=int, default=5)
    ap.add_argument("--t", type=int, default=2)
    ap.add_argument("--least", type=int, default=3)
    ap.add_argument("--waste", type=int, default=2)
    ap.add_argument("--drop-classes", type=int, default=0)
    ap.add_argument("--seconds", type=int, default=600)
    ap.add_argument("--soft", action="store_true",
                    help="exactly --rows rows, as few t-sets open as cbc finds: a start for --lns")
    ap.add_argument("--out")
    ap.add_argument("--work", default="/tmp/kw_td_completion")
    a = ap.parse_args()
    v, k, t = a.points, a.k, a.t
    if v < (k - 1) * a.q:
        sys.exit("fewer points than the groups hold")
    if a.drop_classes and t != 2:
        sys.exit("--drop-classes needs --t 2")
    # the row of coefficients (a, b) sits at a·q + b, so i % q is its slope
    fixed = [row for i, row in enumerate(orthogonal_array(a.q, k, t))
             if max(row) < v and i % a.q < a.q - a.drop_classes]
    covered = set()
    for row in fixed:
        for s in itertools.combinations(sorted(row), t):
            if s in covered:
                sys.exit("the array covers a t-set twice")
            covered.add(s)
    open_sets = [s for s in itertools.combinations(range(v), t) if s not in covered]
    free = a.rows - len(fixed)
    print(f"{len(fixed)} array rows, {free} to choose, {len(open_sets)} {t}-sets open", flush=True)

    # open t-sets through each (t−1)-set, and what that forces
    through = {}
    for s in open_sets:
        for sub in itertools.combinations(s, t - 1):
            through[sub] = through.get(sub, 0) + 1
    least_rows = {sub: math.ceil(n / (k - t + 1)) for sub, n in through.items()}
    if t == 2:
        need = [through.get((x,), 0) for x in range(v)]
        spare = k * free - sum(least_rows.get((x,), 0) for x in range(v))
        if spare < 0:
            sys.exit("counting rules it out: the points need more rows")

    candidates = []
    for row in itertools.combinations(range(v), k):
        sets = [s for s in itertools.combinations(row, t) if s not in covered]
        if len(sets) < a.least:
            continue
        if t == 2 and any(seen_again(row, x, covered) > a.waste for x in row):
            continue
        candidates.append(row)
    print(f"{len(candidates)} candidate rows", flush=True)

    by_set, by_sub = {}, {}
    for j, row in enumerate(candidates):
        for s in itertools.combinations(row, t):
            if s not in covered:
                by_set.setdefault(s, []).append(j)
        for sub in itertools.combinations(row, t - 1):
            by_sub.setdefault(sub, []).append(j)
    os.makedirs(a.work, exist_ok=True)
    lp = os.path.join(a.work, "td.lp")
    with open(lp, "w") as f:
        if a.soft:
            f.write("Minimize\n obj: " + " + ".join(f"u{i}" for i in range(len(open_sets))) + "\nSubject To\n")
        else:
            f.write("Minimize\n obj: " + " + ".join(f"y{j}" for j in range(len(candidates))) + "\nSubject To\n")
        for i, s in enumerate(open_sets):
            if s not in by_set and not a.soft:
                sys.exit(f"no candidate covers {[x + 1 for x in s]}")
            f.write(" " + " + ".join([f"y{j}" for j in by_set.get(s, [])] + ([f"u{i}"] if a.soft else []))
                    + " >= 1\n")
        if t == 2 and not a.soft:
            # degree = least + extra, and the waste only grows with the extra rows
            for x in range(v):
                js = by_sub.get((x,), [])
                low = least_rows.get((x,), 0)
                f.write(" " + " + ".join(f"y{j}" for j in js) + f" - e{x} = {low}\n")
                terms = " + ".join(f"{w} y{j}" for j in js if (w := seen_again(candidates[j], x, covered)))
                if terms:
                    f.write(f" {terms} - {k - 1} e{x} <= {(k - 1) * low - need[x]}\n")
            f.write(" " + " + ".join(f"e{x}" for x in range(v)) + f" <= {spare}\n")
        elif not a.soft:
            for sub, low in least_rows.items():
                if low > 1:
                    f.write(" " + " + ".join(f"y{j}" for j in by_sub[sub]) + f" >= {low}\n")
        f.write(" " + " + ".join(f"y{j}" for j in range(len(candidates)))
                + (f" = {free}\n" if a.soft else f" <= {free}\n"))
        if t == 2 and not a.soft:
            f.write("Bounds\n" + "".join(f" e{x} <= {spare}\n" for x in range(v)))
            f.write("General\n" + "".join(f" e{x}\n" for x in range(v)))
        f.write("Binary\n" + "".join(f" y{j}\n" for j in range(len(candidates))))
        if a.soft:
            f.write("".join(f" u{i}\n" for i in range(len(open_sets))))
        f.write("End\n")
    status, values = cbc_run.solve(lp, a.seconds, log=os.path.join(a.work, "cbc.log"))
    print(status or "cbc wrote no solution")
    if not cbc_run.has_solution(status):
        sys.exit(1)  # a relaxation's values are no rows
    chosen = [candidates[int(name[1:])] for name, x in values.items() if name.startswith("y") and x > 0.5]
    rows = fixed + chosen
    got = set(s for row in rows for s in itertools.combinations(sorted(row), t))
    whole = len(got) == math.comb(v, t)
    print(f"{len(rows)} rows, {len(got)} of {math.comb(v, t)} {t}-sets covered")
    if (whole or a.soft) and len(rows) <= a.rows and a.out:
        with open(a.out, "w") as f:
            f.write("".join(" ".join(str(x + 1) for x in sorted(row)) + "\n" for row in rows))
        print(f"written to {a.out}")
    sys.exit(0 if whole else 1)


if __name__ == "__main__":
    main()
