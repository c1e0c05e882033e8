// Helpers shared by the rule-based solver's tests.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rule/rule_based.h"

// Collects everything a solver prints.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  std::FILE* file() { return file_; }
  std::string text();

 private:
  std::FILE* file_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

using Points = std::vector<std::pair<int, int>>;
Points points_of(const Path& path);

// A solver with node counts set and its grid sized for interval k, its
// working state initialised and its quadrant classes assigned.
std::unique_ptr<RouteRuleBasedImpl> prepared(int nx, int ny, int k,
                                             RuleEngine engine = RuleEngine::reference);

// Sets the grid of `r` for interval k (as the interval search does).
void set_grid(RouteRuleBasedImpl& r, int k);

// All claimed points of the frame, sorted, as (x, y) pairs.
Points claimed_points(RouteRuleBasedImpl& r, int width, int height);

// Describes the first defect of a solution, or returns "" when every route
// starts at its node, ends on the border and shares no grid point with
// another. With `all` false, nodes without a route are allowed.
std::string solution_defect(const Route& r, bool all);

// The lines compute_batch prints for rows first..last, on `threads` threads
// (0: the default).
std::string batch_text(int first, int last, RuleEngine engine, int threads = 0);
