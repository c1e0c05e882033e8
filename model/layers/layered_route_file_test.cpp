/*
 * Writes a small two-layer solution with the route file writer, reads it back and compares routes,
 * layers, map and unescaped balls, then runs the layer check on the result. The second test
 * damages that same text in one spot per case and expects an error naming the file and the exact
 * line. Both build on `layered_solution` for the data and `file_of` for the text.
 */
#include "model/layers/layered_route_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/text/route_file_writer.h"
#include "testing/ball_map_rows.h"
#include "testing/test_routes.h"

namespace {

// A 3 x 3 map at no track between balls, the corner ball C3 (i = 2,
// j = 2) a pad: the outer balls on layer 1, the centre B2 on layer 2 via
// the point B1 freed, A3's route left out as not escaped.
FixedRoute layered_solution(BallMap& map) {
  // The caller's map is overwritten here, and the solution keeps a copy of its own.
  map = ball_map_of_rows({"ooo", "ooo", "oog"});
  map.tracks = 0;
  map.layers = BallMap::kAutoLayers;
  map.header_lines = {"tracks 0", "layers auto"};
  FixedRoute r;
  r.set_node(3, 3);
  r.grid_x = r.grid_y = 5;
  // Indexed by node id, column by column: id 4 is the centre, id 6 is A3 and id 8 the pad C3. The
  // last two have an empty path and layer 0 in `path_layers`.
  r.paths = {make_path({{1, 1}, {0, 1}}), make_path({{1, 2}, {0, 2}}), make_path({{1, 3}, {0, 3}}),
             make_path({{2, 1}, {2, 0}}), make_path({{2, 2}, {1, 2}, {0, 2}}), make_path({{2, 3}, {2, 4}}),
             Path(), make_path({{3, 2}, {4, 2}}), Path()};
  r.path_layers = {1, 1, 1, 1, 2, 1, 0, 1, 0};
  r.ball_map = std::make_shared<const BallMap>(map);
  return r;
}

std::string file_of(const FixedRoute& r, const BallMap& map) {
  std::string text;
  write_route_file(r, [&text](const char* data, size_t size) {
    text.append(data, size);
    return true;
  });
  // The map's lines and the balls that escaped on no layer, where the
  // writer does not add them.
  if (text.find("\nballs\n") != std::string::npos) return text;
  for (const std::string& line : map.text_lines()) text += line + "\n";
  return text + "unescaped A3\n";
}

TEST(LayeredRouteFile, WrittenByLayerAndReadBack) {
  BallMap map;
  const FixedRoute r = layered_solution(map);
  const std::string text = file_of(r, map);
  EXPECT_EQ(text.substr(0, 50), "width 0.15\nlayer 1\ninput 1 1 0.25 1 1 0.5 1\noutput");
  EXPECT_NE(text.find("\nlayer 2\ninput 2 2 0.25 2 2 1 2\noutput 0 2 0.25 0 2 1 2\nballs\n"), std::string::npos);
  std::istringstream in(text);
  ASSERT_TRUE(is_layered_route_file(in));
  const LayeredRouteFile read = read_layered_route_file(in, "route file \"r.txt\"", int64_t(1) << 30);
  EXPECT_EQ(read.interval, 1);
  EXPECT_EQ(read.map.kinds, map.kinds);
  // Nine balls less the pad and A3, which did not escape.
  ASSERT_EQ(read.routes.routes.size(), 7u);
  size_t k = 0;
  // Routes come in file order, by layer and then by node id: ids 0, 1, 2, 3, 5 and 7 from layer 1,
  // then id 4.
  for (int layer = 1; layer <= 2; ++layer)
    for (size_t id = 0; id < r.paths.size(); ++id) {
      if (r.path_layers[id] != layer) continue;
      EXPECT_EQ(read.routes.routes[k].path, r.paths[id]) << "ball " << id;
      EXPECT_EQ(read.routes.routes[k].layer, layer);
      ++k;
    }
  EXPECT_EQ(read.routes.routes[0].place, "line 3");
  EXPECT_EQ(read.routes.unescaped, std::vector<int>{6});
  ProblemReport report;
  ASSERT_TRUE(check_layered_routes(read.map, read.interval, read.routes, report));
  EXPECT_TRUE(report.empty());

  // A route file of one layer has no layer line.
  FixedRoute single = r;
  // Without layers per path the writer puts no layer line after the header, which is what the test
  // for layered files looks at.
  single.path_layers.clear();
  std::istringstream one(file_of(single, map));
  EXPECT_FALSE(is_layered_route_file(one));
}

TEST(LayeredRouteFile, LinesThatCannotStandThere) {
  BallMap map;
  const std::string good = file_of(layered_solution(map), map);
  // Changes the first occurrence only. `from` has to be in the text, or std::string::replace
  // throws.
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const struct {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      // Line 2 is layer 1's line, 15 layer 2's, 18 the map's first.
      {"layers out of order", replaced("layer 2\n", "layer 3\n"),
       "line 15: expected the line \"layer 2\", found \"layer 3\""},
      {"a layer that is no number", replaced("layer 1\n", "layer one\n"),
       "line 2: expected the line \"layer 1\", found \"layer one\""},
      {"a record changed", replaced("output 0 1 0.25 0 1 0.5 1", "output 0 1 0.25 0 1 0.5 2"),
       "line 4: layer 1, route 1: the record does not agree with its points"},
      {"no map", good.substr(0, good.find("balls")), "line 18: the map's lines are missing after the routes"},
      {"an unknown ball", replaced("unescaped A3", "unescaped D1"), "line 24: \"D1\" names no ball of the map"},
      {"a stray line", replaced("unescaped A3", "unescaped A3\nwhat"),
       "line 25: expected a line \"unescaped NAME\", found \"what\""},
      {"no tracks", replaced("tracks 0\n", ""), "line 18: the map gives no interval or tracks for its layers"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    try {
      read_layered_route_file(in, "route file \"r.txt\"", int64_t(1) << 30);
      ADD_FAILURE() << c.what << ": read";
    } catch (const RouteError& e) {
      // Searched for within the message, so further text around the expected part does not fail
      // the case.
      EXPECT_NE(std::string(e.what()).find("route file \"r.txt\" " + c.error), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

}  // namespace
