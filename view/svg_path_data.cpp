#include "view/svg_path_data.h"

namespace {

int digits(int64_t v) {
  int n = v < 0 ? 2 : 1;  // the sign, and the last digit
  for (; v >= 10 || v <= -10; v /= 10) ++n;
  return n;
}

// The length of a command letter and two numbers, the second separated by
// a blank unless its sign separates it.
int pair_length(int64_t a, int64_t b) { return 1 + digits(a) + (b >= 0 ? 1 : 0) + digits(b); }

}  // namespace

void SvgPathData::command(char c) {
  if (c != last_command_) {
    out_ << c;
    ++size_;
    after_digit_ = false;
  }
  // After a move, numbers that follow draw lines: l after m, L after M.
  last_command_ = c == 'm' ? 'l' : c == 'M' ? 'L' : c;
}

void SvgPathData::number(int64_t v) {
  if (v >= 0 && after_digit_) {
    out_ << ' ';
    ++size_;
  }
  out_ << v;
  size_ += size_t(digits(v));
  after_digit_ = true;
}

void SvgPathData::move_to(int64_t x, int64_t y) {
  const int64_t dx = x - x_, dy = y - y_;
  last_command_ = 0;  // a move always names itself
  if (started_ && pair_length(dx, dy) <= pair_length(x, y)) {
    command('m');
    number(dx);
    number(dy);
  } else {
    command('M');
    number(x);
    number(y);
  }
  started_ = true;
  x_ = start_x_ = x;
  y_ = start_y_ = y;
}

void SvgPathData::line_by(int64_t dx, int64_t dy) {
  if (dy == 0) {
    command('h');
    number(dx);
  } else if (dx == 0) {
    command('v');
    number(dy);
  } else {
    command('l');
    number(dx);
    number(dy);
  }
  x_ += dx;
  y_ += dy;
}

void SvgPathData::close() {
  command('z');
  last_command_ = 0;
  x_ = start_x_;
  y_ = start_y_;
}
