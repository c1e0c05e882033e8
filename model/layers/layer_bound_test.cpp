#include "model/layers/layer_bound.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/ball_map_rows.h"

namespace {

// The ring of x0..x1 by y0..y1 counted point by point on the grid: the
// signal balls on or inside it but not at its corners, and its points that
// are neither corners nor `g` pads.
void count_ring(const BallMap& map, int k, int x0, int y0, int x1, int y1, int64_t& balls, int64_t& points) {
  balls = points = 0;
  auto kind = [&](int x, int y) {
    if (x % k || y % k || x / k < 1 || y / k < 1 || x / k > map.node_x || y / k > map.node_y) return BallKind::kNone;
    return map.at(x / k - 1, y / k - 1);
  };
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      const BallKind b = kind(x, y);
      const bool side_x = x == x0 || x == x1, side_y = y == y0 || y == y1;
      if (side_x && side_y) continue;
      balls += b == BallKind::kSignal;
      if (side_x || side_y) points += b != BallKind::kNoRoute;
    }
}

// The best over every rectangle of the grid with an interior.
int brute_bound(const BallMap& map, int k) {
  const int last_x = k * (map.node_x + 1), last_y = k * (map.node_y + 1);
  int best = 0;
  for (int x0 = 0; x0 <= last_x; ++x0)
    for (int x1 = x0 + 2; x1 <= last_x; ++x1)
      for (int y0 = 0; y0 <= last_y; ++y0)
        for (int y1 = y0 + 2; y1 <= last_y; ++y1) {
          int64_t balls, points;
          count_ring(map, k, x0, y0, x1, y1, balls, points);
          if (balls == 0) continue;
          if (points == 0) return LayerBound::kNever;
          best = std::max(best, int((balls + points - 1) / points));
        }
  return best;
}

struct Case {
  const char* what;
  std::vector<std::string> rows;
  int interval;
  int layers;
  int64_t balls, points;  // of the ring found
};

TEST(LayerBound, HandCheckedMaps) {
  const Case cases[] = {
      // The ring through the outer balls: 5 balls away from its corners,
      // one point a side (a ball each).
      {"full 3 x 3 at interval 1", {"ooo", "ooo", "ooo"}, 1, 2, 5, 4},
      // The same ring at a 5 x 5 array: 21 balls, 3 points a side.
      {"full 5 x 5 at interval 1", {"ooooo", "ooooo", "ooooo", "ooooo", "ooooo"}, 1, 2, 21, 12},
      // With a track between the balls the tightest ring runs through the
      // top and bottom balls and just outside the columns: 9 balls, 5 + 5
      // + 3 + 3 points.
      {"full 3 x 3 at interval 2", {"ooo", "ooo", "ooo"}, 2, 1, 9, 16},
      // The centre ball's four neighbours are pads; the balls at the ring's
      // corners do not count.
      {"walled in", {"ogo", "gog", ".g."}, 1, LayerBound::kNever, 1, 0},
      // Two balls behind one free point: the left ball's own.
      {"behind a ball", {".g.", "oog", ".g."}, 1, 2, 2, 1},
      {"no signal ball", {"gg", ".g"}, 1, 0, 0, 0},
      // The cut: of the five balls in columns 1..3, rows C..E, C2, C3 and
      // D2 are walled in by pads but for C1's point, and E3 has its own
      // way out: at most 2 a layer, 3 layers, though no ring shows more
      // than 2.
      {"a pocket", {"goooo", "oggoo", "ooogg", "gogoo", "ggooo"}, 1, 3, 5, 2},
  };
  for (const Case& c : cases) {
    const BallMap map = ball_map_of_rows(c.rows);
    const LayerBound b = layer_bound(map, c.interval);
    EXPECT_EQ(b.layers, c.layers) << c.what;
    EXPECT_EQ(b.balls, c.balls) << c.what;
    EXPECT_EQ(b.points, c.points) << c.what;
    EXPECT_EQ(b.kind, std::string(c.what) == "a pocket" ? LayerBound::kCut : LayerBound::kRing) << c.what;
    if (b.layers == 0 || b.kind == LayerBound::kCut) continue;
    int64_t balls, points;
    count_ring(map, c.interval, b.x0, b.y0, b.x1, b.y1, balls, points);
    EXPECT_EQ(balls, b.balls) << c.what;
    EXPECT_EQ(points, b.points) << c.what;
  }
}

// The sides tried (on a ball line or next to one) lose nothing against
// every rectangle of the grid, and the ring reported is the one counted.
TEST(LayerBound, EqualsTheBestOfEveryRectangle) {
  std::mt19937 rng(37);
  for (int n = 0; n < 40; ++n) {
    const int nx = 2 + int(rng() % 6), ny = 2 + int(rng() % 6), k = 1 + int(rng() % 3);
    std::vector<std::string> rows(size_t(ny), std::string(size_t(nx), '.'));
    for (std::string& row : rows)
      for (char& c : row) c = "oooog."[rng() % 6];
    const BallMap map = ball_map_of_rows(rows);
    const LayerBound b = layer_bound(map, k, kMaxBoundRings, false);
    ASSERT_EQ(b.layers, brute_bound(map, k)) << "map " << n << " at interval " << k;
    if (b.layers <= 0) continue;
    int64_t balls, points;
    count_ring(map, k, b.x0, b.y0, b.x1, b.y1, balls, points);
    EXPECT_EQ(balls, b.balls);
    EXPECT_EQ(points, b.points);
    EXPECT_EQ(b.layers, (balls + points - 1) / points);
  }
}

// A sample of the sides still gives a bound that a ring proves, no
// stronger than the full search's.
TEST(LayerBound, SampledSidesGiveAWeakerValidBound) {
  const BallMap map = ball_map_of_rows(std::vector<std::string>(9, std::string(9, 'o')));
  const LayerBound full = layer_bound(map, 1, kMaxBoundRings, false), sampled = layer_bound(map, 1, 30, false);
  ASSERT_GE(sampled.layers, 1);
  EXPECT_LE(sampled.layers, full.layers);
  int64_t balls, points;
  count_ring(map, 1, sampled.x0, sampled.y0, sampled.x1, sampled.y1, balls, points);
  EXPECT_EQ(sampled.layers, (balls + points - 1) / points);
}

}  // namespace
