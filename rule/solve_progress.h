// The status line of one rule solve (model/progress_line.h): nodes routed of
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
// routed at once, and the time left is estimated (model/time_left.h) over
// the nodes still to be walked. A quadrant routed twice (a side-by-side
// result that could not be used) counts twice; the count shown never
// passes the total.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "model/progress_line.h"
#include "model/time_left.h"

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
  void plan(const int quad_count[4]);
  // A node routed by a walk; any thread.
  void walked() { walked_.fetch_add(1, std::memory_order_relaxed); }
  // `nodes` copied from the mirror quadrant; the drawing thread.
  void copied(int64_t nodes) { copied_ += nodes; }
  // What standard output shows now on its partial line ("2/4 done").
  void stdout_shows(const std::string& text) { line_.set_stdout_line(text); }
  // Redraws the line when due; does nothing on any other thread than the
  // one that made the object.
  void update();

 private:
  ProgressLine line_;
  const int64_t nodes_;
  TimeLeft left_;
  std::atomic<int64_t> walked_{0};
  int64_t copied_ = 0;
  const std::thread::id owner_;
};
