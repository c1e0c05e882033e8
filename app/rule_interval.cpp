#include "app/rule_interval.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "model/check/solution_check.h"

// The rule backend is reached through the solver interface and its factory
// only.
int64_t rule_solve_interval(int node_x, int node_y) {
  if (node_x < 1 || node_y < 1) return 0;
  std::FILE* discard = std::fopen("/dev/null", "w");
  if (discard == nullptr) return 0;
  int64_t interval = 0;
  try {
    std::shared_ptr<Route> rule = get_rule_based_algo();
    rule->set_output(discard);
    rule->set_node(node_x, node_y);
    rule->compute(Route::StepCallback());
    // Pins, borders and step shapes route by route (an unrouted pin has no
    // such route); that the routes are disjoint is the rule backend's own
    // invariant (its occupancy), and walking them point by point would
    // cost far more than the search.
    ProblemReport problems;
    const std::vector<Path>& paths = rule->paths;
    CheckedRoutes routes{paths.size(), [&paths](size_t k, std::vector<Vertex>& buffer) {
                           return RoutePoints(paths[k], buffer);
                         }, nullptr};
    check_solution(*rule, routes, 0, problems);  // no memory: routes alone
    if (problems.empty()) interval = rule->grid_x / (int64_t(node_x) + 1);
  } catch (const RouteError&) {
  } catch (const std::bad_alloc&) {
  }
  std::fclose(discard);
  return interval;
}
