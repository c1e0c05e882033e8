// The solver that computes nothing: it loads a finished solution from a
// path list file and checks it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "input/problem_report.h"
#include "model/route.h"

// Reads the path list file named at construction when compute runs. The
// k-th token of the file is the route of node id k; node counts and grid
// size are derived from the coordinates read, or taken from the expected
// counts (the command line's) when the routes start at those pins. A file
// that cannot be opened, holds no route, holds a token whose groups cannot
// be placed, gives no usable interval or array, or holds fewer routes than
// its node counts need is refused with a RouteError.
//
// A loaded solution is then checked (see solution_check.h): each problem
// goes to standard error as one line (the first ten, then a count) and is
// kept in `problems`; the solution is still loaded for drawing.
class RouteInputAdapterImpl : public Route {
 public:
  std::string file_name;
  // What the check found; empty for a sound solution.
  ProblemReport problems;

  explicit RouteInputAdapterImpl(const char* file_name);
  // The node counts the file is meant to hold (both at least 1), used when
  // the counts derived from its end points fall short of them.
  void expect_nodes(int nx, int ny);
  void compute(StepCallback step) override;

 private:
  void read_routes(std::istream& in);
  void size_array();
  // Whether there is a route per pin of an nx by ny array at interval k,
  // each starting at its pin.
  bool starts_fit(int64_t nx, int64_t ny, int64_t k) const;
  void check();
  [[noreturn]] void refuse(const std::string& what) const;

  int expected_x_ = 0, expected_y_ = 0;
  // Every route's points as the file gives them, before merging:
  // route k is raw_[raw_begin_[k] .. raw_begin_[k + 1]).
  std::vector<Vertex> raw_;
  std::vector<size_t> raw_begin_{0};
};
