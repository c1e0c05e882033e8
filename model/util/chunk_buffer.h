// Bytes formatted into a buffer and handed to a sink a chunk at a time: the
// one buffer of the route file, the layouts and the SVG picture.
//
// A writer asks for room() before each record, at most the record's
// largest size, writes the record through the pointer it gets and passes
// the end to done(). Room is made by handing what is buffered to the sink
// first, so that a chunk always ends between two records (OASIS compresses
// chunks into blocks that must hold whole records); a record larger than
// the buffer grows it. After a refused chunk ok() is false and nothing more
// is handed over.
//
// With `background`, the sink is called on a thread of its own
// (sink_thread.h), one chunk behind, while the next chunk is filled in a
// second buffer: a refusal is then seen a chunk later, and finish() waits
// for the last chunk.
//
// Cost: room() and done() O(1), plus the sink's calls, one a chunk; memory:
// one chunk-sized buffer, two with `background`, and a larger one while a
// record larger than the chunk is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "model/util/byte_sink.h"
#include "model/threads/sink_thread.h"

class ChunkBuffer {
 public:
  static constexpr size_t kChunk = size_t(1) << 20;

  explicit ChunkBuffer(ByteSink sink, size_t chunk = kChunk, bool background = false)
      : sink_(std::move(sink)), current_(chunk), at_(current_.data.get()) {
    if (background) {
      spare_ = Buffer(chunk);
      thread_ = std::make_unique<SinkThread>(sink_);
    }
  }

  // At least n writable bytes, or null once the sink has refused.
  char* room(size_t n) {
    if (size_t(current_.data.get() + current_.size - at_) < n) {
      if (!hand_over()) return nullptr;
      if (n > current_.size) {
        current_ = Buffer(n);
        at_ = current_.data.get();
      }
    }
    return at_;
  }
  // The bytes writable at what room() returned last (at least the n asked).
  size_t room_left() const { return size_t(current_.data.get() + current_.size - at_); }
  // The end of what was written into room().
  void done(char* end) { at_ = end; }
  // Hands over what is buffered and waits until it is written; false when
  // the sink refused any chunk.
  bool finish() {
    hand_over();
    if (thread_) ok_ = thread_->finish() && ok_;
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  struct Buffer {
    explicit Buffer(size_t n = 0) : data(n ? new char[n] : nullptr), size(n) {}
    std::unique_ptr<char[]> data;
    size_t size;
  };

  bool hand_over() {
    const size_t n = size_t(at_ - current_.data.get());
    if (ok_ && n > 0) {
      if (thread_) {
        ok_ = thread_->hand(current_.data.get(), n);
        std::swap(current_, spare_);
      } else {
        ok_ = sink_(current_.data.get(), n);
      }
    }
    at_ = current_.data.get();
    return ok_;
  }

  ByteSink sink_;
  Buffer current_, spare_;
  char* at_;
  bool ok_ = true;
  std::unique_ptr<SinkThread> thread_;  // declared last: stopped first
};
