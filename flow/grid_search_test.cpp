#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "flow/flow_test_util.h"
#include "flow/interval_bound.h"
#include "flow/model_size.h"
#include "model/util/available_memory.h"

namespace {

struct Probe {
  int gx, gy, flow;
};

struct SearchCase {
  int nx, ny;
  std::vector<Probe> probes;
  int interval;
};

TEST(GridSearch, ProbesBisectToTheSmallestInterval) {
  const std::vector<SearchCase> cases = {
      {5, 5, {{19, 19, 25}, {13, 13, 25}, {7, 7, 16}}, 2},
      {6, 7, {{29, 33, 42}, {15, 17, 40}, {22, 25, 42}}, 3},
      {3, 3, {{9, 9, 9}, {5, 5, 8}}, 2},
      {1, 1, {{3, 3, 1}}, 1},
  };
  for (const SearchCase& c : cases) {
    RouteNetworkFlowImpl route(false);
    route.set_node(c.nx, c.ny);
    route.grid_x = 11;
    route.grid_y = 12;
    int interval = 0;
    std::string out = printed_by([&] { interval = route.search_interval(); });
    std::string expected;
    for (const Probe& p : c.probes) {
      char line[128];
      std::snprintf(line, sizeof line, "Checking %dx%d...\rChecked %dx%d, flow = %d\n", p.gx, p.gy,
                    p.gx, p.gy, p.flow);
      expected += line;
    }
    EXPECT_EQ(out, expected) << c.nx << "x" << c.ny;
    EXPECT_EQ(interval, c.interval) << c.nx << "x" << c.ny;
    // The probes' sizes never stay behind.
    EXPECT_EQ(route.grid_x, 11);
    EXPECT_EQ(route.grid_y, 12);
  }
}

TEST(GridSearch, ComputeGridSizeReportsTheSizeItSettlesOn) {
  // Holds whether the interval table has an entry or the search runs: the
  // table's intervals for small arrays equal the search's.
  RouteNetworkFlowImpl route(false);
  route.set_node(6, 7);
  std::string out = printed_by([&] { route.compute_grid_size(route.grid_x, route.grid_y); });
  EXPECT_EQ(route.grid_x, 22);
  EXPECT_EQ(route.grid_y, 25);
  const std::string found = "Found grid size 22x25.\n";
  ASSERT_GE(out.size(), found.size());
  EXPECT_EQ(out.substr(out.size() - found.size()), found);
  if (route_table_interval(6, 7) != 0) {
    EXPECT_EQ(out, found);
  }
}

TEST(GridSearch, RefusesAtOnceWhenEvenTheFloorCannotFit) {
  // The search could settle no lower than the interval floor, and the
  // floor's model is already beyond any machine: no rule solve, no probe,
  // nothing printed, nothing allocated; the refusal names the floor's grid.
  struct Case {
    int nx, ny;
    const char* grid;
  } cases[] = {
      {1000, 1001, "grid 251252x251503 "},
      {700, 701, "grid 123377x123553 "},
      {1, 2147483647, "grid 3x2147483649 "},  // the strip is too long even at interval 1
  };
  for (const Case& c : cases) {
    for (bool search_only : {false, true}) {
      RouteNetworkFlowImpl route(false);
      route.set_node(c.nx, c.ny);
      route.grid_x = 5;
      route.grid_y = 6;
      std::string line;
      std::string out = printed_by([&] {
        try {
          if (search_only)
            route.search_interval();
          else
            route.compute_grid_size(route.grid_x, route.grid_y);
        } catch (const RouteError& e) {
          line = e.what();
        }
      });
      EXPECT_EQ(out, "") << c.nx << "x" << c.ny;
      EXPECT_NE(line.find("Flow model of " + std::string(c.grid) + "is too large"),
                std::string::npos)
          << line;
      EXPECT_TRUE(route.edges.empty());
      if (search_only) {
        EXPECT_EQ(route.grid_x, 5);
        EXPECT_EQ(route.grid_y, 6);
      }
    }
  }
}

// What a search printed, where it settled and how it refused.
struct LimitedSearch {
  bool limit_counted = true;  // false: the memory budget ignores the limit
  int interval = 0;
  std::string refusal, out;
};

// Runs search_interval(feasible) in a child process whose address space
// may grow by `room` bytes beyond what it has mapped at the start.
LimitedSearch search_with_room(int nx, int ny, int64_t feasible, int64_t room) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::ifstream status("/proc/self/status");
    std::string key;
    int64_t mapped_kib = 0;
    while (status >> key && key != "VmSize:") {
    }
    status >> mapped_kib;
    const rlim_t limit = rlim_t(mapped_kib * 1024 + room);
    const rlimit as = {limit, limit};
    std::string report = "unlimited";
    if (setrlimit(RLIMIT_AS, &as) == 0 && available_memory_bytes() <= room) {
      RouteNetworkFlowImpl route(false);
      route.set_node(nx, ny);
      int interval = 0;
      std::string refusal;
      const std::string out = printed_by([&] {
        try {
          interval = route.search_interval(feasible);
        } catch (const RouteError& e) {
          refusal = e.what();
        }
      });
      report = std::to_string(interval) + "\n" + refusal + "\n" + out;
    }
    ssize_t written = write(fds[1], report.data(), report.size());
    _exit(written == ssize_t(report.size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  LimitedSearch result;
  if (report == "unlimited") {
    result.limit_counted = false;
    return result;
  }
  const size_t first = report.find('\n'), second = report.find('\n', first + 1);
  if (first == std::string::npos || second == std::string::npos) return result;
  result.interval = std::stoi(report.substr(0, first));
  result.refusal = report.substr(first + 1, second - first - 1);
  result.out = report.substr(second + 1);
  return result;
}

TEST(GridSearch, UnderAMemoryLimitNoProbeRunsThatCouldOnlyLeadToARefusal) {
#ifdef ESCAPE_ADDRESS_SPACE_UNLIMITABLE
  GTEST_SKIP() << "this build's sanitizer reserves more address space than any limit allows";
#endif

  // A 10 x 32 array: interval floor 4, every node escapes from interval 5
  // on. The room lies between the models of two intervals (their
  // geometric mean), well clear of either.
  auto model_bytes = [](int k) {
    return double(flow_model_size(11 * k + 1, 33 * k + 1, 320).bytes);
  };
  auto between = [&](int k) { return int64_t(std::sqrt(model_bytes(k) * model_bytes(k + 1))); };
  const std::string unlimited_probes =
      "Checking 45x133...\rChecked 45x133, flow = 296\nChecking 67x199...\rChecked 67x199, "
      "flow = 320\nChecking 56x166...\rChecked 56x166, flow = 320\n";
  struct Case {
    int64_t feasible, room;
    std::string out;
    int interval;
    const char* refusal;  // the grid the refusal names, or "" for none
  } cases[] = {
      // Even the floor's model cannot fit: nothing runs.
      {8, between(3), "", 0, "grid 45x133 "},
      // Interval 4 fails; every interval left has a model that cannot fit.
      {8, between(4), "Checking 45x133...\rChecked 45x133, flow = 296\n", 0, "grid 56x166 "},
      // Probes too large to model are taken as feasible, as before: the
      // search ends on interval 5 untested, for the solve to refuse.
      {0, between(4),
       "Skipped 188x562: too large to model, taken as feasible\n"
       "Skipped 100x298: too large to model, taken as feasible\n"
       "Skipped 56x166: too large to model, taken as feasible\n"
       "Checking 34x100...\rChecked 34x100, flow = 228\n"
       "Checking 45x133...\rChecked 45x133, flow = 296\n",
       5, ""},
      // Room for interval 5: the probes of an unlimited search.
      {8, between(6), unlimited_probes, 5, ""},
  };
  RouteNetworkFlowImpl unlimited(false);
  unlimited.set_node(10, 32);
  EXPECT_EQ(printed_by([&] { unlimited.search_interval(8); }), unlimited_probes);
  for (const Case& c : cases) {
    const LimitedSearch r = search_with_room(10, 32, c.feasible, c.room);
    if (!r.limit_counted)
      GTEST_SKIP() << "the memory budget does not count the address-space limit";
    EXPECT_EQ(r.out, c.out) << "feasible " << c.feasible << ", room " << c.room;
    EXPECT_EQ(r.interval, c.interval) << "room " << c.room;
    if (c.refusal[0] == '\0') {
      EXPECT_EQ(r.refusal, "") << "room " << c.room;
    } else {
      EXPECT_NE(r.refusal.find(std::string("Flow model of ") + c.refusal + "is too large"),
                std::string::npos)
          << r.refusal;
    }
  }
}

TEST(GridSearch, AKnownFeasibleIntervalEndsTheRange) {
  struct Case {
    int nx, ny;
    int64_t feasible;
    std::vector<Probe> probes;
    int interval;
  } cases[] = {
      {5, 5, 2, {{7, 7, 16}}, 2},
      {5, 5, 1, {}, 1},  // taken as given: no probe at all
      {5, 5, 100, {{19, 19, 25}, {13, 13, 25}, {7, 7, 16}}, 2},  // above the usual end: ignored
      {6, 7, 3, {{15, 17, 40}}, 3},
  };
  for (const Case& c : cases) {
    RouteNetworkFlowImpl route(false);
    route.set_node(c.nx, c.ny);
    int interval = 0;
    std::string out = printed_by([&] { interval = route.search_interval(c.feasible); });
    std::string expected;
    for (const Probe& p : c.probes) {
      char line[128];
      std::snprintf(line, sizeof line, "Checking %dx%d...\rChecked %dx%d, flow = %d\n", p.gx, p.gy,
                    p.gx, p.gy, p.flow);
      expected += line;
    }
    EXPECT_EQ(out, expected) << c.nx << "x" << c.ny << " feasible " << c.feasible;
    EXPECT_EQ(interval, c.interval) << c.nx << "x" << c.ny;
  }
}

// Thin arrays take interval 1 whatever the bound says; the others take
// the bound's interval, 0 without one.
TEST(GridSearch, KnownFeasibleIntervalsComeFromTheBound) {
  const IntervalBound seven = [](int, int) { return int64_t(7); };
  struct Case {
    int nx, ny;
    bool bounded;
    int64_t interval;
  } const cases[] = {
      {1, 1001, true, 1}, {1002, 2, false, 1}, {0, 5, true, 0}, {5, -1, true, 0}, {3, 3, true, 7}, {3, 3, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(known_feasible_interval(c.nx, c.ny, c.bounded ? seven : IntervalBound()), c.interval)
        << c.nx << "x" << c.ny << (c.bounded ? " bounded" : "");
}

TEST(GridSearch, StandaloneSearchIgnoresTheTable) {
  std::string out;
  int interval = 0;
  out = printed_by([&] { interval = network_flow_interval(6, 7); });
  EXPECT_EQ(interval, 3);
  EXPECT_NE(out.find("Checked 22x25, flow = 42\n"), std::string::npos);
  EXPECT_EQ(network_flow_interval(0, 3), -1);
}

}  // namespace
