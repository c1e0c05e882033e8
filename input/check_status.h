// The status line of `-i` (progress_line.h): reading the file (bytes done
// of its size), then checking it (routes, then bands of columns compared),
// each with the time elapsed and the time left. Shown on standard error
// when it is a terminal only; standard output keeps its bytes.
//
// Not thread-safe: update() is called on the thread that made it (the
// parallel passes call it from their calling thread only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/progress/progress_line.h"
#include "model/progress/time_left.h"

class CheckStatus {
 public:
  CheckStatus() = default;
  // `stage` ("reading", "checking", ...) has `done` of `total` parts
  // done, counted in `unit` ("routes"); bytes when `unit` is empty.
  void update(const std::string& stage, int64_t done, int64_t total, const std::string& unit = std::string());
  // Erases the line before standard output is written on the same terminal.
  void hide() { line_.hide(); }

 private:
  ProgressLine line_;
  std::string stage_;
  std::unique_ptr<TimeLeft> left_;
  double stage_start_ = 0.0;
};
