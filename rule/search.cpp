// The interval search and the batch table of intervals.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "model/progress/progress_line.h"
#include "rule/rule_based.h"
#include "model/util/available_memory.h"
#include "rule/search_ahead.h"
#include "rule/side_by_side.h"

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
      drop_side_by_side();
    }
  }
  std::optional<ProgressLine> progress;
  if (status_line_) progress.emplace();
  auto next = [&progress](const char* step) {
    if (progress && progress->due()) progress->show(step);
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
  std::unique_ptr<SearchAhead> ahead = search_ahead(lo, hi, est);
  bool last_passed = false;
  ProgressLine search;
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
      // The line is redrawn while the probe runs, wherever it runs: on
      // this thread (one core, or two quadrants side by side) or ahead.
      ProgressLine status(out_ == stdout ? checking : "");
      const std::string text = "interval search, probe " + std::to_string(probe) + ": interval " +
                               std::to_string(mid) + " in " + std::to_string(lo) + ".." +
                               std::to_string(hi) + ", ";
      status.set(text + ProgressLine::duration(search.elapsed()));
      const std::function<void()> tick = [&] {
        if (status.due()) status.show(text + ProgressLine::duration(search.elapsed()));
      };
      probe_tick_ = &tick;
      try {
        ok = ahead ? probe_at(ahead, lo, hi, tick) : check_d(mid);
      } catch (...) {
        probe_tick_ = nullptr;
        throw;
      }
      probe_tick_ = nullptr;
    }
    std::fprintf(out_, ok ? " True\n" : " False\n");
    last_passed = ok;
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
  if (!ahead) return;
  // The probe that passed at the interval chosen ran on a solver of its own:
  // its state becomes this one's, as after a last probe that passed here.
  if (std::unique_ptr<RouteRuleBasedImpl> chosen = ahead->take_passed(hi)) {
    ahead.reset();  // the other probes' memory goes first
    take_probe_state(*chosen);
    announce_first_two_ = !last_passed;
  }
}

bool RouteRuleBasedImpl::probe_at(std::unique_ptr<SearchAhead>& ahead, int lo, int hi,
                                  const std::function<void()>& tick) {
  const int mid = (lo + hi) >> 1;
  SearchAhead::Outcome o = ahead->reach(lo, hi, tick);
  if (!o.ran || o.out_of_memory) {
    // Alone on this solver, with the memory the other probes held, as the
    // search without probes ahead would have run it.
    ahead.reset();
    return check_d(mid);
  }
  // A probe ahead notes once, as this solver would have.
  if (!o.notes.empty() && !one_thread_noted_) {
    std::fputs(o.notes.c_str(), stderr);
    one_thread_noted_ = true;
  }
  if (o.one_thread) {
    // Short of memory for a second frame: from now on, one probe on one
    // thread, as this solver would have gone on.
    threads_ = 1;
    ahead.reset();
  }
  if (o.error) {
    ahead.reset();
    std::rethrow_exception(o.error);
  }
  ++probes_run_ahead_;
  return o.passed;
}

std::unique_ptr<SearchAhead> RouteRuleBasedImpl::search_ahead(int lo, int hi, int est) const {
  // Each probe routes two quadrants side by side; below two probes' worth of
  // cores the search runs as it always did.
  const int running = std::min(threads_ / 2, kMostProbesAhead);
  if (running < 2 || lo >= hi) return nullptr;
  // On an odd x odd array the final solve routes a third quadrant; probes
  // with a thread to spare route it too, so the chosen one brings it along.
  const bool wide = node_x % 2 == 1 && node_y % 2 == 1;
  // Running probes hold a frame per thread; one passed probe more may wait
  // to be reached. All within what this process may still take.
  const int64_t budget = available_memory_bytes();
  const int64_t each = probe_bytes(hi, wide ? 3 : 2);
  const int64_t fit = each > 0 ? budget / each : 0;
  const int held = int(std::min<int64_t>(fit, running + 1));
  if (held < 2) return nullptr;
  // Past the table the estimate runs low: the intervals found for 601 x 601
  // to 1200 x 1200 lie 1 to 4 above it.
  return std::make_unique<SearchAhead>(*this, threads_, std::min(running, held), held, est + 3,
                                       wide);
}

std::unique_ptr<RouteRuleBasedImpl> RouteRuleBasedImpl::probe_solver(
    std::shared_ptr<std::atomic<bool>> cancel, std::string* notes, int threads) const {
  auto p = std::make_unique<RouteRuleBasedImpl>(engine_);
  p->set_node(node_x, node_y);
  p->set_threads(threads);
  p->set_output(out_);  // check_d prints nothing there; rule_r0's trace off
  p->probe_cancel_ = cancel.get();
  p->cancel_owner_ = std::move(cancel);
  p->notes_ = notes;
  p->status_line_ = false;
  p->memory_reserved_ = true;
  p->finish_ahead_ = threads > 2;
  p->one_thread_noted_ = one_thread_noted_;
  return p;
}

void RouteRuleBasedImpl::keep_routes_only() {
  spare_quadrants_.clear();
  occ_->release();
  forget_probes();
}

void RouteRuleBasedImpl::take_probe_state(RouteRuleBasedImpl& p) {
  work_paths = std::move(p.work_paths);
  stage_max = p.stage_max;
  interval = p.interval;
  grid_x = p.grid_x;
  grid_y = p.grid_y;
  max_x = p.max_x;
  max_y = p.max_y;
  std::copy(p.quad_count, p.quad_count + 4, quad_count);
  mid_x = p.mid_x;
  mid_y = p.mid_y;
  node_stage = std::move(p.node_stage);
  node_quad = std::move(p.node_quad);
  node_path = std::move(p.node_path);
  node_done = std::move(p.node_done);
  unrouted_count[0] = std::move(p.unrouted_count[0]);
  unrouted_count[1] = std::move(p.unrouted_count[1]);
  std::swap(occ_, p.occ_);
  forget_probes();
  // The probe's quadrant after the first two goes on routing for this one.
  cancel_owner_ = p.cancel_owner_;
  kept_speculation_ = std::move(p.kept_speculation_);
  if (kept_speculation_) kept_speculation_->rebind(*this);
  side_by_side_.adopted += p.side_by_side_.adopted;
  side_by_side_.rerouted += p.side_by_side_.rerouted;
}

int64_t RouteRuleBasedImpl::probe_bytes(int64_t k, int threads) const {
  const int64_t nx = node_x, ny = node_y, hx = (nx + 1) >> 1, hy = (ny + 1) >> 1;
  const int64_t rows = k * (hx + 2) + 5, words = ((hy + 2) * k) / 32 + 5;
  // A frame past the coordinate range is refused by the probe itself; its
  // size would overflow here.
  if (rows >= INT_MAX || words >= INT_MAX / 32) return INT64_MAX;
  // The rest in double: the tables and routes of arrays far too large to
  // run ahead exceed 64 bits.
  const double frames = double(threads) * double(occ_->frame_bytes(rows, words));
  const double tables = 4.0 * double(nx + 5) * double((ny + 5) * 4 + 24);
  const double corners = double(int64_t(0.45 * double(std::min(nx, ny))) + 2);
  // Half the routes, three quarters with the quadrant after the first two.
  const double routes = double(nx) * double(ny) * (threads > 2 ? 0.75 : 0.5) *
                        (double(sizeof(Path)) + corners * Path::kShortStepBytes);
  const double bytes =
      frames + tables * (threads - 1) + routes + double(nx) * double(ny) * double(sizeof(Path));
  return bytes < 9e18 ? int64_t(bytes) : INT64_MAX;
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
