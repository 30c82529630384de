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

    def mutate(self, find, repl, tests=None):
        mutants = os.path.join(self.dir.name, "mutants.txt")
        with open(mutants, "w") as f:
            f.write(f"name: m\nfile: {self.source}\nfind: {find}\nrepl: {repl}\n")
            if tests:
                f.write(f"tests: {tests}\n")
        p = subprocess.run([sys.executable, MUTATE, "--build", self.build, mutants], text=True,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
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
            ("a mutant that does not compile", "= 42", "= broken", "Sums.Add", 0, "killed by it does not compile"),
            ("a filter that names no test", "= 42", "= 41", "Nothing.*", 0,
             "not applied, no executable that builds this file holds a test named by Nothing.*"),
            ("a text that does not occur", "= 43", "= 41", "Sums.Add", 0, "not applied, its text occurs 0 times"),
        ]
        for why, find, repl, tests, status, verdict in cases:
            with self.subTest(why):
                rc, out = self.mutate(find, repl, tests)
                self.assertIn(f"[1/1] m ({self.source}): {verdict}", out)
                self.assertEqual(rc, status, out)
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
