"""Runs the built program on a pseudo-terminal and types answers as a person would.

A session is a list of steps: wait until the screen shows a text, then type some keys. Every
wait has a deadline, so a program that never asks, or never ends, fails the case instead of
hanging the suite.
"""

import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

UP = b"\x1b[A"
TAB = b"\t"
ENTER = b"\r"


class Timeout(Exception):
    pass


class Terminal:
    def __init__(self, binary, args, cwd, env=None, timeout=10.0):
        self.timeout = timeout
        self.screen = bytearray()
        self.seen = 0  # how much of the screen the waits have passed over
        pid, fd = pty.fork()
        if pid == 0:
            try:
                # Wide enough that no prompt wraps, so the screen shows each one whole.
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 200, 0, 0))
                os.chdir(cwd)
                # No ~/.editrc of the user's, and a terminal type every machine knows.
                full_env = {"PATH": os.environ.get("PATH", ""), "HOME": cwd, "TERM": "xterm",
                            "LC_ALL": "C.UTF-8", **(env or {})}
                # The sanitizers' options reach the program, as they reach the test.
                for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
                    if name in os.environ:
                        full_env.setdefault(name, os.environ[name])
                os.execve(binary, ["tablewright", *args], full_env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.status = None

    def _read(self, deadline):
        """Reads what the program wrote; False once it has closed the terminal."""
        left = deadline - time.monotonic()
        if left <= 0:
            raise Timeout()
        ready, _, _ = select.select([self.fd], [], [], left)
        if not ready:
            raise Timeout()
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # EIO: every copy of the terminal's other end is closed
            return False
        if not data:
            return False
        self.screen += data
        return True

    def wait_for(self, text):
        deadline = time.monotonic() + self.timeout
        start = self.seen  # where the text may begin: a large screen is searched once
        while True:
            at = self.screen.find(text, start)
            if at >= 0:
                self.seen = at + len(text)
                return
            start = max(self.seen, len(self.screen) - len(text) + 1)
            if not self._read(deadline):
                raise Timeout()

    def type(self, keys):
        os.write(self.fd, keys)

    def finish(self):
        """Waits for the program to end; returns its exit status."""
        deadline = time.monotonic() + self.timeout
        while self._read(deadline):
            pass
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        self.status = os.waitstatus_to_exitcode(status)
        return self.status

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        os.close(self.fd)
