// The text of SVG pictures: a writer that hands its bytes to a sink a
// megabyte at a time, and the path data of one <path> element written with
// the shortest commands.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/byte_sink.h"

// Collects the text and hands it to the sink a chunk at a time. After a
// refused chunk everything else is dropped and ok() stays false, so that
// the writers can stop early.
class SvgText {
 public:
  static constexpr size_t kChunk = size_t(1) << 20;

  explicit SvgText(const ByteSink& sink) : sink_(sink) { buf_.reserve(kChunk + 4096); }

  SvgText& operator<<(const char* text) {
    buf_ += text;
    return spill();
  }
  SvgText& operator<<(char c) {
    buf_ += c;
    return spill();
  }
  SvgText& operator<<(int64_t v) {
    char digits[24];
    buf_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    return spill();
  }
  SvgText& operator<<(int v) { return *this << int64_t(v); }
  // The shortest text that reads back as the same double.
  SvgText& operator<<(double v) {
    char digits[32];
    buf_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    return spill();
  }
  bool ok() const { return ok_; }
  bool finish() {
    if (ok_ && !buf_.empty()) ok_ = sink_(buf_.data(), buf_.size());
    buf_.clear();
    return ok_;
  }

 private:
  SvgText& spill() {
    if (buf_.size() >= kChunk) finish();
    return *this;
  }
  const ByteSink& sink_;
  std::string buf_;
  bool ok_ = true;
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
