// Reading routes back from text: the path list (one route per token of
// vertex groups, "(x,y),(x,y),...") and the route file the program writes
// (header "width 0.15", then per route its input, line and output records).
// Both keep where each route stands in the file, so that every problem
// found later can name its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/geometry/path.h"
#include "model/check/problem_report.h"
#include "model/check/solution_check.h"

// Where a route stands in its file: its line (from 1) and, when the line
// holds several routes, which of them it is.
struct RoutePlace {
  int64_t line = 0;
  int32_t nth = 1;      // from 1
  int32_t on_line = 1;  // routes on that line
};

// "line 6", or "line 6, 2nd route on the line" where the line holds several.
std::string place_text(const RoutePlace& place);

// A file that cannot be read as routes; each problem names its line and
// says what is wrong there ("line 6: route 7 is not a list of (x,y)
// groups"), in file order; what() is the first.
class RouteTextError : public std::runtime_error {
 public:
  explicit RouteTextError(const std::string& problem) : RouteTextError(std::vector<std::string>{problem}) {}
  explicit RouteTextError(std::vector<std::string> problems)
      : std::runtime_error(problems.front()), problems_(std::move(problems)) {}
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

struct LoadedRoutes {
  // Route k belongs to node id k. For a path list, collinear points merged
  // as the path reader merges them; for a route file, exactly as written,
  // so that writing them again gives the same records.
  std::vector<Path> paths;
  std::vector<RoutePlace> places;
  bool route_file = false;
  // Per route of a route file: whether it is a blank line (a route without
  // points as the writer makes it, or a line a user left blank).
  std::vector<bool> blank;

  // The points of route k as the file gives them (what the check reads),
  // `paths` being the routes' paths (these, or where they were moved to);
  // `buffer` holds them when they must be decoded.
  RoutePoints points(const std::vector<Path>& paths, size_t k, std::vector<Vertex>& buffer) const;
  void add_path_list_route(const std::vector<Vertex>& points, RoutePlace place);

 private:
  // A path list's points before merging: route k is
  // raw_[raw_begin_[k] .. raw_begin_[k + 1]). Empty for a route file.
  std::vector<Vertex> raw_;
  std::vector<size_t> raw_begin_{0};
};

// Whether the text begins like a route file (its first word is "width").
// Reads nothing from `in`.
bool looks_like_route_file(std::istream& in);

// Appends the routes of a path list. Throws RouteTextError for a token that
// is not a list of groups, or whose groups read only loosely ("(5.5,6)",
// "(2,zz)", "(2,0,7)"): the outputs would hold other points than the file.
// Any text is a token, so a file that is no path list would give a problem
// for every word of it: the first is named alone.
// `progress(bytes read)`, when given, is called now and then.
void read_path_list(std::istream& in, LoadedRoutes& routes, const std::function<void(int64_t)>& progress = nullptr);

// Appends the routes of a route file: every route is the point of its
// input record, the corners of its line record and the point of its output
// record; an empty line is a route without points (what the writer makes of
// one with fewer than two). Throws RouteTextError, once the whole file is
// read, naming every route whose records are not what the writer would
// have written (its first such line; reading goes on at the next input
// record), or a missing header alone.
void read_route_file(std::istream& in, LoadedRoutes& routes, const std::function<void(int64_t)>& progress = nullptr);
