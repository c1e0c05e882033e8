#include "rule/side_by_side.h"

#include "model/util/available_memory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <system_error>
#include <utility>

#include "rule/solve_progress.h"

namespace {

// A node that the quadrants before the speculated one are presumed to route.
// Only its difference from UNROUTED is ever read.
constexpr int PRESUMED_ROUTED = -2;

// The classes routed (or, for class 3 before quadrant 2, copied) before
// quadrant q in the one-thread order.
std::vector<int> classes_before(int q) {
  switch (q) {
    case 1:
      return {0};
    case 3:
      return {0, 1};
    default:
      return {0, 1, 3};
  }
}

// Brings tables in the real orientation into q's, by the flips the
// one-thread order makes up to q.
void orient(RouteRuleBasedImpl& r, int q) {
  r.flip_y();
  if (q == 1) return;
  r.flip_x();
  if (q == 3) return;
  r.flip_y();
}

}  // namespace

QuadrantSpeculation::QuadrantSpeculation(RouteRuleBasedImpl& main,
                                         const std::vector<int>& quadrants, int threads,
                                         bool frame_dropped_after)
    : main_(&main), frame_dropped_after_(frame_dropped_after) {
  for (int q : quadrants) {
    if (main_->spare_quadrants_.empty()) {
      tasks_.push_back(std::make_unique<Task>());
    } else {
      tasks_.push_back(std::move(main_->spare_quadrants_.back()));
      main_->spare_quadrants_.pop_back();
    }
    tasks_.back()->q = q;
    prepare(*tasks_.back(), classes_before(q));
  }
  const int workers = std::min(threads - 1, int(tasks_.size()));
  // Large quadrants: routes in the one huge-page heap (see RouteHeap);
  // their heap of a thread's own would be faulted in again at every check_d.
  const int64_t frame = main_->occ_->frame_bytes(main_->bitmap_rows(), main_->bitmap_words());
  if (workers > 0 && frame > (int64_t(64) << 20)) RouteHeap::share_between_threads();
  workers_.reserve(size_t(std::max(workers, 0)));
  for (int w = 0; w < workers; ++w) {
    try {
      if (thread_start_hook) thread_start_hook(w);
      workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;  // no thread to be had: help() routes the rest on the caller's
    } catch (...) {
      // The destructor does not run for a constructor that throws: the
      // threads already started would be left joinable, which ends the
      // process. Stop them before the failure goes on.
      cancel_all();
      for (std::thread& t : workers_) t.join();
      throw;
    }
  }
}

void (*QuadrantSpeculation::thread_start_hook)(int) = nullptr;

QuadrantSpeculation::~QuadrantSpeculation() {
  cancel_all();
  for (std::thread& w : workers_) w.join();
  for (auto& t : tasks_) retire(t);
}

void QuadrantSpeculation::retire(std::unique_ptr<Task>& t) {
  if (!t) return;
  if (keep_workers_ && t->worker) {
    t->worker->work_paths.clear();  // its routes; the storage stays
    main_->spare_quadrants_.push_back(std::move(t));
  }
  t.reset();
}

void QuadrantSpeculation::cancel_all() {
  for (auto& t : tasks_)
    if (t) t->cancel = true;
}

void QuadrantSpeculation::prepare(Task& t, const std::vector<int>& presumed_classes) {
  const RouteRuleBasedImpl& m = *main_;
  t.cancel = false;
  t.done = t.ran = t.routed = false;
  if (!t.worker) t.worker = std::make_unique<RouteRuleBasedImpl>(m.engine_);
  // Assignments below reuse the storage of a spare worker.
  RouteRuleBasedImpl* w = t.worker.get();
  w->node_x = m.node_x;
  w->node_y = m.node_y;
  w->grid_x = m.grid_x;
  w->grid_y = m.grid_y;
  w->max_x = m.max_x;
  w->max_y = m.max_y;
  w->interval = m.interval;
  w->mid_x = m.mid_x;
  w->mid_y = m.mid_y;
  w->stage_max = m.stage_max;
  std::copy(m.quad_count, m.quad_count + 4, w->quad_count);
  w->node_stage = m.node_stage;
  w->node_quad = m.node_quad;
  w->node_path = m.node_path;
  w->node_done = m.node_done;
  // load(q) reads only class q's routes; every other route the worker makes
  // is new, for a node whose route was empty.
  w->work_paths.clear();
  // Room to grow: check_d after check_d asks for slightly more routes.
  if (w->work_paths.capacity() < m.work_paths.size())
    w->work_paths.reserve(m.work_paths.size() + m.work_paths.size() / 4);
  w->work_paths.resize(m.work_paths.size());
  for (int i = 1; i <= m.node_x; ++i)
    for (int j = 1; j <= m.node_y; ++j) {
      int& stage = w->node_stage[i][j];
      const int cls = m.node_quad[i][j];
      if (cls == t.q && stage != UNROUTED) {
        size_t p = size_t(m.node_path[i][j]);
        w->work_paths[p] = m.work_paths[p];
      }
      if (stage == UNROUTED &&
          std::find(presumed_classes.begin(), presumed_classes.end(), cls) != presumed_classes.end())
        stage = PRESUMED_ROUTED;
    }
  orient(*w, t.q);
  // The worker's routes come from the same heap (see RouteHeap): watch its
  // growth there too, since main stops watching once quadrant 0 is done.
  if (m.heap_.active()) w->heap_.begin();
  w->cancel_ = &t.cancel;
  w->probe_cancel_ = m.probe_cancel_;
  // Its walks count on the solve's status line; the line is drawn here.
  w->progress_ = m.progress_;
  t.presumed = w->node_stage;
}

