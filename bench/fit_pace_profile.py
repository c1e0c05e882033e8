#!/usr/bin/python3
"""Fits a solver's pace profile (model/progress/time_left.h) to progress traces that
bench/progress_trace.py recorded, and writes traces for the estimator's
tests.

    fit_pace_profile.py profile NAME TRACE...    the C++ points of the profile
    fit_pace_profile.py traces NAME TRACE...     the traces, thinned: testing/time_left_traces.h

A trace's clock starts with the process; the solver's starts with its
first status line, less a tenth of a second (the line's first update).
The profile is the mean, over the traces, of the share of the solver's
time spent by the time each share of its pins is done. Decircle's is
taken after its fast start, as the estimator reads it: from the update
before the first whose pace is over FAST_START_END times the mean pace
before it, the share of the pins then left and of the time since. A thinned
trace keeps about 150 updates, evenly in time, and its end."""
import sys

HEADER = """// Solves of the flow solvers as their status lines showed them, for the
// time left's tests: recorded by bench/progress_trace.py, each on a core of
// its own (the README says on what load), thinned to about 150 updates each
// by bench/fit_pace_profile.py. Seconds count from the solve's first update,
// less a tenth of a second; `end` is when the run ended.
#pragma once

#include <cstdint>
#include <vector>

struct RecordedSolve {
  struct Update {
    double seconds;
    int64_t done;
  };
  const char* name;
  bool decircle;
  int64_t pins;
  double end;
  std::vector<Update> updates;
};

// clang-format off
inline const std::vector<RecordedSolve> kRecordedSolves = {
"""

SHARES = {
    "flow": [0, 0.02, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.85, 0.9, 0.95, 0.98, 1.0],
    "decircle": [0, 0.02, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1.0],
}
FAST_START = {"flow": False, "decircle": True}
FAST_START_END = 10.0  # TimeLeft::kFastStartEnd


def solver_trace(path):
    """(seconds, done, total) from the solver's start, and its end."""
    rows, end = [], None
    for line in open(path):
        words = line.split()
        if words[0] == "end":
            end = float(words[1])
        else:
            rows.append((float(words[0]), int(words[1]), int(words[2])))
    start = rows[0][0] - 0.1
    return [(t - start, d, n) for t, d, n in rows], end - start


def fast_start_end(rows):
    """(seconds, done) of the update before the first much slower one."""
    for (t0, d0, _), (t1, d1, _) in zip(rows, rows[1:]):
        if d0 > 0 and d1 > d0 and (t1 - t0) * d0 > FAST_START_END * t0 * (d1 - d0):
            return t0, d0
    sys.exit("no fast start in the trace")


def profile(paths, shares, fast_start):
    points = []
    for share in shares:
        times = []
        for path in paths:
            rows, end = solver_trace(path)
            total = rows[0][2]
            t0, d0 = fast_start_end(rows) if fast_start else (0.0, 0)
            t = next((r[0] for r in rows if r[1] - d0 >= share * (total - d0)), end)
            times.append((t - t0) / (end - t0))
        points.append((share, sum(times) / len(times)))
    points[0] = (0.0, 0.0)
    points[-1] = (1.0, 1.0)
    return points


def thinned(rows, end, keep=150):
    out, next_at = [], 0.0
    for t, d, n in rows:
        if t >= next_at or d == n:
            out.append((t, d))
            next_at = t + end / keep
    return out


def main():
    what, name, paths = sys.argv[1], sys.argv[2], sys.argv[3:]
    if what == "profile":
        points = profile(paths, SHARES[name], FAST_START[name])
        print("    " + ", ".join("{%.2f, %.3f}" % p for p in points))
        return
    print(HEADER, end="")
    for path in paths:
        rows, end = solver_trace(path)
        label = path.split("/")[-1]
        kind = "true" if label.startswith("decircle") else "false"
        print("    {\"%s\", %s, %d, %.2f, {" % (label, kind, rows[0][2], end))
        body = ", ".join("{%.2f, %d}" % p for p in thinned(rows, end))
        print("        " + body + "}},")
    print("};\n// clang-format on")


if __name__ == "__main__":
    main()
