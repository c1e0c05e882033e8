#include "rule/search_ahead.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <new>
#include <queue>
#include <set>
#include <utility>

SearchAhead::SearchAhead(const RouteRuleBasedImpl& main, int threads, int running, int held,
                         int likely, bool wide)
    : main_(main), threads_(threads), running_(running), held_(held), likely_(likely), wide_(wide) {}

SearchAhead::~SearchAhead() {
  for (auto& [k, p] : probes_) *p->cancel = true;
  for (auto& [k, p] : probes_)
    if (p->thread.joinable()) p->thread.join();
}

double SearchAhead::mass(int a, int b) const {
  double sum = 0;
  for (int k = a; k <= b; ++k) sum += 1 + std::max(0, 8 - std::abs(k - likely_));
  return sum;
}

std::vector<std::pair<int, int>> SearchAhead::reachable(int lo, int hi) const {
  // Windows by the chance that the answer lies in them (the bisection
  // reaches a window exactly when it does), nearer ones first on a tie.
  struct Window {
    double mass;
    int depth, lo, hi;
    bool operator<(const Window& o) const {
      return mass != o.mass ? mass < o.mass : depth > o.depth;
    }
  };
  std::vector<std::pair<int, int>> out;
  std::priority_queue<Window> windows;
  windows.push({mass(lo, hi), 0, lo, hi});
  while (!windows.empty()) {
    const Window w = windows.top();
    windows.pop();
    if (w.lo >= w.hi) continue;
    const int mid = (w.lo + w.hi) >> 1;
    out.emplace_back(mid, w.hi - w.lo + 1);
    // A probe already answered leads one way only.
    auto known = known_.find(mid);
    if (known == known_.end() || !known->second)
      windows.push({mass(mid + 1, w.hi), w.depth + 1, mid + 1, w.hi});
    if (known == known_.end() || known->second)
      windows.push({mass(w.lo, mid), w.depth + 1, w.lo, mid});
  }
  return out;
}

void SearchAhead::drop(std::map<int, std::unique_ptr<Probe>>::iterator it) {
  if (it->second->thread.joinable()) it->second->thread.join();
  probes_.erase(it);
}

void SearchAhead::learn() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [k, p] : probes_)
    if (p->done && !*p->cancel && !p->outcome.out_of_memory && !p->outcome.error)
      known_.emplace(k, p->outcome.passed);
}

void SearchAhead::schedule(int lo, int hi) {
  learn();
  const std::vector<std::pair<int, int>> want = reachable(lo, hi);
  std::set<int> keep;
  for (const auto& w : want) keep.insert(w.first);
  keep.insert(hi);  // the last probe passed there: the interval chosen so far
  int running = 0, held = 0, busy = 0;
  // What the bisection's own probe and the interval chosen so far add:
  // the one probe that may always run, and the state kept beside it.
  const int mid = (lo + hi) >> 1;
  int own_running = 0, own_held = 0, own_busy = 0, chosen_held = 0;
  for (auto it = probes_.begin(); it != probes_.end();) {
    Probe& p = *it->second;
    bool done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done = p.done;
    }
    if (!keep.count(it->first)) {
      *p.cancel = true;
      if (done) {
        drop(it++);
        continue;
      }
    }
    const int holds = done ? p.solver != nullptr : 1;  // a running probe's solver is its thread's
    running += !done;
    busy += done ? 0 : p.threads;
    held += holds;
    if (it->first == mid) {
      own_running = !done;
      own_busy = done ? 0 : p.threads;
      own_held = holds;
    } else if (it->first == hi) {
      chosen_held = holds;
    }
    ++it;
  }
  for (size_t i = 0; i < want.size() && !starved_; ++i) {
    const auto [k, width] = want[i];
    if (probes_.count(k)) continue;
    // The bisection's own probe starts whatever the others hold.
    if (i > 0 && (running >= running_ || held >= held_ || busy + 2 > threads_)) break;
    // The interval chosen is most often that of a probe of the last level
    // (windows of two): those bring the third quadrant along. Earlier
    // levels do not, so that the probes' memory stays within about three
    // final solves'.
    const int threads = wide_ && width <= 2 && busy + 3 <= threads_ ? 3 : 2;
    if (!start(k, threads)) break;
    ++running;
    ++held;
    busy += threads;
    if (k == mid) {
      own_running = own_held = 1;
      own_busy = threads;
    }
  }
  // The limits hold for every probe but the bisection's own and the state
  // of the interval chosen so far.
  assert(running - own_running <= running_);
  assert(busy - own_busy <= threads_);
  assert(held - own_held - chosen_held <= held_);
  (void)own_running, (void)own_held, (void)own_busy, (void)chosen_held;
}

bool SearchAhead::start(int k, int threads) {
  try {
    auto p = std::make_unique<Probe>();
    p->k = k;
    p->threads = threads;
    p->solver = main_.probe_solver(p->cancel, &p->outcome.notes, threads);
    Probe& probe = *p;
    auto it = probes_.emplace(k, std::move(p)).first;
    try {
      probe.thread = std::thread([this, &probe] { run(probe); });
    } catch (...) {
      probes_.erase(it);
      throw;
    }
    return true;
  } catch (...) {
    // No thread or no memory for one more probe: the bisection probes on
    // its own thread what no probe thread has taken.
    starved_ = true;
    return false;
  }
}

void SearchAhead::run(Probe& p) {
  bool passed = false, out_of_memory = false;
  std::exception_ptr error;
  try {
    passed = p.solver->check_d(p.k);
  } catch (const std::bad_alloc&) {
    out_of_memory = true;
  } catch (...) {
    error = std::current_exception();
  }
  const bool one_thread = p.solver && p.solver->threads() == 1;
  try {
    if (*p.cancel || !passed || out_of_memory || error)
      p.solver.reset();
    else
      p.solver->keep_routes_only();
  } catch (...) {
    p.solver.reset();
    out_of_memory = true;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  p.outcome.ran = true;
  p.outcome.passed = passed;
  p.outcome.out_of_memory = out_of_memory;
  p.outcome.one_thread = one_thread;
  p.outcome.error = error;
  p.done = true;
  ++finished_count_;
  finished_.notify_all();
}

SearchAhead::Outcome SearchAhead::reach(int lo, int hi, const std::function<void()>& tick) {
  const int mid = (lo + hi) >> 1;
  for (;;) {
    schedule(lo, hi);
    auto it = probes_.find(mid);
    if (it == probes_.end()) return Outcome{};
    Probe& p = *it->second;
    bool done;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const uint64_t seen = finished_count_;
      done = finished_.wait_for(lock, std::chrono::milliseconds(100),
                                [&] { return p.done || finished_count_ != seen; }) &&
             p.done;
    }
    if (!done) {
      tick();
      continue;
    }
    if (p.thread.joinable()) p.thread.join();
    Outcome o = std::move(p.outcome);
    p.outcome = Outcome{};
    p.outcome.ran = true;
    p.outcome.passed = o.passed;
    return o;
  }
}

std::unique_ptr<RouteRuleBasedImpl> SearchAhead::take_passed(int k) {
  auto it = probes_.find(k);
  if (it == probes_.end()) return nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!it->second->done) return nullptr;
  }
  // Out of the probes, so that cancelling the rest leaves it alone.
  std::unique_ptr<RouteRuleBasedImpl> solver = std::move(it->second->solver);
  drop(it);
  return solver;
}
