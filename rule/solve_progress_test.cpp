// The status line of a rule solve, drawn while quadrants are routed side by
// side (run under ThreadSanitizer in CI with the side-by-side tests): the
// walks of both threads are counted, only the solving thread draws, and the
// routes and printed lines are those of a solve without the line.
#include "rule/solve_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <regex>
#include <string>

#include "rule/rule_based.h"
#include "rule/rule_test_util.h"

namespace {

// Every reading a hundredth of a second later: the line is due every tenth
// reading.
std::atomic<int> g_ticks{0};
double ticking_clock() { return 0.01 * g_ticks.fetch_add(1); }

struct Solve {
  std::string printed;
  std::vector<Points> routes;
};

Solve solve(int n, int threads) {
  RouteRuleBasedImpl r;
  r.set_threads(threads);
  r.set_node(n, n);
  OutputCapture out;
  r.set_output(out.file());
  r.compute_grid_size();
  r.route_at_grid(Route::StepCallback());
  Solve s;
  s.printed = out.text();
  for (const Path& p : r.paths) s.routes.push_back(points_of(p));
  return s;
}

TEST(RuleSolveProgressTest, CountsTheWalksOfEveryThreadOnTheSolvingOne) {
  const Solve plain = solve(101, 1);
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  ProgressLine::use_terminal(terminal, 200, ticking_clock, false);
  const Solve shown = solve(101, 2);
  ProgressLine::use_terminal(nullptr, 0, nullptr, false);
  EXPECT_EQ(shown.printed, plain.printed);
  EXPECT_TRUE(shown.routes == plain.routes);

  std::string line(size_t(std::ftell(terminal)), '\0');
  std::rewind(terminal);
  ASSERT_EQ(std::fread(&line[0], 1, line.size(), terminal), line.size());
  std::fclose(terminal);
  const std::regex update("\rrouting: (\\d+) of 10201 nodes, \\d+s elapsed(, about \\d+s left)?\x1b\\[K");
  int updates = 0, last = -1;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), update); it != std::sregex_iterator(); ++it) {
    const int count = std::stoi((*it)[1]);
    EXPECT_GE(count, last);
    EXPECT_LE(count, 10201);
    last = count;
    ++updates;
  }
  EXPECT_GE(updates, 3) << line.substr(0, 500);
  EXPECT_NE(line.find("left"), std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 4), "\r\x1b[K");
}

}  // namespace
