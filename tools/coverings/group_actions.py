#!/usr/bin/env python3
"""Writes permutation groups on v points for `kw_coverings --orbits KEY --gens FILE`.

The built-in list holds mostly abelian groups with fixed points. This one takes small groups,
abelian or not (dihedral, dicyclic, A4, S4, SL(2,3), PSL/PGL(2,q), Frobenius groups, products),
and every way of letting one act on v points as a sum of coset actions: orbits of sizes
|G : H| for subgroups H, a few fixed points allowed. Each faithful action is written once per
cycle-type signature (conjugate actions give the same covering number).

  python3 group_actions.py --points 28 --min-order 6 --max-fixed 4 --max-orbits 5 > groups28.txt
"""

import argparse
import itertools
import math
import sys


def compose(p, q):
    """p then q."""
    return tuple(q[x] for x in p)


def closure(gens, limit=5000):
    n = len(gens[0])
    ident = tuple(range(n))
    seen = {ident}
    frontier = [ident]
    while frontier:
        nxt = []
        for a in frontier:
            for g in gens:
                b = compose(a, g)
                if b not in seen:
                    seen.add(b)
                    nxt.append(b)
                    if len(seen) > limit:
                        return None
        frontier = nxt
    return seen


def cycle_perm(n, *cycles):
    p = list(range(n))
    for c in cycles:
        for i, x in enumerate(c):
            p[x] = c[(i + 1) % len(c)]
    return tuple(p)


def primitive_root(p):
    return next(a for a in range(2, p) if len({pow(a, i, p) for i in range(p - 1)}) == p - 1) if p > 2 else 1


def mobius_group(q, kind):
    """PSL or PGL(2, q), q prime, on the projective line 0..q-1, q = infinity."""
    inf = q

    def perm(f):
        return tuple(f(x) for x in range(q + 1))

    def add1(x):
        return inf if x == inf else (x + 1) % q

    r = primitive_root(q)
    m = r if kind == "PGL" else r * r % q

    def mul(x):
        return inf if x == inf else x * m % q

    def inv(x):
        if x == inf:
            return 0
        if x == 0:
            return inf
        return (-pow(x, q - 2, q)) % q

    return [perm(add1), perm(mul), perm(inv)]


