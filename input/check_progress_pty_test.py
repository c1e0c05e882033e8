"""The status line of -i on a terminal: with standard error on a
pseudo-terminal, -i of a route file the program wrote shows its reading
(bytes) and checking (routes, then bands of columns) with the time elapsed,
rewritten in place and cleared at the end; standard output is
byte-identical to a run without a terminal, and without one nothing
appears on standard error. With both streams on one terminal, the cost
line stands on a line of its own.
Usage: check_progress_pty_test.py MAIN"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testing"))
import pty_run  # noqa: E402
from pty_run import ENV  # noqa: E402

MAIN = sys.argv[1]
UPDATE = rb"\r(reading: [\d.]+ [KMG]?i?B of [\d.]+ [KMG]?i?B|checking: \d+ of \d+ (routes|routes measured|bands of columns compared)), [^\r\x1b]* elapsed"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, stdout_on_terminal, stderr_on_terminal):
    """Returns (standard output, what the terminal got, standard error off it)."""
    status, out, seen, err = pty_run.run([MAIN] + args, stdout_on_terminal, stderr_on_terminal)
    if status != 0:
        fail("%s: status %d" % (" ".join(args), status))
    return out, seen, err


with tempfile.TemporaryDirectory() as work:
    routes = os.path.join(work, "routes.txt")
    subprocess.run([MAIN, "-x", "250", "-p", routes, "--no-window"], check=True, stdout=subprocess.DEVNULL,
                   env=ENV)
    args = ["-i", routes, "--no-window"]
    out_tty, terminal, _ = run(args, False, True)
    out_plain, _, err_plain = run(args, False, False)
    if out_tty != out_plain:
        fail("standard output differs:\n%r\n%r" % (out_tty, out_plain))
    if err_plain != b"":
        fail("standard error without a terminal: %r" % err_plain)
    updates = [m.group(1) for m in re.finditer(UPDATE, terminal)]
    if not updates:
        fail("no status update on the terminal: %r" % terminal[:2000])
    if not terminal.endswith(b"\r\x1b[K"):
        fail("the status line is not cleared at the end: %r" % terminal[-200:])
    # Both streams on one terminal: the cost line is whole.
    _, shared, _ = run(args, True, True)
    cost = out_plain.split(b"\n")[0]
    lines = re.split(rb"\r\x1b\[K|\r\n|\n", shared)
    if cost not in lines:
        fail("the cost line %r does not stand on its own: %r" % (cost, shared[-500:]))
    print("-i on a terminal: %d status updates (%s ... %s), cleared at the end; standard output unchanged"
          % (len(updates), updates[0].decode(), updates[-1].decode()))
