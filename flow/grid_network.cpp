#include "flow/grid_network.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace {
// The visit order of an out-node's neighbour arcs (newest first): x-first
// on the triangles next to the left and right borders, y-first elsewhere.
constexpr int kXFirst[4] = {GridNetwork::kMinusX, GridNetwork::kPlusX, GridNetwork::kMinusY,
                            GridNetwork::kPlusY};
constexpr int kYFirstOrder[4] = {GridNetwork::kMinusY, GridNetwork::kPlusY, GridNetwork::kMinusX,
                                 GridNetwork::kPlusX};
// An in-node's reverse neighbour arcs around its point arc (position 3).
constexpr int kInOrder[6] = {-1, GridNetwork::kPlusX, GridNetwork::kPlusY, -1,
                             GridNetwork::kMinusY, GridNetwork::kMinusX};
constexpr uint8_t kNodePoint = 1 << 6;
// How many scans ahead the cost search fetches a node's far neighbours.
constexpr size_t kAhead = 8;
constexpr int kPointArcs = 6;

uint8_t neighbour_bit(int dir) { return uint8_t(GridNetwork::kNeighbour0 << dir); }
}  // namespace

double GridNetwork::bytes_for(double gx, double gy, double nodes) {
  const double points = gx * gy, graph_nodes = 2 * points + 4;
  // Per point: flow and shape (2), visit stamp (4); per graph node: label
  // (8), FIFO slot (4), current arc (1), a Dinic frame at worst-case depth
  // (12); per node: its source (4) and a finished route (64); per exit 4.
  return points * (2 + 4) + graph_nodes * (8 + 4 + 1 + 12) + nodes * (4 + 64) +
         4 * 2 * (gx + gy);
}

namespace {
template <class T>
int64_t held(const std::vector<T>& v) {
  return int64_t(v.capacity() * sizeof(T));
}
template <class T>
void drop(std::vector<T>& v) {
  std::vector<T>().swap(v);
}
// Fills v with n copies of `value`; a buffer too small is released first,
// so that growing never holds the old and the new buffer at once.
template <class T>
void refill(std::vector<T>& v, size_t n, const T& value) {
  if (v.capacity() < n) drop(v);
  v.assign(n, value);
}
}  // namespace

int64_t GridNetwork::held_bytes() const {
  return held(points_) + held(sources_) + held(exits_) + held(labels_) + held(ring_) + held(cur_) +
         held(frames_) + held(visited_);
}

void GridNetwork::release() {
  drop(points_);
  drop(sources_);
  drop(exits_);
  drop(labels_);
  drop(ring_);
  drop(cur_);
  drop(frames_);
  drop(visited_);
}

void GridNetwork::lay_out_grid(int node_x, int node_y, int grid_x, int grid_y) {
  nx_ = node_x;
  ny_ = node_y;
  gx_ = grid_x;
  gy_ = grid_y;
  const int points = gx_ * gy_;
  source_ = 2 * points + 2;
  sink_ = source_ + 1;
  refill(points_, size_t(points), Point{0, 0});
  for (int x = 0; x < gx_; ++x)
    for (int y = 0; y < gy_; ++y) {
      uint8_t shape = 0;
      if (x > 0) shape |= 1 << kMinusX;
      if (x < gx_ - 1) shape |= 1 << kPlusX;
      if (y > 0) shape |= 1 << kMinusY;
      if (y < gy_ - 1) shape |= 1 << kPlusY;
      const bool border = x == 0 || y == 0 || x == gx_ - 1 || y == gy_ - 1;
      const bool corner = (x == 0 || x == gx_ - 1) && (y == 0 || y == gy_ - 1);
      if (border && !corner) shape |= kHasExit;
      const bool c1 = y >= x, c2 = 2 * (x + y + 1) <= gx_ + gy_;
      if (c1 != c2) shape |= kYFirst;
      points_[size_t(x) * size_t(gy_) + size_t(y)].shape = shape;
    }
  exits_.clear();
  for (int x = 1; x <= gx_ - 2; ++x) {
    exits_.push_back(x * gy_);
    exits_.push_back(x * gy_ + gy_ - 1);
  }
  for (int y = 1; y <= gy_ - 2; ++y) {
    exits_.push_back(y);
    exits_.push_back((gx_ - 1) * gy_ + y);
  }
}

