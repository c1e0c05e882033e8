// The status line of one rule solve (model/progress/progress_line.h): nodes routed of
// the total, the time elapsed and the time left, during the central cross
// and the quadrants.
//
// Counting is cheap and safe from any thread: every node a walk routes adds
// one to an atomic counter (relaxed; the solver of a quadrant routed side by
// side counts into the same one), a few nanoseconds against the
// microseconds of the walk. Only the thread that made the object draws, at
// most ten times a second (update() is otherwise one clock read).
//
// Quadrants copied from their mirror take no walks: their nodes count as
// routed at once, and the time left is estimated (model/progress/time_left.h) over
// the nodes still to be walked; so do the nodes of quadrants taken over from
// a probe of the interval search. A quadrant routed twice (a side-by-side
// result that could not be used) counts twice; the count shown never
// passes the total.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "model/progress/progress_line.h"
#include "model/progress/time_left.h"

class RuleSolveProgress {
 public:
  // `nodes`: the array's; `stdout_line`: the partial line standard output
  // shows when the solve starts (see ProgressLine).
  RuleSolveProgress(int64_t nodes, std::string stdout_line);
  RuleSolveProgress(const RuleSolveProgress&) = delete;
  RuleSolveProgress& operator=(const RuleSolveProgress&) = delete;

  // The node counts of the four quadrant classes, known once the classes
  // are drawn: quadrant 3 is copied from 0 when their counts agree, 2 from 1
  // likewise; the other nodes are walked.
  // `routed`: nodes already routed when the solve starts (the quadrants a
  // probe of the interval search routed and the solve takes over).
  void plan(const int quad_count[4], int64_t routed = 0);
  // The quadrants are done and `routed` nodes have a route: the count
  // shown from now on (copies of the central cross's routes take no walk).
  void all_done(int64_t routed) { all_done_ = routed; }
  // A node routed by a walk; any thread.
  void walked() { walked_.fetch_add(1, std::memory_order_relaxed); }
  // `nodes` copied from the mirror quadrant; the drawing thread.
  void copied(int64_t nodes) { copied_ += nodes; }
  // Around a piece of standard output ("\r2/4 done"): the status line is
  // erased before it, so the two never share a terminal line, and drawn
  // again after it (with the counts of now) if it was shown; `text` is
  // what standard output then shows on its partial line.
  void before_stdout();
  void stdout_shows(const std::string& text);
  // Redraws the line when due; does nothing on any other thread than the
  // one that made the object.
  void update();

 private:
  void draw();
  bool hidden_ = false;
  ProgressLine line_;
  const int64_t nodes_;
  TimeLeft left_;
  std::atomic<int64_t> walked_{0};
  int64_t copied_ = 0;
  int64_t all_done_ = -1;
  const std::thread::id owner_;
};
