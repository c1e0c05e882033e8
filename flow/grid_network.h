// The escape network held without arc records. The network is a grid, so
// a graph node's arcs, their residual capacities and their newest-first
// order follow from its grid point's position, the point's flow bits and
// the order in which the arc store's build adds them:
//
//   out-node of g: exit arc to the sink (border points but the corners),
//     the neighbour arcs in the point's visit order (x-first or y-first),
//     the reverse point arc back to the in-node;
//   in-node of g: the reverse source arc (node points), the reverse arcs
//     of the neighbours' arcs into g from +x and +y, the point arc, the
//     reverse arcs from -y and -x;
//   source: the source arcs, newest first; sink: the reverse exit arcs,
//     newest first.
//
// Node ids are the arc store's (in-node 2g + 1, out-node 2g + 2, source
// 2G + 2, sink 2G + 3), so every search queues the same ids in the same
// order and breaks every tie as the arc store's searches do.
//
// Per grid point: its flow bits and its shape (neighbours, exit, visit
// order), 2 bytes. Per graph node: an 8-byte label (a 32-bit distance or
// Dinic level; the arc it was reached by, a queue mark and the number of
// the search that wrote it), a FIFO slot (4 bytes) and a Dinic current arc
// (1 byte). The sink's arc is held apart, as a point id. 28 bytes per grid
// point, 32 with the walk's visit stamps when routes are read; bytes_for()
// counts 56, a Dinic frame per graph node at worst-case depth included
// (measured peaks: 26 to 30 bytes a point).
//
// A ball map's network (build_map) differs in three ways: only signal
// balls have a source arc; a position without a ball is an ordinary free
// point; and the point of every ball, signal or not, is entered only by
// its own source arc: no neighbour arc leads into it, so no route passes
// the pad of another ball, routed or not. A ball that needs no route has
// no source arc either, so nothing ever enters its point (its point arc
// carries nothing, as if its capacity were 0). The searches test a
// point's ball bit only in their map form (a template argument), so the
// searches of a full array run the code they always ran.
//
// Cost: a cost search O(scans of the nodes it queues), with no reset of
// the network; a Dinic phase O(nodes it labels + arcs it tries).
#pragma once

#include <cstdint>
#include <vector>

#include "model/balls/ball_map.h"
#include "model/geometry/path.h"

class GridNetwork {
 public:
  // Directions of a point's neighbours: -x, +x, -y, +y.
  enum Dir { kMinusX = 0, kPlusX = 1, kMinusY = 2, kPlusY = 3 };
  // Flow bits of a point.
  static constexpr uint8_t kPoint = 1;        // its point arc carries a unit
  static constexpr uint8_t kNeighbour0 = 2;   // << dir: its arc to that neighbour does
  static constexpr uint8_t kExit = 1 << 5;    // its exit arc does
  static constexpr uint8_t kSource = 1 << 6;  // its source arc does
  // Invariant, after every whole path pushed and every blocking flow: the
  // bits are a flow of units. At every point as many units enter its
  // in-node (its source arc, the neighbours' arcs into it) as its point arc
  // carries, 0 or 1, and as many leave its out-node (its exit arc, its arcs
  // to the neighbours); a bit is set only on an arc the point has; as many
  // exit arcs carry a unit as source arcs do. Checked by assert.

  // Sets up the network of a node_x by node_y array on a grid_x by grid_y
  // grid without flow. Sources are listed in the arc store's order.
  void build(int node_x, int node_y, int grid_x, int grid_y);
  // Sets up the network of a ball map on a grid_x by grid_y grid (a grid of
  // the map's counts at some interval) without flow: sources for its signal
  // balls only, in the order build() lists an array's, and no neighbour
  // arc into the point of any ball.
  void build_map(const BallMap& map, int grid_x, int grid_y);
  // Bytes a solve holds for such a grid (the walk's stamps, Dinic's stack
  // at worst-case depth and the finished routes included); in double, so
  // that grids far beyond int64 products are measured.
  static double bytes_for(double grid_x, double grid_y, double nodes);
  // Bytes its buffers hold now, and their release.
  int64_t held_bytes() const;
  void release();

  int source() const { return source_; }
  int sink() const { return sink_; }
  int grid_y() const { return gy_; }
  uint8_t flow(int g) const { return points_[size_t(g)].flow; }

