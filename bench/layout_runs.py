#!/usr/bin/python3
"""Times the layouts beside the route file on real solutions.

Usage: bench/layout_runs.py MAIN [SIZE...] [--formats gds,oas,dxf] [--klayout]

For each SIZE (an N x N array, rule solver) one run per output: the route
file (-p), then each layout format (-o). An output's write time is taken
from the moment its temporary file appears in the directory to the moment
the finished file is put in place (polled every 5 ms), so the solve is not
counted. With --klayout, KLayout in batch mode then loads the OASIS file
of the largest size and counts its paths. Files are deleted after each
run; runs go one at a time (the 1000 x 1000 route file is 5.7 GB)."""
import os
import resource
import subprocess
import sys
import tempfile
import time


def timed_output(main, args, directory, name):
    """Runs main; returns (write seconds, bytes, run wall seconds, run CPU seconds)."""
    target = os.path.join(directory, name)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    proc = subprocess.Popen([main] + args, cwd=directory, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    began = ended = None
    while proc.poll() is None:
        now = time.monotonic()
        names = os.listdir(directory)
        if began is None and any(n.startswith("." + name + ".") for n in names):
            began = now
        if ended is None and name in names:
            ended = now
        time.sleep(0.005)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if proc.returncode != 0:
        raise SystemExit("%s %s: status %d" % (main, " ".join(args), proc.returncode))
    ended = ended or time.monotonic()
    size = os.path.getsize(target)
    return (ended - began if began else float("nan")), size, wall, cpu


KLAYOUT_COUNT = """
import pya, time
t = time.time()
layout = pya.Layout()
layout.read(path)
read = time.time() - t
count = 0
for li in layout.layer_indexes():
    for cell in layout.top_cells():
        for s in cell.shapes(li).each(pya.Shapes.SPaths):
            count += 1
print("klayout: read %.1f s, %d paths, counted in %.1f s" % (read, count, time.time() - t - read))
"""


def main():
    argv = sys.argv[1:]
    main_path = os.path.abspath(argv.pop(0))
    formats = ["gds", "oas", "dxf"]
    klayout = "--klayout" in argv
    if "--formats" in argv:
        k = argv.index("--formats")
        formats = argv[k + 1].split(",")
        del argv[k:k + 2]
    sizes = [int(a) for a in argv if not a.startswith("--")] or [100, 600, 1000]
    with tempfile.TemporaryDirectory(dir=".") as work:
        print("size   output  bytes          write s   run wall s  run cpu s")
        for n in sizes:
            outputs = [("-p", "routes.txt")] + [("-o", "layout." + f) for f in formats if f != "dxf" or n <= 300]
            for option, name in outputs:
                args = ["-x", str(n), option, name, "--no-window"]
                write, size, wall, cpu = timed_output(main_path, args, work, name)
                print("%-6d %-7s %-14d %-9.2f %-11.1f %.1f" % (n, name.split(".")[-1], size, write, wall, cpu), flush=True)
                if klayout and name == "layout.oas" and n == max(sizes):
                    script = os.path.join(work, "count.py")
                    with open(script, "w") as f:
                        f.write(KLAYOUT_COUNT)
                    t = time.monotonic()
                    out = subprocess.run(["klayout", "-b", "-r", script, "-rd", "path=" + os.path.join(work, name)],
                                         capture_output=True, text=True)
                    print(out.stdout.strip() or out.stderr.strip(), "(%.1f s in all)" % (time.monotonic() - t), flush=True)
                os.remove(os.path.join(work, name))


if __name__ == "__main__":
    main()
