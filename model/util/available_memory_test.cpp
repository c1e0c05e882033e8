/*
 * Feeds memory_budget() hand-built limits, then sets a real RLIMIT_AS on the running process to
 * see that read_memory_limits() and available_memory_bytes() notice it. The second test changes
 * state of the whole process, so it must put the old limit back.
 */
#include "model/util/available_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

constexpr int64_t GB = int64_t(1) << 30;
constexpr int64_t kNone = MemoryLimits::kNoLimit;

TEST(MemoryBudget, TheTightestLimitLessAMarginDecides) {
  struct Case {
    const char* name;
    MemoryLimits limits;
    int64_t room;  // before the margin
  };
  // A negative room means that no limit applies. For the data segment, 16, 20 - 1 and 4 - 3 GiB
  // leave 1 GiB as the least, and the budget is 15/16 of that.
  const Case cases[] = {
      {"physical memory only", {16 * GB, kNone, 0, kNone, 0, kNone}, 16 * GB},
      {"address space less what is mapped", {16 * GB, 6 * GB, 1 * GB, kNone, 0, kNone}, 5 * GB},
      {"data segment less the data mapped", {16 * GB, 20 * GB, 1 * GB, 4 * GB, 3 * GB, kNone}, 1 * GB},
      {"cgroup room", {16 * GB, kNone, 0, kNone, 0, 2 * GB}, 2 * GB},
      {"a limit already exceeded", {16 * GB, 1 * GB, 2 * GB, kNone, 0, kNone}, 0},
      {"nothing known", {kNone, kNone, 0, kNone, 0, kNone}, -1},
  };
  for (const Case& c : cases) {
    const int64_t budget = memory_budget(c.limits);
    if (c.room < 0)
      EXPECT_GT(budget, int64_t(1) << 60) << c.name;
    else
      EXPECT_EQ(budget, c.room - c.room / 16) << c.name;
  }
}

TEST(MemoryBudget, ReadsTheAddressSpaceLimitOfThisProcess) {
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  MemoryLimits before = read_memory_limits();
  ASSERT_GT(before.mapped, 0);
  struct rlimit tight = old;
  tight.rlim_cur = rlim_t(before.mapped + (int64_t(256) << 20));
  // The soft limit cannot be set above the hard one, so setrlimit would fail.
  if (old.rlim_max != RLIM_INFINITY && tight.rlim_cur > old.rlim_max) GTEST_SKIP() << "hard limit too low";
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  const MemoryLimits limited = read_memory_limits();
  const int64_t budget = available_memory_bytes();
  // Restored before the checks, so that they don't allocate under the tight limit.
  ASSERT_EQ(setrlimit(RLIMIT_AS, &old), 0);
  EXPECT_EQ(limited.address_space, int64_t(tight.rlim_cur));
  // The room is what the limit leaves beyond the mapping, give or take the
  // little this test mapped meanwhile.
  EXPECT_LE(budget, int64_t(256) << 20);
  EXPECT_GT(budget, int64_t(128) << 20);
}

}  // namespace
