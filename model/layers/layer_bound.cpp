// The bound's argument. Take the boundary of a rectangle of grid points,
// x0..x1 by y0..y1 with an interior (x1 - x0 >= 2, y1 - y0 >= 2), and the
// signal balls on or inside it but not at its corners: S of them. A route
// of such a ball on the boundary starts on it, away from the corners; a
// route of a ball inside reaches the border by unit steps, so it steps onto
// the boundary, and its first point there is not a corner either (a corner
// touches no interior point). On one layer routes share no point, so a
// layer escapes at most P of the S balls, P being the boundary points that
// are neither corners nor `g` pads (those are blocked on every layer).
// Every signal ball escapes on some layer, so any routing needs at least
// ceil(S / P) layers; with P = 0 the S balls escape on none. This holds for
// every rectangle: the bound is the best of them.
//
// The cuts: the routes one layer escapes of a set X of signal balls are
// disjoint paths that avoid the `g` pads, so there are at most F of them,
// F being the most such paths when every other point is free (a maximum
// flow, relaxed_flow.h), and any routing needs ceil(|X| / F) layers. F is
// the smallest separating set of points, never more than a ring's free
// points around X, so a cut bounds at least as well as the rings around
// its set; it costs a maximum flow, so only the nested rectangles' sets
// and the best ring's are tried.
//
// Which rectangles: a side between two ball lines crosses no pad, so of the
// sides that hold the same balls the one next to the outermost ball line
// has the fewest points: each side is tried on a ball line or one point to
// either side of it (every line when the interval is 1 or 2). With C such
// positions a side, C^4 / 4 rectangles, each counted in O(1) from prefix
// sums over the balls (O(C^2 n) more for the sums of each pair of vertical
// sides): 3.5e7 for a 54 x 54 map at interval 2, 0.13 s.
#include "model/layers/layer_bound.h"

#include "model/layers/relaxed_flow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Prefix sums over a node_x by node_y array of counts.
class BallSums {
 public:
  BallSums(const BallMap& map, BallKind kind) : nx_(map.node_x), ny_(map.node_y) {
    all_.assign(size_t(nx_ + 1) * size_t(ny_ + 1), 0);
    for (int i = 0; i < nx_; ++i)
      for (int j = 0; j < ny_; ++j)
        at(i + 1, j + 1) = (map.at(i, j) == kind) + at(i, j + 1) + at(i + 1, j) - at(i, j);
  }
  // The balls of columns a0..a1 and rows b0..b1 (empty when reversed).
  int64_t count(int a0, int a1, int b0, int b1) const {
    if (a0 > a1 || b0 > b1) return 0;
    return at(a1 + 1, b1 + 1) - at(a0, b1 + 1) - at(a1 + 1, b0) + at(a0, b0);
  }

 private:
  int64_t& at(int a, int b) { return all_[size_t(a) * size_t(ny_ + 1) + size_t(b)]; }
  int64_t at(int a, int b) const { return all_[size_t(a) * size_t(ny_ + 1) + size_t(b)]; }
  int nx_, ny_;
  std::vector<int64_t> all_;
};

// One position of a side on an axis of n ball lines at interval k.
struct Side {
  int at;       // grid coordinate
  int line;     // the ball line it lies on, or -1
  int from;     // first ball line at or after it
  int to;       // last ball line at or before it
};

std::vector<Side> sides(int n, int k, int64_t keep_every) {
  std::vector<int> at;
  const int last = k * (n + 1);
  for (int a = 0; a < n; ++a)
    for (int d = -1; d <= 1; ++d) {
      const int c = k * (a + 1) + d;
      if (c >= 0 && c <= last) at.push_back(c);
    }
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  std::vector<Side> out;
  for (size_t m = 0; m < at.size(); m += size_t(keep_every)) {
    const int c = at[m];
    Side s;
    s.at = c;
    s.line = c % k == 0 && c / k >= 1 && c / k <= n ? c / k - 1 : -1;
    s.from = std::max(0, (c + k - 1) / k - 1);
    s.to = std::min(n - 1, c / k - 1);
    out.push_back(s);
  }
  return out;
}

int64_t area(int x0, int y0, int x1, int y1) { return int64_t(x1 - x0) * int64_t(y1 - y0); }

bool signal_at(const BallMap& map, const Side& x, const Side& y) {
  return x.line >= 0 && y.line >= 0 && map.at(x.line, y.line) == BallKind::kSignal;
}

}  // namespace

namespace {

// The cut of the signal balls of columns a0..a1 and rows b0..b1, when it
// bounds better than `best`.
void try_cut(const BallMap& map, int k, int a0, int a1, int b0, int b1, LayerBound& best) {
  std::vector<uint8_t> in(map.kinds.size(), 0);
  int64_t balls = 0;
  for (int i = a0; i <= a1; ++i)
    for (int j = b0; j <= b1; ++j)
      if (map.at(i, j) == BallKind::kSignal) {
        in[size_t(i) * size_t(map.node_y) + size_t(j)] = 1;
        ++balls;
      }
  if (balls == 0 || best.layers == LayerBound::kNever) return;
  const int64_t most = relaxed_escapes(map, k, in);
  const int layers = most == 0 ? LayerBound::kNever : int((balls + most - 1) / most);
  if (layers != LayerBound::kNever && layers <= best.layers) return;
  best = LayerBound{layers, LayerBound::kCut, k * (a0 + 1), k * (b0 + 1), k * (a1 + 1), k * (b1 + 1), balls, most};
}

// The ball columns (or rows) a grid side position holds inside: from the
// first ball line at or after `from` to the last at or before `to`.
void lines_between(int from, int to, int k, int n, int& first, int& last) {
  first = std::max(0, (from + k - 1) / k - 1);
  last = std::min(n - 1, to / k - 1);
}

void try_cuts(const BallMap& map, int k, LayerBound& best) {
  const double points = (double(k) * (map.node_x + 1) + 1) * (double(k) * (map.node_y + 1) + 1);
  if (points > double(kMaxCutPoints) || best.layers == 0) return;
  // The best ring's balls first, then the nested rectangles, at most 32.
  if (best.kind == LayerBound::kRing && best.layers != LayerBound::kNever) {
    int a0, a1, b0, b1;
    lines_between(best.x0, best.x1, k, map.node_x, a0, a1);
    lines_between(best.y0, best.y1, k, map.node_y, b0, b1);
    try_cut(map, k, a0, a1, b0, b1, best);
  }
  const int depths = (std::min(map.node_x, map.node_y) + 1) / 2;
  const int step = std::max(1, (depths + 31) / 32);
  for (int d = 0; d < depths; d += step) try_cut(map, k, d, map.node_x - 1 - d, d, map.node_y - 1 - d, best);
}

}  // namespace

