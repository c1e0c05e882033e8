// How much memory this process may still take, for guards that refuse work
// (or take a smaller way) before allocating it.
#pragma once

#include <cstdint>

// What limits the memory of this process. A limit that does not apply
// (unlimited, unknown) is kNoLimit.
struct MemoryLimits {
  static constexpr int64_t kNoLimit = INT64_MAX;
  int64_t available = kNoLimit;  // the kernel's MemAvailable
  int64_t address_space = kNoLimit, mapped = 0;  // RLIMIT_AS and VmSize
  int64_t data = kNoLimit, data_mapped = 0;      // RLIMIT_DATA and VmData
  int64_t cgroup_room = kNoLimit;  // the least of memory.max - memory.current up the cgroup tree
};

// Reads the limits of this process from /proc and /sys and getrlimit.
MemoryLimits read_memory_limits();

// The smallest room any limit leaves, less a margin: page cache, the stack
// and the heap's own slack need room too, and a model that takes the last
// sixteenth would drive the machine into reclaim. Never negative.
int64_t memory_budget(const MemoryLimits& limits);

// memory_budget(read_memory_limits()).
int64_t available_memory_bytes();
