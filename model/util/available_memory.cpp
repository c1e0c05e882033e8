#include "model/util/available_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A "Key: value kB" line of a /proc file in bytes, or -1.
int64_t proc_kib_entry(const char* file, const std::string& key) {
  std::ifstream in(file);
  const std::string prefix = key + ":";
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) {
      std::istringstream value(line.substr(prefix.size()));
      int64_t kib = -1;
      return value >> kib ? kib * 1024 : -1;
    }
  return -1;
}

// A number from a cgroup file, or -1 ("max" and absent files included).
int64_t cgroup_value(const std::string& file) {
  std::ifstream in(file);
  int64_t value = -1;
  if (!(in >> value)) return -1;
  return value;
}

// limit - used when the limit is set (above 0 and below 2^62, which
// cgroup v1 reports for "none"), else no limit.
int64_t room(int64_t limit, int64_t used) {
  if (limit <= 0 || limit >= (int64_t(1) << 62)) return MemoryLimits::kNoLimit;
  return limit - std::max<int64_t>(used, 0);
}

// The cgroup of this process for a controller, from /proc/self/cgroup:
// the v2 path ("0::/a/b") when `controller` is empty, else the v1 path of
// the hierarchy that lists it.
std::string cgroup_path(const std::string& controller) {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find(':'), b = line.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    std::string names = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
    if (controller.empty() ? names.empty() : ("," + names + ",").find("," + controller + ",") != std::string::npos)
      return path;
  }
  return "";
}

// The least room under `max_file` less `used_file` in the cgroup directory
// base + path and each of its ancestors up to base (in a container, base is
// the container's own cgroup).
int64_t least_room_up(const std::string& base, std::string path, const char* max_file,
                      const char* used_file) {
  int64_t least = MemoryLimits::kNoLimit;
  while (!path.empty() && path.back() == '/') path.pop_back();
  for (;;) {
    const std::string dir = base + path + "/";
    least = std::min(least, room(cgroup_value(dir + max_file), cgroup_value(dir + used_file)));
    if (path.empty()) return least;
    path.resize(path.rfind('/'));
  }
}

// The least room under the memory limits of this process's cgroup and its
// ancestors, cgroup v2 and v1.
int64_t cgroup_room() {
  int64_t v2 = least_room_up("/sys/fs/cgroup", cgroup_path(""), "memory.max", "memory.current");
  std::string v1_path = cgroup_path("memory");
  int64_t v1 = least_room_up("/sys/fs/cgroup/memory", v1_path, "memory.limit_in_bytes",
                             "memory.usage_in_bytes");
  return std::min(v2, v1);
}

int64_t rlimit_bytes(int resource) {
  struct rlimit limit;
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return MemoryLimits::kNoLimit;
  return int64_t(std::min<rlim_t>(limit.rlim_cur, rlim_t(MemoryLimits::kNoLimit)));
}

}  // namespace

MemoryLimits read_memory_limits() {
  MemoryLimits m;
  int64_t avail = proc_kib_entry("/proc/meminfo", "MemAvailable");
  if (avail < 0) {
    long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0) avail = int64_t(pages) * page;
  }
  if (avail >= 0) m.available = avail;
  m.address_space = rlimit_bytes(RLIMIT_AS);
  m.mapped = std::max<int64_t>(proc_kib_entry("/proc/self/status", "VmSize"), 0);
  m.data = rlimit_bytes(RLIMIT_DATA);
  m.data_mapped = std::max<int64_t>(proc_kib_entry("/proc/self/status", "VmData"), 0);
  m.cgroup_room = cgroup_room();
  return m;
}

int64_t memory_budget(const MemoryLimits& m) {
  int64_t least = m.available;
  if (m.address_space != MemoryLimits::kNoLimit) least = std::min(least, m.address_space - m.mapped);
  if (m.data != MemoryLimits::kNoLimit) least = std::min(least, m.data - m.data_mapped);
  least = std::min(least, m.cgroup_room);
  if (least == MemoryLimits::kNoLimit) return INT64_MAX / 2;
  return least > 0 ? least - least / 16 : 0;
}

int64_t available_memory_bytes() { return memory_budget(read_memory_limits()); }
