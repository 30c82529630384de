#!/usr/bin/env python3
"""Mutation runs: does any test notice when the code goes wrong?

Each mutant changes one text in one source file. For each, in turn, the script
  - applies it (a text that does not occur exactly once is reported, never applied),
  - rebuilds only the test executables that the changed file goes into,
  - runs them (all their tests, or those the mutant names),
  - puts the file back as it was, whatever happened (a failed build, a crash,
    Ctrl-C, SIGTERM; a run killed outright is undone at the start of the next),
and at the end prints the mutants no test killed: each is a behaviour no test holds.

    tools/mutate.py [--build DIR] [--jobs N] [--only NAME] [--keep-going] MUTANTS...

--build   the configured test build (default build-test), built once beforehand
--jobs    ninja's -j (default 4)
--only    run only the mutants whose name contains this text (repeatable)
--hang    seconds after which a test executable counts as hung (default 900): a
          mutant may make a loop endless

A mutant file holds records separated by blank lines; '#' starts a comment line:

    name:  bca-short-read
    file:  config/bca_reader.cpp
    find:  if (got != dataLength) return
    repl:  if (false) return
    tests: Archives.*                    (optional gtest filter; default every test)

find and repl take \\n, \\t and \\\\ for a new line, a tab and a backslash; an empty
repl deletes the text. Paths are from the source root (this file's parent's parent).

A mutant is killed when a test fails that passes on the code as it stands (or
an executable crashes or hangs that does not there, or the mutant does not
compile). The executables of the file's own test folder run first, and the
first one to kill it ends its runs. Tests already failing do not count: where
an executable fails under a mutant, it is run again on the unchanged code. The exit status is 0 when every applied mutant
was killed, 1 when some survived, 2 on a usage or set-up error.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEST_ENV = {
    "SDL_AUDIODRIVER": "dummy",
    "SDL_VIDEODRIVER": "offscreen",
    "QUILL_NOTIFY_STDERR": "1",
    "ASAN_OPTIONS": "detect_leaks=0",
    "LIBGL_ALWAYS_SOFTWARE": "1",
}


class Abort(Exception):
    pass


def terminate(signum, frame):
    raise KeyboardInterrupt


# ---- the mutant list -------------------------------------------------------------------------------

def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(n, "\\" + n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_mutants(path):
    mutants, record, lineno = [], {}, 0

    def close():
        if not record:
            return
        where = f"{path}:{record['_line']}"
        for key in ("file", "find"):
            if key not in record:
                raise Abort(f"{where}: a mutant without '{key}:'")
        if "repl" not in record:
            raise Abort(f"{where}: a mutant without 'repl:' (leave it empty to delete the text)")
        record.setdefault("name", f"{os.path.basename(path)}:{record['_line']}")
        mutants.append(dict(record))
        record.clear()

    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip():
                close()
                continue
            if line.lstrip().startswith("#"):
                continue
            m = re.match(r"(name|file|find|repl|tests):\s?(.*)$", line)
            if not m:
                raise Abort(f"{path}:{lineno}: expected 'name:', 'file:', 'find:', 'repl:' or 'tests:'")
            key, value = m.group(1), m.group(2)
            if key in record:
                raise Abort(f"{path}:{lineno}: a second '{key}:' in one mutant (a blank line ends a mutant)")
            record.setdefault("_line", lineno)
            record[key] = unescape(value) if key in ("find", "repl") else value.strip()
    close()
    return mutants


# ---- putting files back ----------------------------------------------------------------------------

class Restorer:
    """Keeps a copy of the file being mutated in the build folder until it is put back, so that
    a run killed outright (SIGKILL, a power cut) is undone by the next run."""

    def __init__(self, build):
        self.dir = os.path.join(build, "mutate-pending")
        os.makedirs(self.dir, exist_ok=True)

    def _record(self):
        return os.path.join(self.dir, "record.json")

    def undo_leftover(self):
        rec = self._record()
        if not os.path.exists(rec):
            return
        with open(rec, encoding="utf-8") as f:
            path = json.load(f)["path"]
        shutil.copyfile(os.path.join(self.dir, "original"), path)
        os.remove(rec)
        print(f"mutate: put back {os.path.relpath(path, ROOT)}, left changed by a run that was killed")

    def save(self, path):
        shutil.copyfile(path, os.path.join(self.dir, "original"))
        tmp = self._record() + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump({"path": path}, f)
        os.replace(tmp, self._record())

    def put_back(self, path, original):
        # Written anew (never the old time stamp restored): the object built
        # from the mutant is then older than its source, and ninja rebuilds it.
        with open(path, "wb") as f:
            f.write(original)
        os.remove(self._record())


# ---- the build: which test executables a file goes into ----------------------------------------

def ninja(build, *args, capture=True):
    return subprocess.run(["ninja", "-C", build, *args], cwd=ROOT, text=True,
                          stdout=subprocess.PIPE if capture else None,
                          stderr=subprocess.STDOUT if capture else None)


def test_executables(build):
    """The GoogleTest executables under tests/ (their names start with test_)."""
    out = ninja(build, "-t", "targets", "all")
    if out.returncode != 0:
        raise Abort(f"ninja cannot list the targets of {build}:\n{out.stdout}")
    exes = []
    for line in out.stdout.splitlines():
        target, _, rule = line.rpartition(": ")
        if rule.startswith("CXX_EXECUTABLE_LINKER") and target.startswith("tests/") and \
                os.path.basename(target).startswith("test_"):
            exes.append(target)
    if not exes:
        raise Abort(f"no test executables in {build}: is it the test build?")
    return sorted(exes)


class Coverage:
    """Which test executables depend on a source file, through the objects that compile it
    (a .cpp) or include it (a header, from the depfiles of the last build)."""

    def __init__(self, build, exes):
        self.build = build
        self.inputs = {}  # as ninja names them (objects among them)
        self.files = {}  # the same, as real paths
        for exe in exes:
            out = ninja(build, "-t", "inputs", exe)
            if out.returncode != 0:
                raise Abort(f"ninja cannot list the inputs of {exe}:\n{out.stdout}")
            self.inputs[exe] = set(out.stdout.split())
            self.files[exe] = {os.path.realpath(os.path.join(build, i)) for i in self.inputs[exe]}
        self.headers = None

    def _header_users(self):
        users = {}
        out = ninja(self.build, "-t", "deps")
        obj = None
        for line in out.stdout.splitlines():
            if line and not line[0].isspace():
                obj = line.split(":")[0]
            elif line.strip() and obj:
                dep = os.path.realpath(os.path.join(self.build, line.strip()))
                users.setdefault(dep, set()).add(obj)
        return users

    def executables_for(self, source):
        real = os.path.realpath(source)
        covering = {exe for exe, files in self.files.items() if real in files}
        if not source.endswith((".cpp", ".cc", ".c")):
            if self.headers is None:
                self.headers = self._header_users()
            for obj in self.headers.get(real, ()):
                covering.update(e for e, inputs in self.inputs.items() if obj in inputs)
        return sorted(covering)


# ---- running the tests ------------------------------------------------------------------------------

FAILED = re.compile(r"^\[  FAILED  \] (\S+?)(?:, where .*)?$")


def run_tests(build, exe, gtest_filter, limit):
    """(the set of failed test names, whether it ended cleanly, seconds). A crash or a hang
    is an unclean end."""
    env = dict(os.environ, **TEST_ENV)
    args = [os.path.join(build, exe), "--gtest_brief=1"]
    if gtest_filter:
        args.append(f"--gtest_filter={gtest_filter}")
    start = time.monotonic()
    try:
        p = subprocess.run(args, cwd=os.path.join(build, os.path.dirname(exe)), env=env, text=True,
                           errors="replace", stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=limit)
    except subprocess.TimeoutExpired:
        return set(), False, time.monotonic() - start
    failed = {m.group(1) for m in map(FAILED.match, p.stdout.splitlines()) if m}
    clean = p.returncode == 0 or (p.returncode == 1 and failed)
    return failed, clean, time.monotonic() - start


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("mutants", nargs="+")
    ap.add_argument("--build", default="build-test")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", action="append", default=[])
    ap.add_argument("--hang", type=float, default=900)
    args = ap.parse_args()
    build = os.path.abspath(os.path.join(ROOT, args.build) if not os.path.isabs(args.build) else args.build)
    if not os.path.exists(os.path.join(build, "build.ninja")):
        raise Abort(f"{build} is not a configured ninja build")

    restorer = Restorer(build)
    restorer.undo_leftover()

    mutants = [m for f in args.mutants for m in read_mutants(f)]
    if args.only:
        mutants = [m for m in mutants if any(o in m["name"] for o in args.only)]
    if not mutants:
        raise Abort("no mutants to run")

    exes = test_executables(build)
    coverage = Coverage(build, exes)
    # Up to date first, those the mutants need: a header's users are known
    # from the depfiles of a build, so a header among the files needs them all.
    sources = {os.path.join(ROOT, m["file"]) for m in mutants if os.path.isfile(os.path.join(ROOT, m["file"]))}
    if all(f.endswith((".cpp", ".cc", ".c")) for f in sources):
        needed = sorted({e for f in sources for e in coverage.executables_for(f)})
    else:
        needed = exes
    if needed and ninja(build, f"-j{args.jobs}", *needed, capture=False).returncode != 0:
        raise Abort("the test executables do not build on the code as it stands")

    # An executable's run on the unchanged code, (failed tests, clean), is
    # only needed where it fails under a mutant: tests failing there already
    # do not count. Each (executable, filter) is run so once at most.
    baseline = {}

    def base(exe, flt):
        key = (exe, flt)
        if key not in baseline:
            if ninja(build, f"-j{args.jobs}", exe).returncode != 0:
                raise Abort(f"{exe} does not build on the code as it stands")
            failed, clean, _ = run_tests(build, exe, flt, args.hang)
            if failed or not clean:
                print(f"mutate: {exe} fails on the code as it stands"
                      + (f" ({', '.join(sorted(failed))}); those tests are not counted" if failed else
                         "; it judges no mutant"))
            baseline[key] = (failed, clean)
        return baseline[key]

    def new_failures(exe, flt, failed, clean):
        base_failed, base_clean = base(exe, flt)
        if not base_clean:
            return ""
        if not clean:
            return f"{os.path.basename(exe)} crashed or hung"
        new = sorted(failed - base_failed)
        return ", ".join(new[:3]) + (" ..." if len(new) > 3 else "")

    results = []  # (mutant, verdict, detail)
    for n, m in enumerate(mutants, 1):
        label = f"[{n}/{len(mutants)}] {m['name']} ({m['file']})"
        path = os.path.join(ROOT, m["file"])
        if not os.path.isfile(path):
            results.append((m, "not applied", "no such file"))
            print(f"{label}: no such file", flush=True)
            continue
        with open(path, "rb") as f:
            original = f.read()
        text = original.decode("utf-8", errors="surrogateescape")
        count = text.count(m["find"])
        if count != 1:
            results.append((m, "not applied", f"its text occurs {count} times"))
            print(f"{label}: not applied, its text occurs {count} times", flush=True)
            continue
        # The tests of the file's own folder first: they kill most mutants,
        # and a killed mutant needs no more runs.
        folder = "tests/" + m["file"].split("/")[0] + "/"
        covering = sorted(coverage.executables_for(path), key=lambda e: (not e.startswith(folder), e))
        if not covering:
            results.append((m, "not applied", "no test executable builds this file"))
            print(f"{label}: no test executable builds this file", flush=True)
            continue
        flt = m.get("tests")

        verdict, detail, undecided = "survived", "", []
        restorer.save(path)
        try:
            with open(path, "wb") as f:
                f.write(text.replace(m["find"], m["repl"], 1).encode("utf-8", errors="surrogateescape"))
            # Each executable is linked only when its turn comes: most
            # mutants die in the first, and linking them all costs more than
            # running it.
            for exe in covering:
                if ninja(build, f"-j{args.jobs}", exe).returncode != 0:
                    verdict, detail = "killed", "it does not compile"
                    break
                failed, clean, _ = run_tests(build, exe, flt, args.hang)
                if clean and not failed:
                    continue
                if (exe, flt) in baseline:
                    detail = new_failures(exe, flt, failed, clean)
                    if detail:
                        verdict = "killed"
                        break
                else:
                    undecided.append((exe, failed, clean))
        finally:
            restorer.put_back(path, original)
        # Failures whose run on the unchanged code is not known yet: judged now
        # the file is back.
        if verdict == "survived":
            for exe, failed, clean in undecided:
                detail = new_failures(exe, flt, failed, clean)
                if detail:
                    verdict = "killed"
                    break
        results.append((m, verdict, detail))
        print(f"{label}: {verdict}" + (f" by {detail}" if detail else ""), flush=True)

    # The build left as the code stands, not as the last mutant had it.
    if needed:
        ninja(build, f"-j{args.jobs}", *needed)

    applied = [r for r in results if r[1] != "not applied"]
    killed = sum(1 for r in applied if r[1] == "killed")
    survivors = [r for r in applied if r[1] == "survived"]
    skipped = [r for r in results if r[1] == "not applied"]
    print()
    print(f"mutate: {len(applied)} mutants applied, {killed} killed, {len(survivors)} survived"
          + (f"; {len(skipped)} not applied" if skipped else ""))
    for m, _, _ in survivors:
        print(f"  survived: {m['name']}  {m['file']}: {m['find'].strip()!r} -> {m['repl'].strip()!r}")
    for m, _, why in skipped:
        print(f"  not applied: {m['name']}  {m['file']}: {why}")
    return 1 if survivors else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, terminate)
    try:
        sys.exit(main())
    except Abort as e:
        print(f"mutate: {e}", file=sys.stderr)
        sys.exit(2)
    except KeyboardInterrupt:
        print("mutate: stopped; no file is left changed", file=sys.stderr)
        sys.exit(130)
