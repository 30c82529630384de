#!/usr/bin/env python3
"""tools/mutate.py on a made-up build: one source file, "compiled" by a small
script into a test executable that answers as a GoogleTest one does (its
brief output, its listing, its filter), under a real ninja. Each case runs
the mutation script on one mutant and checks its verdict, and that the source
and the build are as they were afterwards.

    tools/mutate_check.py        (exit status 0 when every case holds)
"""

import os
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MUTATE = os.path.join(HERE, "mutate.py")

SOURCE = "int answer = 42;\nint other = 7;\n"

# The "compiler": a source holding "broken" does not build; any other becomes
# an executable with three tests: Sums.Add holds while the source says 42,
# Sums.Sub always fails (a test already failing, which judges nothing), and
# Other.Count holds while it says 7.
MAKER = textwrap.dedent('''\
    import os, stat, sys
    src, out = sys.argv[1], sys.argv[2]
    text = open(src).read()
    if "broken" in text:
        print("error: broken")
        sys.exit(1)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write("""#!/usr/bin/env python3
    import fnmatch, sys
    TEXT = %r
    TESTS = {"Sums.Add": "answer = 42" in TEXT, "Sums.Sub": False, "Other.Count": "other = 7" in TEXT}
    pattern = "*"
    for a in sys.argv[1:]:
        if a.startswith("--gtest_filter="):
            pattern = a.split("=", 1)[1]
    chosen = [t for t in TESTS if any(fnmatch.fnmatchcase(t, p) for p in pattern.split(":"))]
    if "--gtest_list_tests" in sys.argv:
        suite = ""
        for t in chosen:
            s, n = t.split(".")
            if s != suite:
                print(s + ".")
                suite = s
            print("  " + n)
        sys.exit(0)
    failed = [t for t in chosen if not TESTS[t]]
    for t in failed:
        print("[  FAILED  ] %%s (0 ms)" %% t)
    print("[==========] %%d tests ran." %% len(chosen))
    sys.exit(1 if failed else 0)
    """ % text)
    os.chmod(out, 0o755)
    ''')


