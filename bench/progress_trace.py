#!/usr/bin/python3
"""Records a solve's progress as its status line shows it, for fitting and
judging the time left.

Runs MAIN with standard error on a pseudo-terminal and, for every status
line drawn, notes the time since the start (this script's clock), the work
done and its total ("routing: 812 of 3600 pins", "max flow: phase 9,
6380/6400 pins", "routing: 4000 of 250000 nodes") and the time left shown
("about 2m05s left", or -1). Writes one line per update to TRACE:
    SECONDS DONE TOTAL SHOWN_LEFT
and on its last line "end SECONDS" (the run's whole time), then prints how
the shown time left compared with the truth after the first tenth of the
run's time: the worst ratio either way.

Usage: progress_trace.py TRACE MAIN ARG...   (say: taskset -c 14 progress_trace.py ...)"""
import os
import re
import subprocess
import sys
import time

COUNT = re.compile(rb"(\d+)(?: of |/)(\d+) (?:pins|nodes)")
LEFT = re.compile(rb"about (?:(\d+)h)?(?:(\d+)m)?(?:(\d+)s)? left")


def seconds_of(match):
    h, m, s = (int(g) if g else 0 for g in match.groups())
    return 3600 * h + 60 * m + s


def record(main, args):
    master, slave = os.openpty()
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    start = time.monotonic()
    child = subprocess.Popen([main] + args, stdout=subprocess.DEVNULL, stderr=slave,
                             stdin=subprocess.DEVNULL, env=env)
    os.close(slave)
    rows, pending = [], b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        now = time.monotonic() - start
        pending += chunk
        *lines, pending = pending.split(b"\r")
        for line in lines:
            count = COUNT.search(line)
            if count:
                left = LEFT.search(line)
                rows.append((now, int(count.group(1)), int(count.group(2)), seconds_of(left) if left else -1))
    os.close(master)
    child.wait()
    return rows, time.monotonic() - start


def worst_ratio(rows, end):
    worst = 1.0
    for t, done, total, shown in rows:
        if t * 10 < end or shown < 0:
            continue
        truth = max(end - t, 1.0)
        shown = max(shown, 1.0)
        worst = max(worst, shown / truth, truth / shown)
    return worst


def main():
    trace, program, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    rows, end = record(program, args)
    with open(trace, "w") as f:
        for row in rows:
            f.write("%.2f %d %d %d\n" % row)
        f.write("end %.2f\n" % end)
    print("%d updates, %.1f s; shown time left within a factor of %.2f of the truth after a tenth of the time" %
          (len(rows), end, worst_ratio(rows, end)))


if __name__ == "__main__":
    main()