void QuadrantSpeculation::work() {
  for (size_t i; (i = next_++) < tasks_.size();) run(i);
}

void QuadrantSpeculation::help() { work(); }

void QuadrantSpeculation::run(size_t index) {
  Task& t = *tasks_[index];
  bool ran = false, routed = false;
  if (!t.cancel) {
    try {
      t.worker->load(t.q);
      routed = t.worker->rule_r0(0);
      ran = !t.cancel;
    } catch (...) {
      // Routed again on the main state, which then fails as the one-thread
      // order would have. Out of memory, the frame goes back at once, for
      // the calling thread's use.
      ran = false;
      t.worker->occ_->release();
    }
  }
  if (ran && !routed) {
    // The one-thread order stops at a failed quadrant (if its presumptions
    // hold): the later ones would be wasted work.
    for (size_t j = index + 1; j < tasks_.size(); ++j) tasks_[j]->cancel = true;
  } else if (ran && (index + 1 < tasks_.size() || frame_dropped_after_)) {
    // A later quadrant's load replaces this frame, or the caller drops it:
    // give its memory back now.
    t.worker->occ_->release();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  t.done = true;
  t.ran = ran;
  t.routed = routed;
  finished_.notify_all();
}

bool QuadrantSpeculation::presumptions_hold(const Task& t) const {
  const auto& real = main_->node_stage;
  if (real.size() != t.presumed.size()) return false;
  for (size_t i = 0; i < real.size(); ++i) {
    if (real[i].size() != t.presumed[i].size()) return false;
    for (size_t j = 0; j < real[i].size(); ++j)
      if ((real[i][j] == UNROUTED) != (t.presumed[i][j] == UNROUTED)) return false;
  }
  return true;
}

void QuadrantSpeculation::adopt(Task& t) {
  RouteRuleBasedImpl& w = *t.worker;
  for (size_t i = 0; i < t.presumed.size(); ++i)
    for (size_t j = 0; j < t.presumed[i].size(); ++j) {
      if (t.presumed[i][j] != UNROUTED || w.node_stage[i][j] == UNROUTED) continue;
      main_->node_stage[i][j] = w.node_stage[i][j];
      const size_t p = size_t(w.node_path[i][j]);
      main_->work_paths[p] = std::move(w.work_paths[p]);
    }
  std::swap(main_->unrouted_count, w.unrouted_count);
  std::swap(main_->occ_, w.occ_);
  std::swap(main_->memo_, w.memo_);
}

bool QuadrantSpeculation::settle(int q) {
  std::unique_ptr<Task>* slot = nullptr;
  for (auto& t : tasks_)
    if (t && t->q == q) slot = &t;
  if (slot) {
    Task* task = slot->get();
    {
      // While a worker finishes the quadrant, the status line goes on.
      std::unique_lock<std::mutex> lock(mutex_);
      while (!finished_.wait_for(lock, std::chrono::milliseconds(100), [task] { return task->done; }))
        if (main_->progress_)
          main_->progress_->update();
        else if (main_->probe_tick_)
          (*main_->probe_tick_)();
    }
    const bool usable = task->ran && presumptions_hold(*task);
    const bool routed = task->routed;
    if (usable) adopt(*task);
    retire(*slot);
    if (usable) {
      ++main_->side_by_side_.adopted;
      return routed;
    }
  }
  ++main_->side_by_side_.rerouted;
  main_->load(q);
  return main_->rule_r0(0);
}

// Quadrant 0 here, the speculated quadrants meanwhile; returns as the
// one-thread order does after quadrant 1, in quadrant 1's orientation.
bool RouteRuleBasedImpl::first_two_side_by_side(QuadrantSpeculation& speculation, bool progress) {
  bool routed;
  try {
    load(0);
    routed = rule_r0(0);
  } catch (const std::bad_alloc&) {
    speculation.cancel_all();
    throw SideBySideOutOfMemory();
  }
  if (!routed) {
    speculation.cancel_all();
    return false;
  }
  save(0);
  if (progress) quadrants_done(1);
  flip_y();
  // Quadrant 1's load would discard this frame: free it while others run,
  // unless frames are kept for the next check_d (which would map it anew).
  if (!speculation.keeps_workers()) occ_->release();
  speculation.help();
  return speculation.settle(1);
}

std::vector<int> RouteRuleBasedImpl::routed_after_first_two() const {
  std::vector<int> later;
  if (quad_count[0] != quad_count[3]) later.push_back(3);
  if (quad_count[2] != quad_count[1]) later.push_back(2);
  return later;
}

bool RouteRuleBasedImpl::side_by_side_fits(int64_t k) {
  // A frame per thread, and the routes of the two quadrants being routed:
  // half the nodes, about 0.45 * min(n, m) corner points each on large
  // arrays; within what this process may still take.
  const int64_t nx = node_x, ny = node_y, hx = (nx + 1) >> 1, hy = (ny + 1) >> 1;
  const int64_t rows = k * (hx + 2) + 5, words = ((hy + 2) * k) / 32 + 5;
  const int64_t frames = std::min<int64_t>(threads_, 3) * occ_->frame_bytes(rows, words);
  const int64_t corners = int64_t(0.45 * double(std::min(nx, ny))) + 2;
  const int64_t routes = nx * ny / 2 * (int64_t(sizeof(Path)) + corners * Path::kShortStepBytes);
  if (memory_reserved_) return true;
  const int64_t budget = available_memory_bytes();
  if (frames + routes <= budget) return true;
  if (!one_thread_noted_) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "rule-based backend: routing on one thread: side by side needs about %.1f GiB, "
                  "%.1f GiB can be had\n",
                  double(frames + routes) / (1 << 30), double(budget) / (1 << 30));
    note(line);
    one_thread_noted_ = true;
  }
  return false;
}

