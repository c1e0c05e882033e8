/*
 * Feeds 1 MiB chunks through a wrapped sink under a fake clock and compares the exact bytes that
 * reach an in-memory terminal.
 */
#include "app/write_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double fake_now = 0.0;
double fake_clock() { return fake_now; }

// Writes `chunks` chunks of 1 MiB, a second apart, with the status line
// drawn into memory; returns what the terminal got.
std::string terminal_after(int chunks, int64_t total, int64_t* passed_on) {
  char* buf = nullptr;
  size_t size = 0;
  std::FILE* terminal = open_memstream(&buf, &size);
  ProgressLine::use_terminal(terminal, 200, fake_clock, false);
  {
    // Both owners of the progress state end with this block, while the terminal is still open to
    // take the final clearing sequence.
    WriteProgress progress("big.svg", total);
    ByteSink sink = progress.wrap([passed_on](const char*, size_t n) {
      *passed_on += int64_t(n);
      return true;
    });
    std::vector<char> chunk(size_t(1) << 20, 'x');
    for (int k = 0; k < chunks; ++k) {
      fake_now += 1.0;
      EXPECT_TRUE(sink(chunk.data(), chunk.size()));
    }
  }
  // Closing the memory stream brings buf and size up to date, so it precedes the copy; the buffer
  // is then the caller's to free.
  std::fclose(terminal);
  std::string text(buf, size);
  std::free(buf);
  ProgressLine::use_terminal(nullptr, 0, nullptr, false);
  return text;
}

TEST(WriteProgressTest, LargeOutputsOnly) {
  int64_t passed = 0;
  // Chunk 100 brings the count exactly to the limit, which is not beyond it, so only chunks 101
  // and 102 draw.
  std::string text = terminal_after(102, -1, &passed);
  EXPECT_EQ(passed, int64_t(102) << 20);
  // Shown from the first chunk beyond 100 MiB on, then cleared.
  EXPECT_EQ(text, "\rwriting big.svg: 101.0 MiB\x1b[K\rwriting big.svg: 102.0 MiB\x1b[K\r\x1b[K");

  text = terminal_after(3, int64_t(200) << 20, &passed);
  EXPECT_EQ(text, "\rwriting big.svg: 1.0 MiB of 200.0 MiB\x1b[K\rwriting big.svg: 2.0 MiB of 200.0 MiB"
                  "\x1b[K\rwriting big.svg: 3.0 MiB of 200.0 MiB\x1b[K\r\x1b[K");

  // A known total of 50 MiB is under the limit, so nothing is drawn.
  EXPECT_EQ(terminal_after(5, int64_t(50) << 20, &passed), "");
}

TEST(WriteProgressTest, ARefusedChunkIsPassedBack) {
  WriteProgress progress("x.svg");
  ByteSink sink = progress.wrap([](const char*, size_t) { return false; });
  EXPECT_FALSE(sink("a", 1));
}

}  // namespace
