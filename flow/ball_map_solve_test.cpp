// The flow solvers on ball maps against LEMON on the same network: the
// number of signal balls routed is the maximum flow, "flow" routes them
// with the least total length, and the routes keep off every other ball.
#include <lemon/network_simplex.h>
#include <lemon/preflow.h>
#include <lemon/smart_graph.h>

#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "flow/flow_test_util.h"
#include "model/balls/ball_file.h"

namespace {

// Rows top first, one character per column: o signal, g no route, . none.
std::shared_ptr<BallMap> map_of(const std::vector<std::string>& rows, int interval) {
  auto map = std::make_shared<BallMap>();
  map->node_y = int(rows.size());
  map->node_x = int(rows[0].size());
  map->interval = interval;
  map->kinds.assign(size_t(map->node_x) * size_t(map->node_y), BallKind::kNone);
  for (int j = 0; j < map->node_y; ++j)
    for (int i = 0; i < map->node_x; ++i) {
      const char c = rows[size_t(j)][size_t(i)];
      map->kinds[size_t(i) * size_t(map->node_y) + size_t(j)] =
          c == 'o' ? BallKind::kSignal : c == 'g' ? BallKind::kNoRoute : BallKind::kNone;
    }
  return map;
}

struct Answer {
  int flow;
  int cost;
};

// The map's network at interval k rebuilt in LEMON: unit arcs, unit cost
// per step, a source arc per signal ball, the point arc of a ball without
// a route closed; with `keep_off_balls`, no arc into any ball's point
// (the solvers' network), else the plain escape network of the positions.
Answer lemon_answer(const BallMap& map, int k, bool keep_off_balls) {
  using Graph = lemon::SmartDigraph;
  Graph g;
  Graph::ArcMap<int> cap(g), cost(g);
  const int gx = k * (map.node_x + 1) + 1, gy = k * (map.node_y + 1) + 1;
  std::vector<Graph::Node> in, out;
  for (int p = 0; p < gx * gy; ++p) {
    in.push_back(g.addNode());
    out.push_back(g.addNode());
  }
  const Graph::Node s = g.addNode(), t = g.addNode();
  auto arc = [&](Graph::Node a, Graph::Node b, int c, int u) {
    Graph::Arc e = g.addArc(a, b);
    cap[e] = u;
    cost[e] = c;
  };
  std::vector<int> kind(size_t(gx * gy), -1);
  for (int i = 0; i < map.node_x; ++i)
    for (int j = 0; j < map.node_y; ++j) kind[size_t(k * (i + 1) * gy + k * (j + 1))] = int(map.at(i, j));
  auto ball = [&](int p) { return kind[size_t(p)] == int(BallKind::kSignal) || kind[size_t(p)] == int(BallKind::kNoRoute); };
  for (int x = 0; x < gx; ++x)
    for (int y = 0; y < gy; ++y) {
      const int p = x * gy + y;
      arc(in[size_t(p)], out[size_t(p)], 0, kind[size_t(p)] == int(BallKind::kNoRoute) ? 0 : 1);
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int d = 0; d < 4; ++d) {
        const int nx = x + dx[d], ny = y + dy[d], q = nx * gy + ny;
        if (nx < 0 || ny < 0 || nx >= gx || ny >= gy || (keep_off_balls && ball(q))) continue;
        arc(out[size_t(p)], in[size_t(q)], 1, 1);
      }
      const bool border = x == 0 || y == 0 || x == gx - 1 || y == gy - 1;
      const bool corner = (x == 0 || x == gx - 1) && (y == 0 || y == gy - 1);
      if (border && !corner) arc(out[size_t(p)], t, 0, 1);
      if (kind[size_t(p)] == int(BallKind::kSignal)) arc(s, in[size_t(p)], 0, 1);
    }
  lemon::Preflow<Graph, Graph::ArcMap<int>> preflow(g, cap, s, t);
  preflow.run();
  const int flow = preflow.flowValue();
  lemon::NetworkSimplex<Graph, int, int> simplex(g);
  simplex.upperMap(cap).costMap(cost).stSupply(s, t, flow);
  using Simplex = lemon::NetworkSimplex<Graph, int, int>;
  EXPECT_EQ(simplex.run(), Simplex::OPTIMAL);
  return {flow, int(simplex.totalCost())};
}

