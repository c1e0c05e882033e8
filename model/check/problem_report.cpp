/*
 * Counts every problem and sends its line to the sink, or keeps it while there is room. Parts are
 * filled separately and then merged in the order their lines should appear, since merge appends.
 */
#include "model/check/problem_report.h"

#include <ostream>

void ProblemReport::add(std::string line) {
  ++count_;
  if (sink_)
    sink_(line);
  else if (shown_.size() < keep_)
    shown_.push_back(std::move(line));
}

void ProblemReport::merge(const ProblemReport& later) {
  for (const std::string& line : later.shown_) {
    if (sink_)
      sink_(line);
    else if (shown_.size() < keep_)
      shown_.push_back(line);
  }
  // The count covers lines the part dropped as well, so the totals stay right.
  count_ += later.count_;
}

ProblemReport ProblemReport::part() const {
  ProblemReport part;
  // The subtraction cannot wrap, because shown_ never grows past keep_.
  part.keep_ = sink_ ? SIZE_MAX : keep_ - shown_.size();
  return part;
}

void ProblemReport::print(std::ostream& out) const {
  if (sink_) {
    if (count_ > 0) out << count_ << (count_ == 1 ? " problem" : " problems") << '\n';
  } else {
    for (const std::string& line : shown_) out << line << '\n';
    const int64_t rest = count_ - int64_t(shown_.size());
    if (rest > 0) out << "and " << rest << (rest == 1 ? " more problem" : " more problems") << '\n';
  }
  out.flush();
}