// Out of memory while setting up the speculation: as when quadrant 0 runs
// out of it.
template <typename Make>
static auto speculation_or_fallback(Make make) -> decltype(make()) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    throw SideBySideOutOfMemory();
  }
}

bool RouteRuleBasedImpl::getans_side_by_side() {
  init_array();
  dc();
  if (progress_) progress_->plan(quad_count);
  rule_central();
  std::vector<int> quadrants{1};
  for (int q : routed_after_first_two()) quadrants.push_back(q);
  // With quadrants 3 and 2 both copies, finish_quadrants releases the frame
  // of quadrant 1 right away.
  auto speculation_held = speculation_or_fallback([&] {
    return std::make_unique<QuadrantSpeculation>(*this, quadrants, threads_, quadrants.size() == 1);
  });
  QuadrantSpeculation& speculation = *speculation_held;
  if (!first_two_side_by_side(speculation, true)) return false;
  quadrants_done(2);
  return finish_quadrants(&speculation);
}

bool RouteRuleBasedImpl::check_d_side_by_side() {
  kept_speculation_.reset();
  init_array();
  dc();
  rule_central();
  // A probe run ahead with a thread to spare routes the quadrant after the
  // first two as well (on an odd x odd array), for the final solve.
  std::vector<int> quadrants{1};
  if (finish_ahead_ && threads_ > 2)
    for (int q : routed_after_first_two()) quadrants.push_back(q);
  // A probe run ahead keeps no frame (keep_routes_only): its workers free
  // theirs as soon as they are done.
  auto speculation_held = speculation_or_fallback([&] {
    return std::make_unique<QuadrantSpeculation>(*this, quadrants, threads_, memory_reserved_);
  });
  QuadrantSpeculation& speculation = *speculation_held;
  if (!memory_reserved_) speculation.keep_workers();
  const bool routed = first_two_side_by_side(speculation, false);
  if (routed && quadrants.size() > 1) kept_speculation_ = std::move(speculation_held);
  return routed;
}