template <class Routed>
void GridNetwork::add_sources(Routed routed) {
  // Sources ring by ring from the innermost, each ring in node order.
  sources_.clear();
  sources_.reserve(size_t(nx_) * size_t(ny_));
  const int kx = gx_ / (nx_ + 1), ky = gy_ / (ny_ + 1);
  auto ring_of = [&](int i, int j) { return std::min(std::min(i, nx_ - 1 - i), std::min(j, ny_ - 1 - j)); };
  const int rings = (std::min(nx_, ny_) + 1) / 2;
  std::vector<std::vector<int32_t>> by_ring;
  by_ring.resize(size_t(rings));
  for (int i = 0; i < nx_; ++i)
    for (int j = 0; j < ny_; ++j) {
      if (!routed(i, j)) continue;
      const int g = kx * (i + 1) * gy_ + ky * (j + 1);
      by_ring[size_t(ring_of(i, j))].push_back(g);
      points_[size_t(g)].shape |= kNodePoint;
    }
  for (int r = rings; r-- > 0;) sources_.insert(sources_.end(), by_ring[size_t(r)].begin(), by_ring[size_t(r)].end());
}

void GridNetwork::reset_searches() {
  const size_t n = size_t(sink_) + 1;
  refill(labels_, n, Label{0, 0});
  refill(ring_, n, int32_t(0));
  refill(cur_, n, uint8_t(0));
  search_ = 0;
  sink_via_ = 0;
  frames_.clear();
  visited_.clear();
  visit_stamp_ = 0;
}

void GridNetwork::build(int node_x, int node_y, int grid_x, int grid_y) {
  map_ = false;
  lay_out_grid(node_x, node_y, grid_x, grid_y);
  add_sources([](int, int) { return true; });
  reset_searches();
}

void GridNetwork::build_map(const BallMap& map, int grid_x, int grid_y) {
  map_ = true;
  lay_out_grid(map.node_x, map.node_y, grid_x, grid_y);
  const int kx = gx_ / (nx_ + 1), ky = gy_ / (ny_ + 1);
  for (int i = 0; i < nx_; ++i)
    for (int j = 0; j < ny_; ++j)
      if (map.at(i, j) != BallKind::kNone) points_[size_t(kx * (i + 1) * gy_ + ky * (j + 1))].shape |= kBall;
  add_sources([&map](int i, int j) { return map.at(i, j) == BallKind::kSignal; });
  reset_searches();
}

int GridNetwork::neighbour(int g, int dir) const {
  switch (dir) {
    case kMinusX: return g - gy_;
    case kPlusX: return g + gy_;
    case kMinusY: return g - 1;
    default: return g + 1;
  }
}

void GridNetwork::next_search() {
  if (++search_ >= (1u << 28)) {
    for (Label& l : labels_) l.meta = 0;
    search_ = 1;
  }
}

int GridNetwork::arcs_of(int u) const {
  if (u == source_) return int(sources_.size());
  if (u == sink_) return int(exits_.size());
  return kPointArcs;
}

