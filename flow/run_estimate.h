// How long a flow solve is expected to take, said before it starts.
//
// The processor time of a whole solve (grid size, model, flow, routes) as a
// power of the work, t = a * (pins * grid points)^b: every pin is one path
// searched over the whole grid. Fitted by least squares on the logarithms
// of measured solves of square arrays (the README's table, grids from the
// interval table): `flow` (successive shortest paths) at 20, 25, 30, 35, 40
// and 50 pins a side gives t = 3.54e-8 * (pins * points)^1.080 (within 12 %
// of each); `decircle` (Dinic) at 30, 40, 50 and 70 a side (0.52, 2.5, 7.7
// and 92 s) gives t = 4.63e-9 * (pins * points)^1.018 (within 30 %). The
// pins alone fit squares as well but not thin arrays, whose grids are
// small: they put a 3 x 601 flow solve (under a second) at a minute and a
// half. On a machine shared with other work the wall-clock time is longer.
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
