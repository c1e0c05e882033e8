// Routing the quadrants of one solve side by side on several threads, with
// results identical to the one-thread order.
//
// What the quadrants share. In the one-thread order quadrant 0 is routed,
// then quadrant 1 (tables mirrored by flip_y), then quadrants 3 and 2 are
// copied from 0 and 1 or, on an odd x odd array, one of them is routed.
// Each quadrant q is routed by load(q) and rule_r0 from this state only:
//   - node_quad and node_path: fixed after dc and init_array, mirrored by the
//     flips; read-only while routing.
//   - node_stage: the node test of every walk and fan (is a grid point an
//     unrouted node?), load's choice of routes and rule_r0's counts read
//     only whether an entry is UNROUTED, of any class: a walk may pass
//     over, or claim, a node of another quadrant, and on an odd middle
//     column a fan reads the other class's nodes. Routing turns entries from
//     UNROUTED into a stage and never back; stage values are read only after
//     the quadrants (copies, the stage display).
//   - work_paths: load(q) reads the routes of class q; a walk writes the route
//     of the node it reaches, which was UNROUTED and so had an empty route.
//   - stage_max: read (every quadrant numbers its steps from it), not written.
//   - the frame (occupancy), the probe memos, unrouted_count: rebuilt by
//     load(q) and rule_r0's setup, so private to each quadrant's run.
//   - node_done: written by save and the copies only, never read while
//     routing.
// So a quadrant's run is a function of the UNROUTED pattern of node_stage
// and of its own class's routes at its start. The quadrants before it change
// that pattern only by routing nodes; when every one of them routes exactly
// the unrouted nodes of its own class (the normal case), the pattern at the
// start of quadrant q is known in advance: the earlier classes routed, the
// rest as after the central cross.
//
// Speculation. Right after the central cross each later routed quadrant gets
// a private copy of the state (its own tables, frame and route list) with
// that presumed pattern, and is routed on a worker thread while the calling
// thread routes quadrant 0 on the real state. When the one-thread order
// reaches quadrant q, settle(q) compares the presumed pattern with the real
// one entry by entry: equal, the copy's routes, stages, counts and frame are
// moved in, exactly what routing q here would have made; different (or the
// run was cancelled or ran out of memory), q is routed here again. Either way
// the result, printed lines included, is that of the one-thread order.
// A quadrant that fails cancels the later ones (the one-thread order never
// reaches them); when quadrant 0 fails, all are cancelled and dropped.
//
// A probe of the interval search run ahead (search_ahead.h) on an odd x odd
// array may speculate the quadrant after the first two as well; when the
// probe passes, its solver keeps that speculation, still running, and the
// final solve that takes over the probe's state (rebind) settles it as
// getans would: the same comparison of presumptions, the same result.
//
// Cost: a copy of the four node tables and of class q's routes per
// speculated quadrant, one frame per running thread, and O(table entries)
// for each comparison and adoption. Where two frames and the routes would
// not fit in the memory this process may use (available_memory_bytes), the
// one-thread order is taken instead; where a frame cannot be had after all,
// the work goes on in the one-thread order (see SideBySideOutOfMemory).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/threads/usable_threads.h"
#include "rule/rule_based.h"

// Thrown out of getans_side_by_side and check_d_side_by_side when memory
// runs out before anything was printed (speculation set up, quadrant 0 on
// the calling thread): the caller drops the speculation, which gives the
// workers' frames back, and routes in the one-thread order from the start.
struct SideBySideOutOfMemory {};


// The machine's memory (INT64_MAX when unknown).
int64_t physical_memory_bytes();

// One speculated quadrant: its worker (a private copy of the solver), the
// node_stage it started from, and how its run ended. Kept by the solver
// between check_d calls so that the next ones reuse its storage.
struct SpeculatedQuadrant {
  int q = 0;
  std::unique_ptr<RouteRuleBasedImpl> worker;
  std::vector<std::vector<int>> presumed;  // the worker's node_stage at its start
  std::atomic<bool> cancel{false};
  bool done = false;    // guarded by the speculation's mutex
  bool ran = false;     // finished without cancellation or exception
  bool routed = false;  // rule_r0's result when ran
};

class QuadrantSpeculation {
 public:
  // Snapshots `main` (right after the central cross, tables in the real
  // orientation) for each quadrant of `quadrants`, given in the one-thread
  // order, and starts routing them on threads - 1 worker threads. With
  // `frame_dropped_after`, the caller releases the frame once the last of
  // them has been routed, so a worker may free it as soon as it succeeds.
  QuadrantSpeculation(RouteRuleBasedImpl& main, const std::vector<int>& quadrants, int threads,
                      bool frame_dropped_after = false);
  // Workers come from main's spares when it has some; with keep_workers()
  // they go back there (for the next check_d), else they are dropped.
  // Cancels whatever still runs and waits for the workers.
  ~QuadrantSpeculation();
  QuadrantSpeculation(const QuadrantSpeculation&) = delete;
  QuadrantSpeculation& operator=(const QuadrantSpeculation&) = delete;

  // For tests: called before each worker thread starts (with its number);
  // what it throws stands for a failure to start the thread.
  static void (*thread_start_hook)(int worker);

  // Hands the speculation to the solver that took over main's state
  // (its tables as they stand): settle() then works on that one.
  void rebind(RouteRuleBasedImpl& main) { main_ = &main; }

  // Stops every speculated quadrant (quadrant 0 failed).
  void cancel_all();
  void keep_workers() { keep_workers_ = true; }
  bool keeps_workers() const { return keep_workers_; }
  // Routes speculated quadrants that no worker has taken yet, on this thread.
  void help();
  // Routes quadrant q as the one-thread order does at this point (main's
  // tables in q's orientation): adopts the speculated result when its
  // presumptions hold, else routes q on main. Returns rule_r0's result.
  bool settle(int q);

 private:
  using Task = SpeculatedQuadrant;
  void prepare(Task& t, const std::vector<int>& presumed_classes);
  void work();
  void run(size_t index);
  bool presumptions_hold(const Task& t) const;
  void adopt(Task& t);
  // Ends a task, giving it back to main's spares when kept.
  void retire(std::unique_ptr<Task>& t);

  RouteRuleBasedImpl* main_;
  const bool frame_dropped_after_;
  bool keep_workers_ = false;
  std::vector<std::unique_ptr<Task>> tasks_;
  std::atomic<size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<std::thread> workers_;
};
