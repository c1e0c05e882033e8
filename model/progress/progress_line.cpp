#include "model/progress/progress_line.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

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

}  // namespace

// The run's status line: where and how it is drawn (decided once, on first
// use) and its live levels.
struct StatusLine {
  std::mutex mutex;
  // Read without the lock by due(); changed only by use_terminal().
  std::atomic<std::FILE*> out{nullptr};  // nullptr: nothing is shown
  std::atomic<double (*)()> clock{steady_seconds};
  std::atomic<double> last_draw{0.0};
  // Under the lock.
  int columns = 80;
  bool restore = false;  // standard output shares the terminal
  bool drawn = false;    // the line holds a status now
  ProgressLine* outermost = nullptr;
  ProgressLine* innermost = nullptr;

  static StatusLine& get() {
    static StatusLine* line = [] {
      auto* l = new StatusLine;  // never destroyed: levels may end during exit
      l->use_environment();
      return l;
    }();
    return *line;
  }
  void use_environment() {
    columns = 80;
    restore = false;
    clock.store(steady_seconds);
    out.store(nullptr);
    if (!isatty(STDERR_FILENO)) return;
    struct winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) columns = size.ws_col;
    restore = same_terminal(STDOUT_FILENO, STDERR_FILENO);
    out.store(stderr);
  }
  double now() const { return clock.load(std::memory_order_relaxed)(); }

  // Needs the lock.
  void add(ProgressLine* level) {
    level->outer_ = innermost;
    (innermost != nullptr ? innermost->inner_ : outermost) = level;
    innermost = level;
  }
  void remove(ProgressLine* level) {
    (level->outer_ != nullptr ? level->outer_->inner_ : outermost) = level->inner_;
    (level->inner_ != nullptr ? level->inner_->outer_ : innermost) = level->outer_;
  }
  // Erases the status and writes back what standard output had shown.
  void clear(const std::string& stdout_line) {
    std::FILE* to = out.load();
    if (to == nullptr || !drawn) return;
    std::fputs("\r\x1b[K", to);
    if (restore) std::fputs(stdout_line.c_str(), to);
    std::fflush(to);
    drawn = false;
  }
  void draw() {
    std::FILE* to = out.load();
    if (to == nullptr) return;
    std::string line;
    for (const ProgressLine* p = outermost; p != nullptr; p = p->inner_) {
      if (p->text_.empty()) continue;
      if (!line.empty()) line += " | ";
      line += p->text_;
    }
    // A line longer than the terminal would wrap, and the carriage return
    // would then rewrite only its last row.
    if (int(line.size()) > columns - 1) line.resize(size_t(columns - 1));
    // What standard output still holds must reach the terminal before the
    // status covers it, or it would appear after the restored text.
    std::fflush(stdout);
    std::fputs("\r", to);
    std::fputs(line.c_str(), to);
    std::fputs("\x1b[K", to);
    std::fflush(to);
    drawn = true;
    last_draw.store(now(), std::memory_order_relaxed);
  }
};

ProgressLine::ProgressLine(std::string stdout_line) : stdout_line_(std::move(stdout_line)) {
  StatusLine& t = StatusLine::get();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (stdout_line_.empty() && t.innermost != nullptr) stdout_line_ = t.innermost->stdout_line_;
  start_ = t.now();
  // The first drawing waits a tenth of a second after the outermost work
  // began: short work shows nothing.
  if (t.outermost == nullptr) t.last_draw.store(start_, std::memory_order_relaxed);
  t.add(this);
}

ProgressLine::~ProgressLine() {
  StatusLine& t = StatusLine::get();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.remove(this);
  t.clear(stdout_line_);
}

bool ProgressLine::due() const {
  const StatusLine& t = StatusLine::get();
  return t.out.load(std::memory_order_relaxed) != nullptr &&
         t.now() - t.last_draw.load(std::memory_order_relaxed) >= kRedrawSeconds;
}

void ProgressLine::set(const std::string& text) {
  StatusLine& t = StatusLine::get();
  std::lock_guard<std::mutex> lock(t.mutex);
  text_ = text;
}

void ProgressLine::set_stdout_line(const std::string& text) {
  StatusLine& t = StatusLine::get();
  std::lock_guard<std::mutex> lock(t.mutex);
  stdout_line_ = text;
}

void ProgressLine::show(const std::string& text) {
  StatusLine& t = StatusLine::get();
  std::lock_guard<std::mutex> lock(t.mutex);
  text_ = text;
  t.draw();
}

bool ProgressLine::hide() {
  StatusLine& t = StatusLine::get();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::FILE* to = t.out.load();
  if (to == nullptr || !t.drawn) return false;
  std::fputs("\r\x1b[K", to);
  std::fflush(to);
  t.drawn = false;
  return true;
}

double ProgressLine::elapsed() const { return StatusLine::get().now() - start_; }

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
  StatusLine& t = StatusLine::get();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.use_environment();
  if (terminal != nullptr) {
    t.out.store(terminal);
    t.columns = columns;
    t.restore = restore;
  }
  if (clock != nullptr) t.clock.store(clock);
  t.drawn = false;
}
