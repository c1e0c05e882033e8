#include "model/threads/thread_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

#include "model/check/solution_check.h"
#include "testing/test_routes.h"

namespace {

// Work shared out through a queue: all of it done, whatever threads run.
int shared_work(ThreadTeam& team, int threads, std::vector<int>& done) {
  std::atomic<size_t> next{0};
  std::atomic<int> ran{0};
  team.run(threads, [&](int) {
    ++ran;
    for (size_t i; !team.failed() && (i = next.fetch_add(1)) < done.size();) ++done[i];
  });
  return ran;
}

TEST(ThreadTeam, HelpersThatCannotStartLeaveTheirShareToTheOthers) {
  ThreadTeam::fail_thread_starts_after(1);
  std::vector<int> done(1000);
  ThreadTeam team;
  const int ran = shared_work(team, 4, done);
  ThreadTeam::fail_thread_starts_after(-1);
  EXPECT_EQ(ran, 2);  // the caller and the one helper that started
  for (int d : done) ASSERT_EQ(d, 1);
}

TEST(ThreadTeam, AFailingThreadsExceptionReachesTheCaller) {
  ThreadTeam team;
  std::atomic<size_t> next{0};
  EXPECT_THROW(team.run(3,
                        [&](int t) {
                          if (t == 2) throw std::bad_alloc();
                          while (!team.failed() && next.fetch_add(1) < 1000000000) {
                          }
                        }),
               std::bad_alloc);
  EXPECT_TRUE(team.failed());
}

// The check of a solution whose helper threads fail to start, or whose
// routes cannot be read on one of its threads: the same lines, or the
// failure passed to the caller (which reports it and ends with status 2),
// never the end of the process.
TEST(ThreadTeam, TheCheckSurvivesThreadsThatFail) {
  FixedRoute geometry = worked_example_route();
  std::vector<std::vector<Vertex>> points = {{{2, 2}, {2, 0}}, {{2, 4}, {2, 2}, {0, 2}}, {{4, 2}, {6, 2}}, {{4, 4}, {4, 6}}};
  auto source = [&points](size_t k, std::vector<Vertex>&) { return RoutePoints(points[k].data(), points[k].size()); };
  const CheckedRoutes routes{points.size(), source, nullptr};
  ProblemReport alone;
  check_solution(geometry, routes, int64_t(64) << 20, alone, 1);
  ASSERT_EQ(alone.count(), 1);
  for (int starts : {0, 1}) {
    ThreadTeam::fail_thread_starts_after(starts);
    ProblemReport report;
    EXPECT_EQ(check_solution(geometry, routes, int64_t(64) << 20, report, 4), "");
    ThreadTeam::fail_thread_starts_after(-1);
    EXPECT_EQ(report.count(), alone.count()) << starts << " threads started";
  }
  const CheckedRoutes failing{points.size(),
                              [&](size_t k, std::vector<Vertex>& buffer) {
                                if (k == 3) throw std::bad_alloc();
                                return source(k, buffer);
                              },
                              nullptr};
  ProblemReport report;
  EXPECT_THROW(check_solution(geometry, failing, int64_t(64) << 20, report, 4), std::bad_alloc);
}

}  // namespace
