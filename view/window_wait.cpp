#include "view/window_wait.h"

#include <opencv2/highgui.hpp>

namespace {

// Short enough that a closed window ends the wait without a noticeable
// delay, long enough that the idle wait costs nothing.
const int kSliceMs = 50;

bool still_shown(const char* title) {
  try {
    return cv::getWindowProperty(title, cv::WND_PROP_VISIBLE) >= 1.0;
  } catch (const cv::Exception&) {
    // The library no longer knows the window: it has been destroyed.
    return false;
  }
}

}  // namespace

void wait_for_key_or_close(const char* title) {
  while (still_shown(title))
    if (cv::waitKey(kSliceMs) >= 0) return;
}
