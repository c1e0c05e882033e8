// Preloaded into a run of the program (LD_PRELOAD) by its tests: lets the
// first ESCAPE_TEST_THREAD_STARTS thread starts through and refuses every
// later one with EAGAIN, as a system out of threads or memory does, so
// that a test can fail each start of a run in turn.
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>

namespace {

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

long allowed_starts() {
  const char* value = std::getenv("ESCAPE_TEST_THREAD_STARTS");
  return value ? std::atol(value) : -1;
}

std::atomic<long> starts{0};

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*body)(void*), void* arg) {
  static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  static const long allowed = allowed_starts();
  if (allowed >= 0 && starts.fetch_add(1) >= allowed) return EAGAIN;
  return real(thread, attr, body, arg);
}
