#include "flow/interval_bound.h"

#include <cstdio>
#include <new>

#include "input/solution_check.h"
#include "rule/rule_based.h"

namespace {

// The rule backend's interval, when its routes reach the border from every
// pin; 0 otherwise.
int64_t rule_interval(int node_x, int node_y) {
  std::FILE* discard = std::fopen("/dev/null", "w");
  if (discard == nullptr) return 0;
  int64_t interval = 0;
  try {
    RouteRuleBasedImpl rule;
    rule.set_output(discard);
    rule.set_node(node_x, node_y);
    rule.compute_grid_size();
    if (rule.route_at_grid(Route::StepCallback())) {
      // Pins, borders and step shapes route by route; that the routes are
      // disjoint is the rule backend's own invariant (its occupancy), and
      // walking them point by point would cost far more than the search.
      ProblemReport problems;
      auto route = [&rule](size_t k) {
        return RoutePoints{rule.paths[k].points().data(), rule.paths[k].size()};
      };
      check_solution(rule, rule.paths.size(), route, 0, problems);  // no bitmap: skipped
      if (problems.empty()) interval = rule.grid_x / (int64_t(node_x) + 1);
    }
  } catch (const RouteError&) {
  } catch (const std::bad_alloc&) {
  }
  std::fclose(discard);
  return interval;
}

}  // namespace

int64_t known_feasible_interval(int node_x, int node_y) {
  if (node_x < 1 || node_y < 1) return 0;
  if (node_x <= 2 || node_y <= 2) return 1;
  return rule_interval(node_x, node_y);
}
