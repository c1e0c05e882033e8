// The edge walk (rule1), fans of walks (rule2) and the central cross.
#include <algorithm>
#include <utility>

#include "rule/rule_based.h"
#include "rule/solve_progress.h"

// dr[d] points out of the grid through edge d: 0 top (y = 0), 1 bottom,
// 2 left (x = 0), 3 right. A walk moves by -dr[d], away from edge d.
const Vertex RouteRuleBasedImpl::dr[4] = {Vertex(0, -1), Vertex(0, 1), Vertex(-1, 0),
                                          Vertex(1, 0)};

namespace {

using Box = std::pair<Vertex, Vertex>;  // low and high corner

Box box_of(Vertex a, Vertex b) {
  return {Vertex(std::min(a.x, b.x), std::min(a.y, b.y)), Vertex(std::max(a.x, b.x), std::max(a.y, b.y))};
}

bool meets_any(const std::vector<Box>& boxes, const Box& b) {
  bool meets = false;
  for (const Box& box : boxes)
    meets |= b.first.x <= box.second.x && box.first.x <= b.second.x && b.first.y <= box.second.y &&
             box.first.y <= b.second.y;
  return meets;
}

}  // namespace

bool RouteRuleBasedImpl::rule1(Vertex& target, Vertex start, int stage, int mark) {
  int d_in, d_lat;
  if (start.y == 0)
    d_in = 0;
  else if (start.y == max_y)
    d_in = 1;
  else
    d_in = start.x != 0 ? 3 : 2;
  if (start.y == 0 || start.y == max_y)
    d_lat = target.x > start.x ? 2 : target.x < start.x ? 3 : d_in;
  else
    d_lat = target.y > start.y ? 0 : target.y < start.y ? 1 : d_in;

  WalkPlan plan;
  plan.start = start;
  plan.in = Vertex(0, 0) - dr[d_in];
  plan.lat = Vertex(0, 0) - dr[d_lat];
  plan.target = target;
  plan.mark = mark != 0;
  corners_.clear();
  Vertex end;
  const int edge = start.y == 0 ? 0 : start.x == 0 ? 1 : -1;
  if (!plan.mark) {
    // A probe from the top or left edge is remembered for a marking walk
    // from the same start (the balanced step of the quadrant router).
    ProbeMemo* memo = engine_ == RuleEngine::fast && edge >= 0 ? &memo_[edge] : nullptr;
    if (memo) memo->corners.clear();
    bool reached = occ_->walk(plan, node_probe(), memo ? &memo->corners : nullptr, end);
    if (memo) {
      memo->valid = reached;
      memo->inward = reached && ends_inward(memo->corners, plan.in);
      memo->start = start;
      memo->target = target;
      memo->node = end;
      memo->claimed.clear();
      memo->known = occ_->changes();
    }
    if (!reached) return false;
    target = end;
    return true;
  }
  const uint64_t before = occ_->changes();
  if (edge >= 0 && replays(memo_[edge], start, target)) {
    corners_.swap(memo_[edge].corners);
    memo_[edge].valid = false;
    occ_->claim_path(corners_);
    end = corners_.back();
  } else if (!occ_->walk(plan, node_probe(), &corners_, end)) {
    return false;
  }
  note_claimed_route(before);
  int i = end.x / interval, j = end.y / interval;
  int index = node_path[i][j];
  // A spare table entry beyond the node counts has no route to receive: the
  // walk found no node there.
  if (index < 0) return false;
  target = end;
  --unrouted_count[0][i];
  --unrouted_count[1][j];
  node_stage[i][j] = stage;
  if (progress_) {
    progress_->walked();
    progress_->update();
  } else if (probe_tick_) {
    (*probe_tick_)();
  }
  Path& route = work_paths[size_t(index)];
  if (route.empty()) {
    // Consecutive corners of a walk are never collinear, so appending them
    // would merge nothing: store them directly.
    route.assign(corners_.rbegin(), corners_.rend());
    heap_.note_growth();
  } else {
    for (auto it = corners_.rbegin(); it != corners_.rend(); ++it) route.append(*it);
  }
  return true;
}

// A probe aimed at a far target reaches node N by the same path as a walk
// aimed at N itself when its last run is inward: lateral runs only approach
// the target, so the probe meets N's column (row) first at the start of that
// run and N's row (column) only at N; on no other point do the two targets'
// level tests differ, and there the probe's own decisions already agree.
bool RouteRuleBasedImpl::ends_inward(const std::vector<Vertex>& corners, Vertex in) {
  if (corners.size() < 2) return false;
  Vertex a = corners[corners.size() - 2], b = corners.back();
  return in.x != 0 ? a.y == b.y : a.x == b.x;
}

