"""CNF building and one CaDiCaL run, shared by the SAT searches (triple_sat.py, base_rows_sat.py)."""
import itertools
import os
import subprocess
import tempfile


class Formula:
    def __init__(self, variables=0):
        self.count = variables
        self.clauses = []

    def new(self):
        self.count += 1
        return self.count

    def counter(self, xs, most):
        """out[j] is true exactly when at least j of xs are (j = 1..most), by a sequential counter.

        out[0] is True, the Python value: no variable is spent on it."""
        prev = [True] + [None] * most
        for x in xs:
            cur = [True] + [None] * most
            for j in range(1, most + 1):
                a, b = prev[j], prev[j - 1]
                if b is None:
                    continue
                c = self.new()
                cur[j] = c
                if a is not None:
                    self.clauses.append([-a, c])
                self.clauses.append([-x, c] if b is True else [-b, -x, c])
                if b is not True:
                    self.clauses.append([-c] + ([a] if a is not None else []) + [b])
                self.clauses.append([-c, x] + ([a] if a is not None else []))
            prev = cur
        return prev

    def write(self, path):
        with open(path, "w") as out:
            out.write(f"p cnf {self.count} {len(self.clauses)}\n")
            for clause in self.clauses:
                out.write(" ".join(map(str, clause)) + " 0\n")


def solve(formula, seconds=0, cnf=None):
    """Runs CaDiCaL on the formula, written to cnf if given (else to a temporary file that is
    removed). Returns CaDiCaL's status line and the set of true variables."""
    with tempfile.TemporaryDirectory() as work:
        path = cnf or os.path.join(work, "formula.cnf")
        formula.write(path)
        cmd = ["cadical", "-q"] + (["-t", str(seconds)] if seconds else []) + [path]
        lines = subprocess.run(cmd, capture_output=True, text=True).stdout.splitlines()
    status = next((line for line in lines if line.startswith("s ")), "no answer within the time")
    model = {int(x) for line in lines if line.startswith("v ")
             for x in line.split()[1:] if int(x) > 0}
    return status, model


def open_sets(rows, v, t):
    """How many t-sets of v points no row covers."""
    covered = {s for r in rows for s in itertools.combinations(r, t)}
    return sum(1 for s in itertools.combinations(range(v), t) if s not in covered)


def write_rows(rows, path):
    with open(path, "w") as out:
        out.writelines(" ".join(str(p + 1) for p in r) + "\n" for r in rows)
