// How long a flow solve is expected to take, said before it starts.
//
// The processor time of a whole solve (grid size, model, flow, routes) as a
// power of the number of pins, t = a * pins^b, fitted by least squares on
// the logarithms of measured solves of square arrays (the README's table):
// `flow` (successive shortest paths) at 20, 25, 30, 35, 40 and 50 pins a
// side gives t = 1.33e-8 * pins^3.03 (within 20 % of each but 30 x 30);
// `decircle` (Dinic) at 30, 40, 50 and 70 a side (0.5, 2.5, 7.7 and 92 s)
// gives t = 5.05e-10 * pins^3.03 (within 30 %). Both grow with about the
// cube of the pins: each later path is longer and searched over a fuller
// network. On a machine shared with other work the wall-clock time is
// longer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Expected seconds of a solve of `pins` pins.
double expected_flow_seconds(int64_t pins, bool decircle);

// Runs expected to take longer than this are announced.
constexpr double kAnnouncedSeconds = 60.0;

// The line announcing a solve expected to take more than a minute, or "".
std::string long_run_line(int64_t pins, bool decircle);
