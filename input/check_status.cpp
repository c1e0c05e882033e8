/*
 * Turns progress counts into the status line's text, giving each stage its own time estimate.
 */
#include "input/check_status.h"

#include "model/util/human_bytes.h"

void CheckStatus::update(const std::string& stage, int64_t done, int64_t total, const std::string& unit) {
  // The unit is part of the key because the check's passes share the stage "checking" and differ
  // only in unit.
  if (stage + " " + unit != stage_) {
    stage_ = stage + " " + unit;
    left_ = std::make_unique<TimeLeft>(total);
    stage_start_ = line_.elapsed();
  }
  if (!line_.due()) return;
  const double elapsed = line_.elapsed();
  // The estimate needs seconds since its stage began, not the elapsed time shown.
  left_->record(elapsed - stage_start_, done);
  const std::string amount = unit.empty() ? human_bytes(double(done)) + " of " + human_bytes(double(total))
                                          : std::to_string(done) + " of " + std::to_string(total) + " " + unit;
  const std::string estimate = left_->text();
  line_.show(stage + ": " + amount + ", " + ProgressLine::duration(elapsed) + " elapsed" +
             (estimate.empty() ? "" : ", " + estimate));
}
