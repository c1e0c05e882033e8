// The problems found in a solution, every one counted. A report either
// keeps the first few lines for a short summary on the terminal (the check
// after a solve), or hands every line to a sink as it comes, so that a
// loaded solution's problems are all named while the check goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class ProblemReport {
 public:
  // Lines a summary shows before the rest are summed up in one line.
  static constexpr size_t kShown = 10;
  // Receives each line, without its line end, in the order of the report.
  using Sink = std::function<void(const std::string& line)>;

  // Keeps the first kShown lines.
  ProblemReport() = default;
  // Gives every line to `sink` at once and keeps none.
  explicit ProblemReport(Sink sink) : sink_(std::move(sink)) {}

  void add(std::string line);
  // Adds the problems of `later`, found after these: its lines (to the
  // sink, or kept while there is room), and its count.
  void merge(const ProblemReport& later);
  // A report for a part of the work whose lines are merged into this one
  // later: it keeps every line that this report could still pass on.
  ProblemReport part() const;
  int64_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  // A summary: the kept lines, then "and N more problems" when some were
  // not kept. For a report with a sink, whose lines are out already: one
  // closing line "N problems" (none when there are none).
  void print(std::ostream& out) const;

 private:
  std::vector<std::string> shown_;
  size_t keep_ = kShown;
  int64_t count_ = 0;
  Sink sink_;
};
