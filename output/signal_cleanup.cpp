#include "output/signal_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const int kSlots = 16;

struct Slot {
  std::atomic<int> used{0};  // 0 free, 2 claimed while the path is copied, 1 registered
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the flags");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets the flag");

Slot g_slots[kSlots];
// Changes under way, on every thread; the cleanup waits for none. Both
// sequentially consistent: a change counts itself and then looks for the
// cleanup, the cleanup marks itself and then looks for changes, so at
// least one of the two sees the other.
std::atomic<int> g_changes{0};
std::atomic<bool> g_cleaning{false};
// This thread's nested changes, and its signal mask before the outermost.
thread_local int t_depth = 0;
thread_local sigset_t t_mask_before;

sigset_t cleanup_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kCleanupSignals) sigaddset(&set, sig);
  return set;
}

// The cleanup on another thread ends the process.
[[noreturn]] void wait_for_the_end() {
  for (;;) pause();
}

void begin_change() {
  if (t_depth++ > 0) return;
  const sigset_t set = cleanup_set();
  pthread_sigmask(SIG_BLOCK, &set, &t_mask_before);
  g_changes.fetch_add(1);
  if (g_cleaning.load()) {
    g_changes.fetch_sub(1);
    wait_for_the_end();
  }
}

void end_change() {
  if (--t_depth > 0) return;
  const int saved = errno;
  g_changes.fetch_sub(1);
  pthread_sigmask(SIG_SETMASK, &t_mask_before, nullptr);
  errno = saved;
}

struct Change {
  Change() { begin_change(); }
  ~Change() { end_change(); }
};

int claim_slot(const char* path) {
  const size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (!g_slots[i].used.compare_exchange_strong(expected, 2)) continue;
    std::memcpy(g_slots[i].path, path, length + 1);
    g_slots[i].used.store(1, std::memory_order_release);
    return i;
  }
  return -1;
}

bool registered(int slot) { return slot >= 0 && slot < kSlots && g_slots[slot].used.load() == 1; }

extern "C" void remove_temporaries_and_die(int sig) {
  // The cleanup signals are blocked on this thread while it runs (the
  // action's mask); another thread's handler stops here.
  if (g_cleaning.exchange(true)) wait_for_the_end();
  while (g_changes.load() != 0) {
  }
  for (Slot& slot : g_slots)
    if (slot.used.load(std::memory_order_acquire) == 1) unlink(slot.path);
  // Ended here, by the default action, with only this signal let through:
  // not when the handler returns, where other signals may be run first.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);  // not reached
}

}  // namespace

void install_signal_cleanup() {
  signal(SIGXFSZ, SIG_IGN);
  for (int sig : kCleanupSignals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = remove_temporaries_and_die;
    action.sa_mask = cleanup_set();  // no second cleanup inside the first
    // Not SA_RESETHAND: the default action must not come back before the
    // files are gone, or a second signal on another thread would end the
    // process at once.
    action.sa_flags = 0;
    sigaction(sig, &action, nullptr);
  }
}

int create_temporary_file(char* name_template, int& slot) {
  slot = -1;
  if (std::strlen(name_template) >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  Change change;
  const int fd = mkostemp(name_template, O_CLOEXEC);
  if (fd < 0) return -1;
  slot = claim_slot(name_template);
  if (slot < 0) {
    unlink(name_template);
    close(fd);
    errno = ENAMETOOLONG;
    return -1;
  }
  return fd;
}

int place_temporary_file(int slot, const char* target) {
  if (!registered(slot)) {
    errno = EBADF;
    return -1;
  }
  Change change;
  if (rename(g_slots[slot].path, target) != 0) return -1;
  g_slots[slot].used.store(0, std::memory_order_release);
  return 0;
}

void remove_temporary_file(int slot) {
  if (!registered(slot)) return;
  Change change;
  const int saved = errno;
  unlink(g_slots[slot].path);
  g_slots[slot].used.store(0, std::memory_order_release);
  errno = saved;
}

TemporaryFilesChange::TemporaryFilesChange() { begin_change(); }

TemporaryFilesChange::~TemporaryFilesChange() { end_change(); }
