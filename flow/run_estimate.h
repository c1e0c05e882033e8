// How long a flow solve is expected to take, said before it starts.
//
// The processor time of a whole solve (grid size, model, flow, routes) as a
// power of the number of pins, t = a * pins^b, fitted by least squares on
// the logarithms of measured solves of square arrays (the README's table):
// `flow` (successive shortest paths) at 20, 25, 30, 35, 40 and 50 pins a
// side gives t = 1.33e-8 * pins^3.03 (within 20 % of each but 30 x 30);
// `decircle` (Dinic) at 20, 30, 40 and 50 a side gives t = 9.0e-7 *
// pins^2.01. Each later path of a minimum-cost flow is longer and searched
// over a fuller network, hence about the cube; Dinic needs few phases, each
// a pass over the network. On a machine shared with other work the
// wall-clock time is longer.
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