LayerBound layer_bound(const BallMap& map, int interval, int64_t max_rings, bool with_cuts) {
  LayerBound best;
  if (map.signal_balls() == 0 || interval < 1) return best;
  const int k = interval;
  // Sample the sides evenly when every rectangle would be too many.
  const double cx = double(sides(map.node_x, k, 1).size()), cy = double(sides(map.node_y, k, 1).size());
  int64_t every = 1;
  while ((cx / double(every)) * (cx / double(every)) * (cy / double(every)) * (cy / double(every)) / 4.0 >
         double(max_rings))
    ++every;
  const std::vector<Side> xs = sides(map.node_x, k, every), ys = sides(map.node_y, k, every);
  const BallSums signal(map, BallKind::kSignal), pads(map, BallKind::kNoRoute);
  const size_t ny = ys.size();
  // Per position of a horizontal side: the ball rows it holds and the
  // first and last ball rows strictly past it.
  std::vector<int> from(ny), to(ny), after(ny), before(ny);
  for (size_t r = 0; r < ny; ++r) {
    from[r] = ys[r].from;
    to[r] = ys[r].to;
    after[r] = ys[r].line >= 0 ? ys[r].line + 1 : ys[r].from;
    before[r] = ys[r].line >= 0 ? ys[r].line - 1 : ys[r].to;
  }
  // Per pair of vertical sides, over the rows: the signal balls between
  // them up to each row, the pads of each side up to each row, and per
  // horizontal side position its pads between them and its corner balls.
  std::vector<int64_t> rows_signal(size_t(map.node_y) + 1), left_pads(size_t(map.node_y) + 1),
      right_pads(size_t(map.node_y) + 1), row_pads(ny), corners(ny);
  auto column_prefix = [&](int line, std::vector<int64_t>& out) {
    for (int b = 0; b <= map.node_y; ++b) out[size_t(b)] = line >= 0 ? pads.count(line, line, 0, b - 1) : 0;
  };
  auto span = [](const std::vector<int64_t>& prefix, int a, int b) {
    return b < a ? int64_t(0) : prefix[size_t(b) + 1] - prefix[size_t(a)];
  };

  for (size_t p = 0; p < xs.size(); ++p) {
    const Side& x0 = xs[p];
    column_prefix(x0.line, left_pads);
    for (size_t q = p + 1; q < xs.size(); ++q) {
      const Side& x1 = xs[q];
      if (x1.at - x0.at < 2) continue;
      column_prefix(x1.line, right_pads);
      // Ball columns strictly between the two vertical sides.
      const int inner0 = x0.line >= 0 ? x0.line + 1 : x0.from, inner1 = x1.line >= 0 ? x1.line - 1 : x1.to;
      for (int b = 0; b <= map.node_y; ++b) rows_signal[size_t(b)] = signal.count(x0.from, x1.to, 0, b - 1);
      for (size_t r = 0; r < ny; ++r) {
        const int line = ys[r].line;
        row_pads[r] = line >= 0 ? pads.count(inner0, inner1, line, line) : 0;
        corners[r] = signal_at(map, x0, ys[r]) + signal_at(map, x1, ys[r]);
      }
      const int64_t across = 2 * int64_t(x1.at - x0.at - 1);
      for (size_t r = 0; r < ny; ++r) {
        for (size_t t = r + 1; t < ny; ++t) {
          if (ys[t].at - ys[r].at < 2) continue;
          const int64_t balls = span(rows_signal, from[r], to[t]) - corners[r] - corners[t];
          if (balls == 0) continue;
          const int64_t blocked = row_pads[r] + row_pads[t] + span(left_pads, after[r], before[t]) +
                                  span(right_pads, after[r], before[t]);
          const int64_t points = across + 2 * int64_t(ys[t].at - ys[r].at - 1) - blocked;
          const int layers = points == 0 ? LayerBound::kNever : int((balls + points - 1) / points);
          if (layers != LayerBound::kNever && layers < best.layers) continue;
          // Among rings of one bound the tightest (most balls a point), then
          // the smallest, is reported: it shows where the package is crowded.
          const Side &y0 = ys[r], &y1 = ys[t];
          const bool better =
              best.layers != LayerBound::kNever &&
              (layers == LayerBound::kNever || layers > best.layers ||
               (layers == best.layers && balls * best.points > best.balls * points) ||
               (layers == best.layers && balls * best.points == best.balls * points &&
                area(x0.at, y0.at, x1.at, y1.at) < area(best.x0, best.y0, best.x1, best.y1)));
          if (better) best = LayerBound{layers, LayerBound::kRing, x0.at, y0.at, x1.at, y1.at, balls, points};
        }
      }
    }
  }
  if (with_cuts) try_cuts(map, k, best);
  return best;
}
