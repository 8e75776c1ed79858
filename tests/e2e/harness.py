"""Runs the built program on scripted cases and compares every byte it produces.

A case names the arguments, the files that exist before the run, the answers on standard input,
and what must come out: standard output, standard error, the exit status and the contents of
files afterwards (None: the file must not exist). Texts are str (Latin-1) or bytes.
"""

import os
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from typing import Callable, Optional, Union

Text = Union[str, bytes]

VERSION = "0.8"
UPDATE_PAGE = os.environ.get("TABLEWRIGHT_UPDATE_PAGE", "https://www.tablewright.org")


def as_bytes(text: Text) -> bytes:
    return text if isinstance(text, bytes) else text.encode("latin-1")


def crlf(text: Text) -> bytes:
    """A text as the output file stores it: every line feed preceded by a carriage return."""
    return as_bytes(text).replace(b"\n", b"\r\n")


@dataclass
class Case:
    name: str
    args: list
    stdin: Text = ""
    files: dict = field(default_factory=dict)
    stdout: Optional[Text] = None  # None: not compared
    # With stdout None: takes standard output and returns the problems it finds there.
    stdout_check: Optional[Callable[[bytes], list]] = None
    stderr: Text = ""
    status: int = 0
    files_after: dict = field(default_factory=dict)
    setup: Optional[Callable[[str], None]] = None  # gets the run's directory
    stdout_path: Optional[str] = None  # standard output goes to this file; leave stdout None
    # A bash script that runs the program itself as "$TABLEWRIGHT" "$@", for runs that a plain
    # start cannot set up (a pipe as an argument, a signal, a measurement).
    shell: Optional[str] = None
    timeout: float = 60
    # Why the case cannot run here (it needs root, say), or None; asked just before it runs.
    skip: Optional[Callable[[], Optional[str]]] = None
    env: dict = field(default_factory=dict)  # more of the program's environment


def unless_sanitized(why: str) -> Callable[[], Optional[str]]:
    """Leaves out a case that cannot run in a build with the sanitizers, which CTest tells by
    TABLEWRIGHT_SANITIZE=1; `why` says what stands in the way. The case belongs to the other
    build, which runs it: this is no skip, and CI=true does not fail it."""
    def left_out() -> Optional[str]:
        return why if os.environ.get("TABLEWRIGHT_SANITIZE") == "1" else None
    left_out.other_build = True
    return left_out


def run_case(binary: str, case: Case) -> list:
    """Runs one case in a fresh directory; returns the list of differences found."""
    with tempfile.TemporaryDirectory(prefix="tablewright-e2e-") as work:
        for path, content in case.files.items():
            full = os.path.join(work, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as handle:
                handle.write(as_bytes(content))
        if case.setup:
            case.setup(work)
        command, executable = ["tablewright", *case.args], binary
        env = {"PATH": os.environ.get("PATH", ""), "LC_ALL": "C"}
        # The sanitizers' options reach the program, as they reach the test.
        env.update({name: os.environ[name] for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS")
                    if name in os.environ})
        env.update(case.env)
        if case.shell:
            command, executable = ["bash", "-c", case.shell, "tablewright", *case.args], None
            env["TABLEWRIGHT"] = os.path.abspath(binary)
        try:
            with open(case.stdout_path or os.devnull, "wb") as stdout_file:
                done = subprocess.run(
                    command, executable=executable, cwd=work,
                    input=as_bytes(case.stdin), timeout=case.timeout,
                    stdout=stdout_file if case.stdout_path else subprocess.PIPE,
                    stderr=subprocess.PIPE, env=env)
        except subprocess.TimeoutExpired:
            return ["timed out"]
        problems = []
        if case.stdout is not None and done.stdout != as_bytes(case.stdout):
            problems.append(difference("standard output", as_bytes(case.stdout), done.stdout))
        if case.stdout_check:
            problems += case.stdout_check(done.stdout)
        if done.stderr != as_bytes(case.stderr):
            problems.append(difference("standard error", as_bytes(case.stderr), done.stderr))
        if done.returncode != case.status:
            problems.append(f"exit status: expected {case.status}, got {done.returncode}")
        for path, expected in case.files_after.items():
            full = os.path.join(work, path)
            if expected is None:
                if os.path.lexists(full):
                    problems.append(f"{path}: should not exist")
                continue
            if not os.path.isfile(full):
                problems.append(f"{path}: missing")
                continue
            with open(full, "rb") as handle:
                actual = handle.read()
            if actual != as_bytes(expected):
                problems.append(difference(path, as_bytes(expected), actual))
        return problems


def difference(what: str, expected: bytes, actual: bytes) -> str:
    at = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b),
              min(len(expected), len(actual)))
    start = max(0, at - 40)
    return (f"{what} differs at byte {at}:\n"
            f"  expected ...{expected[start:at + 40]!r}\n"
            f"  actual   ...{actual[start:at + 40]!r}")


def main(binary: str, cases: list, runner: Callable = None) -> int:
    """Runs every case with `runner` (run_case by default), prints a line each; 1 on a failure."""
    runner = runner or run_case
    names = [case.name for case in cases]
    duplicated = {name for name in names if names.count(name) > 1}
    if duplicated:
        print(f"duplicate case names: {sorted(duplicated)}")
        return 1
    # CI sets CI=true: there a case that cannot run here fails, so that no check goes quiet.
    in_ci = os.environ.get("CI") == "true"
    failed = skipped = left_out = 0
    for case in cases:
        skip = getattr(case, "skip", None)
        reason = skip() if skip else None
        if reason and getattr(skip, "other_build", False):
            left_out += 1
            print(f"left out of this build {case.name}: {reason}")
            continue
        if reason and in_ci:
            failed += 1
            print(f"FAIL {case.name}: cannot run here, and CI=true: {reason}")
            continue
        if reason:
            skipped += 1
            print(f"skip {case.name}: {reason}")
            continue
        problems = runner(binary, case)
        if problems:
            failed += 1
            print(f"FAIL {case.name}")
            for problem in problems:
                print("  " + problem.replace("\n", "\n  "))
        else:
            print(f"ok   {case.name}")
    print(f"{len(cases) - failed - skipped - left_out} of {len(cases)} cases passed"
          + (f", {skipped} skipped" if skipped else "")
          + (f", {left_out} left out of this build" if left_out else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    import importlib
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "cases"))
    module = importlib.import_module(sys.argv[2])
    sys.exit(main(sys.argv[1], module.CASES))