// Whether a marking walk from start toward target takes the remembered
// probe's path. Claims only ever add occupied points and routing only
// removes unrouted nodes, and a walk's decision at a point depends only on
// the node test there and on its lateral and inward points, not on the point
// itself. So while every point the probe entered after its start is still
// free and its node still unrouted, each decision it made holds again: a
// step onto a free point stays possible, a lateral point found occupied
// stays occupied, and no node appears on the way.
bool RouteRuleBasedImpl::replays(const ProbeMemo& memo, Vertex start, Vertex target) const {
  if (!memo.valid || memo.start != start) return false;
  if (memo.target != target && !(memo.inward && !(memo.node != target))) return false;
  if (!node_probe().unrouted_at(memo.node.x, memo.node.y)) return false;
  // Only segments that meet a route claimed since need a look, when those
  // routes are all the claims since. A walk's steps keep their signs, so a
  // route lies in the box of its two ends.
  const bool known = memo.known == occ_->changes();
  if (known && !meets_any(memo.claimed, box_of(start, memo.node))) return true;
  for (size_t c = 1; c < memo.corners.size(); ++c) {
    const Vertex a = memo.corners[c - 1], b = memo.corners[c];
    if (known && !meets_any(memo.claimed, box_of(a, b))) continue;
    if (!occ_->free_after(a, b)) return false;
  }
  return true;
}

// Records the route just claimed (corners_, start to node; everything the
// marking walk claimed lies in the box of these two ends) in the remembered
// probes whose record of claims was complete before it.
void RouteRuleBasedImpl::note_claimed_route(uint64_t before) {
  const Box box = box_of(corners_.front(), corners_.back());
  for (ProbeMemo& memo : memo_)
    if (memo.valid && memo.known == before) {
      memo.claimed.push_back(box);
      memo.known = occ_->changes();
    }
}

void RouteRuleBasedImpl::forget_probes() {
  memo_[0].valid = false;
  memo_[1].valid = false;
}

int RouteRuleBasedImpl::rule2(tri t, int a, int stage, int count, int parity) {
  if (count <= 0) return stage;
  const int k = interval;
  int lo = a * k - parity, hi = lo + 1;
  for (int i = 1;; ++i) {
    Vertex node = t == tri::column ? Vertex(a * k, i * k) : Vertex(i * k, a * k);
    if (node.x == 0 || node.y == 0 || node.x % k != 0 || node.y % k != 0) return stage;
    size_t ni = size_t(node.x / k), nj = size_t(node.y / k);
    if (ni >= node_stage.size() || nj >= node_stage[ni].size() ||
        node_stage[ni][nj] != UNROUTED)
      return stage;
    int& edge = (parity + i) % 2 == 1 ? lo : hi;
    Vertex start = t == tri::column ? Vertex(edge, 0) : Vertex(0, edge);
    if (!occ_->is_free(start.x, start.y)) return stage;
    rule1(node, start, stage, 1);
    edge += (parity + i) % 2 == 1 ? -1 : 1;
    ++stage;
    if (i == count) return stage;
  }
}

void RouteRuleBasedImpl::rule_central() {
  const int k = interval, n = node_x, m = node_y;
  const int s = std::min(n, m), h1 = (s + 1) >> 1, h0 = s >> 1;
  int e, f;
  if (n % 2 == 1) {
    int cnt = (n < m && h1 == k) ? h0 : m >> 1;
    cnt = std::min(cnt, 2 * k - 1);
    e = rule2(tri::column, (n + 1) >> 1, 0, cnt, 0);
    f = 0;
  } else {
    int cnt = std::min(m >> 1, k);
    e = rule2(tri::column, n / 2, 0, cnt, 0);
    f = rule2(tri::column, n / 2 + 1, 0, cnt, 1);
  }
  stage_max = std::max({stage_max, e, f});
  if (m % 2 == 1) {
    int cnt = (m < n && h1 == k) ? h0 : n >> 1;
    cnt = std::min(cnt, 2 * k - 1);
    e = rule2(tri::row, (m + 1) >> 1, 0, cnt, 1);
    f = 0;
  } else {
    int cnt = std::min(n >> 1, k);
    e = rule2(tri::row, m / 2 + 1, 0, cnt, 1);
    f = rule2(tri::row, m / 2, 0, cnt, 0);
  }
  stage_max = std::max({stage_max, e, f});

  // Mirror every fan route through the centre. Every node the fans routed is
  // in real coordinates now, also when its mirror was routed by a fan too;
  // save() must not mirror such a route a second time.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= m; ++j) {
      if (node_stage[i][j] == UNROUTED) continue;
      node_done[i][j] = 1;
      int mi = n + 1 - i, mj = m + 1 - j;
      if (node_stage[mi][mj] != UNROUTED) continue;
      const Path& from = work_paths[size_t(node_path[i][j])];
      Path& to = work_paths[size_t(node_path[mi][mj])];
      mirror_through_centre(from, to);
      node_stage[mi][mj] = node_stage[i][j];
      node_done[mi][mj] = 1;
    }
}
