// The bytes of a layout file, handed to a sink a chunk at a time.
//
// A writer asks for room() before each record, at most the record's
// largest size, writes the record through the pointer it gets and passes
// the end to done(). Room is made by handing what is buffered to the sink
// first, so that a chunk always ends between two records (OASIS compresses
// chunks into blocks that must hold whole records); a record larger than
// the buffer grows it. After a refused chunk ok() is false and nothing more
// is handed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/byte_sink.h"

class LayoutBytes {
 public:
  static constexpr size_t kChunk = size_t(1) << 20;

  explicit LayoutBytes(ByteSink sink, size_t chunk = kChunk)
      : sink_(std::move(sink)), capacity_(chunk), buffer_(new char[chunk]), at_(buffer_.get()) {}

  // At least n writable bytes, or null once the sink has refused.
  char* room(size_t n) {
    if (size_t(buffer_.get() + capacity_ - at_) < n) {
      if (!hand_over()) return nullptr;
      if (n > capacity_) {
        buffer_.reset(new char[n]);
        capacity_ = n;
        at_ = buffer_.get();
      }
    }
    return at_;
  }
  // The end of what was written into room().
  void done(char* end) { at_ = end; }
  // Hands over what is buffered; false when the sink refused any chunk.
  bool finish() { return hand_over(); }
  bool ok() const { return ok_; }

 private:
  bool hand_over() {
    const size_t n = size_t(at_ - buffer_.get());
    if (ok_ && n > 0) ok_ = sink_(buffer_.get(), n);
    at_ = buffer_.get();
    return ok_;
  }

  ByteSink sink_;
  size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  char* at_;
  bool ok_ = true;
};