template <bool kMap>
GridNetwork::Arc GridNetwork::arc(int u, int k) const {
  if (u == source_) {
    const int g = sources_[sources_.size() - 1 - size_t(k)];
    const bool on = points_[size_t(g)].flow & kSource;
    return Arc{2 * g + 1, int8_t(!on), int8_t(on), 0, uint8_t(kTerminal)};
  }
  if (u == sink_) {
    const int g = exits_[exits_.size() - 1 - size_t(k)];
    const bool on = points_[size_t(g)].flow & kExit;
    return Arc{2 * g + 2, int8_t(on), int8_t(!on), 0, uint8_t(kTerminal)};
  }
  const int g = (u - 1) >> 1;
  const Point p = points_[size_t(g)];
  if (u & 1) {  // in-node
    if (k == 0) {
      if (!(p.shape & kNodePoint)) return Arc{-1, 0, 0, 0, 0};
      const bool on = p.flow & kSource;
      return Arc{source_, int8_t(on), int8_t(!on), 0, 0};
    }
    if (k == 3) {
      const bool on = p.flow & kPoint;
      return Arc{u + 1, int8_t(!on), int8_t(on), 0, uint8_t(kOwnPoint)};
    }
    const int dir = kInOrder[k];
    if (!(p.shape & (1 << dir))) return Arc{-1, 0, 0, 0, 0};
    const int h = neighbour(g, dir);
    const bool on = points_[size_t(h)].flow & neighbour_bit(dir ^ 1);
    return Arc{2 * h + 2, int8_t(on), int8_t(!on), -1, uint8_t(1 + (dir ^ 1))};
  }
  // out-node
  if (k == 0) {
    if (!(p.shape & kHasExit)) return Arc{-1, 0, 0, 0, 0};
    const bool on = p.flow & kExit;
    return Arc{sink_, int8_t(!on), int8_t(on), 0, 0};
  }
  if (k == 5) {
    const bool on = p.flow & kPoint;
    return Arc{u - 1, int8_t(on), int8_t(!on), 0, uint8_t(kOwnPoint)};
  }
  const int dir = (p.shape & kYFirst ? kYFirstOrder : kXFirst)[k - 1];
  if (!(p.shape & (1 << dir))) return Arc{-1, 0, 0, 0, 0};
  if (kMap && (points_[size_t(neighbour(g, dir))].shape & kBall)) return Arc{-1, 0, 0, 0, 0};
  const bool on = p.flow & neighbour_bit(dir);
  return Arc{2 * neighbour(g, dir) + 1, int8_t(!on), int8_t(on), 1, uint8_t(1 + (dir ^ 1))};
}

// The point whose flow bit holds arc k of u's capacity, that bit, and the
// point whose out-node's arcs a change of it changes (-1: none).
void GridNetwork::locate(int u, int k, int& g, uint8_t& bit, int& noted) const {
  if (u == source_) {
    g = sources_[sources_.size() - 1 - size_t(k)];
    bit = kSource;
    noted = -1;
    return;
  }
  if (u == sink_) {
    g = exits_[exits_.size() - 1 - size_t(k)];
    bit = kExit;
    noted = g;
    return;
  }
  g = (u - 1) >> 1;
  noted = g;
  if (u & 1) {
    if (k == 0) {
      bit = kSource;
      noted = -1;
    } else if (k == 3) {
      bit = kPoint;
    } else {
      const int dir = kInOrder[k];
      g = noted = neighbour(g, dir);
      bit = neighbour_bit(dir ^ 1);
    }
  } else if (k == 0) {
    bit = kExit;
  } else if (k == 5) {
    bit = kPoint;
  } else {
    bit = neighbour_bit((points_[size_t(g)].shape & kYFirst ? kYFirstOrder : kXFirst)[k - 1]);
  }
}

// Each arc's capacity is one of its point's flow bits or its negation, and
// every capacity is 1: moving a unit along an arc flips its bit.
void GridNetwork::push(int u, int k, int d) {
  int g, noted;
  uint8_t bit;
  locate(u, k, g, bit, noted);
  if (d != 0) points_[size_t(g)].flow ^= bit;
  if (changed_points && noted >= 0) changed_points->push_back(noted);
}

bool GridNetwork::flow_holds_at(int g) const {
  const Point p = points_[size_t(g)];
  const int units = p.flow & kPoint;
  int in = (p.flow & kSource) != 0, out = (p.flow & kExit) != 0;
  if ((p.flow & kSource) && !(p.shape & kNodePoint)) return false;
  if ((p.flow & kExit) && !(p.shape & kHasExit)) return false;
  for (int dir = 0; dir < 4; ++dir) {
    const bool exists = p.shape & (1 << dir);
    if (!exists) {
      if (p.flow & neighbour_bit(dir)) return false;
      continue;
    }
    const int h = neighbour(g, dir);
    if (p.flow & neighbour_bit(dir)) {
      if (map_ && (points_[size_t(h)].shape & kBall)) return false;  // no arc into a ball
      ++out;
    }
    in += (points_[size_t(h)].flow & neighbour_bit(dir ^ 1)) != 0;
  }
  return in == units && out == units;
}