class MutateScript(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        top = self.dir.name
        self.source = os.path.join(top, "src", "thing.cpp")
        os.makedirs(os.path.dirname(self.source))
        with open(self.source, "w") as f:
            f.write(SOURCE)
        self.build = os.path.join(top, "build")
        os.makedirs(self.build)
        maker = os.path.join(top, "maker.py")
        with open(maker, "w") as f:
            f.write(MAKER)
        with open(os.path.join(self.build, "build.ninja"), "w") as f:
            f.write(f"rule CXX_EXECUTABLE_LINKER__fake\n  command = {sys.executable} {maker} $in $out\n"
                    f"build tests/fake/test_fake: CXX_EXECUTABLE_LINKER__fake {self.source}\n")
        self.exe = os.path.join(self.build, "tests", "fake", "test_fake")
        subprocess.run(["ninja", "-C", self.build], check=True, stdout=subprocess.DEVNULL)

    def tearDown(self):
        self.dir.cleanup()

    def mutate(self, find, repl, tests=None, more=(), args=(), env=None):
        """Runs the script on the mutant m (and the records in `more`, each a (name, find, repl,
        tests)): its exit status and its output."""
        mutants = os.path.join(self.dir.name, "mutants.txt")
        with open(mutants, "w") as f:
            for name, fi, re, te in (("m", find, repl, tests), *more):
                f.write(f"name: {name}\nfile: {self.source}\nfind: {fi}\nrepl: {re}\n")
                if te:
                    f.write(f"tests: {te}\n")
                f.write("\n")
        p = subprocess.run([sys.executable, MUTATE, "--build", self.build, *args, mutants], text=True,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        return p.returncode, p.stdout

    def assertAsItWas(self):
        with open(self.source) as f:
            self.assertEqual(f.read(), SOURCE, "the source was not put back")
        # The build matches the source again: the executable built last is
        # the unchanged code's, whose only failing test is Sums.Sub.
        out = subprocess.run([self.exe], text=True, stdout=subprocess.PIPE).stdout
        self.assertIn("[  FAILED  ] Sums.Sub", out)
        self.assertNotIn("Sums.Add", out)
        self.assertNotIn("Other.Count", out)

    def test_verdicts(self):
        cases = [
            # (why, find, repl, tests, exit status, verdict line)
            ("a test the filter names fails, beside one failing already",
             "= 42", "= 41", "Sums.*", 0, "killed by Sums.Add"),
            ("only the named test runs: the mutant breaks another",
             "= 7", "= 8", "Sums.Add", 1, "survived"),
            ("every test runs without a filter", "= 7", "= 8", None, 0, "killed by Other.Count"),
            # A mutant the compiler refuses tells nothing of the tests: the
            # run fails, as it does for a mutant the list can no longer apply.
            ("a mutant that does not compile", "= 42", "= broken", "Sums.Add", 1,
             "failed to build: error: broken"),
            ("a filter that names no test", "= 42", "= 41", "Nothing.*", 1,
             "not applied, no executable that builds this file holds a test named by Nothing.*"),
            ("a text that does not occur", "= 43", "= 41", "Sums.Add", 1, "not applied, its text occurs 0 times"),
            ("a text that occurs twice", "int ", "long ", "Sums.Add", 1, "not applied, its text occurs 2 times"),
        ]
        for why, find, repl, tests, status, verdict in cases:
            with self.subTest(why):
                rc, out = self.mutate(find, repl, tests)
                self.assertIn(f"[1/1] m ({self.source}): {verdict}", out)
                self.assertEqual(rc, status, out)
                self.assertAsItWas()

    def test_one_mutant_gone_stale_fails_a_run_whose_others_are_killed(self):
        for why, find, repl, verdict, figure in [
            ("one does not apply", "= 43", "= 41", "not applied",
             "3 mutants: 2 killed, 0 survived, 0 failed to build, 1 not applied"),
            ("one does not build", "= 42", "= broken", "failed to build",
             "3 mutants: 2 killed, 0 survived, 1 failed to build, 0 not applied"),
        ]:
            with self.subTest(why):
                rc, out = self.mutate("= 42", "= 41", "Sums.Add",
                                      more=[("stale", find, repl, "Sums.Add"), ("other", "= 7", "= 8", None)])
                self.assertIn("[1/3] m (", out)
                self.assertIn(f"[2/3] stale ({self.source}): {verdict}", out)
                self.assertIn("[3/3] other (", out)
                self.assertIn(figure, out)
                self.assertIn(f"  {verdict}: stale", out)
                self.assertEqual(rc, 1, out)
                self.assertAsItWas()

    def test_every_build_takes_the_jobs_asked_for(self):
        # ninja as the script finds it on the path, noting its arguments.
        real = subprocess.run(["which", "ninja"], text=True, stdout=subprocess.PIPE, check=True).stdout.strip()
        bin_dir = os.path.join(self.dir.name, "bin")
        os.makedirs(bin_dir)
        calls = os.path.join(self.dir.name, "ninja-calls")
        wrapper = os.path.join(bin_dir, "ninja")
        with open(wrapper, "w") as f:
            f.write(f'#!/bin/sh\necho "$*" >> {calls}\nexec {real} "$@"\n')
        os.chmod(wrapper, os.stat(wrapper).st_mode | stat.S_IEXEC)
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"])
        # No executable yet: the script builds it to list its tests, then the
        # code as it stands, the mutant, and the code again at the end.
        os.remove(self.exe)
        rc, out = self.mutate("= 42", "= 41", "Sums.Add", args=["--jobs", "2"], env=env)
        self.assertEqual(rc, 0, out)
        with open(calls) as f:
            builds = [line.split() for line in f if " -t " not in f" {line} "]
        self.assertGreaterEqual(len(builds), 4, builds)
        for b in builds:
            self.assertIn("-j2", b, f"a build without the jobs asked for: ninja {' '.join(b)}")
        self.assertAsItWas()

    def test_a_run_killed_outright_is_undone_by_the_next(self):
        # The mutant left in the file, and the copy the script keeps, as a
        # run killed between writing the mutant and putting it back leaves them.
        pending = os.path.join(self.build, "mutate-pending")
        os.makedirs(pending)
        with open(os.path.join(pending, "original"), "w") as f:
            f.write(SOURCE)
        with open(os.path.join(pending, "record.json"), "w") as f:
            f.write('{"path": "%s"}' % self.source)
        with open(self.source, "w") as f:
            f.write(SOURCE.replace("= 7", "= 8"))
        rc, out = self.mutate("= 42", "= 41", "Sums.Add")
        self.assertIn("put back", out)
        self.assertIn("killed by Sums.Add", out)
        self.assertAsItWas()


if __name__ == "__main__":
    unittest.main()
