"""Runs cbc on an LP file and reads its solution, for the Python searches here."""
import os
import subprocess


def solve(lp, seconds, log=None, threads=None):
    """Returns cbc's status line and the values of the variables it reports (none without a
    solution file). A solution file left by an earlier run is removed first, so it is never
    taken for this one."""
    sol = os.path.splitext(lp)[0] + ".sol"
    if os.path.exists(sol):
        os.remove(sol)
    cmd = ["cbc", lp, "sec", str(seconds)] + (["threads", str(threads)] if threads else []) + ["solve", "solu", sol]
    if log:
        with open(log, "w") as out:
            subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT, check=False)
    else:
        subprocess.run(cmd, capture_output=True, text=True, check=False)
    if not os.path.exists(sol):
        return "", {}
    lines = open(sol).read().splitlines()
    values = {}
    for line in lines[1:]:
        p = line.split()
        if len(p) >= 3:
            values[p[1]] = float(p[2])
    return (lines[0] if lines else ""), values


def has_solution(status):
    """Whether the status line stands for an integer solution (proven or the best at the limit)."""
    return status.startswith("Optimal") or status.startswith("Stopped on time - objective")


def is_infeasible(status):
    return "infeasible" in status.lower()
