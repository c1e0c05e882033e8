#include "model/threads/thread_team.h"

#include <system_error>
#include <thread>
#include <vector>

namespace {

// Helper starts left before the injected failures begin; negative: none.
std::atomic<int> starts_before_failure{-1};

std::thread start_thread(std::function<void()> body) {
  // Teams start their helpers from one thread: no race on the count.
  const int left = starts_before_failure.load();
  if (left == 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  if (left > 0) starts_before_failure = left - 1;
  return std::thread(std::move(body));
}

}  // namespace

void ThreadTeam::fail_thread_starts_after(int starts) { starts_before_failure = starts < 0 ? -1 : starts; }

void ThreadTeam::fail(std::exception_ptr e) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!first_) first_ = e;
  failed_ = true;
}

void ThreadTeam::run(int threads, const std::function<void(int)>& work) {
  auto guarded = [this, &work](int t) {
    try {
      work(t);
    } catch (...) {
      fail(std::current_exception());
    }
  };
  std::vector<std::thread> helpers;
  // Room first: a started thread is never left unowned.
  helpers.reserve(size_t(threads > 1 ? threads - 1 : 0));
  // A helper that cannot be started (no thread left, or no memory for
  // one) leaves its share to the threads that run: the work is shared out
  // through a queue, so it is done all the same.
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.push_back(start_thread([&guarded, t] { guarded(t); }));
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  guarded(0);
  for (std::thread& h : helpers) h.join();
  if (first_) std::rethrow_exception(first_);
}
