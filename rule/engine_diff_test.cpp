// The block engine must reproduce the reference engine exactly, and the
// quadrants routed side by side must reproduce the one-thread order: the
// same routes, stages, printed lines, batch lines and step callbacks,
// failures included.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "rule/rule_test_util.h"

namespace {

struct Outcome {
  std::string text;
  std::vector<Points> routes;
  std::vector<std::vector<int>> stages;
  // The tables' orientation and what a failed quadrant leaves behind.
  std::vector<std::vector<int>> quads, done;
  std::vector<int> unrouted[2];
  int stage_max = 0;
  bool routed = false;
};

Outcome solve_with(RuleEngine engine, int threads, int n, int m, int k) {
  RouteRuleBasedImpl r(engine);
  r.set_threads(threads);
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
  o.quads = r.node_quad;
  o.done = r.node_done;
  o.unrouted[0] = r.unrouted_count[0];
  o.unrouted[1] = r.unrouted_count[1];
  o.stage_max = r.stage_max;
  return o;
}

void expect_equal(const Outcome& a, const Outcome& b, const std::string& what) {
  ASSERT_EQ(a.text, b.text) << what;
  ASSERT_EQ(a.routed, b.routed) << what;
  ASSERT_EQ(a.stages, b.stages) << what;
  ASSERT_EQ(a.routes, b.routes) << what;
  ASSERT_EQ(a.quads, b.quads) << what;
  ASSERT_EQ(a.done, b.done) << what;
  ASSERT_EQ(a.unrouted[0], b.unrouted[0]) << what;
  ASSERT_EQ(a.unrouted[1], b.unrouted[1]) << what;
  ASSERT_EQ(a.stage_max, b.stage_max) << what;
}

// Reference engine on one thread, block engine on one and on two threads.
void expect_same(int n, int m, int k) {
  const std::string what = std::to_string(n) + "x" + std::to_string(m) + " at " + std::to_string(k);
  Outcome ref = solve_with(RuleEngine::reference, 1, n, m, k);
  Outcome fast = solve_with(RuleEngine::fast, 1, n, m, k);
  Outcome side = solve_with(RuleEngine::fast, 2, n, m, k);
  expect_equal(fast, ref, what + ", block engine");
  expect_equal(side, fast, what + ", side by side");
}

std::map<std::pair<int, int>, int> batch_map(const std::string& text) {
  std::map<std::pair<int, int>, int> t;
  std::istringstream in(text);
  int n, m, k;
  while (in >> n >> m >> k) t[{n, m}] = k;
  return t;
}

const std::map<std::pair<int, int>, int>& batch40() {
  static const auto table = batch_map(batch_text(3, 40, RuleEngine::fast, 1));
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

void expect_same_batch(int first, int last) {
  const std::string ref = batch_text(first, last, RuleEngine::reference, 1);
  EXPECT_EQ(batch_text(first, last, RuleEngine::fast, 1), ref);
  EXPECT_EQ(batch_text(first, last, RuleEngine::fast, 2), ref) << "side by side";
}

TEST(EngineDiff, BatchRowsThreeTo50) { expect_same_batch(3, 50); }
TEST(EngineDiff, BatchRows51To60) { expect_same_batch(51, 60); }

// The step callbacks, in order, and the printed lines (the odd x odd 9 x 7
// and 13 x 9 route quadrant 2 and 3 instead of copying them).
TEST(EngineDiff, StepCallbacksAndTheSearch) {
  for (auto [n, m] : {std::pair<int, int>{9, 7}, {12, 17}, {13, 9}}) {
    std::vector<std::string> seen[3];
    std::string text[3];
    for (int e = 0; e < 3; ++e) {
      RouteRuleBasedImpl r(e == 0 ? RuleEngine::reference : RuleEngine::fast);
      r.set_threads(e == 2 ? 2 : 1);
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
    EXPECT_EQ(text[2], text[0]) << "side by side";
    EXPECT_EQ(seen[2], seen[0]) << "side by side";
    EXPECT_GT(seen[0].size(), 2u);
  }
}

}  // namespace
