#include "model/progress/progress_line.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

double fake_now = 0.0;
double fake_clock() { return fake_now; }

// Draws into memory as if standard error were a terminal of 40 columns.
class ProgressLineTest : public testing::Test {
 protected:
  void SetUp() override { start(true); }
  void TearDown() override {
    std::fclose(file_);
    std::free(buf_);
    ProgressLine::use_terminal(nullptr, 0, nullptr, false);
  }
  void start(bool restore) {
    fake_now = 100.0;
    file_ = open_memstream(&buf_, &size_);
    ProgressLine::use_terminal(file_, 40, fake_clock, restore);
  }
  std::string text() {
    std::fflush(file_);
    return std::string(buf_, size_);
  }
  std::FILE* file_ = nullptr;
  char* buf_ = nullptr;
  size_t size_ = 0;
};

TEST_F(ProgressLineTest, AtMostTenDrawingsASecondAndClearedAtTheEnd) {
  {
    ProgressLine line;
    EXPECT_FALSE(line.due());  // short work shows nothing
    fake_now += 0.0625;
    EXPECT_FALSE(line.due());
    fake_now += 0.0625;
    ASSERT_TRUE(line.due());
    line.show("routing: 1 of 9 pins");
    EXPECT_FALSE(line.due());
    fake_now += 0.0625;
    EXPECT_FALSE(line.due());
    fake_now += 0.0625;
    EXPECT_TRUE(line.due());
    EXPECT_EQ(line.elapsed(), 0.25);
  }
  EXPECT_EQ(text(), "\rrouting: 1 of 9 pins\x1b[K\r\x1b[K");
}

// Erased before a piece of standard output, without writing back the partial
// line that the piece is about to rewrite; erased only once.
TEST_F(ProgressLineTest, HiddenBeforeStandardOutput) {
  {
    ProgressLine line("1/4 done");
    EXPECT_FALSE(line.hide());  // nothing drawn yet
    line.show("routing: 5 of 9 nodes");
    EXPECT_TRUE(line.hide());
    EXPECT_FALSE(line.hide());
    line.set_stdout_line("2/4 done");
    line.show("routing: 9 of 9 nodes");
  }
  EXPECT_EQ(text(),
            "\rrouting: 5 of 9 nodes\x1b[K\r\x1b[K"
            "\rrouting: 9 of 9 nodes\x1b[K\r\x1b[K2/4 done");
}

TEST_F(ProgressLineTest, LevelsShowOutermostFirstAndRestoreTheOutputLine) {
  ProgressLine search("Checking 19x19...");
  search.set("search: interval 3");
  {
    ProgressLine flow;
    fake_now += 1.0;
    flow.show("max flow: phase 2");
    EXPECT_EQ(text(), "\rsearch: interval 3 | max flow: phase 2\x1b[K");
  }
  // Ending the inner level clears the line and writes back the partial
  // standard output line the inner level inherited.
  EXPECT_EQ(text(), "\rsearch: interval 3 | max flow: phase 2\x1b[K\r\x1b[KChecking 19x19...");
}

// Levels of different threads end in any order: a level that outlives the
// one begun before it is still shown, alone, and ending it leaves no level.
TEST_F(ProgressLineTest, LevelsMayEndOutOfOrder) {
  auto writer = std::make_unique<ProgressLine>();
  writer->set("writing a.txt");
  auto picture = std::make_unique<ProgressLine>();
  picture->show("writing a.png");
  writer.reset();
  picture->show("writing a.png: 1 MiB");
  picture.reset();
  ProgressLine next;
  next.show("next");
  EXPECT_EQ(text(),
            "\rwriting a.txt | writing a.png\x1b[K\r\x1b[K"
            "\rwriting a.png: 1 MiB\x1b[K\r\x1b[K"
            "\rnext\x1b[K");
}

std::atomic<double> shared_now{0.0};
double shared_clock() { return shared_now.load(); }

// Four threads open, show and end levels at once: every drawing is whole
// (no thread's bytes inside another's) and names only live texts.
TEST_F(ProgressLineTest, ThreadsShareTheLine) {
  ProgressLine::use_terminal(file_, 200, shared_clock, false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        ProgressLine level;
        shared_now.store(shared_now.load() + 0.05);
        if (level.due() || i % 3 == 0) level.show("t" + std::to_string(t) + " step " + std::to_string(i));
        level.set("t" + std::to_string(t));
        level.hide();
      }
    });
  for (std::thread& t : threads) t.join();
  const std::string drawn = text();
  const std::regex piece("(\\r((t[0-3]( step [0-9]+)?)( \\| t[0-3]( step [0-9]+)?)*)?\\x1b\\[K)*");
  EXPECT_TRUE(std::regex_match(drawn, piece)) << drawn.substr(0, 400);
  EXPECT_NE(drawn.find("t3 step 198"), std::string::npos);
}

TEST_F(ProgressLineTest, LongLinesAreCutToTheTerminalWidth) {
  ProgressLine line;
  fake_now += 1.0;
  line.show(std::string(100, 'x'));
  EXPECT_EQ(text(), "\r" + std::string(39, 'x') + "\x1b[K");
}

TEST_F(ProgressLineTest, NoRestoreWhenStandardOutputIsElsewhere) {
  std::fclose(file_);
  std::free(buf_);
  start(false);
  {
    ProgressLine line("Computing solution...");
    fake_now += 1.0;
    line.show("routing");
  }
  EXPECT_EQ(text(), "\rrouting\x1b[K\r\x1b[K");
}

TEST_F(ProgressLineTest, NothingWithoutATerminal) {
  ProgressLine::use_terminal(nullptr, 0, fake_clock, false);  // the test's stderr is no terminal
  if (isatty(2)) GTEST_SKIP() << "standard error is a terminal";
  ProgressLine line;
  fake_now += 5.0;
  EXPECT_FALSE(line.due());
  line.show("hidden");
  EXPECT_EQ(text(), "");
}

TEST(ProgressLineText, Durations) {
  EXPECT_EQ(ProgressLine::duration(0.2), "0s");
  EXPECT_EQ(ProgressLine::duration(59.4), "59s");
  EXPECT_EQ(ProgressLine::duration(125), "2m05s");
  EXPECT_EQ(ProgressLine::duration(3 * 3600 + 20 * 60 + 7), "3h20m");
  EXPECT_EQ(ProgressLine::duration(-4), "0s");
}

}  // namespace
