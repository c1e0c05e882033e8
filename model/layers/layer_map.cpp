/*
 * Reduces a map routed layer by layer to the single-layer map of one layer, and picks the interval
 * such a map is routed at.
 */
#include "model/layers/layer_map.h"

BallMap layer_problem(const BallMap& map, const std::vector<uint8_t>& ball_layers, int layer, int interval) {
  BallMap out;
  out.node_x = map.node_x;
  out.node_y = map.node_y;
  out.interval = interval;
  out.plain_letters = map.plain_letters;
  out.signal_names = map.signal_names;
  out.kinds = map.kinds;
  for (size_t id = 0; id < out.kinds.size(); ++id) {
    if (out.kinds[id] != BallKind::kSignal) continue;
    // Balls past the end of `ball_layers` count as not escaped and stay sources.
    const int escaped = id < ball_layers.size() ? ball_layers[id] : 0;
    if (escaped != 0 && escaped < layer) out.kinds[id] = BallKind::kNone;
  }
  return out;
}

int layered_interval(const BallMap& map) {
  if (map.interval > 0) return map.interval;
  // 0 tracks is a valid setting and gives interval 1; a negative value means not given.
  if (map.tracks >= 0) return map.tracks + 1;
  return map.rule_tracks >= 0 ? map.rule_tracks + 1 : 0;
}
