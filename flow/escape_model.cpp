// The escape network: every grid point split into an in-node (2g + 1) and
// an out-node (2g + 2) joined by a unit arc, unit-cost arcs between
// neighbouring points, a source arc into every node's point and an exit arc
// from every non-corner border point to the sink. The order in which arcs
// are added fixes every tie of the later searches.
#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <string>

#include "flow/model_size.h"
#include "flow/network_flow.h"
#include "model/util/human_bytes.h"
#include "model/progress/progress_line.h"

namespace {

// Releases a vector's buffer when it is too small, so that growing it never
// holds the old and the new buffer at the same time.
template <class T>
void make_room(std::vector<T>& v, size_t n) {
  if (v.capacity() >= n) return;
  std::vector<T>().swap(v);
  v.reserve(n);
}

// Asks for transparent huge pages over a vector's reserved buffer: the
// searches touch the graph arrays at random, and with 4 KiB pages most of
// those touches also miss the TLB. Only whole 2 MiB pages inside the
// buffer are advised; the kernel may ignore the advice.
template <class T>
void advise_huge_pages(const std::vector<T>& v) {
  const uintptr_t huge = uintptr_t(1) << 21;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(v.data()) + huge - 1) & ~(huge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(v.data() + v.capacity())) & ~(huge - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

template <class T>
int64_t held(const std::vector<T>& v) {
  return int64_t(v.capacity() * sizeof(T));
}

}  // namespace

int64_t RouteNetworkFlowImpl::held_bytes() const {
  return held(head) + held(next) + held(edges) + held(cur) + held(level) + held(slots) +
         held(slot_rev) + held(slot_arc) + held(slot_begin) + held(arc_slot) + held(queue_) +
         held(label_) + held(enqueued_) + held(visited_) + held(frames_) + grid_.held_bytes();
}

// Buffers this object already holds are reused or released first, so they
// count as available.
void RouteNetworkFlowImpl::check_model_fits() const {
  check_flow_model_fits(grid_x, grid_y, int64_t(node_x) * node_y,
                        available_memory_bytes() + held_bytes());
}

void RouteNetworkFlowImpl::release_arc_store() {
  std::vector<int32_t>().swap(head);
  std::vector<int32_t>().swap(next);
  std::vector<Edge>().swap(edges);
  std::vector<int32_t>().swap(cur);
  std::vector<int32_t>().swap(level);
  std::vector<Slot>().swap(slots);
  std::vector<int32_t>().swap(slot_rev);
  std::vector<int32_t>().swap(slot_arc);
  std::vector<int32_t>().swap(slot_begin);
  std::vector<int32_t>().swap(arc_slot);
  std::vector<int32_t>().swap(queue_);
  std::vector<Label>().swap(label_);
  std::vector<int32_t>().swap(enqueued_);
  std::vector<uint32_t>().swap(visited_);
  std::vector<Frame>().swap(frames_);
  indexed_arcs_ = 0;
}

void RouteNetworkFlowImpl::build_model(int& s, int& t) {
  check_arc_store_fits(grid_x, grid_y, int64_t(node_x) * node_y,
                       available_memory_bytes() + held_bytes());
  const int64_t nodes = int64_t(node_x) * node_y;
  const FlowModelSize size = flow_model_size(grid_x, grid_y, nodes);
  const int points = grid_x * grid_y;
  s = 2 * points + 2;
  t = s + 1;
  try {
    const size_t arcs = size_t(size.arcs), graph = size_t(size.graph_nodes);
    make_room(edges, arcs);
    make_room(next, arcs);
    make_room(slots, arcs);
    make_room(slot_rev, arcs);
    make_room(slot_arc, arcs);
    make_room(arc_slot, arcs);
    make_room(head, graph);
    make_room(cur, graph);
    make_room(level, graph);
    make_room(slot_begin, graph + 1);
    make_room(queue_, graph);
    make_room(label_, graph);
    make_room(visited_, graph);
    advise_huge_pages(edges);
    advise_huge_pages(slots);
    advise_huge_pages(slot_arc);
    advise_huge_pages(arc_slot);
    advise_huge_pages(label_);
    advise_huge_pages(slot_begin);
    advise_huge_pages(level);
  } catch (const std::bad_alloc&) {
    throw RouteError("Flow model of grid " + std::to_string(grid_x) + "x" + std::to_string(grid_y) +
                     " is too large: allocating its " + human_bytes(double(size.arc_store_bytes)) +
                     " of memory failed.");
  }
  init_graph(t);

  // A map's balls: their points are entered by their own source arc alone
  // (see grid_network.h); a ball without a route has a point arc of
  // capacity 0 and no source arc.
  const BallMap* map = routed_map();
  std::vector<uint8_t> ball;  // per grid point: 0 none, else 1 + its BallKind
  if (map) {
    ball.assign(size_t(points), 0);
    for (int i = 0; i < node_x; ++i)
      for (int j = 0; j < node_y; ++j) {
        int x, y;
        _node2grid(i, j, x, y);
        ball[size_t(_grid2id(x, y))] = uint8_t(1 + int(map->at(i, j)));
      }
  }
  auto is_ball = [&](int x, int y) {
    const uint8_t b = map ? ball[size_t(_grid2id(x, y))] : 0;
    return b != 0 && b != 1 + int(BallKind::kNone);
  };

  ProgressLine progress;
  for (int x = 0; x < grid_x; ++x) {
    if (progress.due())
      progress.show("flow model: " + std::to_string(int64_t(x) * 100 / grid_x) + "% built");
    for (int y = 0; y < grid_y; ++y) {
      const int out = 2 * _grid2id(x, y) + 2;
      const bool blocked = map && ball[size_t(_grid2id(x, y))] == 1 + int(BallKind::kNoRoute);
      add_edge(out - 1, out, blocked ? 0 : 1, 0.0);
      // Moves across the nearer border come first in the walk: the two
      // diagonals split the grid into x-first and y-first triangles.
      const bool c1 = y >= x;
      const bool c2 = 2 * (x + y + 1) <= grid_x + grid_y;
      const int ax[4] = {x, x, x + 1, x - 1}, ay[4] = {y + 1, y - 1, y, y};
      const int bx[4] = {x + 1, x - 1, x, x}, by[4] = {y, y, y + 1, y - 1};
      const int* nx = c1 == c2 ? ax : bx;
      const int* ny = c1 == c2 ? ay : by;
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || nx[k] >= grid_x || ny[k] < 0 || ny[k] >= grid_y) continue;
        if (map && is_ball(nx[k], ny[k])) continue;
        add_edge(out, grid_id(nx[k], ny[k]), 1, 1.0);
      }
    }
  }

  // Source arcs ring by ring from the innermost, each ring in node order,
  // so that the source walks the outer ring first. A stable bucket pass by
  // ring gives that order without scanning every node once per ring.
  const int rings = (std::min(node_x, node_y) + 1) / 2;
  std::vector<int> ring_start(size_t(rings) + 1, 0);
  auto ring_of = [&](int i, int j) {
    return std::min(std::min(i, node_x - 1 - i), std::min(j, node_y - 1 - j));
  };
  for (int i = 0; i < node_x; ++i)
    for (int j = 0; j < node_y; ++j) ++ring_start[size_t(rings - 1 - ring_of(i, j)) + 1];
  for (int r = 0; r < rings; ++r) ring_start[size_t(r) + 1] += ring_start[size_t(r)];
  std::vector<int> by_ring(static_cast<size_t>(nodes));
  for (int i = 0; i < node_x; ++i)
    for (int j = 0; j < node_y; ++j)
      by_ring[size_t(ring_start[size_t(rings - 1 - ring_of(i, j))]++)] = _node2id(i, j);
  for (int id : by_ring) {
    int i, j, x, y;
    _id2node(id, i, j);
    if (map && map->at(i, j) != BallKind::kSignal) continue;
    _node2grid(i, j, x, y);
    add_edge(s, grid_id(x, y), 1, 0.0);
  }

  if (grid_x > 2) {
    for (int x = 1; x <= grid_x - 2; ++x) {
      add_edge(grid_id(x, 0) + 1, t, 1, 0.0);
      add_edge(grid_id(x, grid_y - 1) + 1, t, 1, 0.0);
    }
  }
  if (grid_y > 2) {
    for (int y = 1; y <= grid_y - 2; ++y) {
      add_edge(grid_id(0, y) + 1, t, 1, 0.0);
      add_edge(grid_id(grid_x - 1, y) + 1, t, 1, 0.0);
    }
  }
}