bool GridNetwork::flow_holds() const {
  int64_t sources = 0, exits = 0;
  for (size_t g = 0; g < points_.size(); ++g) {
    if (!flow_holds_at(int(g))) return false;
    sources += (points_[g].flow & kSource) != 0;
    exits += (points_[g].flow & kExit) != 0;
  }
  return sources == exits;
}

// The scans below list each node's arcs exactly as arc() does, unrolled by
// node kind: the search spends its time here.
bool GridNetwork::cost_search(int32_t stop_at) {
  return map_ ? cost_search_on<true>(stop_at) : cost_search_on<false>(stop_at);
}

template <bool kMap>
bool GridNetwork::cost_search_on(int32_t stop_at) {
  next_search();
  const uint32_t now = search_ << 4;
  const uint32_t number = search_;
  Label* l = labels_.data();
  const Point* pts = points_.data();
  const size_t n = labels_.size();
  const int gy = gy_;
  l[source_] = Label{0, now | kQueued};
  int32_t* ring = ring_.data();
  ring[0] = source_;
  size_t front = 0, count = 1;
  bool stopped = false;
  // Improves v to `through` by an arc of code `code`; queues it if new.
  auto relax = [&](int v, int32_t through, uint32_t code) {
    Label& lv = l[v];
    const bool mine = (lv.meta >> 4) == number;
    if (mine && !(lv.dist > through)) return;
    const uint32_t queued = mine ? (lv.meta & kQueued) : 0;
    lv.dist = through;
    lv.meta = now | queued | code;
    if (queued) return;
    lv.meta |= kQueued;
    size_t back = front + count;
    ring[back >= n ? back - n : back] = v;
    ++count;
  };
  int64_t scanned = 0;
  const int points = int(points_.size());
  while (count != 0) {
    const int u = ring[front];
    const int32_t from = l[u].dist;
    ++scanned;
    // The scan waits on memory: the labels and points of a node's x
    // neighbours lie a grid column away. The FIFO shows which node comes
    // kAhead scans later; its far lines are fetched now.
    if (count > kAhead) {
      size_t ahead = front + kAhead;
      const int w = ring[ahead >= n ? ahead - n : ahead];
      const int g = (w - 1) >> 1;
      if (g >= gy && g + gy < points) {
        __builtin_prefetch(&pts[g - gy]);
        __builtin_prefetch(&pts[g + gy]);
        __builtin_prefetch(&l[2 * (g - gy) + 1]);
        __builtin_prefetch(&l[2 * (g + gy) + 1]);
      }
    }
    if (u >= source_) {
      if (u == source_) {
        for (size_t k = sources_.size(); k-- > 0;) {
          const int g = sources_[k];
          if (!(pts[g].flow & kSource)) relax(2 * g + 1, from, kTerminal);
        }
      } else {
        for (size_t k = exits_.size(); k-- > 0;) {
          const int g = exits_[k];
          if (pts[g].flow & kExit) relax(2 * g + 2, from, kTerminal);
        }
      }
    } else if (u & 1) {  // in-node
      const int g = (u - 1) >> 1;
      const Point p = pts[g];
      if (p.flow & kSource) relax(source_, from, 0);
      if ((p.shape & (1 << kPlusX)) && (pts[g + gy].flow & neighbour_bit(kMinusX)))
        relax(2 * (g + gy) + 2, from - 1, 1 + kMinusX);
      if ((p.shape & (1 << kPlusY)) && (pts[g + 1].flow & neighbour_bit(kMinusY)))
        relax(2 * (g + 1) + 2, from - 1, 1 + kMinusY);
      if (!(p.flow & kPoint)) relax(u + 1, from, kOwnPoint);
      if ((p.shape & (1 << kMinusY)) && (pts[g - 1].flow & neighbour_bit(kPlusY)))
        relax(2 * (g - 1) + 2, from - 1, 1 + kPlusY);
      if ((p.shape & (1 << kMinusX)) && (pts[g - gy].flow & neighbour_bit(kPlusX)))
        relax(2 * (g - gy) + 2, from - 1, 1 + kPlusX);
    } else {  // out-node
      const int g = (u - 2) >> 1;
      const Point p = pts[g];
      if ((p.shape & kHasExit) && !(p.flow & kExit)) {
        Label& lt = l[sink_];
        const bool mine = (lt.meta >> 4) == number;
        if (!mine || lt.dist > from) {
          sink_via_ = g;
          if (from == stop_at) {
            lt.dist = from;
            lt.meta = now | (mine ? (lt.meta & kQueued) : 0);
            stopped = true;
            break;
          }
          relax(sink_, from, 0);
        }
      }
      // The neighbours in the point's visit order, each written out so
      // that its offset and bits are constants.
      auto minus_x = [&] {
        if ((p.shape & (1 << kMinusX)) && !(p.flow & neighbour_bit(kMinusX)) &&
            (!kMap || !(pts[g - gy].shape & kBall)))
          relax(2 * (g - gy) + 1, from + 1, 1 + kPlusX);
      };
      auto plus_x = [&] {
        if ((p.shape & (1 << kPlusX)) && !(p.flow & neighbour_bit(kPlusX)) &&
            (!kMap || !(pts[g + gy].shape & kBall)))
          relax(2 * (g + gy) + 1, from + 1, 1 + kMinusX);
      };
      auto minus_y = [&] {
        if ((p.shape & (1 << kMinusY)) && !(p.flow & neighbour_bit(kMinusY)) &&
            (!kMap || !(pts[g - 1].shape & kBall)))
          relax(2 * (g - 1) + 1, from + 1, 1 + kPlusY);
      };
      auto plus_y = [&] {
        if ((p.shape & (1 << kPlusY)) && !(p.flow & neighbour_bit(kPlusY)) &&
            (!kMap || !(pts[g + 1].shape & kBall)))
          relax(2 * (g + 1) + 1, from + 1, 1 + kMinusY);
      };
      if (p.shape & kYFirst) {
        minus_y();
        plus_y();
        minus_x();
        plus_x();
      } else {
        minus_x();
        plus_x();
        minus_y();
        plus_y();
      }
      if (p.flow & kPoint) relax(u - 1, from, kOwnPoint);
    }
    l[u].meta &= ~kQueued;
    front = front + 1 == n ? 0 : front + 1;
    --count;
  }
  scanned_ = scanned;
  if (stopped) return true;
  return fresh(l[sink_]);
}

