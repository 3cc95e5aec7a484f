#!/usr/bin/env python3
"""Runs clang-tidy (the checks of .clang-tidy) over every source of a build's compile_commands.json,
in parallel, and fails when any finding is left.

Usage: scripts/clang_tidy.py [BUILD_DIR] [--jobs N] [--no-cache]     (default: build/release)
  --jobs defaults to $CMAKE_BUILD_PARALLEL_LEVEL, else the number of cores.

A file's clean result is cached outside the repository ($XDG_CACHE_HOME/mzfootball/clang-tidy,
else ~/.cache/...), keyed by the code (comments left out, but those naming NOLINT) of the file and
of every project header it includes (from the build's dependency log), every .clang-tidy of the
checkout (tests/ and bench/ have their own), the compile flags and the clang-tidy version, all by
their place in the checkout, so that clones and worktrees share it: an unchanged file is not looked
at again. Generated and third-party files are skipped.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SOURCE_ROOTS = ("src/", "apps/", "tests/", "bench/")


def project_deps(build):
    """Object file -> the project headers it includes, from ninja's dependency log."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if not line.startswith(" ") and line.strip():
            current = line.split(":", 1)[0]
            deps[current] = []
        elif current and line.strip():
            path = os.path.realpath(os.path.join(build, line.strip()))
            if path.startswith(REPO + os.sep) and "/build/" not in path[len(REPO):]:
                deps[current].append(path)
    return deps


# A comment, a string or character literal; a comment that carries NOLINT is kept.
TOKENS = re.compile(rb'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def code_of(text):
    """The text without its comments (but those naming NOLINT): a clean result holds whatever a
    comment says, so editing one does not send the file and its includers through again."""
    def keep(m):
        t = m.group(0)
        return t if t[:1] in (b'"', b"'") or b"NOLINT" in t else b" "
    return TOKENS.sub(keep, text)


def digest(paths, extra):
    """The key of a result: the files by their place in the checkout (not on the disk, so that
    every clone and worktree shares the cache) and their code, and `extra`."""
    h = hashlib.sha256(extra.encode())
    for p in sorted(set(paths)):
        h.update(os.path.relpath(p, REPO).encode())
        try:
            with open(p, "rb") as f:
                h.update(code_of(f.read()))
        except OSError:
            h.update(b"missing")
    return h.hexdigest()


def Ours(line):
    """The finding with the path of the file in the checkout; None for a file not ours."""
    path, _, rest = line.partition(":")
    real = os.path.realpath(path)
    rel = os.path.relpath(real, REPO)
    return f"{rel}:{rest}" if rel.startswith(SOURCE_ROOTS) else None


def main():
    args = sys.argv[1:]
    build = os.path.join(REPO, "build", "release")
    jobs = int(os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or os.cpu_count() or 2)
    use_cache = True
    while args:
        a = args.pop(0)
        if a == "--jobs":
            jobs = int(args.pop(0))
        elif a == "--no-cache":
            use_cache = False
        else:
            build = os.path.abspath(a)
    db = os.path.join(build, "compile_commands.json")
    if not os.path.exists(db):
        sys.exit(f"clang_tidy: {db} is missing (configure the build first)")
    tidy = os.environ.get("CLANG_TIDY", "clang-tidy")
    try:
        version = subprocess.run([tidy, "--version"], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        sys.exit("clang_tidy: clang-tidy is not installed (scripts/setup.sh installs it)")
    configs = subprocess.run(["git", "ls-files", "--", ".clang-tidy", "*/.clang-tidy"], cwd=REPO,
                             capture_output=True, text=True).stdout.split() or [".clang-tidy"]
    config = "".join(p + open(os.path.join(REPO, p)).read() for p in sorted(configs))
    cache_dir = os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")),
                             "mzfootball", "clang-tidy")
    os.makedirs(cache_dir, exist_ok=True)

    entries = json.load(open(db))
    deps = project_deps(build)
    work = []
    for e in entries:
        src = os.path.realpath(os.path.join(e["directory"], e["file"]))
        rel = os.path.relpath(src, REPO)
        if not rel.startswith(SOURCE_ROOTS) or not rel.endswith((".cpp", ".c")):
            continue
        command = e.get("command") or shlex.join(e["arguments"])
        obj = re.search(r"-o (\S+)", command)
        headers = deps.get(obj.group(1), []) if obj else []
        flags = re.sub(r"-o \S+", "", command).replace(REPO, "")
        key = digest([src] + headers, version + config + flags)
        work.append((rel, src, key))

    def run(item):
        rel, src, key = item
        cached = os.path.join(cache_dir, key)
        if use_cache and os.path.exists(cached):
            return rel, open(cached).read(), True
        # The compiler's own warnings are g++'s to give (-Werror there); clang's differ and are not
        # the checks asked for.
        p = subprocess.run([tidy, "-p", build, "--quiet", "--extra-arg=-Wno-unknown-warning-option",
                            "--extra-arg=-Wno-error", src],
                           capture_output=True, text=True, cwd=REPO)
        findings = "\n".join(Ours(l) for l in p.stdout.splitlines()
                             if re.search(r": (warning|error):", l) and Ours(l))
        if p.returncode != 0 and not findings:
            findings = f"{rel}: clang-tidy failed:\n{p.stderr.strip()[-2000:]}"
        if not findings:
            with open(cached + ".tmp", "w") as f:
                f.write("")
            os.replace(cached + ".tmp", cached)
        return rel, findings, False

    seen, fresh, dirty = set(), 0, 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for rel, findings, was_cached in pool.map(run, work):
            fresh += not was_cached
            if findings:
                dirty += 1
                for line in findings.splitlines():
                    if line not in seen:  # a header's finding shows once, not per includer
                        seen.add(line)
                        print(line)
    print(f"clang_tidy: {len(work)} files ({fresh} checked now, {len(work) - fresh} unchanged), "
          f"{len(seen)} finding(s)")
    return 1 if seen else 0


if __name__ == "__main__":
    sys.exit(main())
