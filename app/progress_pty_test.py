"""The status line on a terminal: with standard error on a pseudo-terminal,
a flow solve and a rule solve of a few seconds show their routing progress
(count, elapsed time, time left), rewritten in place and cleared at the
end; standard output is byte-identical to a run without a terminal, and
without one nothing appears on standard error.
Usage: progress_pty_test.py MAIN"""
import os
import re
import subprocess
import sys
import tempfile

MAIN = sys.argv[1]
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
# The arguments of each run and the routing updates it must show.
CASES = [
    (["-x", "22", "-y", "20", "-a", "flow", "--no-window"], rb"\rrouting: (\d+) of 440 pins, [^\r\x1b]* elapsed"),
    # Two quadrants walked (side by side where there are two cores), two copied;
    # large enough to take a second or more on a fast machine.
    (["-x", "500", "--no-window"], rb"\rrouting: (\d+) of 250000 nodes, [^\r\x1b]* elapsed"),
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run_on_terminal(args):
    """Runs with standard error on a pseudo-terminal; returns (stdout, what the terminal got)."""
    master, slave = os.openpty()
    with tempfile.TemporaryFile() as out:
        child = subprocess.Popen([MAIN] + args, stdout=out, stderr=slave, stdin=subprocess.DEVNULL,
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


def run_without_terminal(args):
    done = subprocess.run([MAIN] + args, capture_output=True, stdin=subprocess.DEVNULL, env=ENV)
    if done.returncode != 0:
        fail("status %d without a terminal" % done.returncode)
    return done.stdout, done.stderr


def check(args, pattern):
    out_tty, terminal = run_on_terminal(args)
    out_plain, err_plain = run_without_terminal(args)
    name = " ".join(args)
    if out_tty != out_plain:
        fail("%s: standard output differs:\n%r\n%r" % (name, out_tty, out_plain))
    if err_plain != b"":
        fail("%s: standard error without a terminal: %r" % (name, err_plain))
    updates = re.findall(pattern, terminal)
    if len(updates) < 3:
        fail("%s: expected several routing updates, the terminal got %r" % (name, terminal[:2000]))
    counts = [int(u) for u in updates]
    if counts != sorted(counts) or counts[0] == counts[-1]:
        fail("%s: routing counts do not advance: %r" % (name, counts))
    if b"left" not in terminal:
        fail("%s: no estimate of the time left: %r" % (name, terminal[:2000]))
    if not terminal.endswith(b"\r\x1b[K"):
        fail("%s: the status line is not cleared at the end: %r" % (name, terminal[-200:]))
    print("%s: %d status updates, cleared at the end; standard output unchanged" % (name, len(updates)))


for args, pattern in CASES:
    check(args, pattern)
