/*
 * Checks which failure reaches the waiting thread, and when, by throwing from helper bodies, from
 * the scope that started them, or from both. Locals a body writes are declared before the
 * HelperThread, so they outlive the join in its destructor.
 */
#include "model/threads/helper_thread.h"

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

TEST(HelperThread, JoinThrowsWhatTheBodyThrew) {
  HelperThread t;
  t.start([] { throw std::bad_alloc(); });
  // Holds even if the body has already thrown: a thread stays joinable until joined.
  EXPECT_TRUE(t.started());
  EXPECT_THROW(t.join(), std::bad_alloc);
  // The failure is handed over once.
  EXPECT_NO_THROW(t.join());
}

TEST(HelperThread, JoinOfABodyThatEndsWellThrowsNothing) {
  int done = 0;
  HelperThread t;
  t.start([&done] { done = 7; });
  t.join();
  // A plain int suffices, because join() orders the body's write before this read.
  EXPECT_EQ(done, 7);
}

// The starting thread fails while the helper still runs: unwinding waits
// for the helper (a joinable std::thread would end the process here).
TEST(HelperThread, AFailingStarterWaitsForItsHelper) {
  std::atomic<bool> helper_done{false};
  try {
    HelperThread t;
    t.start([&helper_done] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      helper_done = true;
    });
    throw std::runtime_error("starter fails");
  } catch (const std::runtime_error&) {
    EXPECT_TRUE(helper_done);
  }
}

TEST(HelperThread, BothFailingEndsWithTheStartersFailure) {
  try {
    HelperThread t;
    t.start([] { throw std::bad_alloc(); });
    throw std::runtime_error("starter fails");
  } catch (const std::runtime_error& e) {
    // The destructor drops the bad_alloc; rethrowing it during unwinding would call
    // std::terminate.
    EXPECT_STREQ(e.what(), "starter fails");
  }
}

TEST(StartTask, ResultAndFailureReachGet) {
  auto ok = start_task([] { return 42; });
  EXPECT_EQ(ok.get(), 42);
  auto failed = start_task([]() -> int { throw std::bad_alloc(); });
  EXPECT_THROW(failed.get(), std::bad_alloc);
}
