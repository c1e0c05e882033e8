// How much memory this process may still take, for guards that refuse work
// before allocating it.
#pragma once

#include <cstdint>

// The smaller of the kernel's MemAvailable and the room left under a cgroup
// limit, minus a margin.
int64_t available_memory_bytes();
