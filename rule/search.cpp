// The interval search and the batch table of intervals.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/progress_line.h"
#include "rule/rule_based.h"
#include "rule/side_by_side.h"

// True when quadrants 0 and 1 both route at interval k; the other two are not tried. The grid
// fields keep the values for k even after a failure, so search_grid_size sets them again at its
// end.
bool RouteRuleBasedImpl::check_d(int k) {
  refuse_if_too_large(k);
  max_x = k * (node_x + 1);
  grid_x = max_x + 1;
  max_y = k * (node_y + 1);
  grid_y = max_y + 1;
  // The two-thread path has no step names of its own: the search's probe
  // line stays up meanwhile.
  if (threads_ > 1 && side_by_side_fits(k)) {
    try {
      return check_d_side_by_side();
    } catch (const SideBySideOutOfMemory&) {
      // Control then falls through to the one-thread path, which starts over from init_array.
      drop_side_by_side();
    }
  }
  ProgressLine progress;
  auto next = [&progress](const char* step) {
    if (progress.due()) progress.show(step);
  };
  init_array();
  next("central cross");
  dc();
  rule_central();
  load(0);
  next("quadrant 1/2");
  if (!rule_r0(0)) return false;
  save(0);
  flip_y();
  load(1);
  next("quadrant 2/2");
  return rule_r0(0);
}

void RouteRuleBasedImpl::search_window(int n, int m, int& est, int& lo, int& hi) {
  const double dn = n, dm = m;
  // Sums in 64 bits: the same values, without overflow for absurd counts.
  const int64_t sum = int64_t(n) + m;
  // For 601 x 601 this is about 174.6, cut to 174. The ratio in the lower bound gives 150 there,
  // so est - 7 = 167 wins and the window is 167..181.
  est = int(0.586 * dn * dm / (double(sum) - 5.236) - 2.256);
  // An interval below 1 would put nodes on the border (and 0 divides by
  // zero), so the window never reaches below 1.
  lo = std::max({int(0.5 * dn * dm / double(sum + 2)), est - 7, 1});
  hi = std::max(est + 7, lo);
}

void RouteRuleBasedImpl::compute_grid_size() {
  Route::compute_grid_size(grid_x, grid_y);
  max_x = grid_x - 1;
  max_y = grid_y - 1;
  if (grid_x != -1) return;
  search_grid_size();
}

void RouteRuleBasedImpl::search_grid_size() {
  int est, lo, hi;
  search_window(node_x, node_y, est, lo, hi);
  ProgressLine search;
  // Bisection relies on larger intervals passing once a smaller one does. The initial hi is taken
  // without a probe: if 4 and 6 fail in 1..7, the result is 7.
  for (int probe = 1; lo < hi; ++probe) {
    int mid = (lo + hi) >> 1;
    refuse_if_too_large(mid);
    max_x = (node_x + 1) * mid;
    max_y = (node_y + 1) * mid;
    grid_x = max_x + 1;
    grid_y = max_y + 1;
    char checking[64];
    std::snprintf(checking, sizeof checking, "Checking %d %dx%d...", mid, max_x, max_y);
    std::fputs(checking, out_);
    std::fflush(out_);
    bool ok;
    {
      ProgressLine status(out_ == stdout ? checking : "");
      status.set("interval search, probe " + std::to_string(probe) + ": interval " +
                 std::to_string(mid) + " in " + std::to_string(lo) + ".." + std::to_string(hi) +
                 ", " + ProgressLine::duration(search.elapsed()));
      ok = check_d(mid);
    }
    std::fprintf(out_, ok ? " True\n" : " False\n");
    if (ok)
      hi = mid;
    else
      lo = mid + 1;
  }
  refuse_if_too_large(hi);
  max_x = hi * (node_x + 1);
  max_y = hi * (node_y + 1);
  grid_x = max_x + 1;
  grid_y = max_y + 1;
}

void RouteRuleBasedImpl::compute_batch(int first, int last) {
  node_x = first;
  for (; node_x <= last; ++node_x) {
    interval = 2;
    node_y = 3;
    // The do loop runs at least once, so a row of 2 would otherwise print a line for node_y 3.
    if (node_x <= 2) continue;
    do {
      // The interval carries over from one node_y to the next and grows by at most one per line;
      // the raised value is printed without a second check_d. In row 10, 2 fails at node_y 5, so 3
      // is printed.
      if (!check_d(interval)) ++interval;
      std::fprintf(out_, "%d\t%d\t%d\n", node_x, node_y, interval);
      std::fflush(out_);
      ++node_y;
    } while (node_y <= node_x);
  }
}