  // Successive shortest paths: one search from the source; true when the
  // sink was reached. With stop_at >= 0 it ends as soon as the sink's label
  // equals stop_at (the caller's proof that the label is final).
  bool cost_search(int32_t stop_at);
  int32_t sink_distance() const { return labels_[size_t(sink_)].dist; }
  // Moves one unit along the last search's path, sink to source. Returns
  // the path's cost.
  int32_t push_path();
  // The last search's path as graph node ids, sink to source.
  std::vector<int32_t> last_path() const;
  // Nodes the last search scanned.
  int64_t scanned() const { return scanned_; }

  // Dinic: labels from the sink; true when the source was reached.
  bool dinic_levels();
  // A blocking flow of the levels; returns the units pushed.
  int dinic_blocking_flow();

  // The route from the node at (x, y), as the arc store's walk reads it:
  // out of each point by the first arc, newest first, that carries a unit
  // and has a cost that is not negative. `read` receives the points read.
  Path walk(int x, int y, std::vector<int32_t>* read);

  // Whether the invariant above holds at point g, and at every point.
  bool flow_holds_at(int g) const;
  bool flow_holds() const;

  // Pushes append here each point whose out-node's arcs change.
  std::vector<int32_t>* changed_points = nullptr;

 private:
  struct Point {
    uint8_t flow;
    // bits 0-3 neighbours that exist, 4 exit, 5 y-first, 6 source point,
    // 7 a ball's point (maps only): no neighbour arc enters it
    uint8_t shape;
  };
  static constexpr uint8_t kHasExit = 1 << 4;
  static constexpr uint8_t kYFirst = 1 << 5;
  static constexpr uint8_t kBall = 1 << 7;
  // meta: search number << 4 | queued << 3 | arc code (3 bits). Codes: 0
  // none, 1 + dir the neighbour it came from, 5 the other node of its own
  // point, 6 the source (in-node) or the sink (out-node).
  struct Label {
    int32_t dist;
    uint32_t meta;
  };
  static constexpr uint32_t kQueued = 8;
  static constexpr uint32_t kOwnPoint = 5;
  static constexpr uint32_t kTerminal = 6;

  // One arc of a node's newest-first list.
  struct Arc {
    int32_t to;
    int8_t cap;   // residual capacity
    int8_t rcap;  // the partner's
    int8_t cost;
    uint8_t code;  // the head's arc code for it
  };
  // Arc k of node u, or to < 0 if it does not exist. k runs over
  // 0 .. arcs_of(u) - 1.
  template <bool kMap>
  Arc arc(int u, int k) const;
  int arcs_of(int u) const;
  template <bool kMap>
  bool cost_search_on(int32_t stop_at);
  template <bool kMap>
  bool dinic_levels_on();
  template <bool kMap>
  int dinic_blocking_flow_on();
  // The shapes of every point of the grid and the exits, for both builds.
  void lay_out_grid(int node_x, int node_y, int grid_x, int grid_y);
  // The sources in the arc store's order (ring by ring from the outermost,
  // newest first) of the nodes for which `routed(i, j)` holds, marked as
  // source points; then the labels and scratch of a network without flow.
  template <class Routed>
  void add_sources(Routed routed);
  void reset_searches();
  // Moves d (0 or 1) units along arc k of node u; notes the point either way.
  void push(int u, int k, int d);
  // push_path() without its check.
  int32_t push_path_bits();
  void locate(int u, int k, int& g, uint8_t& bit, int& noted) const;

  int neighbour(int g, int dir) const;
  bool fresh(const Label& l) const { return (l.meta >> 4) == search_; }
  void next_search();

  int nx_ = 0, ny_ = 0, gx_ = 0, gy_ = 0, source_ = 0, sink_ = 0;
  bool map_ = false;  // built by build_map
  std::vector<Point> points_;
  std::vector<int32_t> sources_;  // in the arc store's add order
  std::vector<int32_t> exits_;    // in the arc store's add order
  std::vector<Label> labels_;
  std::vector<int32_t> ring_;
  std::vector<uint8_t> cur_;      // Dinic current arc of a point's node
  int32_t cur_source_ = 0;
  uint32_t search_ = 0;
  int32_t sink_via_ = 0;          // the exit point by which the sink was reached
  int64_t scanned_ = 0;
  struct Frame {
    int32_t u, f, sum;
  };
  std::vector<Frame> frames_;
  std::vector<uint32_t> visited_;
  uint32_t visit_stamp_ = 0;
};
