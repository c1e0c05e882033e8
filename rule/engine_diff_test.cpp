// The block engine must reproduce the reference engine exactly: the same
// routes, stages, printed lines and batch lines, failures included.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "rule/rule_test_util.h"

namespace {

struct Outcome {
  std::string text;
  std::vector<Points> routes;
  std::vector<std::vector<int>> stages;
  bool routed = false;
};

Outcome solve_with(RuleEngine engine, int n, int m, int k) {
  RouteRuleBasedImpl r(engine);
  r.set_node(n, m);
  OutputCapture out;
  r.set_output(out.file());
  Outcome o;
  if (std::min(n, m) <= 2) {
    r.compute(nullptr);
  } else {
    set_grid(r, k);
    o.routed = r.route_at_grid(nullptr);
  }
  o.text = out.text();
  for (const Path& p : r.paths) o.routes.push_back(points_of(p));
  o.stages = r.node_stage;
  return o;
}

void expect_same(int n, int m, int k) {
  Outcome ref = solve_with(RuleEngine::reference, n, m, k);
  Outcome fast = solve_with(RuleEngine::fast, n, m, k);
  ASSERT_EQ(fast.text, ref.text) << n << "x" << m << " at " << k;
  ASSERT_EQ(fast.routed, ref.routed) << n << "x" << m << " at " << k;
  ASSERT_EQ(fast.stages, ref.stages) << n << "x" << m << " at " << k;
  ASSERT_EQ(fast.routes, ref.routes) << n << "x" << m << " at " << k;
}

std::map<std::pair<int, int>, int> batch_map(const std::string& text) {
  std::map<std::pair<int, int>, int> t;
  std::istringstream in(text);
  int n, m, k;
  while (in >> n >> m >> k) t[{n, m}] = k;
  return t;
}

const std::map<std::pair<int, int>, int>& batch40() {
  static const auto table = batch_map(batch_text(3, 40, RuleEngine::fast));
  return table;
}

// Arrays with max(n, m) in [lo, hi], both counts up to 40, at the batch
// interval, one below it, one and three above it.
void sweep(int lo, int hi) {
  for (int n = 1; n <= hi; ++n)
    for (int m = 1; m <= hi; ++m) {
      if (std::max(n, m) < lo) continue;
      if (std::min(n, m) <= 2) {
        expect_same(n, m, 1);
        continue;
      }
      int base = batch40().at({std::max(n, m), std::min(n, m)});
      for (int k : {base - 1, base, base + 1, base + 3})
        if (k >= 1) expect_same(n, m, k);
    }
}

TEST(EngineDiff, ArraysUpTo20) { sweep(1, 20); }
TEST(EngineDiff, ArraysUpTo28) { sweep(21, 28); }
TEST(EngineDiff, ArraysUpTo34) { sweep(29, 34); }
TEST(EngineDiff, ArraysUpTo37) { sweep(35, 37); }
TEST(EngineDiff, ArraysUpTo40) { sweep(38, 40); }

TEST(EngineDiff, BatchRowsThreeTo50) {
  EXPECT_EQ(batch_text(3, 50, RuleEngine::fast), batch_text(3, 50, RuleEngine::reference));
}
TEST(EngineDiff, BatchRows51To60) {
  EXPECT_EQ(batch_text(51, 60, RuleEngine::fast), batch_text(51, 60, RuleEngine::reference));
}

TEST(EngineDiff, StepCallbacksAndTheSearch) {
  for (auto [n, m] : {std::pair<int, int>{9, 7}, {12, 17}}) {
    std::vector<std::string> seen[2];
    std::string text[2];
    for (int e = 0; e < 2; ++e) {
      RouteRuleBasedImpl r(e == 0 ? RuleEngine::reference : RuleEngine::fast);
      r.set_node(n, m);
      OutputCapture out;
      r.set_output(out.file());
      r.compute([&](const Route* self) {
        std::ostringstream s;
        self->print(s);
        seen[e].push_back(s.str());
      });
      text[e] = out.text();
    }
    EXPECT_EQ(text[1], text[0]);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_GT(seen[0].size(), 2u);
  }
}

}  // namespace
