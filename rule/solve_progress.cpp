/*
 * Turns a solve's node counters into status text. plan() sets how many nodes are left to walk,
 * update() and stdout_shows() can both lead to draw(), and before_stdout() comes before its
 * stdout_shows() so that an erased line is drawn again.
 */
#include "rule/solve_progress.h"

#include <algorithm>
#include <utility>

RuleSolveProgress::RuleSolveProgress(int64_t nodes, std::string stdout_line)
    : line_(std::move(stdout_line)), nodes_(nodes), left_(nodes), owner_(std::this_thread::get_id()) {}

void RuleSolveProgress::plan(const int quad_count[4], int64_t routed) {
  int64_t copies = 0;
  if (quad_count[0] == quad_count[3]) copies += quad_count[3];
  if (quad_count[1] == quad_count[2]) copies += quad_count[2];
  copied_ += routed;
  left_ = TimeLeft(std::max<int64_t>(nodes_ - copies - routed, 1));
}

void RuleSolveProgress::update() {
  // The thread test first: the line's state belongs to the drawing thread.
  if (std::this_thread::get_id() != owner_ || !line_.due()) return;
  draw();
}

void RuleSolveProgress::before_stdout() {
  if (std::this_thread::get_id() == owner_) hidden_ = line_.hide();
}

void RuleSolveProgress::stdout_shows(const std::string& text) {
  line_.set_stdout_line(text);
  if (hidden_) draw();
  hidden_ = false;
}

void RuleSolveProgress::draw() {
  const double elapsed = line_.elapsed();
  // Relaxed suffices, as the count only feeds the display and guards no other data.
  const int64_t walked = walked_.load(std::memory_order_relaxed);
  // Only walked nodes are recorded: copied ones take no walk and would make the rate look too
  // high.
  left_.record(elapsed, walked);
  const std::string estimate = left_.text();
  const int64_t done = all_done_ >= 0 ? all_done_ : std::min(nodes_, walked + copied_);
  line_.show("routing: " + std::to_string(done) + " of " +
             std::to_string(nodes_) + " nodes, " + ProgressLine::duration(elapsed) + " elapsed" +
             (estimate.empty() ? "" : ", " + estimate));
}
