/*
 * Passes chunks to a sink on a worker thread, so the producer can prepare one chunk while another
 * is written. A mutex and a condition variable guard a single slot: hand() fills it once pending_
 * is clear, and run() clears it after writing. A refusal or exception therefore surfaces at a
 * later hand() or at finish().
 */
#include "model/threads/sink_thread.h"

#include <system_error>
#include <utility>

SinkThread::SinkThread(ByteSink sink) : sink_(std::move(sink)) {
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to be had: every chunk is written by hand() itself.
  }
}

SinkThread::~SinkThread() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SinkThread::wait_idle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !pending_; });
  // Thrown once only; ok_ stays false, so later calls report failure.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

bool SinkThread::hand(const char* data, size_t size) {
  if (!thread_.joinable()) {
    if (ok_) ok_ = sink_(data, size);
    return ok_;
  }
  {
    std::unique_lock<std::mutex> lock(mutex_);
    wait_idle(lock);
    if (!ok_) return false;
    // Only the pointer is kept: the bytes must stay unchanged until a later hand() or finish()
    // returns.
    data_ = data;
    size_ = size;
    pending_ = true;
  }
  changed_.notify_all();
  return true;
}

bool SinkThread::finish() {
  if (!thread_.joinable()) return ok_;
  std::unique_lock<std::mutex> lock(mutex_);
  wait_idle(lock);
  return ok_;
}

void SinkThread::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;
    // The chunk is the producer's until pending_ is cleared: write it
    // without the lock, so that hand() can wait meanwhile.
    const char* data = data_;
    const size_t size = size_;
    lock.unlock();
    bool written = false;
    std::exception_ptr thrown;
    try {
      written = sink_(data, size);
    } catch (...) {
      thrown = std::current_exception();
    }
    lock.lock();
    if (thrown) failure_ = thrown;
    // A throw leaves written false, so it counts as a refusal too.
    ok_ = ok_ && written;
    pending_ = false;
    changed_.notify_all();
  }
}
