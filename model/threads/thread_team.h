// Runs one piece of work on several threads that share it out among
// themselves (through a queue of their own making), and ends cleanly
// whatever goes wrong: a helper thread that cannot be started leaves its
// share to the others, and an exception in any thread (memory exhaustion
// included) is passed on to the caller once every thread has ended, never
// left to end the process through a joinable thread.
//
// The work must therefore be complete with any number of threads from 1:
// each thread takes parts from a shared queue until none is left. Cost: one
// thread start per helper; failed() is one atomic load.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>

class ThreadTeam {
 public:
  // Runs work(t) on thread t for t < threads (t = 0 on the calling thread)
  // and waits for all. Rethrows the first exception any of them threw.
  void run(int threads, const std::function<void(int)>& work);
  // Whether some thread has failed: the others may stop taking parts.
  bool failed() const { return failed_.load(std::memory_order_relaxed); }

  // For tests: the helper threads started from now on fail to start, as
  // when the system has no more threads to give, after `starts` more
  // succeed; a negative count ends the failures.
  static void fail_thread_starts_after(int starts);

 private:
  void fail(std::exception_ptr e);
  std::atomic<bool> failed_{false};
  std::mutex mutex_;
  std::exception_ptr first_;
};
