#!/usr/bin/env python3
"""The dependency check: every quoted #include of src/, apps/, tests/ and bench/ runs down the layer
order written in docs/ARCHITECTURE.md (its ```layers block), and no two folders include each other,
directly or round a longer circle.

Usage: scripts/check_layers.py [REPO_DIR]     exit 0 when clean, 1 with one line per fault.

A folder is a unit of src/ (see UNIT_DEPTH: platform/render, toolkit/input, content/merger, ...;
framework with its payload catalogue is one unit). A test folder counts as the folder it mirrors,
tests/support and bench/ as the layers their includes need (support: the engine; bench: the top).
"""

import os
import re
import sys
from collections import defaultdict

# Folders of src/ whose sub-folders are units of their own.
UNIT_DEPTH = {"platform": 2, "toolkit": 2, "content": 2, "modes": 2, "apps": 2}
SOURCE_EXT = (".h", ".hpp", ".cpp", ".c")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)


def unit_of(rel):
    """The unit of a path below src/ (or apps/...) without its file name: 'platform/render', 'flow'."""
    parts = rel.split("/")[:-1]
    if not parts:
        return None
    depth = UNIT_DEPTH.get(parts[0], 1)
    # A file directly in content/ belongs to content itself, not to a sub-folder.
    return "/".join(parts[:depth]) if len(parts) >= depth else "/".join(parts)


def read_layers(doc):
    """Layers from the ```layers block, top first: [(name, [patterns])], plus 'only' rules."""
    text = open(doc, encoding="utf-8").read()
    m = re.search(r"```layers\n(.*?)```", text, re.S)
    if not m:
        sys.exit(f"check_layers: {doc} has no ```layers block")
    layers, only = [], {}
    for line in m.group(1).splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, _, rest = line.partition(":")
        if name.strip().startswith("only "):
            only[name.strip()[5:].strip()] = rest.split()
        else:
            layers.append((name.strip(), rest.split()))
    return layers, only


def matches(unit, pattern):
    if pattern.endswith("/*"):
        # The folder itself too: tests/platform/*.cpp test the whole engine.
        return unit.startswith(pattern[:-1]) or unit == pattern[:-2]
    return unit == pattern


def main():
    repo = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    layers, only = read_layers(os.path.join(repo, "docs", "ARCHITECTURE.md"))
    rank_cache = {}

    def rank(unit):
        if unit not in rank_cache:
            found = [i for i, (_, pats) in enumerate(layers) if any(matches(unit, p) for p in pats)]
            rank_cache[unit] = len(layers) - found[0] if found else None
        return rank_cache[unit]

    def only_allows(unit, target):
        for who, allowed in only.items():
            if matches(unit, who):
                return any(matches(target, a) for a in allowed)
        return True

    faults = []
    edges = defaultdict(lambda: defaultdict(list))  # unit -> unit -> [file:line]
    code_edges = defaultdict(set)  # the same without tests and benchmarks: the circles' graph

    def resolve(include, from_dir):
        """The unit an include names, or None for a header beside the includer (or a system one)."""
        if os.path.exists(os.path.join(from_dir, include)):
            local = os.path.relpath(os.path.join(from_dir, include), repo)
            if not local.startswith(("src/", "apps/")):
                return None
        for root in ("src", "apps", "tests"):
            if os.path.exists(os.path.join(repo, root, include)):
                if root == "tests":
                    top = include.split("/")[0]
                    return "tests/" + top if top in ("support", "fuzz") else unit_of(include)
                if root == "apps":
                    return unit_of("apps/" + include)
                return unit_of(include)
        return None

    def unit_of_file(rel):
        top = rel.split("/")[0]
        if top == "src":
            return unit_of(rel[4:])
        if top == "apps":
            return unit_of(rel)
        if top == "tests":
            sub = rel.split("/")[1]
            if sub in ("support", "fuzz"):
                return "tests/" + sub
            if sub == "app":
                return "apps/mzfootball"
            # tests/<folder>/... counts as src/<folder>/...
            return unit_of(rel[6:]) or sub
        if top == "bench":
            return "bench"
        return None

    for root in ("src", "apps", "tests", "bench"):
        for dirpath, _, files in os.walk(os.path.join(repo, root)):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, repo)
                src_unit = unit_of_file(rel)
                text = open(path, encoding="utf-8", errors="replace").read()
                for m in INCLUDE.finditer(text):
                    target = resolve(m.group(1), dirpath)
                    if target is None or target == src_unit:
                        continue
                    where = f"{rel}:{text.count(chr(10), 0, m.start()) + 1}"
                    edges[src_unit][target].append(where)
                    if root in ("src", "apps"):
                        code_edges[src_unit].add(target)

    special = {"tests/support": "platform/*", "tests/fuzz": None, "bench": None}
    for src_unit, targets in sorted(edges.items()):
        for target, wheres in sorted(targets.items()):
            if target == "tests/support":
                if src_unit.startswith("tests/") and src_unit != "tests/support":
                    continue
                # Every test suite may use the harness; nothing else may.
                if src_unit not in special and not any(w.startswith("tests/") for w in wheres):
                    faults.append(f"{wheres[0]}: {src_unit} includes the test harness")
                continue
            if src_unit in special:
                limit = special[src_unit]
                if limit and not matches(target, limit):
                    faults.append(f"{wheres[0]}: {src_unit} may only include {limit}, not {target}")
                continue
            r_src, r_dst = rank(src_unit), rank(target)
            for unit, r in ((src_unit, r_src), (target, r_dst)):
                if r is None:
                    faults.append(f"{wheres[0]}: folder {unit} has no layer in docs/ARCHITECTURE.md")
            if r_src is None or r_dst is None:
                continue
            if r_dst > r_src:
                faults.append(f"{wheres[0]}: {src_unit} ({layers[len(layers) - r_src][0]}) includes "
                              f"{target} ({layers[len(layers) - r_dst][0]}), a higher layer")
            elif not only_allows(src_unit, target):
                faults.append(f"{wheres[0]}: {src_unit} may not include {target}")

    # Circles among the units (tests count as their folders): any strongly connected set.
    graph = code_edges
    index, low, stack, on_stack, sccs, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in graph.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            scc = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                scc.append(w)
                if w == v:
                    break
            if len(scc) > 1:
                sccs.append(sorted(scc))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    for scc in sccs:
        members = set(scc)
        links = [f"{a} -> {b} ({next(w for w in edges[a][b] if not w.startswith(('tests/', 'bench/')))})"
                 for a in scc for b in sorted(code_edges[a]) if b in members]
        faults.append("folders include each other: " + "; ".join(links))

    for f in faults:
        print(f"check_layers: {f}")
    if faults:
        print(f"check_layers: {len(faults)} include(s) against the layer order of docs/ARCHITECTURE.md")
        return 1
    units = len(edges)
    print(f"check_layers: {units} folders, every include runs down the layers of docs/ARCHITECTURE.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
