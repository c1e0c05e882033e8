#include "model/progress/progress_line.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace {

const double kRedrawSeconds = 0.1;

double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool same_terminal(int a, int b) {
  struct stat sa, sb;
  return isatty(a) && isatty(b) && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 &&
         sa.st_rdev == sb.st_rdev;
}

// Where and how the line is drawn; decided once, on first use.
struct Terminal {
  std::FILE* out = nullptr;  // nullptr: nothing is shown
  int columns = 80;
  double (*clock)() = steady_seconds;
  bool restore = false;  // standard output shares the terminal
  double last_draw = 0.0;
  bool drawn = false;  // the line holds a status now
  ProgressLine* innermost = nullptr;

  static Terminal& get() {
    static Terminal t = from_environment();
    return t;
  }
  static Terminal from_environment() {
    Terminal t;
    if (!isatty(STDERR_FILENO)) return t;
    t.out = stderr;
    struct winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) t.columns = size.ws_col;
    t.restore = same_terminal(STDOUT_FILENO, STDERR_FILENO);
    return t;
  }
  // Erases the status and writes back what standard output had shown.
  void clear(const std::string& stdout_line) {
    if (!drawn) return;
    std::fputs("\r\x1b[K", out);
    if (restore) std::fputs(stdout_line.c_str(), out);
    std::fflush(out);
    drawn = false;
  }
};

}  // namespace

ProgressLine::ProgressLine(std::string stdout_line) : stdout_line_(std::move(stdout_line)) {
  Terminal& t = Terminal::get();
  outer_ = t.innermost;
  if (stdout_line_.empty() && outer_ != nullptr) stdout_line_ = outer_->stdout_line_;
  start_ = t.clock();
  // The first drawing waits a tenth of a second after the outermost work
  // began: short work shows nothing.
  if (outer_ == nullptr) t.last_draw = start_;
  t.innermost = this;
}

ProgressLine::~ProgressLine() {
  Terminal& t = Terminal::get();
  t.innermost = outer_;
  if (t.out != nullptr) t.clear(stdout_line_);
}

bool ProgressLine::due() const {
  const Terminal& t = Terminal::get();
  return t.out != nullptr && t.clock() - t.last_draw >= kRedrawSeconds;
}

void ProgressLine::show(const std::string& text) {
  text_ = text;
  if (Terminal::get().out != nullptr) draw();
}

bool ProgressLine::hide() {
  Terminal& t = Terminal::get();
  if (t.out == nullptr || !t.drawn) return false;
  std::fputs("\r\x1b[K", t.out);
  std::fflush(t.out);
  t.drawn = false;
  return true;
}

double ProgressLine::elapsed() const { return Terminal::get().clock() - start_; }

void ProgressLine::draw() {
  Terminal& t = Terminal::get();
  std::vector<const ProgressLine*> levels;
  for (const ProgressLine* p = t.innermost; p != nullptr; p = p->outer_)
    if (!p->text_.empty()) levels.push_back(p);
  std::string line;
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
    if (!line.empty()) line += " | ";
    line += (*it)->text_;
  }
  // A line longer than the terminal would wrap, and the carriage return
  // would then rewrite only its last row.
  if (int(line.size()) > t.columns - 1) line.resize(size_t(t.columns - 1));
  // What standard output still holds must reach the terminal before the
  // status covers it, or it would appear after the restored text.
  std::fflush(stdout);
  std::fputs("\r", t.out);
  std::fputs(line.c_str(), t.out);
  std::fputs("\x1b[K", t.out);
  std::fflush(t.out);
  t.drawn = true;
  t.last_draw = t.clock();
}

std::string ProgressLine::duration(double seconds) {
  const int64_t s = seconds < 0 ? 0 : int64_t(seconds + 0.5);
  char text[32];
  if (s < 60)
    std::snprintf(text, sizeof text, "%llds", (long long)s);
  else if (s < 3600)
    std::snprintf(text, sizeof text, "%lldm%02llds", (long long)(s / 60), (long long)(s % 60));
  else
    std::snprintf(text, sizeof text, "%lldh%02lldm", (long long)(s / 3600), (long long)(s / 60 % 60));
  return text;
}

void ProgressLine::use_terminal(std::FILE* terminal, int columns, double (*clock)(), bool restore) {
  Terminal& t = Terminal::get();
  t = Terminal::from_environment();
  if (terminal != nullptr) {
    t.out = terminal;
    t.columns = columns;
    t.restore = restore;
  }
  if (clock != nullptr) t.clock = clock;
}
