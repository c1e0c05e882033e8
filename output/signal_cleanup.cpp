#include "output/signal_cleanup.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace {

const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
const int kSlots = 16;

struct Slot {
  std::atomic<int> used{0};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the flags");

Slot g_slots[kSlots];

sigset_t cleanup_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kCleanupSignals) sigaddset(&set, sig);
  return set;
}

extern "C" void remove_temporaries_and_die(int sig) {
  for (Slot& slot : g_slots)
    if (slot.used.load(std::memory_order_acquire) == 1) unlink(slot.path);
  // SA_RESETHAND has restored the default action; the raised signal is
  // delivered, and ends the process, as soon as this handler returns.
  raise(sig);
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
    action.sa_flags = SA_RESETHAND;
    sigaction(sig, &action, nullptr);
  }
}

int register_temporary_file(const char* path) {
  const size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    // Claimed (2) while the path is copied; visible to the handler (1) only
    // when complete.
    if (!g_slots[i].used.compare_exchange_strong(expected, 2)) continue;
    std::memcpy(g_slots[i].path, path, length + 1);
    g_slots[i].used.store(1, std::memory_order_release);
    return i;
  }
  return -1;
}

void release_temporary_file(int slot) {
  if (slot >= 0 && slot < kSlots) g_slots[slot].used.store(0, std::memory_order_release);
}

SignalBlock::SignalBlock() {
  sigset_t set = cleanup_set();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

SignalBlock::~SignalBlock() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