// The path's points only: a check of every point after each path would
// cost more than the searches.
int32_t GridNetwork::push_path() {
  const int32_t cost = push_path_bits();
#ifndef NDEBUG
  for (int32_t v : last_path())
    if (v != source_ && v != sink_) assert(flow_holds_at((v - 1) >> 1));
#endif
  return cost;
}

int32_t GridNetwork::push_path_bits() {
  int32_t cost = 0;
  int g = sink_via_;
  points_[size_t(g)].flow ^= kExit;
  if (changed_points) changed_points->push_back(g);
  int v = 2 * g + 2;
  while (v != source_) {
    const uint32_t code = labels_[size_t(v)].meta & 7;
    g = (v - 1) >> 1;
    if (v & 1) {  // in-node
      if (code == kTerminal) {
        points_[size_t(g)].flow ^= kSource;
        v = source_;
      } else if (code == kOwnPoint) {
        points_[size_t(g)].flow ^= kPoint;
        if (changed_points) changed_points->push_back(g);
        v = v + 1;
      } else {
        const int dir = int(code) - 1, w = neighbour(g, dir);
        points_[size_t(w)].flow ^= neighbour_bit(dir ^ 1);
        if (changed_points) changed_points->push_back(w);
        ++cost;
        v = 2 * w + 2;
      }
    } else {  // out-node; never reached from the sink on a shortest path
      if (code == kOwnPoint) {
        points_[size_t(g)].flow ^= kPoint;
        v = v - 1;
      } else {
        const int dir = int(code) - 1, w = neighbour(g, dir);
        points_[size_t(g)].flow ^= neighbour_bit(dir);
        --cost;
        v = 2 * w + 1;
      }
      if (changed_points) changed_points->push_back(g);
    }
  }
  return cost;
}

