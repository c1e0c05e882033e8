// Helper threads whose failures reach the thread that waits for them.
//
// A std::thread still joinable when it is destroyed calls std::terminate,
// and an exception leaving a thread's body does too. HelperThread catches
// whatever its body throws and hands it to join(), and its destructor joins
// a thread not yet joined, so that an exception unwinding the starting
// thread waits for the helper instead of ending the process. The failure
// then reaches the driver like any other and ends the run with its line.
//
// start_task() is std::async on a thread of its own (std::launch::async);
// where no thread can be started (std::system_error) the task runs instead
// on the thread that asks for its result, when it asks: the result is the
// same either way.
#pragma once

#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

class HelperThread {
 public:
  HelperThread() = default;
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;
  // Joins a thread not joined yet; its failure, if any, is dropped (the
  // starting thread is already failing, or has chosen not to ask).
  ~HelperThread() {
    if (thread_.joinable()) thread_.join();
  }

  // Runs `body` on a new thread. Throws std::system_error when no thread
  // can be started (nothing runs then). At most one start per object.
  template <class Body>
  void start(Body body) {
    thread_ = std::thread([this, body = std::move(body)]() mutable {
      try {
        body();
      } catch (...) {
        failure_ = std::current_exception();
      }
    });
  }

  bool started() const { return thread_.joinable(); }

  // Waits for the body to end, then throws what it threw, if anything.
  void join() {
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  std::thread thread_;
  std::exception_ptr failure_;  // written by the thread, read after its join
};

template <class Task>
auto start_task(Task task) -> std::future<std::invoke_result_t<Task>> {
  try {
    return std::async(std::launch::async, task);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(task));
  }
}
