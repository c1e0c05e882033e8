// Square arrays solved by the rule-based solver, made once per size, for
// benchmarks of what runs after a solve.
#pragma once

#include <cstdio>
#include <map>
#include <memory>

#include "model/geometry/route.h"

inline const Route& rule_solution(int n) {
  static std::map<int, std::shared_ptr<Route>> cache;
  std::shared_ptr<Route>& r = cache[n];
  if (!r) {
    // The solver's progress lines go to standard output; keep them out of
    // the benchmark's table.
    std::FILE* saved = stdout;
    stdout = std::fopen("/dev/null", "w");
    r = get_rule_based_algo();
    r->set_node(n, n);
    r->compute(Route::StepCallback());
    std::fclose(stdout);
    stdout = saved;
  }
  return *r;
}
