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
CTRL_C = b"\x03"


class Timeout(Exception):
    pass


class Terminal:
    """The program with its standard input, output and error on a terminal; with
    `output_to_pipe`, its standard output goes to a pipe instead, whose text is the screen,
    so that it reads a terminal without the line editor, which needs both to be terminals."""

    def __init__(self, binary, args, cwd, env=None, timeout=10.0, output_to_pipe=False):
        self.timeout = timeout
        self.screen = bytearray()
        self.seen = 0  # how much of the screen the waits have passed over
        pipe = os.pipe() if output_to_pipe else None
        pid, fd = pty.fork()
        if pid == 0:
            try:
                if pipe:
                    os.dup2(pipe[1], 1)
                    os.close(pipe[0])
                    os.close(pipe[1])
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
        self.output = fd
        if pipe:
            os.close(pipe[1])
            self.output = pipe[0]

    def _read(self, deadline):
        """Reads what the program wrote; False once it has closed the terminal."""
        left = deadline - time.monotonic()
        if left <= 0:
            raise Timeout()
        watched = [self.output] if self.output == self.fd else [self.output, self.fd]
        ready, _, _ = select.select(watched, [], [], left)
        if not ready:
            raise Timeout()
        if self.output != self.fd and self.fd in ready:
            try:
                os.read(self.fd, 65536)  # what the terminal echoes goes unseen
            except OSError:
                pass
            if self.output not in ready:
                return True
        try:
            data = os.read(self.output, 65536)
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

    def type(self, keys, line_mode=False):
        """Types `keys` once the program reads the keyboard. With the line editor that is when it
        has taken the terminal out of line mode: keys typed earlier would meet the terminal's
        own line editing (Ctrl-D there ends a line instead of reaching the editor). With
        `line_mode`, the program is to read the terminal in line mode, and the keys go at once."""
        if keys and self.output == self.fd and not line_mode:
            self._wait_for_key_mode()
        os.write(self.fd, keys)

    def _wait_for_key_mode(self):
        deadline = time.monotonic() + self.timeout
        while termios.tcgetattr(self.fd)[3] & termios.ICANON:
            if time.monotonic() > deadline:
                raise Timeout()
            time.sleep(0.001)

    def finish(self):
        """Waits for the program to end; returns its exit status."""
        deadline = time.monotonic() + self.timeout
        while self._read(deadline):
            pass
        _, status = os.waitpid(self.pid, 0)
        self.close()
        self.status = os.waitstatus_to_exitcode(status)
        return self.status

    def close(self):
        os.close(self.fd)
        if self.output != self.fd:
            os.close(self.output)

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        self.close()