def affine(p, d):
    """x -> a x + b on Z_p, a of order d."""
    a = pow(primitive_root(p), (p - 1) // d, p)
    return [tuple((x + 1) % p for x in range(p)), tuple(a * x % p for x in range(p))]


def gf_affine(q, poly, d):
    """x -> a x + b over GF(2^n) (poly: the modulus with its top bit), a of order d."""
    n = poly.bit_length() - 1

    def mul(x, y):
        r = 0
        while y:
            if y & 1:
                r ^= x
            y >>= 1
            x <<= 1
            if x >> n:
                x ^= poly
        return r

    prim = next(g for g in range(2, q) if len({pow_gf(g, i, mul) for i in range(q - 1)}) == q - 1)
    a = pow_gf(prim, (q - 1) // d, mul)
    gens = [tuple(x ^ (1 << i) for x in range(q)) for i in range(n)]
    gens.append(tuple(mul(a, x) for x in range(q)))
    return gens


def pow_gf(g, e, mul):
    r = 1
    for _ in range(e):
        r = mul(r, g)
    return r


def gl23(*matrices):
    """The group of 2x2 matrices (a, b, c, d) over GF(3) on the 8 non-zero vectors."""
    vecs = [(a, b) for a in range(3) for b in range(3) if (a, b) != (0, 0)]
    return [tuple(vecs.index(((m[0] * x + m[1] * y) % 3, (m[2] * x + m[3] * y) % 3)) for x, y in vecs)
            for m in matrices]


def direct(*parts):
    """Direct product of groups given by generators on their own points."""
    sizes = [len(p[0]) for p in parts]
    n = sum(sizes)
    gens = []
    at = 0
    for p, s in zip(parts, sizes):
        for g in p:
            full = list(range(n))
            for x in range(s):
                full[at + x] = at + g[x]
            gens.append(tuple(full))
        at += s
    return gens


def small_groups():
    out = {}
    for n in range(2, 25):
        out[f"Z{n}"] = [cycle_perm(n, tuple(range(n)))]
    for n in range(3, 13):
        out[f"D{n}"] = [cycle_perm(n, tuple(range(n))), tuple((-x) % n for x in range(n))]
    out["Z2^2"] = direct([cycle_perm(2, (0, 1))], [cycle_perm(2, (0, 1))])
    out["Z2^3"] = direct([cycle_perm(2, (0, 1))], [cycle_perm(2, (0, 1))], [cycle_perm(2, (0, 1))])
    out["Z2^4"] = direct(*[[cycle_perm(2, (0, 1))]] * 4)
    out["Z3^2"] = direct([cycle_perm(3, (0, 1, 2))], [cycle_perm(3, (0, 1, 2))])
    out["Z2xZ4"] = direct([cycle_perm(2, (0, 1))], [cycle_perm(4, (0, 1, 2, 3))])
    out["Z2xZ6"] = direct([cycle_perm(2, (0, 1))], [cycle_perm(6, tuple(range(6)))])
    out["Z4^2"] = direct([cycle_perm(4, (0, 1, 2, 3))], [cycle_perm(4, (0, 1, 2, 3))])
    out["Z3xZ6"] = direct([cycle_perm(3, (0, 1, 2))], [cycle_perm(6, tuple(range(6)))])
    out["Z2xZ8"] = direct([cycle_perm(2, (0, 1))], [cycle_perm(8, tuple(range(8)))])
    out["Z2xZ10"] = direct([cycle_perm(2, (0, 1))], [cycle_perm(10, tuple(range(10)))])
    out["Z2xZ2xZ4"] = direct([cycle_perm(2, (0, 1))], [cycle_perm(2, (0, 1))], [cycle_perm(4, (0, 1, 2, 3))])
    out["Q8"] = gl23((0, 2, 1, 0), (1, 1, 1, 2))
    out["SL23"] = gl23((1, 1, 0, 1), (0, 2, 1, 0))
    out["Dic3"] = [cycle_perm(7, (0, 1, 2)), cycle_perm(7, (1, 2), (3, 4, 5, 6))]
    out["Dic5"] = [cycle_perm(9, (0, 1, 2, 3, 4)), cycle_perm(9, (1, 4), (2, 3), (5, 6, 7, 8))]
    out["A4"] = [cycle_perm(4, (0, 1, 2)), cycle_perm(4, (0, 1), (2, 3))]
    out["S4"] = [cycle_perm(4, (0, 1, 2, 3)), cycle_perm(4, (0, 1))]
    out["A5"] = [cycle_perm(5, (0, 1, 2, 3, 4)), cycle_perm(5, (0, 1, 2))]
    out["S5"] = [cycle_perm(5, (0, 1, 2, 3, 4)), cycle_perm(5, (0, 1))]
    out["Z2xA4"] = direct([cycle_perm(2, (0, 1))], out["A4"])
    out["Z3xA4"] = direct([cycle_perm(3, (0, 1, 2))], out["A4"])
    out["Z2xS4"] = direct([cycle_perm(2, (0, 1))], out["S4"])
    out["S3xS3"] = direct(out["D3"], out["D3"])
    out["Z3xS3"] = direct([cycle_perm(3, (0, 1, 2))], out["D3"])
    out["Z4xS3"] = direct([cycle_perm(4, (0, 1, 2, 3))], out["D3"])
    out["Z2xD4"] = direct([cycle_perm(2, (0, 1))], out["D4"])
    out["Z2xQ8"] = direct([cycle_perm(2, (0, 1))], out["Q8"])
    out["Z3xQ8"] = direct([cycle_perm(3, (0, 1, 2))], out["Q8"])
    out["Z4xZ4.D"] = [cycle_perm(8, (0, 1, 2, 3)), cycle_perm(8, (4, 5, 6, 7)), tuple([4, 5, 6, 7, 0, 1, 2, 3])]
    for p, ds in ((5, (2, 4)), (7, (2, 3, 6)), (11, (2, 5, 10)), (13, (2, 3, 4, 6, 12)), (17, (2, 4, 8, 16)),
                  (19, (2, 3, 6, 9, 18)), (23, (2, 11, 22))):
        for d in ds:
            out[f"AGL{p}.d{d}"] = affine(p, d)
    out["AGL8.d7"] = gf_affine(8, 0b1011, 7)
    out["AGL16.d3"] = gf_affine(16, 0b10011, 3)
    out["AGL16.d5"] = gf_affine(16, 0b10011, 5)
    out["AGL16.d15"] = gf_affine(16, 0b10011, 15)
    for q in (5, 7, 11, 13):
        out[f"PSL2_{q}"] = mobius_group(q, "PSL")
        out[f"PGL2_{q}"] = mobius_group(q, "PGL")
    return out


def subgroups(elements):
    """The subgroups generated by one element, by a cyclic subgroup and one more element, and
    by one of those and a third: enough for the small groups listed."""
    els = list(elements)
    found = {frozenset(closure([a])) for a in els}
    for s in list(found):
        for a in els:
            if a in s:
                continue
            t = closure(list(s) + [a], limit=len(els))
            if t is not None:
                found.add(frozenset(t))
    for s in list(found):
        if len(s) * 2 < len(els):
            for a in els:
                if a not in s:
                    t = closure(list(s) + [a], limit=len(els))
                    if t is not None:
                        found.add(frozenset(t))
    return found


def coset_action(elements, sub):
    """G on the right cosets of sub: a map element -> permutation of the cosets."""
    cosets = []
    index = {}
    for g in elements:
        if g in index:
            continue
        c = frozenset(compose(h, g) for h in sub)
        for x in c:
            index[x] = len(cosets)
        cosets.append(c)
    act = {}
    for g in elements:
        act[g] = tuple(index[compose(next(iter(c)), g)] for c in cosets)
    return act, len(cosets)


def signature(perms):
    sig = []
    for p in perms:
        seen = [False] * len(p)
        cyc = []
        for x in range(len(p)):
            n = 0
            y = x
            while not seen[y]:
                seen[y] = True
                y = p[y]
                n += 1
            if n:
                cyc.append(n)
        sig.append(tuple(sorted(cyc)))
    return tuple(sorted(sig))


def has_sparse_element(sig, limits):
    """True when an element of prime order p (its cycle type in sig) fixes at most limits[p]
    points."""
    for cycles in sig:
        order = math.lcm(*cycles)
        if order in limits and cycles.count(1) <= limits[order]:
            return True
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--points", type=int, required=True)
    ap.add_argument("--min-order", type=int, default=6)
    ap.add_argument("--max-order", type=int, default=200)
    ap.add_argument("--max-fixed", type=int, default=4)
    ap.add_argument("--max-orbits", type=int, default=5, help="orbits of two or more points")
    ap.add_argument("--min-orbit", type=int, default=2)
    ap.add_argument("--groups", default="", help="comma-separated names, default all")
    ap.add_argument("--drop", default="",
                    help="P:F,... skip actions with an element of prime order P fixing at most F points")
    args = ap.parse_args()
    drop = {int(p): int(f) for p, f in (item.split(":") for item in args.drop.split(",") if item)}
    v = args.points
    wanted = set(args.groups.split(",")) if args.groups else None
    written = set()
    count = 0
    for name, gens in small_groups().items():
        if wanted and name not in wanted:
            continue
        els = closure(gens)
        if els is None or not args.min_order <= len(els) <= args.max_order:
            continue
        els = sorted(els)
        gens_at = [els.index(g) for g in gens]
        actions = {}
        for sub in subgroups(els):
            if len(sub) == len(els):
                continue
            act, deg = coset_action(els, sub)
            if deg < args.min_orbit or deg > v:
                continue
            key = (deg, signature([act[g] for g in els]))
            actions.setdefault(key, (deg, act))
        acts = sorted(actions.values(), key=lambda a: -a[0])
        for r in range(1, args.max_orbits + 1):
            for combo in itertools.combinations_with_replacement(range(len(acts)), r):
                degs = [acts[i][0] for i in combo]
                fixed = v - sum(degs)
                if fixed < 0 or fixed > args.max_fixed:
                    continue
                perms = []
                for g in els:
                    p = []
                    at = 0
                    for i in combo:
                        img = acts[i][1][g]
                        p.extend(at + x for x in img)
                        at += len(img)
                    p.extend(range(at, v))
                    perms.append(tuple(p))
                if len(set(perms)) != len(els):
                    continue  # not faithful: a smaller group, listed with it
                sig = signature(perms)
                if sig in written or has_sparse_element(sig, drop):
                    continue
                written.add(sig)
                print(f"# {name} |G|={len(els)} orbits {'+'.join(map(str, degs))} +{fixed}", file=sys.stderr)
                for i in gens_at:
                    print(" ".join(str(x + 1) for x in perms[i]))
                print()
                count += 1
    print(f"{count} actions", file=sys.stderr)


if __name__ == "__main__":
    main()