// Unrolled like the cost search: each node's arcs in arc()'s order, each
// tested by its partner's capacity (the arc from v back to u).
std::vector<int32_t> GridNetwork::last_path() const {
  std::vector<int32_t> nodes{sink_};
  int v = 2 * sink_via_ + 2;
  while (true) {
    nodes.push_back(v);
    if (v == source_) return nodes;
    const uint32_t code = labels_[size_t(v)].meta & 7;
    const int g = (v - 1) >> 1;
    if (code == kTerminal)
      v = v & 1 ? source_ : sink_;
    else if (code == kOwnPoint)
      v = v & 1 ? v + 1 : v - 1;
    else
      v = 2 * neighbour(g, int(code) - 1) + (v & 1 ? 2 : 1);
    if (nodes.size() > labels_.size()) return nodes;  // no chain this long: a fault
  }
}

bool GridNetwork::dinic_levels() { return map_ ? dinic_levels_on<true>() : dinic_levels_on<false>(); }

template <bool kMap>
bool GridNetwork::dinic_levels_on() {
  next_search();
  const uint32_t now = search_ << 4;
  const uint32_t number = search_;
  Label* l = labels_.data();
  const Point* pts = points_.data();
  const int gy = gy_;
  int32_t* fifo = ring_.data();
  size_t front = 0, back = 0;
  l[sink_] = Label{1, now};
  fifo[back++] = sink_;
  int32_t next_level = 0;
  // Labels v if it has no label yet; true when v is the source.
  auto reach = [&](int v) {
    Label& lv = l[v];
    if ((lv.meta >> 4) == number) return false;
    lv = Label{next_level, now};
    // A node's current arc starts over when it is labelled.
    if (v == source_) {
      cur_source_ = 0;
      return true;
    }
    cur_[size_t(v)] = 0;
    fifo[back++] = v;
    return false;
  };
  while (front < back) {
    const int u = fifo[front++];
    next_level = l[u].dist + 1;
    if (u == sink_) {
      for (size_t k = exits_.size(); k-- > 0;) {
        const int g = exits_[k];
        if (!(pts[g].flow & kExit) && reach(2 * g + 2)) return true;
      }
    } else if (u == source_) {
      for (size_t k = sources_.size(); k-- > 0;) {
        const int g = sources_[k];
        if ((pts[g].flow & kSource) && reach(2 * g + 1)) return true;
      }
    } else if (u & 1) {  // in-node
      const int g = (u - 1) >> 1;
      const Point p = pts[g];
      if ((p.shape & kNodePoint) && !(p.flow & kSource) && reach(source_)) return true;
      // A ball's point is entered by its source arc alone.
      const bool entered = !kMap || !(p.shape & kBall);
      if (entered && (p.shape & (1 << kPlusX)) && !(pts[g + gy].flow & neighbour_bit(kMinusX)) &&
          reach(2 * (g + gy) + 2))
        return true;
      if (entered && (p.shape & (1 << kPlusY)) && !(pts[g + 1].flow & neighbour_bit(kMinusY)) &&
          reach(2 * (g + 1) + 2))
        return true;
      if ((p.flow & kPoint) && reach(u + 1)) return true;
      if (entered && (p.shape & (1 << kMinusY)) && !(pts[g - 1].flow & neighbour_bit(kPlusY)) &&
          reach(2 * (g - 1) + 2))
        return true;
      if (entered && (p.shape & (1 << kMinusX)) && !(pts[g - gy].flow & neighbour_bit(kPlusX)) &&
          reach(2 * (g - gy) + 2))
        return true;
    } else {  // out-node
      const int g = (u - 2) >> 1;
      const Point p = pts[g];
      if ((p.shape & kHasExit) && (p.flow & kExit) && reach(sink_)) return true;
      const int* order = p.shape & kYFirst ? kYFirstOrder : kXFirst;
      for (int k = 0; k < 4; ++k) {
        const int dir = order[k];
        if ((p.shape & (1 << dir)) && (p.flow & neighbour_bit(dir)) &&
            reach(2 * neighbour(g, dir) + 1))
          return true;
      }
      if (!(p.flow & kPoint) && reach(u - 1)) return true;
    }
  }
  return fresh(l[source_]);
}

