// A ball map or pin table given as the input file: a problem to solve, not
// a solution to check. The driver's rules for it: the command line's counts
// must agree with the map's, and a map that is not a full array is routed
// by the flow solvers only.
#pragma once

#include <memory>
#include <string>

#include "model/balls/ball_map.h"

// The map of `path` when its content is a ball map or a pin table; null
// when it is anything else (a route file, a path list) or cannot be opened,
// which the input adapter then reports. Throws RouteError (one line naming
// the file and line) for a map or pin table that cannot be read.
std::shared_ptr<BallMap> read_problem_map(const std::string& path);

// Why the command line's nx by ny array does not fit the map, or empty.
std::string map_counts_problem(const BallMap& map, int nx, int ny, const std::string& path);

// The solver a map is routed with: the one named when `named`, else `flow`
// for a map that is not a full array, else `algo` (the option's default).
// Sets `problem` to one line when a map that is not a full array names the
// rule-based solver, which routes full arrays only.
std::string map_algo(const BallMap& map, const std::string& algo, bool named, std::string& problem);
