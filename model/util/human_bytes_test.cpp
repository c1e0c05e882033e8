/*
 * Checks the unit steps and the values past the last unit.
 */
#include "model/util/human_bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(HumanBytesTest, BinaryUnitsWithOneDecimal) {
  struct Case {
    double bytes;
    const char* text;
  };
  // 1.25 is exact in binary, so its tie rounds to even: 1.2, not 1.3.
  const Case cases[] = {
      {0, "0 bytes"},           {1023, "1023 bytes"},        {1024, "1.0 KiB"},
      {1536, "1.5 KiB"},        {100.0 * (1 << 20), "100.0 MiB"}, {1.25 * (1 << 30), "1.2 GiB"},
      {1e21, "867.4 EiB"},      {1e30, "867361737988.4 EiB"},
  };
  for (const Case& c : cases) EXPECT_EQ(human_bytes(c.bytes), c.text) << c.bytes;
}

}  // namespace
