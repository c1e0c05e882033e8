// The route file of a ball map: today's route file, then the map's own
// lines (its `balls` line, header lines and rows) and one "unescaped NAME"
// line per signal ball that has no route. Its routes are matched to the
// balls by their start points, not by their places in the file.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/balls/ball_map.h"
#include "model/check/problem_report.h"
#include "model/geometry/path.h"

// Where a route file's map lines begin: the byte offset of its `balls`
// line, or -1 when the file has none. Reads the file backwards from its
// end over the lines a map's part can hold, so a route file without a map
// costs a look at its last line.
int64_t map_lines_offset(const std::string& file_name);

struct UnescapedLine {
  int i = 0, j = 0;  // the ball's column and row
  int64_t line = 0;  // where the file lists it
};

struct MapLines {
  BallMap map;
  std::vector<UnescapedLine> unescaped;
};

// Reads the map lines from `offset` (line `first_line` of the file) to the
// end: the map, then its "unescaped NAME" lines. Throws RouteError, naming
// `file_label` and the line, for lines that are neither or a name that is
// no ball's name.
MapLines read_map_lines(const std::string& file_name, int64_t offset, int64_t first_line,
                        const std::string& file_label, int64_t memory_budget);

// The interval of a map's routes: the map's own when it gives one (or
// its `tracks T`: T + 1), else
// the one (of the routes' end points on the far borders and the divisors
// of their starts' common divisor) at which the most routes start at
// signal balls, the first such in that order.
int64_t map_routes_interval(const BallMap& map, const std::vector<Path>& routes);

// Assigns the routes (in file order; `place(k)` says where route k
// stands) to the signal balls they start at, at interval k. Returns per
// node id the route's index, or -1. Each fault, named by ball, goes to
// `report`: a route that starts at no ball or at a ball that needs none, a
// second route of a ball, a ball with a route and an unescaped line or
// with neither, an unescaped line of a position without a signal ball.
std::vector<int64_t> assign_map_routes(const MapLines& lines, int64_t k, const std::vector<Path>& routes,
                                       const std::function<std::string(size_t)>& place, ProblemReport& report);

// Reports each route (by node id, `place(id)` its place) that passes the
// point of a ball other than its own, naming both balls. Cost: O(points on
// the routes' segments that lie on the ball lattice), at most one check per
// lattice point a segment crosses.
void check_ball_points(const BallMap& map, int64_t k, const std::vector<Path>& by_node,
                       const std::function<std::string(size_t)>& place, ProblemReport& report);

// Names each signal ball that `not_escaped` (by node id) marks on `out`,
// "ball C2 did not escape", top row first, then how many of the map's
// signal balls they are. Returns their number (nothing is written for 0).
int64_t name_unescaped_balls(const BallMap& map, const std::vector<char>& not_escaped, std::ostream& out);
