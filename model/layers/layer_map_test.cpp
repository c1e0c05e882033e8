#include "model/layers/layer_map.h"

#include <gtest/gtest.h>

#include "testing/ball_map_rows.h"

namespace {

TEST(LayerProblem, FreesTheBallsEscapedAboveAndKeepsTheRest) {
  BallMap map = ball_map_of_rows({"og", "o."});
  map.tracks = 1;
  map.layers = BallMap::kAutoLayers;
  map.pitch_nm = 800000;
  map.header_lines = {"pitch 0.8 mm", "tracks 1", "layers auto"};
  // Node ids: (0,0) o, (0,1) o, (1,0) g, (1,1) none. Ball (0,0) escaped on
  // layer 1, ball (0,1) on layer 2.
  const std::vector<uint8_t> escaped{1, 2, 0, 0};
  const struct {
    int layer;
    BallKind first, second;
  } cases[] = {{1, BallKind::kSignal, BallKind::kSignal},
               {2, BallKind::kNone, BallKind::kSignal},
               {3, BallKind::kNone, BallKind::kNone}};
  for (const auto& c : cases) {
    const BallMap p = layer_problem(map, escaped, c.layer, 2);
    EXPECT_EQ(p.kinds[0], c.first) << "layer " << c.layer;
    EXPECT_EQ(p.kinds[1], c.second) << "layer " << c.layer;
    EXPECT_EQ(p.kinds[2], BallKind::kNoRoute);
    EXPECT_EQ(p.kinds[3], BallKind::kNone);
    // A single-layer problem at the interval given, without rules.
    EXPECT_EQ(p.interval, 2);
    EXPECT_EQ(p.tracks, -1);
    EXPECT_EQ(p.layers, 0);
    EXPECT_EQ(p.pitch_nm, 0);
    EXPECT_TRUE(p.header_lines.empty());
    EXPECT_FALSE(p.full_array());
  }
  // A ball not escaped stays a source on every layer.
  EXPECT_EQ(layer_problem(map, {0, 0, 0, 0}, 7, 2).kinds[1], BallKind::kSignal);
}

TEST(LayerProblem, IntervalFromTheMap) {
  BallMap map = ball_map_of_rows({"o"});
  EXPECT_EQ(layered_interval(map), 0);
  map.rule_tracks = 1;
  EXPECT_EQ(layered_interval(map), 2);
  map.tracks = 0;
  EXPECT_EQ(layered_interval(map), 1);
  map.tracks = 2;
  EXPECT_EQ(layered_interval(map), 3);
  map.tracks = -1;
  map.interval = 5;
  EXPECT_EQ(layered_interval(map), 5);
}

}  // namespace
