#include "flow/model_size.h"

#include <climits>
#include <cstdio>
#include <string>

#include "flow/grid_network.h"
#include "model/util/human_bytes.h"
#include "model/geometry/route.h"

namespace {

// The arc store's bytes per graph node: head, cur, level, slot_begin (4 each), the cost
// search's label (16), enqueue count (4), ring queue (4), the route walk's
// visit stamps (4) and a Dinic frame (12) at worst-case depth.
constexpr int64_t kBytesPerGraphNode = 4 * 4 + 16 + 4 + 4 + 4 + 12;
// Bytes per arc: the Edge record (24), next (4), its slot (16), the slot's
// partner and arc (4 each) and arc_slot (4).
constexpr int64_t kBytesPerArc = 24 + 4 + 16 + 4 + 4 + 4;
// A finished route: the Path object plus a few corner points.
constexpr int64_t kBytesPerRoute = 64;

}  // namespace

FlowModelSize flow_model_size(int64_t gx, int64_t gy, int64_t nodes) {
  FlowModelSize size;
  if (gx < 1 || gy < 1) return size;
  // Counted in double: a grid refused for its size may lie far beyond
  // int64 products; the counts saturate, the byte figure stays meaningful.
  double x = double(gx), y = double(gy), n = double(nodes);
  double points = x * y;
  double exits = (gx > 2 ? 2 * (x - 2) : 0) + (gy > 2 ? 2 * (y - 2) : 0);
  double arcs = 2 + 2 * (points + n + exits) + 4 * (x * (y - 1) + (x - 1) * y);
  double graph_nodes = 2 * points + 4;
  double arc_store = graph_nodes * kBytesPerGraphNode + arcs * kBytesPerArc + n * kBytesPerRoute;
  double bytes = GridNetwork::bytes_for(x, y, n);
  auto saturate = [](double v) { return v >= 9.2e18 ? INT64_MAX : int64_t(v); };
  size.grid_points = saturate(points);
  size.graph_nodes = saturate(graph_nodes);
  size.arcs = saturate(arcs);
  size.bytes = saturate(bytes);
  size.arc_store_bytes = saturate(arc_store);
  return size;
}

namespace {

void check_fits(int64_t gx, int64_t gy, int64_t nodes, int64_t budget, bool arc_store) {
  FlowModelSize size = flow_model_size(gx, gy, nodes);
  if (arc_store) size.bytes = size.arc_store_bytes;
  char line[256];
  // The grid network numbers graph nodes only; the arc store numbers its
  // arcs too, about five times as many.
  bool ids_overflow = gx > INT_MAX || gy > INT_MAX || size.graph_nodes > INT_MAX ||
                      (arc_store && size.arcs > INT_MAX) || nodes > INT_MAX;
  if (ids_overflow) {
    std::snprintf(line, sizeof line,
                  "Flow model of grid %lldx%lld is too large: its graph ids overflow 32 bits "
                  "(it would need about %s of memory).",
                  (long long)gx, (long long)gy, human_bytes(double(size.bytes)).c_str());
    throw RouteError(line);
  }
  if (size.bytes > budget) {
    std::snprintf(line, sizeof line,
                  "Flow model of grid %lldx%lld is too large: it would need about %s of memory, "
                  "%s available.",
                  (long long)gx, (long long)gy, human_bytes(double(size.bytes)).c_str(),
                  human_bytes(double(budget > 0 ? budget : 0)).c_str());
    throw RouteError(line);
  }
}

}  // namespace

void check_flow_model_fits(int64_t gx, int64_t gy, int64_t nodes, int64_t budget) {
  check_fits(gx, gy, nodes, budget, false);
}

void check_arc_store_fits(int64_t gx, int64_t gy, int64_t nodes, int64_t budget) {
  check_fits(gx, gy, nodes, budget, true);
}
