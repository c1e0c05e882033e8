#include "model/check/problem_report.h"

#include <ostream>

void ProblemReport::add(std::string line) {
  ++count_;
  if (shown_.size() < kShown) shown_.push_back(std::move(line));
}

void ProblemReport::merge(const ProblemReport& later) {
  for (size_t i = 0; i < later.shown_.size() && shown_.size() < kShown; ++i) shown_.push_back(later.shown_[i]);
  count_ += later.count_;
}

void ProblemReport::print(std::ostream& out) const {
  for (const std::string& line : shown_) out << line << '\n';
  const int64_t rest = count_ - int64_t(shown_.size());
  if (rest > 0) out << "and " << rest << (rest == 1 ? " more problem" : " more problems") << '\n';
  out.flush();
}