std::unique_ptr<RouteNetworkFlowImpl> solved(const std::shared_ptr<BallMap>& map, bool decircle) {
  auto route = std::make_unique<RouteNetworkFlowImpl>(decircle);
  route->set_node(map->node_x, map->node_y);
  route->ball_map = map;
  std::FILE* sink = std::tmpfile();
  route->set_output(sink);
  route->compute(Route::StepCallback());
  std::fclose(sink);
  return route;
}

// The routes the solver left: each signal ball's from its own point to an
// exit point, in unit steps, on points of its own, through no other ball's
// point; every other position without a route. Returns the number routed.
int sound_routes(const RouteNetworkFlowImpl& route) {
  const BallMap& map = *route.ball_map;
  const int k = route.grid_x / (map.node_x + 1);
  std::set<std::pair<int, int>> balls, used;
  for (int i = 0; i < map.node_x; ++i)
    for (int j = 0; j < map.node_y; ++j)
      if (map.at(i, j) != BallKind::kNone) balls.insert({k * (i + 1), k * (j + 1)});
  EXPECT_EQ(route.paths.size(), size_t(map.node_x) * size_t(map.node_y));
  int routed = 0;
  for (int i = 0; i < map.node_x; ++i)
    for (int j = 0; j < map.node_y; ++j) {
      const Path& path = route.paths[size_t(route._node2id(i, j))];
      SCOPED_TRACE(map.name(i, j) + ": " + points_of(path));
      if (map.at(i, j) != BallKind::kSignal || path.size() < 2) {
        EXPECT_TRUE(path.empty());
        continue;
      }
      ++routed;
      EXPECT_TRUE(path.front().x == k * (i + 1) && path.front().y == k * (j + 1));
      const Vertex end = path.back();
      std::vector<Vertex> points;
      path.copy_to(points);
      EXPECT_TRUE(end.x == 0 || end.y == 0 || end.x == route.grid_x - 1 || end.y == route.grid_y - 1);
      Vertex at = path.front();
      for (size_t s = 1; s < points.size(); ++s) {
        const Vertex to = points[s];
        EXPECT_TRUE(at.x == to.x || at.y == to.y);
        while (true) {
          EXPECT_TRUE(used.insert({at.x, at.y}).second) << "(" << at.x << "," << at.y << ") twice";
          if (at != path.front()) {
            EXPECT_EQ(balls.count({at.x, at.y}), 0u) << "(" << at.x << "," << at.y << ")";
          }
          if (!(at != to)) break;
          at = at + Vertex(to.x > at.x ? 1 : to.x < at.x ? -1 : 0, to.y > at.y ? 1 : to.y < at.y ? -1 : 0);
        }
        used.erase({to.x, to.y});  // claimed again as the next segment's start
      }
      used.insert({end.x, end.y});
    }
  return routed;
}

struct MapCase {
  std::vector<std::string> rows;
  int interval;  // 0: searched for
};

const MapCase kMaps[] = {
    {{"ooo", "ogo", "ooo"}, 1},
    {{"ooooo", "ooooo", "ooooo", "ooooo", "ooooo"}, 1},  // not all escape
    {{"ooooo", "ogogo", "oo.oo", "ogogo", "ooooo"}, 1},
    {{"ooooo", "ogogo", "oo.oo", "ogogo", "ooooo"}, 0},
    {{"oooooo", "o....o", "o.oo.o", "o.oo.o", "o....o", "oooooo"}, 1},  // routes cross the free points
    {{"ooooooo", "ogogogo", "ooooooo", "ogogogo", "ooooooo", "ogogogo", "ooooooo"}, 2},
    {{"ooooooo", "ogogogo", "ooooooo", "ogogogo", "ooooooo", "ogogogo", "ooooooo"}, 0},
    {{"oooo", "oggo", "oggo", "oooo"}, 0},
    {{"ogo"}, 1},
    {{"o", "g", "o", "o"}, 0},
    {{"..o..", ".ooo.", "ooooo", ".ooo.", "..o.."}, 0},
};

// Random maps: about half signal balls, the rest split between g and none.
std::vector<MapCase> random_maps() {
  std::vector<MapCase> maps;
  std::mt19937 rng(7);
  for (int c = 0; c < 24; ++c) {
    const int nx = 2 + int(rng() % 7), ny = 2 + int(rng() % 7);
    std::vector<std::string> rows(size_t(ny), std::string(size_t(nx), 'o'));
    for (std::string& row : rows)
      for (char& ch : row) {
        const unsigned r = rng() % 8;
        ch = r < 4 ? 'o' : r < 6 ? 'g' : '.';
      }
    rows[0][0] = 'o';
    maps.push_back({rows, c % 3 == 0 ? 0 : 1 + c % 2});
  }
  return maps;
}

