#!/usr/bin/python3
"""Runs clang-tidy over the translation units of a Ninja build, in parallel, and keeps
each unit's result in the build folder, keyed by what the result depends on: the
compile command, the source, every header it included (ninja's own record of the last
build), the clang-tidy configuration and version, and this script. A second run checks
only the units whose key changed. Every finding is named by the file it is in.

Called by scripts/check-tidy.sh (which installs clang-tidy); see there for the usage.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

TIDY = "clang-tidy-14"
# The compile commands are gcc's, the compiler of record: its optimisation flags mean
# nothing to clang, and its warnings (with -Werror) are the build's business, not
# clang-tidy's (clang's -Wconversion, for one, is not gcc's).
EXTRA_ARGS = [
    "--extra-arg=-Wno-ignored-optimization-argument",
    "--extra-arg=-Wno-unknown-warning-option",
    "--extra-arg=-Wno-error",
]
DIAG = re.compile(r"^(/[^:\s]+):(\d+):(\d+): (warning|error|note): ")


def sha(data):
    return hashlib.sha256(data).hexdigest()


class Hasher:
    """Fingerprints of files, each file read once. Files of the tree and of the build
    are hashed by content (a checkout touches times only); installed files (system and
    Qt headers) by size and time, which their package manager keeps."""

    def __init__(self, own_roots):
        self.own = tuple(r.rstrip("/") + "/" for r in own_roots)
        self.memo = {}

    def __call__(self, path):
        got = self.memo.get(path)
        if got is None:
            try:
                if path.startswith(self.own):
                    with open(path, "rb") as f:
                        got = sha(f.read())
                else:
                    st = os.stat(path)
                    got = f"{st.st_size}:{st.st_mtime_ns}"
            except OSError:
                got = "missing"
            self.memo[path] = got
        return got


def ninja_deps(build):
    """Object file (as in the compile command) -> headers it included when last built."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True,
                         text=True, check=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            obj, _, state = line.partition(": #deps")
            current = [] if "(VALID)" in state else None
            if current is not None:
                deps[obj] = current
        elif current is not None:
            current.append(line.strip())
    return deps


def object_of(command):
    words = shlex.split(command)
    for i, w in enumerate(words[:-1]):
        if w == "-o":
            return words[i + 1]
    return None


def salt(root):
    parts = [subprocess.run([TIDY, "--version"], capture_output=True, text=True).stdout]
    parts += EXTRA_ARGS
    for path in (os.path.join(root, ".clang-tidy"), os.path.abspath(__file__)):
        with open(path, "rb") as f:
            parts.append(sha(f.read()))
    return "\n".join(parts)


def unit_key(base, entry, deps, fingerprint):
    """None when the build has no record of the unit's headers (not built yet)."""
    obj = object_of(entry["command"])
    headers = deps.get(obj)
    if headers is None:
        return None
    h = hashlib.sha256(base.encode())
    h.update(entry["directory"].encode() + b"\0" + entry["command"].encode() + b"\0")
    for dep in [entry["file"]] + headers:
        path = os.path.normpath(os.path.join(entry["directory"], dep))
        h.update(path.encode() + b"\0" + fingerprint(path).encode() + b"\0")
    return h.hexdigest()


def run_tidy(build, path):
    proc = subprocess.run([TIDY, "-p", build, "--quiet", *EXTRA_ARGS, path],
                          capture_output=True, text=True)
    return proc.returncode, proc.stdout + proc.stderr


def findings(output):
    """Blocks of diagnostics (a warning or error with its source lines and notes), by
    the file the finding is in."""
    blocks, block = [], None
    for line in output.splitlines():
        m = DIAG.match(line)
        if m and m.group(4) != "note":
            block = [m.group(1), [line]]
            blocks.append(block)
        elif block is not None and not re.match(r"^\d+ warnings? (and \d+ errors? )?generated", line):
            block[1].append(line)
    return [(path, "\n".join(lines)) for path, lines in blocks]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("files", nargs="*", help="sources relative to the root (default: all)")
    args = ap.parse_args()
    root, build = os.path.abspath(args.root), os.path.abspath(args.build)
    start = time.monotonic()

    with open(os.path.join(build, "compile_commands.json")) as f:
        units = {e["file"]: e for e in json.load(f)}
    if args.files:
        wanted = [os.path.abspath(os.path.join(root, p)) for p in args.files]
        missing = [p for p in wanted if p not in units]
        if missing:
            for p in missing:
                print(f"tidy: {os.path.relpath(p, root)} is not compiled in {build}",
                      file=sys.stderr)
            return 2
        whole = False
    else:
        tracked = subprocess.run(["git", "-C", root, "ls-files", "*.cpp"], capture_output=True,
                                 text=True, check=True).stdout.split()
        # The fuzz targets are built by clang in build-fuzz/ only.
        wanted = [os.path.join(root, p) for p in tracked if not p.startswith("fuzz/")]
        wanted = [p for p in wanted if p in units]
        whole = True

    cache = os.path.join(build, "tidy-cache")
    os.makedirs(cache, exist_ok=True)
    base, deps, fingerprint = salt(root), ninja_deps(build), Hasher([root, build])
    keys = {p: unit_key(base, units[p], deps, fingerprint) for p in wanted}

    results, todo = {}, []
    for p in wanted:
        log = keys[p] and os.path.join(cache, keys[p])
        if log and os.path.exists(log):
            with open(log) as f:
                results[p] = (0, f.read())
        else:
            todo.append(p)

    crashed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for p, (rc, out) in zip(todo, pool.map(lambda p: run_tidy(build, p), todo)):
            found = findings(out)
            if rc != 0 and not found:
                crashed.append((p, out))
                continue
            results[p] = (rc, out)
            if keys[p]:
                tmp = os.path.join(cache, keys[p] + ".tmp")
                with open(tmp, "w") as f:
                    f.write(out)
                os.replace(tmp, os.path.join(cache, keys[p]))

    if whole:
        # Results of units as they no longer are would only pile up.
        used = set(keys.values())
        for name in os.listdir(cache):
            if name not in used:
                os.remove(os.path.join(cache, name))

    by_file = {}
    for p in wanted:
        for path, text in findings(results.get(p, (0, ""))[1]):
            by_file.setdefault(path, {})[text] = None
    for path in sorted(by_file):
        print(f"== {os.path.relpath(path, root)}")
        for text in by_file[path]:
            print(text.replace(root + "/", ""))
    for p, out in crashed:
        print(f"== {os.path.relpath(p, root)}: clang-tidy failed\n{out}", file=sys.stderr)

    secs = time.monotonic() - start
    summary = (f"{len(wanted)} units, {len(todo)} checked now, "
               f"{len(wanted) - len(todo)} unchanged since their last check, {secs:.0f} s")
    if by_file or crashed:
        names = ", ".join(os.path.relpath(p, root) for p in sorted(by_file))
        print(f"tidy: findings in {len(by_file)} files ({names}); {summary}", file=sys.stderr)
        return 1
    print(f"tidy: ok ({summary})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
