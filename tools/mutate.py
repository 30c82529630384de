#!/usr/bin/env python3
"""Mutation runs: does any test notice when the code goes wrong?

Usage, from the source root, with the test build configured and built once:

    tools/mutate.py tools/mutants/input-files-and-quest.txt
    tools/mutate.py --only volume --jobs 2 tools/mutants/*.txt

Each mutant changes one text in one source file. For each, in turn, the script
  - applies it (a text that does not occur exactly once is reported, never applied),
  - rebuilds only the executables that its tests need (ninja with --jobs, in the
    existing build folder: it never configures; every build the script makes,
    of the code as it stands or of a mutant, takes --jobs),
  - runs the tests that hold it (a gtest filter, or a ctest), or, when it names
    none, every test of the executables the file goes into,
  - stops at the first executable that fails: the mutant is killed,
  - puts the file back as it was, whatever happened (a failed build, a crash,
    Ctrl-C, SIGTERM; a run killed outright is undone at the start of the next),
and at the end rebuilds what it built from a mutant, so the build matches the
source again, and prints the mutants no test killed (each is a behaviour no
test holds, or a filter that names the wrong test), those that did not build
and those it could not apply.

    tools/mutate.py [--build DIR] [--jobs N] [--only NAME] [--hang S] MUTANTS...

--build   the configured test build (default build-test)
--jobs    ninja's -j (default 3)
--only    run only the mutants whose name contains this text (repeatable)
--hang    the most seconds a test run may take (default 900); a run is also
          cut off at 20 times its time on the unchanged code (2 minutes at
          least): a mutant may make a loop endless

A mutant file holds records separated by blank lines; '#' starts a comment line:

    name:  bca-short-read
    file:  config/bca_reader.cpp
    find:  if (got != dataLength) return
    repl:  if (false) return
    tests: Archives.APackedMemberReadShortIsRefused   (a gtest filter)
    ctest: close_notice                               (or a ctest's name)

find and repl take \\n, \\t and \\\\ for a new line, a tab and a backslash; an empty
repl deletes the text. Paths are from the source root (this file's parent's parent).
With 'tests:' only the executables that hold a test the filter names are built
and run (a filter that names none is reported, not run); with 'ctest:' the
executables its command runs are built and the ctest is run; with neither,
every test executable the file goes into, its own test folder's first.

A mutant is killed when a test fails that passes on the code as it stands (or
an executable crashes or hangs that does not there). Each executable's run on
the unchanged code is made once, before its first mutant; tests already
failing there do not count. A mutant that does not build is no kill: it tells
nothing of the tests, and is a fault of the list, as is one that cannot be
applied (its text gone or changed, its file moved, its filter naming no
test): the list has gone stale with the code. The exit status is 0 when every
mutant was applied, built and killed; 1 when some survived, did not build or
could not be applied; 2 on a usage or set-up error.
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
SOURCES = (".cpp", ".cc", ".c")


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


KEYS = ("name", "file", "find", "repl", "tests", "ctest")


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
        if "tests" in record and "ctest" in record:
            raise Abort(f"{where}: a mutant with both 'tests:' and 'ctest:'")
        for key in ("tests", "ctest"):
            if key in record and not record[key]:
                raise Abort(f"{where}: an empty '{key}:'")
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
            m = re.match(r"(" + "|".join(KEYS) + r"):\s?(.*)$", line)
            if not m:
                raise Abort(f"{path}:{lineno}: expected one of " + ", ".join(f"'{k}:'" for k in KEYS))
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


class Mutated:
    """The mutant's text in its file for the length of a with-block; the file as it was after it,
    however the block ends."""

    def __init__(self, restorer, path, original, text):
        self.restorer, self.path, self.original, self.text = restorer, path, original, text

    def __enter__(self):
        self.restorer.save(self.path)
        with open(self.path, "wb") as f:
            f.write(self.text)
        return self

    def __exit__(self, *exc):
        self.restorer.put_back(self.path, self.original)
        return False


# ---- the build: which executables a file goes into ------------------------------------------------

def ninja(build, *args, capture=True):
    return subprocess.run(["ninja", "-C", build, *args], cwd=ROOT, text=True,
                          stdout=subprocess.PIPE if capture else None,
                          stderr=subprocess.STDOUT if capture else None)


def make(build, jobs, *targets):
    """Builds targets with the run's --jobs: never with ninja's own default, which takes every core."""
    return ninja(build, f"-j{jobs}", *targets)


def executables(build):
    """Every executable ninja links, and those of them under tests/ whose names start with test_:
    the GoogleTest executables."""
    out = ninja(build, "-t", "targets", "all")
    if out.returncode != 0:
        raise Abort(f"ninja cannot list the targets of {build}:\n{out.stdout}")
    linked = set()
    for line in out.stdout.splitlines():
        target, _, rule = line.rpartition(": ")
        if rule.startswith("CXX_EXECUTABLE_LINKER") or rule.startswith("C_EXECUTABLE_LINKER"):
            linked.add(target)
    tests = sorted(t for t in linked
                   if t.startswith("tests/") and os.path.basename(t).startswith("test_"))
    if not tests:
        raise Abort(f"no test executables in {build}: is it the test build?")
    return linked, tests


class Coverage:
    """Which executables depend on a source file, through the objects that compile it (a .cpp)
    or include it (a header, from the depfiles of the last build). Each executable's inputs are
    asked of ninja when first needed."""

    def __init__(self, build):
        self.build = build
        self.inputs = {}  # as ninja names them (objects among them)
        self.files = {}  # the same, as real paths
        self.headers = None

    def _know(self, exe):
        if exe in self.inputs:
            return
        out = ninja(self.build, "-t", "inputs", exe)
        if out.returncode != 0:
            raise Abort(f"ninja cannot list the inputs of {exe}:\n{out.stdout}")
        self.inputs[exe] = set(out.stdout.split())
        self.files[exe] = {os.path.realpath(os.path.join(self.build, i)) for i in self.inputs[exe]}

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

    def covers(self, exe, source):
        self._know(exe)
        real = os.path.realpath(source)
        if real in self.files[exe]:
            return True
        if source.endswith(SOURCES):
            return False
        if self.headers is None:
            self.headers = self._header_users()
        return any(obj in self.inputs[exe] for obj in self.headers.get(real, ()))


# ---- running the tests ------------------------------------------------------------------------------

# A failed test's line, in the brief form (with its time) and the summary's
# (a parameterised one's with ", where ..."); the summary's count line has
# no suite.
FAILED = re.compile(r"^\[  FAILED  \] ([A-Za-z_][\w/]*\.[\w/]+)")


def env():
    return dict(os.environ, **TEST_ENV)


def listed_tests(build, exe, gtest_filter):
    """The names of the tests of an executable that a filter takes (the executable as built)."""
    p = subprocess.run([os.path.join(build, exe), "--gtest_list_tests", f"--gtest_filter={gtest_filter}"],
                       cwd=os.path.join(build, os.path.dirname(exe)), env=env(), text=True,
                       errors="replace", stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    names, suite = [], ""
    for line in p.stdout.splitlines():
        if not line.strip():
            continue
        if not line[0].isspace():
            suite = line.split("#")[0].strip()
        else:
            names.append(suite + line.split("#")[0].strip())
    return names


class Run:
    """One run: the failed test names, whether it ended cleanly (no crash, no hang), seconds."""

    def __init__(self, failed, clean, seconds, tail=""):
        self.failed, self.clean, self.seconds, self.tail = failed, clean, seconds, tail

    @property
    def passed(self):
        return self.clean and not self.failed


def run_gtest(build, exe, gtest_filter, limit):
    args = [os.path.join(build, exe), "--gtest_brief=1"]
    if gtest_filter:
        args.append(f"--gtest_filter={gtest_filter}")
    start = time.monotonic()
    try:
        p = subprocess.run(args, cwd=os.path.join(build, os.path.dirname(exe)), env=env(), text=True,
                           errors="replace", stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=limit)
    except subprocess.TimeoutExpired:
        return Run(set(), False, time.monotonic() - start)
    failed = {m.group(1) for m in map(FAILED.match, p.stdout.splitlines()) if m}
    clean = p.returncode == 0 or (p.returncode == 1 and bool(failed))
    return Run(failed, clean, time.monotonic() - start, p.stdout[-2000:])


def run_ctest(build, name, limit):
    start = time.monotonic()
    try:
        # The environment as it is: a ctest sets its own (a run on a virtual
        # display must not be sent to the offscreen driver the executables use).
        p = subprocess.run(["ctest", "-R", f"^{re.escape(name)}$", "--output-on-failure"], cwd=build,
                           text=True, errors="replace", stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=limit)
    except subprocess.TimeoutExpired:
        return Run(set(), False, time.monotonic() - start)
    if re.search(r"No tests were found", p.stdout):
        raise Abort(f"no ctest named {name}")
    failed = set() if p.returncode == 0 else {name}
    return Run(failed, True, time.monotonic() - start, p.stdout[-2000:])


def ctest_targets(build, name, linked):
    """The executables a ctest's command runs, as ninja names them."""
    p = subprocess.run(["ctest", "--show-only=json-v1", "-R", f"^{re.escape(name)}$"], cwd=build,
                       text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        tests = json.loads(p.stdout)["tests"]
    except (ValueError, KeyError):
        raise Abort(f"ctest cannot tell the command of {name}:\n{p.stdout}")
    if len(tests) != 1:
        raise Abort(f"{len(tests)} ctests are named {name}")
    targets = []
    for arg in tests[0].get("command", []):
        if os.path.isabs(arg):
            rel = os.path.relpath(arg, build)
            if rel in linked:
                targets.append(rel)
    return targets


# ---- the runs -------------------------------------------------------------------------------------

class Judge:
    """Builds and runs one mutant's executables; knows each run on the unchanged code."""

    def __init__(self, build, jobs, hang):
        self.build, self.jobs, self.hang = build, jobs, hang
        self.baseline = {}  # (what, filter) -> Run on the code as it stands
        self.built_from_mutants = set()

    def make(self, *targets):
        return make(self.build, self.jobs, *targets)

    def run(self, step, limit):
        kind, what, flt = step
        return run_ctest(self.build, what, limit) if kind == "ctest" else run_gtest(self.build, what, flt, limit)

    def base(self, step):
        """The step's run on the code as it stands (the file not changed): built and run once."""
        if step not in self.baseline:
            kind, what, flt = step
            out = self.make(*step_targets(step))
            if out.returncode != 0:
                raise Abort(f"{what} does not build on the code as it stands:\n{out.stdout[-3000:]}")
            result = self.run(step, self.hang)
            if not result.clean:
                print(f"mutate: {what} crashes or hangs on the code as it stands; it judges no mutant")
            elif result.failed:
                print(f"mutate: {what} fails on the code as it stands ({', '.join(sorted(result.failed))});"
                      " those tests are not counted")
                if kind == "ctest":
                    for line in result.tail.splitlines()[-8:]:
                        print(f"    | {line}")
            self.baseline[step] = result
        return self.baseline[step]

    def limit(self, base):
        return min(self.hang, max(120.0, 20 * base.seconds))

    def judge(self, step, mutated):
        """(verdict, detail): ("killed", what failed), ("survived", ""), or ("failed to build",
        the build's last words). The file is changed only while the step builds and runs."""
        kind, what, flt = step
        base = self.base(step)
        if not base.clean:
            return "survived", ""
        targets = step_targets(step)
        with mutated:
            self.built_from_mutants.update(targets)
            out = self.make(*targets)
            if out.returncode != 0:
                errors = [line for line in out.stdout.splitlines() if "error" in line.lower()]
                return "failed to build", (errors or out.stdout.splitlines() or ["ninja failed"])[0].strip()
            result = self.run(step, self.limit(base))
        if not result.clean:
            # Its last lines: a crash the mutant causes is told apart from
            # one of the build or the machine.
            for line in result.tail.splitlines()[-8:]:
                print(f"    | {line}")
            return "killed", f"{os.path.basename(what)} crashed or hung"
        new = sorted(result.failed - base.failed)
        if not new:
            return "survived", ""
        return "killed", ", ".join(new[:3]) + (" ..." if len(new) > 3 else "")


CTEST_TARGETS = {}


def step_targets(step):
    kind, what, _ = step
    return CTEST_TARGETS[what] if kind == "ctest" else [what]


def plan(m, path, build, jobs, linked, tests, coverage):
    """The steps that judge a mutant, in order: ("gtest", executable, filter) or ("ctest",
    name, None); or a string saying why there are none."""
    if "ctest" in m:
        name = m["ctest"]
        if name not in CTEST_TARGETS:
            CTEST_TARGETS[name] = ctest_targets(build, name, linked)
        if not any(coverage.covers(t, path) for t in CTEST_TARGETS[name]):
            return f"the ctest {name} runs no executable that builds this file"
        return [("ctest", name, None)]
    folder = "tests/" + m["file"].split("/")[0] + "/"
    covering = sorted((e for e in tests if coverage.covers(e, path)),
                      key=lambda e: (not e.startswith(folder), e))
    if not covering:
        return "no test executable builds this file"
    flt = m.get("tests")
    if not flt:
        return [("gtest", exe, None) for exe in covering]
    holding = []
    for exe in covering:
        if not os.path.exists(os.path.join(build, exe)) and make(build, jobs, exe).returncode != 0:
            raise Abort(f"{exe} does not build on the code as it stands")
        if listed_tests(build, exe, flt):
            holding.append(exe)
    if not holding:
        return f"no executable that builds this file holds a test named by {flt}"
    return [("gtest", exe, flt) for exe in holding]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("mutants", nargs="+")
    ap.add_argument("--build", default="build-test")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--only", action="append", default=[])
    ap.add_argument("--hang", type=float, default=900)
    args = ap.parse_args()
    build = os.path.abspath(os.path.join(ROOT, args.build) if not os.path.isabs(args.build) else args.build)
    if not os.path.exists(os.path.join(build, "build.ninja")):
        raise Abort(f"{build} is not a configured ninja build")
    started = time.monotonic()

    restorer = Restorer(build)
    restorer.undo_leftover()

    mutants = [m for f in args.mutants for m in read_mutants(f)]
    if args.only:
        mutants = [m for m in mutants if any(o in m["name"] for o in args.only)]
    if not mutants:
        raise Abort("no mutants to run")

    linked, tests = executables(build)
    coverage = Coverage(build)
    judge = Judge(build, args.jobs, args.hang)
    results = []  # (mutant, verdict, detail)
    try:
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
            steps = plan(m, path, build, args.jobs, linked, tests, coverage)
            if isinstance(steps, str):
                results.append((m, "not applied", steps))
                print(f"{label}: not applied, {steps}", flush=True)
                continue
            mutant_text = text.replace(m["find"], m["repl"], 1).encode("utf-8", errors="surrogateescape")
            mutated = Mutated(restorer, path, original, mutant_text)
            verdict, detail, t0 = "survived", "", time.monotonic()
            for step in steps:
                verdict, detail = judge.judge(step, mutated)
                if verdict != "survived":
                    break
            results.append((m, verdict, detail))
            told = {"killed": f" by {detail}", "failed to build": f": {detail}"}.get(verdict, "")
            print(f"{label}: {verdict}{told} ({time.monotonic() - t0:.0f} s)", flush=True)
    finally:
        # The build left as the code stands, not as the last mutant had it.
        if judge.built_from_mutants:
            print("mutate: rebuilding what was built from mutants", flush=True)
            judge.make(*sorted(judge.built_from_mutants))

    def having(verdict):
        return [r for r in results if r[1] == verdict]
    killed, survivors, unbuilt, skipped = (having(v) for v in ("killed", "survived", "failed to build",
                                                                "not applied"))
    print()
    print(f"mutate: {len(results)} mutants: {len(killed)} killed, {len(survivors)} survived,"
          f" {len(unbuilt)} failed to build, {len(skipped)} not applied; {time.monotonic() - started:.0f} s")
    for m, _, _ in survivors:
        print(f"  survived: {m['name']}  {m['file']}: {m['find'].strip()!r} -> {m['repl'].strip()!r}")
    for m, _, why in unbuilt:
        print(f"  failed to build: {m['name']}  {m['file']}: {why}")
    for m, _, why in skipped:
        print(f"  not applied: {m['name']}  {m['file']}: {why}")
    return 0 if len(killed) == len(results) else 1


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
