/*
 * Caps the hardware's thread count by the scheduler's affinity mask.
 */
#include "model/threads/usable_threads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int usable_threads() {
  int threads = int(std::thread::hardware_concurrency());
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) threads = std::min(threads, CPU_COUNT(&set));
  // hardware_concurrency() may give 0 for unknown, which becomes 1 here.
  return std::max(threads, 1);
}
