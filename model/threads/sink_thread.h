// Writes chunks on a thread of its own, one chunk behind the producer.
//
// Writing a large file is bound by the system's copy into its page cache,
// on whichever thread calls write; producing the bytes (formatting numbers)
// is bound by the processor. With the writes on a thread of their own the
// two overlap: the producer fills one buffer while the last is written.
//
// Protocol: hand(chunk) returns once the chunk handed before has been
// written, so the producer may refill that one's buffer; the chunk just
// handed must stay untouched until the next hand() or finish(). Chunks
// reach the sink in the order handed, each whole, from one thread at a
// time. Where no thread can be started, chunks are written at once on the
// caller's thread: the bytes are the same either way. A sink that throws
// on the writing thread (out of memory, say) is refused later chunks, and
// its exception is thrown again on the producer's thread by the next
// hand() or finish(), so that it reaches the driver like any other.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>

#include "model/util/byte_sink.h"

class SinkThread {
 public:
  explicit SinkThread(ByteSink sink);
  ~SinkThread();
  SinkThread(const SinkThread&) = delete;
  SinkThread& operator=(const SinkThread&) = delete;

  // Starts writing the chunk after the one before is written. False once
  // the sink has refused a chunk; later chunks are then dropped. Throws
  // what the sink threw while writing an earlier chunk.
  bool hand(const char* data, size_t size);
  // Waits until every chunk is written. False when the sink refused one;
  // throws what the sink threw.
  bool finish();

 private:
  void run();
  // Waits until no chunk is being written; needs the lock. Throws what
  // the sink threw, once.
  void wait_idle(std::unique_lock<std::mutex>& lock);

  ByteSink sink_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const char* data_ = nullptr;
  size_t size_ = 0;
  bool pending_ = false;  // a chunk is handed and not yet written
  bool stop_ = false;
  bool ok_ = true;
  std::exception_ptr failure_;  // what the sink threw on the writing thread
  std::thread thread_;  // not joinable when none could be started
};
