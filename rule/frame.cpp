// Moving routes between a quadrant's mirrored frame and real coordinates,
// and rebuilding the occupancy of a frame from the routes already made.
#include "rule/rule_based.h"

Vertex RouteRuleBasedImpl::frame(Vertex v, int q) const {
  if (q == 1 || q == 3) v.x = max_x - v.x;
  if (q == 2 || q == 3) v.y = max_y - v.y;
  return v;
}

void RouteRuleBasedImpl::add_channel(const Path& route, int q) {
  Path mirrored;
  mirrored.reserve(route.size());
  for (const Vertex& v : route) mirrored.append(frame(v, q));
  if (mirrored.size() < 2) return;
  auto it = mirrored.begin();
  for (Vertex a = *it++; it != mirrored.end(); a = *it++) occ_->claim_segment(a, *it);
}

void RouteRuleBasedImpl::mtc(Path& route, int q) const {
  if (q == 0) return;
  route.mirror(q == 1 || q == 3, max_x, q == 2 || q == 3, max_y);
}

void RouteRuleBasedImpl::save(int q) {
  for (int i = 1; i <= node_x; ++i)
    for (int j = 1; j <= node_y; ++j)
      if (node_quad[i][j] == q && node_done[i][j] == 0) {
        mtc(work_paths[size_t(node_path[i][j])], q);
        node_done[i][j] = 1;
      }
}

void RouteRuleBasedImpl::copy_symm(int q) {
  for (int i = 1; i <= node_x; ++i)
    for (int j = 1; j <= node_y; ++j) {
      if (node_quad[i][j] != q || node_stage[i][j] == UNROUTED) continue;
      int mi = node_x + 1 - i, mj = node_y + 1 - j;
      if (node_stage[mi][mj] != UNROUTED) continue;
      node_stage[mi][mj] = node_stage[i][j];
      node_done[mi][mj] = 1;
      const Path& from = work_paths[size_t(node_path[i][j])];
      Path& to = work_paths[size_t(node_path[mi][mj])];
      mirror_through_centre(from, to);
      heap_.note_growth();
    }
}

void RouteRuleBasedImpl::mirror_through_centre(const Path& from, Path& to) const {
  if (to.empty()) {
    // Working routes hold no collinear neighbours, and neither do their
    // images: appending the images one by one would merge nothing.
    to = from;
    to.mirror(true, max_x, true, max_y);
    return;
  }
  to.reserve(to.size() + from.size());
  for (const Vertex& v : from) to.append(Vertex(max_x - v.x, max_y - v.y));
}

void RouteRuleBasedImpl::load(int q) {
  const int k = interval, cq = node_quad[1][1];
  forget_probes();
  reset_occupancy();
  for (int i = 1; i <= node_x; ++i)
    for (int j = 1; j <= node_y; ++j)
      if (node_quad[i][j] == q && node_stage[i][j] != UNROUTED)
        add_channel(work_paths[size_t(node_path[i][j])], q);
  // Walls in front of the other classes' nodes on an odd middle column and
  // row fence the quadrant in and close its top and left runs there.
  if (node_x % 2 == 1) {
    for (int j = 1; j <= mid_y; ++j)
      if (node_quad[mid_x][j] != cq)
        occ_->claim_segment(Vertex(mid_x * k, j * k), Vertex(mid_x * k, (j - 1) * k + 1));
    occ_->claim(mid_x * k, 0);
  }
  if (node_y % 2 == 1) {
    for (int i = 1; i <= mid_x; ++i)
      if (node_quad[i][mid_y] != cq)
        occ_->claim_segment(Vertex(i * k, mid_y * k), Vertex((i - 1) * k + 1, mid_y * k));
    occ_->claim(0, mid_y * k);
  }
}
