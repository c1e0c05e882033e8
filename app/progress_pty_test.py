"""The status line on a terminal: with standard error on a pseudo-terminal,
a flow solve of a few seconds shows its routing progress, rewritten in
place and cleared at the end; standard output is byte-identical to a run
without a terminal, and without one nothing appears on standard error.
Usage: progress_pty_test.py MAIN"""
import os
import re
import subprocess
import sys
import tempfile

MAIN = sys.argv[1]
ARGS = ["-x", "22", "-y", "20", "-a", "flow", "--no-window"]
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run_on_terminal():
    """Runs with standard error on a pseudo-terminal; returns (stdout, what the terminal got)."""
    master, slave = os.openpty()
    with tempfile.TemporaryFile() as out:
        child = subprocess.Popen([MAIN] + ARGS, stdout=out, stderr=slave, stdin=subprocess.DEVNULL,
                                 env=ENV)
        os.close(slave)
        seen = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the terminal is closed once the child has ended
                break
            if not chunk:
                break
            seen += chunk
        os.close(master)
        if child.wait() != 0:
            fail("status %d on a terminal" % child.returncode)
        out.seek(0)
        return out.read(), seen


def run_without_terminal():
    done = subprocess.run([MAIN] + ARGS, capture_output=True, stdin=subprocess.DEVNULL, env=ENV)
    if done.returncode != 0:
        fail("status %d without a terminal" % done.returncode)
    return done.stdout, done.stderr


out_tty, terminal = run_on_terminal()
out_plain, err_plain = run_without_terminal()

if out_tty != out_plain:
    fail("standard output differs:\n%r\n%r" % (out_tty, out_plain))
if err_plain != b"":
    fail("standard error without a terminal: %r" % err_plain)
updates = re.findall(rb"\rrouting: (\d+) of 440 pins, [^\r\x1b]* elapsed", terminal)
if len(updates) < 3:
    fail("expected several routing updates, the terminal got %r" % terminal[:2000])
counts = [int(u) for u in updates]
if counts != sorted(counts) or counts[0] == counts[-1]:
    fail("routing counts do not advance: %r" % counts)
if b"left" not in terminal:
    fail("no estimate of the time left: %r" % terminal[:2000])
if not terminal.endswith(b"\r\x1b[K"):
    fail("the status line is not cleared at the end: %r" % terminal[-200:])
print("%d status updates, cleared at the end; standard output unchanged" % len(updates))
