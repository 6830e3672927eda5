#!/usr/bin/env python3
"""Checks the structure of src/: every include of a project header names a header of the
including library or of one it links (directly or through another), and no circle between
source units (a name's .h and .cpp together) that is not one of the known ones in
layers-circles.txt beside this script (a line each, its units apart by spaces; a circle that
lies within a known one is known). Prints what breaks a rule and exits 1; silent and 0 when
the tree holds."""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LINK = re.compile(r"target_link_libraries\(\s*(\S+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?([^)]*)\)", re.S)


def libraries():
    """folder -> (library name, linked library names), from each folder's CMakeLists.txt."""
    libs = {}
    for folder in sorted(os.listdir(ROOT)):
        cmake = os.path.join(ROOT, folder, "CMakeLists.txt")
        if not os.path.isfile(cmake):
            continue
        text = open(cmake, encoding="utf-8").read()
        for target, linked in LINK.findall(text):
            if target == "kolvane_" + folder:
                words = re.findall(r"kolvane_\w+", linked)
                libs.setdefault(folder, set()).update(w[len("kolvane_"):] for w in words)
    return libs


def reachable(libs):
    out = {}
    for folder in libs:
        seen, todo = set(), [folder]
        while todo:
            f = todo.pop()
            if f in seen:
                continue
            seen.add(f)
            todo.extend(libs.get(f, ()))
        out[folder] = seen
    return out


def sources():
    """(folder, relative path) of every .h and .cpp under src/."""
    for folder in sorted(os.listdir(ROOT)):
        base = os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield folder, os.path.relpath(os.path.join(dirpath, name), base)


def main():
    libs = libraries()
    allowed = reachable(libs)
    files = list(sources())
    owner = {}
    for folder, rel in files:
        if rel.endswith(".h"):
            owner.setdefault(os.path.basename(rel), set()).add(folder)
    problems = []
    graph = {}
    for folder, rel in files:
        unit = (folder, os.path.splitext(os.path.basename(rel))[0])
        graph.setdefault(unit, set())
        text = open(os.path.join(ROOT, folder, rel), encoding="utf-8", errors="replace").read()
        for inc in INCLUDE.findall(text):
            name = os.path.basename(inc)
            holders = owner.get(name)
            if not holders:
                continue  # generated (version.h) or a Qt/system header
            if folder in holders:
                target = folder
            else:
                ok = holders & allowed.get(folder, {folder})
                if not ok:
                    problems.append(f"src/{folder}/{rel}: includes {inc} of {', '.join(sorted(holders))}, "
                                    f"which {folder} does not link")
                    continue
                target = sorted(ok)[0]
            dep = (target, os.path.splitext(name)[0])
            if dep != unit:
                graph[unit].add(dep)
    # Circles: strongly connected components of more than one unit (Tarjan, iterative).
    index, low, stack, on, comps, counter = {}, {}, [], set(), [], [0]
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]; counter[0] += 1
        stack.append(start); on.add(start)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in graph:
                    continue
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]; counter[0] += 1
                    stack.append(nxt); on.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    advanced = True
                    break
                if nxt in on:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    n = stack.pop(); on.discard(n); comp.append(n)
                    if n == node:
                        break
                if len(comp) > 1:
                    comps.append(sorted(comp))
    known = []
    baseline = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layers-circles.txt")
    for line in open(baseline, encoding="utf-8"):
        if line.strip() and not line.startswith("#"):
            known.append(set(line.split()))
    for comp in comps:
        names = [f"{f}/{u}" for f, u in comp]
        if not any(set(names) <= k for k in known):
            problems.append("new circle: " + " ".join(names))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
