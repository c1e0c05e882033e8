// The problems found in a loaded solution: every one counted, the first
// few kept as lines for the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class ProblemReport {
 public:
  // Lines shown before the rest are summed up in one line.
  static constexpr size_t kShown = 10;

  void add(std::string line);
  // Adds the problems of `later`, found after these: its kept lines while
  // there is room, and its count.
  void merge(const ProblemReport& later);
  int64_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  // How many more lines would still be shown.
  size_t room() const { return kShown - shown_.size(); }
  // The kept lines, then "and N more problems" when some were not kept.
  void print(std::ostream& out) const;

 private:
  std::vector<std::string> shown_;
  int64_t count_ = 0;
};