// The depth-first blocking-flow search with an explicit stack, as the arc
// store's: a child returns what it pushed, the parent moves that along its
// current arc, stops when its own limit is met and otherwise advances.
int GridNetwork::dinic_blocking_flow() {
  const int pushed = map_ ? dinic_blocking_flow_on<true>() : dinic_blocking_flow_on<false>();
  assert(flow_holds());  // a pass over the points, as a phase's labelling is
  return pushed;
}

template <bool kMap>
int GridNetwork::dinic_blocking_flow_on() {
  Label* l = labels_.data();
  auto level = [&](int v) { return (l[v].meta >> 4) == search_ ? l[v].dist : 0; };
  auto get_cur = [&](int u) { return u == source_ ? cur_source_ : int32_t(cur_[size_t(u)]); };
  auto set_cur = [&](int u, int32_t k) {
    if (u == source_)
      cur_source_ = k;
    else
      cur_[size_t(u)] = uint8_t(k);
  };
  frames_.clear();
  frames_.push_back(Frame{source_, INT_MAX, 0});
  int returned = 0;
  bool returning = false;
  while (true) {
    Frame& fr = frames_.back();
    const int fu = fr.u;
    if (returning) {
      returning = false;
      push(fu, get_cur(fu), returned);
      fr.sum += returned;
      if (fr.sum == fr.f) {
        returned = fr.sum;
        frames_.pop_back();
        if (frames_.empty()) return returned;
        returning = true;
        continue;
      }
      set_cur(fu, get_cur(fu) + 1);
    }
    const int end = arcs_of(fu);
    const int32_t want = level(fu) - 1;
    bool descended = false;
    for (int32_t k = get_cur(fu); k < end; k = get_cur(fu)) {
      const Arc a = arc<kMap>(fu, k);
      if (a.to >= 0 && a.cap != 0 && level(a.to) == want) {
        const int limit = std::min(int(a.cap), fr.f - fr.sum);
        if (a.to == sink_) {
          push(fu, k, limit);
          fr.sum += limit;
          if (fr.sum == fr.f) break;
        } else {
          frames_.push_back(Frame{a.to, limit, 0});
          descended = true;
          break;
        }
      }
      set_cur(fu, k + 1);
    }
    if (descended) continue;
    returned = frames_.back().sum;
    frames_.pop_back();
    if (frames_.empty()) return returned;
    returning = true;
  }
}

Path GridNetwork::walk(int x, int y, std::vector<int32_t>* read) {
  if (visited_.size() != points_.size()) {
    visited_.assign(points_.size(), 0);
    visit_stamp_ = 0;
  }
  // A fresh stamp per walk stands for an empty visited set.
  if (++visit_stamp_ == 0) {
    std::fill(visited_.begin(), visited_.end(), 0);
    visit_stamp_ = 1;
  }
  Path path;
  int g = x * gy_ + y;
  while (true) {
    if (visited_[size_t(g)] == visit_stamp_) return Path();
    visited_[size_t(g)] = visit_stamp_;
    path.append(Vertex(g / gy_, g % gy_));
    if (read) read->push_back(g);
    const Point p = points_[size_t(g)];
    // The exit arc, then the neighbour arcs: a unit on one leads on. The
    // reverse point arc (cost -0.0, not negative) has no unit exactly when
    // the point carries none, and leads back to this point.
    if ((p.shape & kHasExit) && (p.flow & kExit)) return path;
    int next = -1;
    for (int k = 0; k < 4 && next < 0; ++k) {
      const int dir = (p.shape & kYFirst ? kYFirstOrder : kXFirst)[k];
      if ((p.shape & (1 << dir)) && (p.flow & neighbour_bit(dir))) next = neighbour(g, dir);
    }
    if (next >= 0) {
      g = next;
      continue;
    }
    if (!(p.flow & kPoint)) continue;  // back to this point: visited
    return Path();
  }
}
