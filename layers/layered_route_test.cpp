#include "layers/layered_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/layers/layer_check.h"
#include "model/layers/layer_map.h"
#include "model/layers/relaxed_flow.h"
#include "testing/ball_map_rows.h"
#include "testing/lemon_map_network.h"

namespace {

// A single-layer solver made of the reference: the most balls of its map,
// with the least total length.
class LemonLayerSolver : public Route {
 public:
  void compute(StepCallback) override {
    const int k = ball_map->interval;
    grid_x = k * (node_x + 1) + 1;
    grid_y = k * (node_y + 1) + 1;
    LemonMapNetwork net(*ball_map, k);
    net.min_cost(net.max_flow(), &paths);
  }
};

struct LayeredRun {
  std::shared_ptr<RouteLayeredImpl> route;
  std::string out;
};

LayeredRun run_layers(const BallMap& map, const RouteLayeredImpl::LayerSolver& solver) {
  LayeredRun r;
  r.route = std::make_shared<RouteLayeredImpl>(solver);
  r.route->set_node(map.node_x, map.node_y);
  r.route->ball_map = std::make_shared<const BallMap>(map);
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  r.route->set_output(out);
  r.route->compute(Route::StepCallback());
  std::fclose(out);
  r.out.assign(text, size);
  std::free(text);
  return r;
}

BallMap layered(std::vector<std::string> rows, int tracks, int layers) {
  BallMap map = ball_map_of_rows(rows);
  map.tracks = tracks;
  map.layers = layers;
  return map;
}

// Counts worked out by hand: at no track between balls every grid point
// inside the border is a ball, so a layer escapes only the balls next to
// the border or to points freed above.
TEST(LayeredRoute, HandCheckedCountsAndBounds) {
  const std::vector<std::string> full3(3, "ooo"), full5(5, "ooooo");
  const struct {
    const char* what;
    BallMap map;
    std::vector<int64_t> balls;  // per layer
    int64_t unescaped;
    int bound;
    bool fewest;
  } cases[] = {
      // The 8 outer balls, then the centre: the ring through the outer
      // balls has 4 points for the 5 balls away from its corners, so 2 is
      // the fewest.
      {"3 x 3", layered(full3, 0, BallMap::kAutoLayers), {8, 1}, 0, 2, true},
      // Ring by ring: 16, 8, 1. The centre needs a neighbour gone before
      // it, which needs one of its own gone before that, so 3 is the
      // fewest, but no ring shows more than 2.
      {"5 x 5", layered(full5, 0, BallMap::kAutoLayers), {16, 8, 1}, 0, 2, false},
      {"5 x 5 on 2 layers", layered(full5, 0, 2), {16, 8}, 1, 2, false},
      // One track lets everything out on one layer.
      {"5 x 5 at one track", layered(full5, 1, BallMap::kAutoLayers), {25}, 0, 1, true},
      // The centre is walled in by pads: the second layer routes no ball.
      {"walled in", layered({"ogo", "gog", ".g."}, 0, BallMap::kAutoLayers), {2}, 1, LayerBound::kNever, false},
  };
  for (const auto& c : cases) {
    const LayeredRun r = run_layers(c.map, [] { return std::make_shared<LemonLayerSolver>(); });
    const RouteLayeredImpl& route = *r.route;
    std::vector<int64_t> balls;
    for (const auto& l : route.layers()) balls.push_back(l.balls);
    EXPECT_EQ(balls, c.balls) << c.what;
    EXPECT_EQ(route.unescaped(), c.unescaped) << c.what;
    EXPECT_EQ(route.bound().layers, c.bound) << c.what;
    EXPECT_EQ(r.out.find("The fewest layers") != std::string::npos, c.fewest) << c.what << "\n" << r.out;
    // Every route is on the layer it is listed on, and every ball on one.
    for (size_t id = 0; id < route.paths.size(); ++id) {
      const bool signal = c.map.kinds[id] == BallKind::kSignal;
      EXPECT_EQ(route.paths[id].size() >= 2, route.path_layers[id] != 0) << c.what << " ball " << id;
      if (!signal) {
        EXPECT_EQ(route.path_layers[id], 0) << c.what;
      }
    }
  }
}

TEST(LayeredRoute, StandardOutput) {
  const LayeredRun r = run_layers(layered({"ooo", "ooo", "ooo"}, 0, BallMap::kAutoLayers),
                           [] { return std::make_shared<LemonLayerSolver>(); });
  EXPECT_EQ(r.out,
            "Found grid size 5x5.\n"
            "Computing layer 1...\rLayer 1: 8 balls, length = 8.000000\n"
            "Computing layer 2...\rLayer 2: 1 ball, length = 2.000000\n"
            "Finished, layers = 2, cost = 10.000000\n"
            "Lower bound: 2 layers (ring x 1..3, y 1..3: 5 balls, 4 points)\n"
            "The fewest layers: 2\n");
}

// The flow solvers layer by layer against LEMON on each layer's network:
// every layer escapes the most balls its problem allows, with the least
// total length for "flow"; the whole passes the check, and no routing
// that escapes every ball beats the bound.
TEST(LayeredRoute, EachLayerIsAMaximumFlow) {
  std::mt19937 rng(36);
  std::vector<BallMap> maps = {layered(std::vector<std::string>(5, "ooooo"), 0, BallMap::kAutoLayers),
                               layered({"oooooo", "oggggo", "ogoogo", "oooooo"}, 0, BallMap::kAutoLayers)};
  for (int n = 0; n < 14; ++n) {
    const int nx = 3 + int(rng() % 6), ny = 3 + int(rng() % 6);
    std::vector<std::string> rows(size_t(ny), std::string(size_t(nx), '.'));
    for (std::string& row : rows)
      for (char& c : row) c = "oooooog."[rng() % 8];
    maps.push_back(layered(rows, int(rng() % 2), n % 3 == 0 ? 2 : BallMap::kAutoLayers));
  }
  for (const char* algo : {"flow", "decircle"}) {
    for (size_t m = 0; m < maps.size(); ++m) {
      const BallMap& map = maps[m];
      if (map.signal_balls() == 0) continue;
      const LayeredRun r = run_layers(map, [algo] {
        return algo == std::string("flow") ? get_network_flow_algo() : get_decircle_algo();
      });
      const RouteLayeredImpl& route = *r.route;
      const int k = layered_interval(map);
      SCOPED_TRACE(std::string(algo) + " map " + std::to_string(m));
      LayeredRoutes whole;
      for (size_t l = 0; l < route.layers().size(); ++l) {
        const int layer = int(l) + 1;
        LemonMapNetwork net(layer_problem(map, route.path_layers, layer, k), k);
        const int most = net.max_flow();
        EXPECT_EQ(route.layers()[l].balls, most) << "layer " << layer;
        if (algo == std::string("flow")) {
          EXPECT_EQ(route.layers()[l].length, double(net.min_cost(most))) << "layer " << layer;
        }
      }
      for (size_t id = 0; id < route.paths.size(); ++id) {
        if (route.path_layers[id] != 0) {
          whole.routes.push_back({route.paths[id], route.path_layers[id], std::string()});
        } else if (map.kinds[id] == BallKind::kSignal) {
          whole.unescaped.push_back(int(id));
          EXPECT_TRUE(route.paths[id].empty());
        }
      }
      EXPECT_EQ(int64_t(whole.unescaped.size()), route.unescaped());
      ProblemReport report;
      ASSERT_TRUE(check_layered_routes(map, k, whole, report));
      EXPECT_TRUE(report.empty()) << r.out;
      // The run goes on while a layer routes a ball and layers are left.
      const int used = int(route.layers().size());
      if (route.unescaped() > 0 && (map.layers == BallMap::kAutoLayers || used < map.layers)) {
        LemonMapNetwork next(layer_problem(map, route.path_layers, used + 1, k), k);
        EXPECT_EQ(next.max_flow(), 0);
      }
      if (route.unescaped() == 0) {
        EXPECT_LE(route.bound().layers, used);
      }
    }
  }
}

// The bound's cuts: the most a layer could escape of a set, with only the
// pads of g balls blocked, against LEMON's maximum flow.
TEST(LayeredRoute, CutsAreMaximumFlows) {
  std::mt19937 rng(37);
  for (int n = 0; n < 30; ++n) {
    const int nx = 2 + int(rng() % 7), ny = 2 + int(rng() % 7), k = 1 + int(rng() % 3);
    std::vector<std::string> rows(size_t(ny), std::string(size_t(nx), '.'));
    for (std::string& row : rows)
      for (char& c : row) c = "ooogg."[rng() % 6];
    const BallMap map = ball_map_of_rows(rows);
    std::vector<uint8_t> set(map.kinds.size());
    for (uint8_t& b : set) b = uint8_t(rng() % 3 != 0);
    LemonMapNetwork reference(map, k, true, &set);
    EXPECT_EQ(relaxed_escapes(map, k, set), reference.max_flow()) << "map " << n;
  }
}

// The step display sees every layer as it grows: the layers above stay as
// they were routed, and the run ends as it would without steps.
TEST(LayeredRoute, StepsShowTheLayersAsTheyGrow) {
  const BallMap map = layered(std::vector<std::string>(5, "ooooo"), 0, BallMap::kAutoLayers);
  for (const char* algo : {"flow", "decircle"}) {
    auto route = get_layered_algo(algo);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> null(std::fopen("/dev/null", "w"), std::fclose);
    route->set_output(null.get());
    route->set_node(5, 5);
    route->ball_map = std::make_shared<const BallMap>(map);
    std::vector<int> deepest;
    int64_t first_layer_at_second = -1;
    route->compute([&](const Route* shown) {
      EXPECT_EQ(shown, route.get());
      int deep = 0;
      int64_t on_first = 0;
      for (size_t id = 0; id < shown->paths.size(); ++id) {
        deep = std::max(deep, int(shown->path_layers[id]));
        on_first += shown->path_layers[id] == 1;
        EXPECT_EQ(shown->paths[id].size() >= 2, shown->path_layers[id] != 0);
      }
      if (deep == 2 && first_layer_at_second < 0) first_layer_at_second = on_first;
      deepest.push_back(deep);
    });
    ASSERT_FALSE(deepest.empty()) << algo;
    EXPECT_TRUE(std::is_sorted(deepest.begin(), deepest.end())) << algo;
    EXPECT_EQ(deepest.back(), 3) << algo;
    EXPECT_EQ(first_layer_at_second, 16) << algo;
    const LayeredRun quiet = run_layers(map, [algo] {
      return algo == std::string("flow") ? get_network_flow_algo() : get_decircle_algo();
    });
    EXPECT_EQ(route->paths, quiet.route->paths) << algo;
    EXPECT_EQ(route->path_layers, quiet.route->path_layers) << algo;
  }
}

}  // namespace
