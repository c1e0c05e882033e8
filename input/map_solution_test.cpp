#include "input/map_solution.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/geometry/route.h"

namespace {

class MapSolution : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/map_solution_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    name_ = name;
  }
  void TearDown() override { std::remove(name_.c_str()); }
  const std::string& file(const std::string& text) {
    std::ofstream(name_, std::ios::binary) << text;
    return name_;
  }
  std::string name_;
};

const std::string kRoutes = "width 0.15\ninput 2 2 0.25 2 2 1 2\noutput 0 2 0.25 0 2 1 2\n\n";

// Where the map's lines begin, and where there are none: the search
// stops at the first line that cannot stand among them.
TEST_F(MapSolution, FindsTheMapLinesAfterTheRoutes) {
  struct Case {
    std::string text;
    int64_t offset;
  } cases[] = {
      {kRoutes + "balls\nog\n", int64_t(kRoutes.size())},
      {kRoutes + "balls\r\ninterval 2\r\n# note\r\noo\r\nunescaped A2\r\n", int64_t(kRoutes.size())},
      {kRoutes + "balls\nog\nunescaped A1", int64_t(kRoutes.size())},
      {"width 0.15\nballs\noo\n", 11},
      {kRoutes, -1},                                       // a route file: its last line is a route's
      {"width 0.15\ninput 2 2 0.25 2 2 1 2\noutput 0 2 0.25 0 2 1 2\n", -1},
      {"(2,2),(2,0)\n(2,4),(0,4)\n", -1},                  // a path list
      {kRoutes + "oo\nunescaped A1\n", -1},                // rows without their balls line
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(map_lines_offset(file(c.text)), c.offset) << c.text;
  // Blocks apart: the balls line far before the end.
  std::string rows;
  for (int j = 0; j < 300; ++j) rows += std::string(400, 'o') + "\n";
  EXPECT_EQ(map_lines_offset(file(kRoutes + "balls\n" + rows)), int64_t(kRoutes.size()));
}

// Lines after the map that are not "unescaped NAME", and names of no
// ball, name the file and the line.
TEST_F(MapSolution, RefusesLinesAfterTheMapThatCannotStandThere) {
  const std::string map = "balls\noo\nog\n";
  const struct {
    std::string tail, message;
  } cases[] = {
      {"unescaped\n", "line 8: expected \"unescaped NAME\""},
      {"unescaped A1 A2\n", "line 8: expected \"unescaped NAME\""},
      {"unescaped 7\n", "line 8: \"7\" is not a ball's name"},
      {"unescaped A0\n", "line 8: \"A0\" is not a ball's name"},
      {"unescaped A1\nroute\n", "line 9: expected \"unescaped NAME\""},
  };
  for (const auto& c : cases) {
    const std::string& name = file(kRoutes + map + c.tail);
    try {
      read_map_lines(name, int64_t(kRoutes.size()), 5, "route file \"r\"", int64_t(1) << 30);
      ADD_FAILURE() << c.tail << " was read";
    } catch (const RouteError& e) {
      EXPECT_NE(std::string(e.what()).find("route file \"r\" " + c.message), std::string::npos) << e.what();
    }
  }
  const MapLines lines =
      read_map_lines(file(kRoutes + map + "unescaped B1\n"), int64_t(kRoutes.size()), 5, "f", int64_t(1) << 30);
  ASSERT_EQ(lines.unescaped.size(), 1u);
  EXPECT_EQ(lines.unescaped[0].i, 0);
  EXPECT_EQ(lines.unescaped[0].j, 1);
  EXPECT_EQ(lines.unescaped[0].line, 8);
  EXPECT_EQ(lines.map.node_x, 2);
  EXPECT_EQ(lines.map.at(1, 1), BallKind::kNoRoute);
}

// A map's interval from its routes where the file does not give it: from
// the far borders the routes reach, else from their starts, whose common
// divisor may be a multiple of the interval.
TEST_F(MapSolution, FindsTheIntervalOfTheRoutes) {
  using Points = std::vector<Vertex>;
  const struct {
    std::string map;
    std::vector<Points> routes;
    int64_t interval;
  } cases[] = {
      // One ball walled in by pads at interval 2; its route leaves to the
      // left, and its start (4,4) would be A1 at interval 4, a pad.
      {"balls\nggg\ngog\nggg\n", {{{4, 4}, {3, 4}, {3, 3}, {0, 3}}}, 2},
      {"balls\nooo\n", {{{2, 2}, {2, 0}}, {{4, 2}, {4, 0}}, {{6, 2}, {8, 2}}}, 2},
      {"balls\no.\n.o\n", {{{3, 3}, {0, 3}}, {{6, 6}, {9, 6}}}, 3},
      {"balls\ninterval 5\noo\n", {{{2, 2}, {0, 2}}}, 5},
      {"balls\ntracks 2\noo\n", {{{2, 2}, {0, 2}}}, 3},
  };
  for (const auto& c : cases) {
    const MapLines lines = read_map_lines(file(c.map), 0, 1, "f", int64_t(1) << 30);
    std::vector<Path> routes;
    for (const Points& points : c.routes) routes.emplace_back(points);
    EXPECT_EQ(map_routes_interval(lines.map, routes), c.interval) << c.map;
  }
}

}  // namespace
