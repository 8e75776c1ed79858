"""Runs the built program in its dialect mode as a user would, and reads what it printed."""

import os
import re
import subprocess
from dataclasses import dataclass
from typing import List, Sequence

DONE = "\n\nAre you done entering data?(N/y/u)"
DONE_DELETING = "\nAre you done making delete queries?(N/y/u)"
LISTING = re.compile(rb"\n\nTable name\n\n(.*?)\nType in the name of the table you want to make a "
                     rb"query for \[[^\]\n]*\] ", re.S)
PROMPT = re.compile(rb"\nEnter value for (.*?) \(datatype ")


@dataclass
class Run:
    status: int
    stdout: bytes
    stderr: bytes

    def describe(self) -> str:
        return (f"status {self.status}\n--- standard output (end) ---\n"
                f"{self.stdout[-1500:].decode(errors='replace')}\n--- standard error ---\n"
                f"{self.stderr[-800:].decode(errors='replace')}")


def encode_answers(answers: List[str]) -> bytes:
    """One answer a line; lone surrogates stand for bytes that are not UTF-8."""
    return "".join(answer + "\n" for answer in answers).encode("utf-8", "surrogateescape")


def run(binary: str, dialect: str, mode: str, schema: str, output: str,
        answers: List[str], options: Sequence[str] = ()) -> Run:
    """`tablewright --dialect=NAME [OPTIONS] -MODE SCHEMA OUTPUT` with the answers on standard
    input."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
    # The sanitizers' options reach the program, as they reach the test.
    env.update({name: os.environ[name] for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS")
                if name in os.environ})
    try:
        done = subprocess.run([binary, f"--dialect={dialect}", *options, f"-{mode}", schema,
                               output],
                              input=encode_answers(answers), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=env, timeout=60,
                              cwd=os.path.dirname(output))
    except subprocess.TimeoutExpired as error:
        return Run(-1, error.stdout or b"", b"timed out")
    return Run(done.returncode, done.stdout, done.stderr)


def lacks_dialect_mode(result: Run) -> bool:
    """The program does not know --dialect: it printed its usage screen and no table listing."""
    return (not LISTING.search(result.stdout) and result.status != 0
            and (b"usage:" in result.stdout or result.stdout.startswith(b"FLAG")))


def listings(stdout: bytes) -> List[List[str]]:
    """Every table listing printed, each as its list of names."""
    return [found[1].decode("utf-8", "replace").split("\n")[:-1]
            for found in LISTING.finditer(stdout)]


def prompts(stdout: bytes) -> List[str]:
    """The column named by every value prompt, in the order asked."""
    return [found[1].decode("utf-8", "replace") for found in PROMPT.finditer(stdout)]


def reasons(stdout: bytes) -> List[str]:
    """For every value prompt, what was printed after it beyond what the next prompt of the
    same column printed: the reason for asking again (empty when the answer was taken)."""
    found = list(PROMPT.finditer(stdout))
    ends = [match.start() for match in found[1:]] + [len(stdout)]
    segments = [stdout[match.end():end] for match, end in zip(found, ends)]
    said = []
    for index, segment in enumerate(segments):
        again = index + 1 < len(found) and found[index + 1][1] == found[index][1]
        if not again:
            said.append("")
            continue
        following = segments[index + 1]
        common = len(os.path.commonprefix([segment, following]))
        said.append(segment[common:].decode("utf-8", "replace").strip())
    return said


def output_file_problems(data: bytes) -> List[str]:
    """The output file's frame: a two-line comment header, CR LF line ends, statements ended."""
    problems = []
    if b"\n" in data.replace(b"\r\n", b""):
        problems.append("a line feed without a carriage return")
    lines = data.lstrip(b"\r\n").split(b"\r\n")
    if len(lines) < 2 or not all(line.startswith(b"/*") and line.endswith(b"*/")
                                 for line in lines[:2]):
        problems.append(f"no two-line comment header: {lines[:2]!r}")
    body = b"\r\n".join(lines[2:]).strip()
    if body and not body.endswith(b";"):
        problems.append(f"the last statement does not end with ';': ...{body[-60:]!r}")
    return problems


def first_difference(expected: list, actual: list) -> str:
    at = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b),
              min(len(expected), len(actual)))
    return (f"at {at} of {len(expected)} expected / {len(actual)} asked: expected "
            f"{expected[at:at + 3]!r}, got {actual[at:at + 3]!r}")
