#include "model/available_memory.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// A value from "/proc/meminfo" in bytes, or -1.
int64_t meminfo_bytes(const std::string& key) {
  std::ifstream in("/proc/meminfo");
  std::string name, unit;
  int64_t kib = 0;
  while (in >> name >> kib) {
    std::getline(in, unit);
    if (name == key + ":") return kib * 1024;
  }
  return -1;
}

// A number from a cgroup file, or -1 ("max" and absent files included).
int64_t cgroup_value(const char* file) {
  std::ifstream in(file);
  int64_t value = -1;
  if (!(in >> value)) return -1;
  return value;
}

}  // namespace

int64_t available_memory_bytes() {
  int64_t avail = meminfo_bytes("MemAvailable");
  if (avail < 0) {
    long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    avail = pages > 0 && page > 0 ? int64_t(pages) * page : INT64_MAX / 2;
  }
  int64_t limit = cgroup_value("/sys/fs/cgroup/memory.max");
  int64_t used = cgroup_value("/sys/fs/cgroup/memory.current");
  if (limit > 0 && used >= 0 && limit - used < avail) avail = limit - used;
  // Page cache, the stack and the heap's own slack need room too; a model
  // that takes the last sixteenth would drive the machine into reclaim.
  return avail > 0 ? avail - avail / 16 : 0;
}
