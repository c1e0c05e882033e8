// The text of SVG pictures: a writer that hands its bytes to a sink a
// megabyte at a time, and the path data of one <path> element written with
// the shortest commands.
#pragma once

#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/util/byte_sink.h"
#include "model/util/chunk_buffer.h"

// Collects the text in the chunk buffer (chunk_buffer.h) and hands it to
// the sink a chunk at a time. After a refused chunk everything else is
// dropped and ok() stays false, so that the writers can stop early.
class SvgText {
 public:
  static constexpr size_t kChunk = size_t(1) << 20;
  static constexpr size_t kSlack = 4096;

  // No single write is longer than kSlack, so every chunk but the last
  // holds at least kChunk bytes and less than kChunk + kSlack.
  explicit SvgText(const ByteSink& sink) : out_(sink, kChunk + kSlack - 1) {}

  SvgText& operator<<(const char* text) { return put(text, std::strlen(text)); }
  SvgText& operator<<(char c) { return put(&c, 1); }
  SvgText& operator<<(int64_t v) {
    const size_t kDigits = 24;
    if (char* at = out_.room(kDigits)) out_.done(std::to_chars(at, at + kDigits, v).ptr);
    return *this;
  }
  SvgText& operator<<(int v) { return *this << int64_t(v); }
  // The shortest text that reads back as the same double.
  SvgText& operator<<(double v) {
    const size_t kDigits = 32;
    if (char* at = out_.room(kDigits)) out_.done(std::to_chars(at, at + kDigits, v).ptr);
    return *this;
  }
  bool ok() const { return out_.ok(); }
  // Hands over what is buffered; false once the sink has refused a chunk.
  bool finish() { return out_.finish(); }

 private:
  SvgText& put(const char* text, size_t n) {
    assert(n <= kSlack);
    if (char* at = out_.room(n)) {
      std::memcpy(at, text, n);
      out_.done(at + n);
    }
    return *this;
  }
  ChunkBuffer out_;
};

// The value of one `d` attribute, in whole user units. Moves are absolute
// or relative, whichever is shorter; lines are relative (h, v, l); a
// command letter is left out where the previous one repeats; numbers are
// separated only where a digit would run into a digit.
//
// Invariant: (x_, y_) is the current point of the path as a renderer
// tracks it, also after a close (z returns to the subpath's start).
class SvgPathData {
 public:
  explicit SvgPathData(SvgText& out) : out_(out) {}

  // Starts a subpath at (x, y).
  void move_to(int64_t x, int64_t y);
  // A line by (dx, dy): h, v or l. (0, 0) writes "h0", the zero-length
  // line that round and square caps draw as a dot.
  void line_by(int64_t dx, int64_t dy);
  // Closes the subpath back to its start.
  void close();
  // Bytes written since construction.
  size_t size() const { return size_; }

 private:
  void command(char c);
  void number(int64_t v);

  SvgText& out_;
  size_t size_ = 0;
  char last_command_ = 0;  // repeats implicitly when the next numbers follow
  bool after_digit_ = false;
  bool started_ = false;
  int64_t x_ = 0, y_ = 0;              // current point
  int64_t start_x_ = 0, start_y_ = 0;  // of the current subpath
};
