// A ball map's escape network rebuilt in LEMON, as a reference for the
// flow solvers in tests (and, with pads free, for the layer bound's cuts): an in- and an out-node per grid point joined by a
// point arc (capacity 0 at a `g` pad, else 1), unit arcs of cost 1 from
// each out-node to the in-nodes of its neighbours except the points of
// signal balls (entered only from the source), a source arc to each signal
// ball's point and an exit arc from each border point but the corners.
#pragma once

#include <lemon/network_simplex.h>
#include <lemon/preflow.h>
#include <lemon/smart_graph.h>

#include <cstdint>
#include <vector>

#include "model/balls/ball_map.h"
#include "model/geometry/path.h"

class LemonMapNetwork {
 public:
  using Graph = lemon::SmartDigraph;

  // With `pads_free`, routes may pass the points of signal balls too, and
  // only `sources` (by node id, when given) have source arcs.
  LemonMapNetwork(const BallMap& map, int k, bool pads_free = false, const std::vector<uint8_t>* sources = nullptr)
      : map_(map), k_(k) {
    gx_ = k * (map.node_x + 1) + 1;
    gy_ = k * (map.node_y + 1) + 1;
    const int points = gx_ * gy_;
    for (int p = 0; p < points; ++p) {
      in_.push_back(g_.addNode());
      out_.push_back(g_.addNode());
    }
    s_ = g_.addNode();
    t_ = g_.addNode();
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int x = 0; x < gx_; ++x)
      for (int y = 0; y < gy_; ++y) {
        arc(in_[id(x, y)], out_[id(x, y)], kind(x, y) == BallKind::kNoRoute ? 0 : 1, 0);
        for (int d = 0; d < 4; ++d) {
          const int nx = x + dx[d], ny = y + dy[d];
          if (nx < 0 || ny < 0 || nx >= gx_ || ny >= gy_) continue;
          if (kind(nx, ny) == BallKind::kSignal && !pads_free) continue;
          arc(out_[id(x, y)], in_[id(nx, ny)], 1, 1);
        }
        const bool border = x == 0 || y == 0 || x == gx_ - 1 || y == gy_ - 1;
        const bool corner = (x == 0 || x == gx_ - 1) && (y == 0 || y == gy_ - 1);
        if (border && !corner) arc(out_[id(x, y)], t_, 1, 0);
      }
    for (int i = 0; i < map.node_x; ++i)
      for (int j = 0; j < map.node_y; ++j)
        if (map.at(i, j) == BallKind::kSignal && (!sources || (*sources)[size_t(i) * size_t(map.node_y) + size_t(j)]))
          arc(s_, in_[id(k * (i + 1), k * (j + 1))], 1, 0);
  }

  // The most balls that escape.
  int max_flow() {
    lemon::Preflow<Graph, Graph::ArcMap<int>> pf(g_, cap_, s_, t_);
    pf.run();
    return pf.flowValue();
  }

  // The least total length of routes for `escaped` balls; fills routes by
  // node id (empty for a ball not routed). -1 when infeasible.
  int64_t min_cost(int escaped, std::vector<Path>* routes = nullptr) {
    lemon::NetworkSimplex<Graph, int, int64_t> ns(g_);
    ns.upperMap(cap_).costMap(cost_).stSupply(s_, t_, escaped);
    if (ns.run() != lemon::NetworkSimplex<Graph, int, int64_t>::OPTIMAL) return -1;
    if (routes) read_routes(ns, *routes);
    return ns.totalCost();
  }

 private:
  size_t id(int x, int y) const { return size_t(x) * size_t(gy_) + size_t(y); }
  BallKind kind(int x, int y) const {
    if (x % k_ || y % k_ || x / k_ < 1 || y / k_ < 1 || x / k_ > map_.node_x || y / k_ > map_.node_y)
      return BallKind::kNone;
    return map_.at(x / k_ - 1, y / k_ - 1);
  }
  void arc(Graph::Node a, Graph::Node b, int cap, int cost) {
    Graph::Arc e = g_.addArc(a, b);
    cap_[e] = cap;
    cost_[e] = cost;
  }
  template <class Solver>
  void read_routes(const Solver& ns, std::vector<Path>& routes) const {
    routes.assign(map_.kinds.size(), Path());
    for (int i = 0; i < map_.node_x; ++i)
      for (int j = 0; j < map_.node_y; ++j) {
        int x = k_ * (i + 1), y = k_ * (j + 1);
        if (map_.at(i, j) != BallKind::kSignal || ns.flow(in_arc(x, y)) == 0) continue;
        Path& p = routes[size_t(i) * size_t(map_.node_y) + size_t(j)];
        for (;;) {
          p.append(Vertex{x, y});
          Graph::Node next = lemon::INVALID;
          for (Graph::OutArcIt e(g_, out_[id(x, y)]); e != lemon::INVALID; ++e)
            if (ns.flow(e) > 0) next = g_.target(e);
          if (next == t_ || next == lemon::INVALID) break;
          const int n = g_.id(next) / 2;  // in-nodes are added as even ids per point
          x = n / gy_;
          y = n % gy_;
        }
      }
  }
  Graph::Arc in_arc(int x, int y) const {
    for (Graph::InArcIt e(g_, in_[id(x, y)]); e != lemon::INVALID; ++e)
      if (g_.source(e) == s_) return e;
    return lemon::INVALID;
  }

  const BallMap& map_;
  int k_, gx_, gy_;
  Graph g_;
  Graph::ArcMap<int> cap_{g_}, cost_{g_};
  Graph::Node s_, t_;
  std::vector<Graph::Node> in_, out_;
};
