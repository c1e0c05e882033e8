"""The status line on a terminal: with standard error on a pseudo-terminal,
a flow solve and a rule solve of a few seconds show their routing progress
(count, elapsed time, time left), rewritten in place and cleared at the
end; standard output is byte-identical to a run without a terminal, and
without one nothing appears on standard error. The rule solve's count ends
at every node (mirrored quadrants included). With both streams on one
terminal, standard output's pieces ("\r2/4 done") never share a line with
the status line.
Usage: progress_pty_test.py MAIN"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testing"))
from pty_run import ENV, run  # noqa: E402

MAIN = sys.argv[1]
# The arguments of each run and the routing updates it must show.
CASES = [
    # Large enough for several updates of the grid network's flow, which
    # routes 22 x 20 in a few tenths of a second.
    (["-x", "28", "-y", "26", "-a", "flow", "--no-window"], rb"\rrouting: (\d+) of 728 pins, [^\r\x1b]* elapsed"),
    # Two quadrants walked (side by side where there are two cores), two copied;
    # large enough to take a second or more on a fast machine.
    (["-x", "500", "--no-window"], rb"\rrouting: (\d+) of 250000 nodes, [^\r\x1b]* elapsed"),
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run_on_terminal(args):
    """Runs with standard error on a pseudo-terminal; returns (stdout, what the terminal got)."""
    status, out, seen, _ = run([MAIN] + args, False, True)
    if status != 0:
        fail("status %d on a terminal" % status)
    return out, seen


def run_sharing_terminal(args):
    """Runs with standard output and standard error on one pseudo-terminal; returns what it got."""
    status, _, seen, _ = run([MAIN] + args, True, True)
    if status != 0:
        fail("status %d on a shared terminal" % status)
    return seen


def visible_lines(stream):
    """What a terminal line shows each time the cursor leaves it (at a carriage
    return or a line end), given carriage returns, line erases (ESC [K) and text."""
    shown, line, col, i = [], bytearray(), 0, 0
    while i < len(stream):
        if stream.startswith(b"\x1b[K", i):
            del line[col:]
            i += 3
            continue
        c = stream[i]
        i += 1
        if c in b"\r\n":
            shown.append(bytes(line))
            col = 0
            if c == ord("\n"):
                line = bytearray()
            continue
        if col < len(line):
            line[col] = c
        else:
            line.append(c)
        col += 1
    shown.append(bytes(line))
    return shown


def check_shared(args, pattern, total):
    terminal = run_sharing_terminal(args)
    name = " ".join(args)
    counts = [int(u) for u in re.findall(pattern, terminal)]
    if len(counts) < 3:
        fail("%s (shared terminal): expected several routing updates, got %r" % (name, terminal[:2000]))
    if counts[-1] != total:
        fail("%s (shared terminal): the count ends at %d, not %d" % (name, counts[-1], total))
    for line in visible_lines(terminal):
        if re.search(rb"\d/4 done", line) and not re.fullmatch(rb"\d/4 done", line):
            fail("%s (shared terminal): a line shows %r" % (name, line))
    print("%s on one terminal: the count ends at %d, no line mixes the two streams" % (name, total))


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
# A rule solve whose quadrant lines come while the status line stands.
check_shared(["-x", "500", "--no-window"], rb"\rrouting: (\d+) of 250000 nodes, [^\r\x1b]* elapsed", 250000)


def check_probes(cores, stdout_on_terminal):
    """The interval search of an array past the table, on the first `cores`
    usable cores: its first probe, which the search waits for whatever runs
    ahead, is shown on the status line."""
    usable = sorted(os.sched_getaffinity(0))
    os.sched_setaffinity(0, usable[:cores])
    try:
        status, _, seen, _ = run([MAIN, "-x", "1001", "-y", "200", "--no-window"], stdout_on_terminal, True)
    finally:
        os.sched_setaffinity(0, usable)
    where = "standard output on the terminal" if stdout_on_terminal else "standard output in a file"
    if status != 0:
        fail("1001 x 200 on %d cores, %s: status %d" % (cores, where, status))
    shown = sorted(set(int(p) for p in re.findall(rb"interval search, probe (\d+): interval \d+ in \d+\.\.\d+, ", seen)))
    if 1 not in shown:
        fail("1001 x 200 on %d cores, %s: no status line for the first probe: %r" % (cores, where, seen[:2000]))
    print("1001 x 200 on %d cores, %s: probes %s shown" % (cores, where, shown))


for cores in range(1, min(4, len(os.sched_getaffinity(0))) + 1):
    check_probes(cores, False)
    check_probes(cores, True)
