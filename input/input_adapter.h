// The solver that computes nothing: it loads a finished solution from a
// path list file or a route file and checks it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "input/check_status.h"
#include "model/text/route_text.h"
#include "model/check/problem_report.h"
#include "model/geometry/route.h"

// Reads the file named at construction when compute runs: a route file
// when its first word is "width" (the route file's header), else a path
// list (route_text.h). The k-th route of the file is the route of node id
// k; node counts and grid size are derived from the coordinates read, or
// taken from the expected counts (the command line's) when the routes start
// at those pins; without expected counts, from the array the routes' starts
// form, when they form one the end points fall short of. A file
// that cannot be opened, holds no route, holds a token whose groups cannot
// be placed, gives no usable interval or array, or holds fewer routes than
// its node counts need is refused with a RouteError naming the file and,
// for a problem of one place in it, the line.
//
// A route file exactly as the program writes it is read in parts on every
// usable core (route_file_parts.h); any other file line by line. A loaded
// solution is then checked (see model/check/solution_check.h) on every usable
// core against the array's own grid, interval x (pins + 1) + 1 points a
// side: each problem goes to standard error as one line naming its line in
// the file, as soon as it is found, and a closing line gives their number
// (`problems` counts them); the solution is still loaded for drawing, on
// the grid its end points span. On a terminal, standard error
// shows the reading and the check's progress meanwhile (check_status.h).
//
// A route file of a ball map routed layer by layer (its routes under layer
// lines, model/layers/layered_route_file.h) is read whole and checked layer
// by layer (model/layers/layer_check.h); its routes go to paths by ball,
// their layers to path_layers, its map to ball_map.
class RouteInputAdapterImpl : public Route {
 public:
  std::string file_name;
  // What the check found, each line on standard error as it is found;
  // empty for a sound solution.
  ProblemReport problems;
  // Why the routes could not be compared with each other (shared points,
  // crossing steps), or empty when they were.
  std::string unchecked;
  // A map's signal balls its file lists as not escaped (each named on
  // standard error after the check's problems): the solution leaves them
  // without a route, as its solve did.
  int64_t unescaped_balls = 0;

  explicit RouteInputAdapterImpl(const char* file_name);
  // `problems` writes through this object.
  RouteInputAdapterImpl(const RouteInputAdapterImpl&) = delete;
  RouteInputAdapterImpl& operator=(const RouteInputAdapterImpl&) = delete;
  // The node counts the file is meant to hold (both at least 1), used when
  // the counts derived from its end points fall short of them. Without
  // them, the counts the file gives are taken.
  void expect_nodes(int nx, int ny);
  void compute(StepCallback step) override;

 private:
  // Reads the routes of the file's first `bytes` bytes (all when -1).
  void read_routes(std::istream& in, CheckStatus& status, int64_t bytes = -1);
  // A ball map's route file, whose map lines begin at byte `map_at`: its
  // routes are matched to the map's balls by their start points and
  // checked by ball name.
  void compute_map(std::istream& in, int64_t map_at, CheckStatus& status);
  // Loads and checks a layered route file; false when `in` holds none.
  bool load_layered(std::istream& in);
  // Drops the blank lines of a route file when the other routes start at
  // the pins of an array: then they are no pins' empty routes.
  void drop_blank_lines();
  // "path list file \"NAME\"" or "route file \"NAME\"".
  std::string file_text() const;
  void size_array();
  // When the routes start at the pins of an array with exactly one pin
  // left out, refuses naming that pin and the line where its route would
  // stand.
  void refuse_missing_route() const;
  // Whether there is a route per pin of an nx by ny array at interval k,
  // each starting at its pin.
  bool starts_fit(int64_t nx, int64_t ny, int64_t k) const;
  // The nx by ny array whose pins the routes start at, at interval k; 0
  // for both when their starts form none.
  void counts_of_starts(int64_t k, int64_t& nx, int64_t& ny) const;
  void check(CheckStatus& status);
  [[noreturn]] void refuse(const std::string& what) const;
  // One problem line on standard error, the status line erased first.
  void name_problem(const std::string& line);

  // The status line while compute runs, null otherwise.
  CheckStatus* status_ = nullptr;
  int expected_x_ = 0, expected_y_ = 0;
  // The node interval the routes' starts give (1 for a single route).
  int64_t interval_ = 1;
  // The routes as read, with their places in the file; their paths are
  // moved to `paths` once read.
  LoadedRoutes loaded_;
};
