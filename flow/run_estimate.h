// How long a flow solve is expected to take, said before it starts.
//
// The processor time of a whole solve (grid size, model, flow, routes) as a
// power of the work, t = a * (pins * grid points)^b: every pin is one path
// searched over the grid. Fitted by least squares on the logarithms of
// measured whole runs of square arrays (user time of `main -a ALGO -x N`,
// bench/flow_runs.sh on 2 cores, grids from the interval table): `flow`
// (successive shortest paths, searches stopped once the sink's label is
// final) at 30, 40, 50, 60 and 70 a side (2.13, 11.7, 46.9, 161 and 514 s)
// gives t = 6.3e-9 * (pins * points)^1.082 (within 11 % of each); `decircle`
// (Dinic) at 30 to 70 a side (0.17, 0.82, 2.53, 7.84 and 23.5 s) gives
// t = 4.37e-9 * (pins * points)^0.963 (within 16 %). The pins alone fit
// squares as well but not thin arrays, whose grids are small: they would
// put a 3 x 601 flow solve (under a second) at minutes. On a machine shared
// with other work the wall-clock time is longer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Expected seconds of a solve of `pins` pins on a grid of `grid_points`.
double expected_flow_seconds(int64_t pins, int64_t grid_points, bool decircle);

// Runs expected to take longer than this are announced.
constexpr double kAnnouncedSeconds = 60.0;

// The line announcing a solve expected to take more than a minute, or "".
std::string long_run_line(int64_t pins, int64_t grid_points, bool decircle);
