// Probes of the interval search run ahead of the bisection, on solvers of
// their own, while the bisection waits for the probe it needs now.
//
// The bisection over a window [lo, hi] probes mid = (lo + hi) >> 1 and goes
// on with [lo, mid] when the probe passes and with [mid + 1, hi] when it
// fails. Before the answer is known both successors are known, so the probes
// that may come next form a binary tree; every interval appears in it at most
// once (the True side holds smaller intervals, the False side larger ones),
// so a probe is named by its interval. A probe's answer depends only on its
// interval and the array, so the answer of a probe run ahead is the answer
// the bisection would have got.
//
// Invariants:
//   - at most `running` probes run at once, on at most `threads` threads
//     (one probe may always run), and at most `held` probe states (running
//     probes and passed ones the bisection may still reach) exist;
//   - a probe runs only while the bisection can still reach it: probes that
//     fall out of the window of the current probe are cancelled, and their
//     states and results dropped;
//   - nothing a probe produces is shown before the bisection reaches it:
//     its lines for standard error are kept with its result, and an error it
//     met is rethrown by reach();
//   - a failed probe's state is dropped when it ends; a passed probe keeps
//     its tables and routes (not its frame) while it can still be the
//     interval chosen, so the final solve can take them over.
// Order: the bisection reaches a window exactly when the interval it will
// find lies in it, so probes start in the order of their window's weight
// under a guess of where that interval lies (peaked at `likely`, never zero
// elsewhere); answers already known prune the tree.
//
// Cost: a probe state per held probe (its tables and the routes of two
// quadrants; two frames while it runs), two threads per running probe, and
// O(W log W) work per scheduling step for a window of W intervals: the tree
// of up to W windows is ordered in a priority queue, and each of its log W
// levels sums the weights of at most W intervals.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rule/rule_based.h"

class SearchAhead {
 public:
  // Probes for an array of main's node counts and engine, `running` at a
  // time on two threads each, with at most `held` states alive.
  // `likely`: the interval the answer most likely is; the probes ahead
  // favour the windows near it.
  // `threads`: all the probes' threads together; a probe takes a third one
  // (routing the quadrant after the first two, see probe_solver) when
  // `wide` and the threads allow.
  SearchAhead(const RouteRuleBasedImpl& main, int threads, int running, int held, int likely,
              bool wide);
  // Cancels every probe and waits for their threads.
  ~SearchAhead();
  SearchAhead(const SearchAhead&) = delete;
  SearchAhead& operator=(const SearchAhead&) = delete;

  struct Outcome {
    bool ran = false;  // false: no thread could run it; probe it on the caller's
    bool passed = false;
    bool out_of_memory = false;  // it ran out of memory: probe it again alone
    bool one_thread = false;     // it had to drop to one thread for memory
    std::string notes;           // its lines for standard error
    std::exception_ptr error;    // anything else it threw
  };
  // The answer of the probe at mid of [lo, hi], the bisection's probe now:
  // starts the probes that may follow, waits for this one, calling `tick`
  // about ten times a second meanwhile.
  Outcome reach(int lo, int hi, const std::function<void()>& tick);
  // The solver of the passed probe at interval k, or null when none passed
  // there (or it was dropped).
  std::unique_ptr<RouteRuleBasedImpl> take_passed(int k);

 private:
  struct Probe {
    int k = 0;
    std::unique_ptr<RouteRuleBasedImpl> solver;
    // Shared with the solver: a passed probe's quadrant after the first
    // two may go on reading it in the final solve.
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    int threads = 2;
    std::thread thread;
    bool done = false;  // guarded by mutex_
    Outcome outcome;
  };
  // Cancels what [lo, hi] cannot reach and starts what it may need next.
  void schedule(int lo, int hi);
  // The probes [lo, hi] may still need, given the answers known: the most
  // likely first, the one of mid first of all.
  // With each probe the width of its window.
  std::vector<std::pair<int, int>> reachable(int lo, int hi) const;
  // Weight of the answers in [a, b]: highest at likely_, never zero.
  double mass(int a, int b) const;
  // Notes the answers of probes that ended.
  void learn();
  bool start(int k, int threads);
  void run(Probe& p);
  // Joins and drops a probe that is done.
  void drop(std::map<int, std::unique_ptr<Probe>>::iterator it);

  const RouteRuleBasedImpl& main_;
  const int threads_, running_, held_, likely_;
  const bool wide_;
  std::map<int, bool> known_;  // answers of probes that ran to the end
  bool starved_ = false;  // a probe thread could not be had
  uint64_t finished_count_ = 0;  // probes ended so far; guarded by mutex_
  std::map<int, std::unique_ptr<Probe>> probes_;
  std::mutex mutex_;
  std::condition_variable finished_;
};
