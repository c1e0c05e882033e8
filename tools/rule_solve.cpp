// Solves one array with the rule-based solver at a given interval (or the
// interval the table or the search gives) and prints the solver's lines and
// the average number of stored points per route. For measuring engines and
// threads (--threads N; default: the usable threads). --search finds the
// interval by the search, as for an array the table does not hold.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rule/rule_based.h"

int main(int argc, char** argv) {
  RuleEngine engine = RuleEngine::fast;
  int threads = 0;
  bool search = false;
  int arg = 1;
  for (;;) {
    if (arg < argc && std::strcmp(argv[arg], "--search") == 0) {
      search = true;
      ++arg;
      continue;
    }
    if (arg + 1 < argc && std::strcmp(argv[arg], "--engine") == 0) {
      engine = std::string(argv[arg + 1]) == "reference" ? RuleEngine::reference : RuleEngine::fast;
      arg += 2;
    } else if (arg + 1 < argc && std::strcmp(argv[arg], "--threads") == 0) {
      threads = std::atoi(argv[arg + 1]);
      arg += 2;
    } else {
      break;
    }
  }
  if (argc - arg < 2 || argc - arg > 3 || threads < 0) {
    std::fprintf(stderr,
                 "usage: rule_solve [--engine reference|fast] [--threads N] [--search] NODE_X "
                 "NODE_Y [INTERVAL]\n");
    return 1;
  }
  int nx = std::atoi(argv[arg]), ny = std::atoi(argv[arg + 1]);
  int k = argc - arg == 3 ? std::atoi(argv[arg + 2]) : 0;
  if (nx < 1 || ny < 1 || k < 0) {
    std::fprintf(stderr, "rule_solve: counts must be at least 1 and the interval at least 0\n");
    return 1;
  }
  try {
    RouteRuleBasedImpl solver(engine);
    if (threads > 0) solver.set_threads(threads);
    solver.set_node(nx, ny);
    if (search && std::min(nx, ny) > 2) {
      solver.search_grid_size();
      solver.route_at_grid(nullptr);
    } else if (k == 0 || std::min(nx, ny) <= 2) {
      solver.compute(nullptr);
    } else {
      solver.refuse_if_too_large(k);
      solver.max_x = k * (nx + 1);
      solver.max_y = k * (ny + 1);
      solver.grid_x = solver.max_x + 1;
      solver.grid_y = solver.max_y + 1;
      solver.route_at_grid(nullptr);
    }
    std::printf("points per route: %.2f\n", double(solver.nodesum()) / (double(nx) * ny));
  } catch (const RouteError& e) {
    std::fprintf(stderr, "rule_solve: %s\n", e.what());
    return 2;
  }
  return 0;
}
