// Quadrants routed side by side leave exactly the state of the one-thread
// order: after getans and after check_d, successes and failures, including
// the frame of the last quadrant routed; and a speculated quadrant whose
// presumptions fail is routed again. Run under ThreadSanitizer in CI.
#include "rule/side_by_side.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <thread>
#include <tuple>

#include "rule/rule_test_util.h"

namespace {

struct State {
  std::string text;
  bool result = false;
  std::vector<std::vector<int>> stages, quads, paths, done;
  std::vector<int> unrouted[2];
  int stage_max = 0;
  std::vector<Points> routes;
  Points frame;
};

State state_of(RouteRuleBasedImpl& r, OutputCapture& out, bool result) {
  State s;
  s.text = out.text();
  s.result = result;
  s.stages = r.node_stage;
  s.quads = r.node_quad;
  s.paths = r.node_path;
  s.done = r.node_done;
  s.unrouted[0] = r.unrouted_count[0];
  s.unrouted[1] = r.unrouted_count[1];
  s.stage_max = r.stage_max;
  for (const Path& p : r.work_paths) s.routes.push_back(points_of(p));
  // The frame covers a little more than a quadrant (k * (mid + 2) + 5 rows).
  const int k = r.interval;
  s.frame = claimed_points(r, k * (r.mid_x + 2) + 5, ((r.mid_y + 2) * k) / 32 * 32 + 5 * 32);
  return s;
}

enum class Entry { getans, check_d };

State run(Entry what, int threads, int n, int m, int k, RuleEngine engine = RuleEngine::fast) {
  RouteRuleBasedImpl r(engine);
  r.set_threads(threads);
  r.set_node(n, m);
  OutputCapture out;
  r.set_output(out.file());
  set_grid(r, k);
  bool result = what == Entry::getans ? r.getans() : r.check_d(k);
  if (threads > 1) {
    EXPECT_EQ(r.side_by_side_counts().rerouted, 0) << n << "x" << m << " at " << k;
  }
  return state_of(r, out, result);
}

void expect_same_state(const State& a, const State& b, const std::string& what) {
  ASSERT_EQ(a.text, b.text) << what;
  ASSERT_EQ(a.result, b.result) << what;
  ASSERT_EQ(a.stages, b.stages) << what;
  ASSERT_EQ(a.quads, b.quads) << what;
  ASSERT_EQ(a.paths, b.paths) << what;
  ASSERT_EQ(a.done, b.done) << what;
  ASSERT_EQ(a.unrouted[0], b.unrouted[0]) << what;
  ASSERT_EQ(a.unrouted[1], b.unrouted[1]) << what;
  ASSERT_EQ(a.stage_max, b.stage_max) << what;
  ASSERT_EQ(a.routes, b.routes) << what;
  ASSERT_EQ(a.frame, b.frame) << what;
}

int batch_interval(int n, int m) {
  static const std::map<std::pair<int, int>, int> table = [] {
    std::map<std::pair<int, int>, int> t;
    std::istringstream in(batch_text(3, 24, RuleEngine::fast, 1));
    int a, b, k;
    while (in >> a >> b >> k) t[{a, b}] = k;
    return t;
  }();
  return table.at({std::max(n, m), std::min(n, m)});
}

// Every array from 3 x 3 to 24 x 24 at its batch interval, one below (where
// quadrants fail), one and three above, through getans and check_d; the
// odd x odd ones route a third quadrant. Failures must occur and leave the
// same partial state.
TEST(SideBySide, SameStateAsOneThread) {
  int failures = 0;
  for (int n = 3; n <= 24; ++n)
    for (int m = 3; m <= 24; ++m) {
      const int base = batch_interval(n, m);
      for (int k : {base - 1, base, base + 1, base + 3}) {
        if (k < 1) continue;
        for (Entry what : {Entry::getans, Entry::check_d}) {
          const std::string name = std::to_string(n) + "x" + std::to_string(m) + " at " +
                                   std::to_string(k) + (what == Entry::getans ? " getans" : " check_d");
          State one = run(what, 1, n, m, k);
          State two = run(what, 2, n, m, k);
          expect_same_state(two, one, name);
          failures += !one.result;
        }
      }
    }
  EXPECT_GT(failures, 100);
}

// The interval search (check_d after check_d on one solver, reusing the
// speculated quadrants' workers) and the solve that takes over its state.
TEST(SideBySide, SearchThenSolveSameAsOneThread) {
  for (auto [n, m] : {std::pair<int, int>{25, 31}, {40, 17}, {33, 33}, {61, 45}}) {
    std::string text[2];
    std::vector<Points> routes[2];
    for (int threads : {1, 2}) {
      RouteRuleBasedImpl r;
      r.set_threads(threads);
      r.set_node(n, m);
      OutputCapture out;
      r.set_output(out.file());
      r.search_grid_size();
      r.route_at_grid(nullptr);
      text[threads - 1] = out.text();
      for (const Path& p : r.paths) routes[threads - 1].push_back(points_of(p));
    }
    EXPECT_EQ(text[1], text[0]) << n << "x" << m;
    EXPECT_NE(text[0].find("Checking"), std::string::npos);
    EXPECT_TRUE(routes[1] == routes[0]) << n << "x" << m;
  }
}

// More threads than quadrants, and the reference engine.
TEST(SideBySide, ThreeThreadsAndTheReferenceEngine) {
  for (auto [n, m, k] : {std::tuple<int, int, int>{9, 5, 3}, {13, 9, 4}, {9, 7, 3}, {12, 17, 5}}) {
    State one = run(Entry::getans, 1, n, m, k, RuleEngine::reference);
    State three = run(Entry::getans, 3, n, m, k, RuleEngine::reference);
    expect_same_state(three, one, std::to_string(n) + "x" + std::to_string(m));
  }
}

// A quadrant 0 that leaves one of its nodes unrouted breaks the presumption
// of quadrant 1's copy. The speculated result must be dropped and quadrant 1
// routed again, giving what the one-thread order gives from that state.
TEST(SideBySide, BrokenPresumptionIsRoutedAgain) {
  for (auto [n, m, k] : {std::tuple<int, int, int>{10, 10, 4}, {9, 7, 3}, {15, 15, 6}}) {
    State result[2];
    for (int threads : {1, 2}) {
      auto r = prepared(n, m, k, RuleEngine::fast);
      r->set_threads(threads);
      OutputCapture out;
      r->set_output(out.file());
      r->rule_central();
      std::unique_ptr<QuadrantSpeculation> speculation;
      if (threads > 1) speculation = std::make_unique<QuadrantSpeculation>(*r, std::vector<int>{1}, 2);
      r->load(0);
      ASSERT_TRUE(r->rule_r0(0));
      r->save(0);
      // Take back the route of the class 0 node next to the middle of the
      // array, as if quadrant 0 had not reached it.
      const int i = r->mid_x - (n % 2), j = r->mid_y - (m % 2);
      ASSERT_EQ(r->node_quad[i][j], 0);
      r->node_stage[i][j] = UNROUTED;
      r->work_paths[size_t(r->node_path[i][j])] = Path();
      r->flip_y();
      bool ok;
      if (speculation) {
        speculation->help();
        ok = speculation->settle(1);
        EXPECT_EQ(r->side_by_side_counts().rerouted, 1);
        EXPECT_EQ(r->side_by_side_counts().adopted, 0);
      } else {
        r->load(1);
        ok = r->rule_r0(0);
      }
      result[threads - 1] = state_of(*r, out, ok);
    }
    expect_same_state(result[1], result[0], std::to_string(n) + "x" + std::to_string(m));
  }
}

// Speculated results are taken over in the normal case.
TEST(SideBySide, SpeculationIsAdopted) {
  RouteRuleBasedImpl r;
  r.set_threads(2);
  r.set_node(13, 9);  // centre node in class 0: quadrant 3 is routed too
  OutputCapture out;
  r.set_output(out.file());
  set_grid(r, 4);
  ASSERT_TRUE(r.getans());
  EXPECT_EQ(r.side_by_side_counts().adopted, 2);
  EXPECT_EQ(r.side_by_side_counts().rerouted, 0);
}

// A speculation dropped unused (quadrant 0 failed) is cancelled and joined
// without touching the solver.
TEST(SideBySide, DroppedWhenQuadrantZeroFails) {
  auto r = prepared(24, 24, 4, RuleEngine::fast);  // interval 4 is far too small
  r->rule_central();
  auto stages = r->node_stage;
  {
    QuadrantSpeculation speculation(*r, {1, 3}, 3);
    r->load(0);
    EXPECT_FALSE(r->rule_r0(0));
    stages = r->node_stage;
    speculation.cancel_all();
  }
  EXPECT_EQ(r->node_stage, stages);
}

// Probes of the interval search run ahead of the bisection (four or more
// threads; on a small machine more threads than cores) give the lines and
// routes of the one-probe-at-a-time search on two threads, whether the last
// probe printed passed or failed (the final solve then takes over an
// earlier probe's state and prints its first two quadrants' lines).
TEST(SearchAhead, SameLinesAndRoutesAsOneProbeAtATime) {
  int last_passed = 0, last_failed = 0;
  for (auto [n, m] : {std::pair<int, int>{25, 31}, {40, 17}, {33, 33}, {61, 45}, {601, 3},
                      {3, 601}, {650, 9}}) {
    std::string text[3];
    std::vector<Points> routes[3];
    const int threads[3] = {2, 4, 8};
    for (int t = 0; t < 3; ++t) {
      RouteRuleBasedImpl r;
      r.set_threads(threads[t]);
      r.set_node(n, m);
      OutputCapture out;
      r.set_output(out.file());
      r.search_grid_size();
      r.route_at_grid(nullptr);
      text[t] = out.text();
      for (const Path& p : r.paths) routes[t].push_back(points_of(p));
      if (t == 0) {
        EXPECT_EQ(r.probes_run_ahead(), 0);
      } else {
        EXPECT_GT(r.probes_run_ahead(), 0) << n << "x" << m << " on " << threads[t];
      }
    }
    for (int t = 1; t < 3; ++t) {
      const std::string name = std::to_string(n) + "x" + std::to_string(m) + " on " +
                               std::to_string(threads[t]) + " threads";
      EXPECT_EQ(text[t], text[0]) << name;
      EXPECT_TRUE(routes[t] == routes[0]) << name;
    }
    const size_t found = text[0].find("Found grid size");
    ASSERT_NE(found, std::string::npos);
    (text[0].compare(found - 6, 6, " True\n") == 0 ? last_passed : last_failed)++;
  }
  EXPECT_GT(last_passed, 0);
  EXPECT_GT(last_failed, 0);
}

// A worker thread that cannot start after another one has: the started one
// is stopped and joined, never left to end the process. Out of memory there,
// the solve goes on in the one-thread order with the same result; any other
// failure ends the solve with an error naming it.
TEST(SideBySide, AWorkerThatCannotStart) {
  struct Unhook {
    ~Unhook() { QuadrantSpeculation::thread_start_hook = nullptr; }
  } unhook;
  const int n = 13, m = 9, k = 4;  // odd x odd: quadrants 1 and 3 on two workers
  State one = run(Entry::getans, 1, n, m, k);
  QuadrantSpeculation::thread_start_hook = [](int worker) {
    if (worker == 1) throw std::bad_alloc();
  };
  expect_same_state(run(Entry::getans, 3, n, m, k), one, "out of memory at the second worker");

  QuadrantSpeculation::thread_start_hook = [](int worker) {
    if (worker == 1) throw std::runtime_error("no second worker");
  };
  RouteRuleBasedImpl r;
  r.set_threads(3);
  r.set_node(n, m);
  OutputCapture out;
  r.set_output(out.file());
  set_grid(r, k);
  EXPECT_THROW(r.getans(), std::runtime_error);
  RouteRuleBasedImpl solve;
  solve.set_threads(3);
  solve.set_node(n, m);
  solve.set_output(out.file());
  try {
    solve.compute(nullptr);
    ADD_FAILURE() << "the solve went on without its worker";
  } catch (const RouteError& e) {
    EXPECT_STREQ(e.what(), "rule-based backend: no second worker");
  }
}

TEST(SideBySide, UsableThreads) {
  EXPECT_GE(usable_threads(), 1);
  EXPECT_LE(usable_threads(), int(std::max(1u, std::thread::hardware_concurrency())));
  EXPECT_EQ(RouteRuleBasedImpl().threads(), usable_threads());
}

}  // namespace
