// Preloaded into a run of the program (LD_PRELOAD) by its tests: the
// processor count the program sees is ESCAPE_TEST_CPUS (processors 0 to
// N - 1), whatever the machine has, so that a test of the work done on four
// threads runs the same on a machine of two cores.
#include <sched.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

int pretended() {
  const char* value = std::getenv("ESCAPE_TEST_CPUS");
  const int n = value ? std::atoi(value) : 0;
  return n > 0 && n <= CPU_SETSIZE ? n : 0;
}

}  // namespace

// The sanitizers' runtime asks for these before it can resolve symbols
// (dlsym): the real answers come from the system call and from the C
// library's internal names.
extern "C" long __sysconf(int name);
extern "C" int __get_nprocs();

extern "C" int sched_getaffinity(pid_t pid, size_t size, cpu_set_t* set) {
  const int n = pretended();
  if (n == 0 || size < sizeof(cpu_set_t)) {
    const long got = syscall(SYS_sched_getaffinity, pid, size, set);
    if (got < 0) return -1;
    std::memset(reinterpret_cast<char*>(set) + got, 0, size - size_t(got));
    return 0;
  }
  CPU_ZERO_S(size, set);
  for (int cpu = 0; cpu < n; ++cpu) CPU_SET_S(cpu, size, set);
  return 0;
}

extern "C" int get_nprocs() {
  const int n = pretended();
  return n > 0 ? n : __get_nprocs();
}

extern "C" long sysconf(int name) {
  const int n = pretended();
  if (n > 0 && (name == _SC_NPROCESSORS_ONLN || name == _SC_NPROCESSORS_CONF)) return n;
  return __sysconf(name);
}
