// Progress of writing a large output, on the terminal status line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/progress/progress_line.h"
#include "view/svg_picture.h"

// Passes every chunk on to `sink` and counts the bytes. Once an output is
// larger than about 100 MB (known from `total`, or seen while writing when
// `total` is -1), the status line shows "writing NAME: 240.0 MiB of
// 1.1 GiB" (without "of ..." when the total is not known). Smaller outputs
// show nothing.
class WriteProgress {
 public:
  WriteProgress(std::string name, int64_t total = -1);
  ByteSink wrap(ByteSink sink);

  static const int64_t kLargeOutputBytes = int64_t(100) << 20;

 private:
  struct State;
  std::shared_ptr<State> state_;
};