TEST(BallMapSolve, RoutesTheMostBallsWithTheLeastLengthAsLemonFindsThem) {
  std::vector<MapCase> cases(std::begin(kMaps), std::end(kMaps));
  for (const MapCase& c : random_maps()) cases.push_back(c);
  int partial = 0;
  for (const MapCase& c : cases) {
    std::string name;
    for (const std::string& row : c.rows) name += row + "/";
    SCOPED_TRACE(name + " interval " + std::to_string(c.interval));
    const auto map = map_of(c.rows, c.interval);
    ASSERT_FALSE(map->full_array());
    auto flow = solved(map, false);
    auto decircle = solved(map, true);
    ASSERT_EQ(flow->grid_x, decircle->grid_x);
    const int k = flow->grid_x / (map->node_x + 1);
    ASSERT_EQ(flow->grid_x, k * (map->node_x + 1) + 1);
    ASSERT_EQ(flow->grid_y, k * (map->node_y + 1) + 1);
    const Answer lemon = lemon_answer(*map, k, true);
    // Keeping off the balls changes neither the count nor the least length.
    const Answer plain = lemon_answer(*map, k, false);
    EXPECT_EQ(lemon.flow, plain.flow);
    EXPECT_EQ(lemon.cost, plain.cost);
    EXPECT_EQ(sound_routes(*flow), lemon.flow);
    EXPECT_EQ(flow->length(), double(lemon.cost));
    EXPECT_EQ(sound_routes(*decircle), lemon.flow);
    if (c.interval > 0) {
      EXPECT_EQ(k, c.interval);
      partial += lemon.flow < map->signal_balls();
    } else {
      // The smallest interval at which every signal ball escapes.
      EXPECT_EQ(lemon.flow, map->signal_balls());
      if (k > 1) {
        EXPECT_LT(lemon_answer(*map, k - 1, true).flow, map->signal_balls());
      }
    }
  }
  EXPECT_GE(partial, 3);  // the table has maps whose balls cannot all escape
}

// The package-like maps of the benchmarks, each at the interval its
// search finds: as many balls as LEMON's maximum flow, and flow's length
// its minimum cost.
TEST(BallMapSolve, BenchmarkMapsAgreeWithLemon) {
  for (const char* name : {"memory_x16.txt", "fpga34.txt"}) {
    SCOPED_TRACE(name);
    const auto map = std::make_shared<BallMap>(read_ball_file(std::string(BENCH_MAPS_DIR) + "/" + name));
    auto flow = solved(map, false);
    auto decircle = solved(map, true);
    const int k = flow->grid_x / (map->node_x + 1);
    const Answer lemon = lemon_answer(*map, k, true);
    EXPECT_EQ(lemon.flow, map->signal_balls());
    EXPECT_EQ(sound_routes(*flow), lemon.flow);
    EXPECT_EQ(flow->length(), double(lemon.cost));
    EXPECT_EQ(sound_routes(*decircle), lemon.flow);
    if (k > 1) {
      EXPECT_LT(lemon_answer(*map, k - 1, true).flow, map->signal_balls());
    }
  }
}

// The searched interval's probes are printed as the full array's are, and
// a map's own interval is taken without probes.
TEST(BallMapSolve, PrintsTheProbesAndTheGridSize) {
  const auto searched = map_of({"ooooo", "ogogo", "oo.oo", "ogogo", "ooooo"}, 0);
  auto route = std::make_unique<RouteNetworkFlowImpl>(false);
  route->set_node(5, 5);
  route->ball_map = searched;
  const std::string text = printed_by([&] { route->compute(Route::StepCallback()); });
  EXPECT_EQ(text.rfind("Checking ", 0), 0u) << text;
  EXPECT_NE(text.find("Found grid size 13x13.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\rFinished, cost = "), std::string::npos) << text;

  const auto given = map_of({"ooooo", "ogogo", "oo.oo", "ogogo", "ooooo"}, 3);
  route->ball_map = given;
  const std::string fixed = printed_by([&] { route->compute(Route::StepCallback()); });
  EXPECT_EQ(fixed.rfind("Found grid size 19x19.\nComputing solution...\rFinished, cost = ", 0), 0u) << fixed;
}

}  // namespace
