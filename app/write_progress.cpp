/*
 * Wraps a byte sink to count the bytes it accepts and show progress once the output is large.
 */
#include "app/write_progress.h"

#include <utility>

#include "model/util/human_bytes.h"

struct WriteProgress::State {
  std::string name;
  int64_t total;
  int64_t written = 0;
  ProgressLine line;
  State(std::string n, int64_t t) : name(std::move(n)), total(t) {}
};

WriteProgress::WriteProgress(std::string name, int64_t total)
    : state_(std::make_shared<State>(std::move(name), total)) {}

ByteSink WriteProgress::wrap(ByteSink sink) {
  // The returned sink shares the state, so it can outlive this object, and several sinks add to
  // one count.
  std::shared_ptr<State> s = state_;
  return [s, sink = std::move(sink)](const char* data, size_t n) {
    if (!sink(data, n)) return false;
    s->written += int64_t(n);
    // A negative total means unknown; the bytes written so far then decide.
    const int64_t size = s->total >= 0 ? s->total : s->written;
    if (size > kLargeOutputBytes && s->line.due())
      s->line.show("writing " + s->name + ": " + human_bytes(double(s->written)) +
                   (s->total >= 0 ? " of " + human_bytes(double(s->total)) : std::string()));
    return true;
  };
}
