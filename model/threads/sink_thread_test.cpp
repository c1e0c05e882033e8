#include "model/threads/sink_thread.h"

#include <new>
#include <string>

#include <gtest/gtest.h>

TEST(SinkThread, ChunksArriveWholeAndInOrder) {
  std::string written;
  SinkThread t([&written](const char* data, size_t size) {
    written.append(data, size);
    return true;
  });
  const std::string a = "first ", b = "second";
  EXPECT_TRUE(t.hand(a.data(), a.size()));
  EXPECT_TRUE(t.hand(b.data(), b.size()));
  EXPECT_TRUE(t.finish());
  EXPECT_EQ(written, "first second");
}

// A sink that throws on the writing thread: the producer gets the
// exception at its next call, later chunks are dropped, and the process
// goes on (an exception leaving the thread would end it).
TEST(SinkThread, ASinkThatThrowsFailsTheProducerNotTheProcess) {
  int calls = 0;
  SinkThread t([&calls](const char*, size_t) -> bool {
    ++calls;
    throw std::bad_alloc();
  });
  EXPECT_TRUE(t.hand("a", 1));
  EXPECT_THROW(t.finish(), std::bad_alloc);
  EXPECT_FALSE(t.hand("b", 1));
  EXPECT_FALSE(t.finish());
  EXPECT_EQ(calls, 1);
}

TEST(SinkThread, AThrowReachesTheNextHand) {
  SinkThread t([](const char*, size_t) -> bool { throw std::bad_alloc(); });
  EXPECT_TRUE(t.hand("a", 1));
  EXPECT_THROW(t.hand("b", 1), std::bad_alloc);
}

TEST(SinkThread, ARefusedChunkStopsTheRest) {
  int calls = 0;
  SinkThread t([&calls](const char*, size_t) {
    ++calls;
    return false;
  });
  EXPECT_TRUE(t.hand("a", 1));
  EXPECT_FALSE(t.hand("b", 1));
  EXPECT_FALSE(t.finish());
  EXPECT_EQ(calls, 1);
}
