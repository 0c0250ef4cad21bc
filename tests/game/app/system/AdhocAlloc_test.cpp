/*
 * Checks the byte limit of the ad-hoc handler pool, its count under several threads, and a compare
 * that returns 1 for equal bytes.
 */
#include "game/app/system/AdhocAlloc.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(AdhocAllocTest, TheHandlersPoolIsBoundedAndTakesBlocksFromAnyThread) {
  // Leaves 16 bytes: 17 are refused, 16 fill the pool exactly.
  void* most = AdhocHandlerAlloc(kAdhocHandlerPoolBytes - 16);
  ASSERT_NE(most, nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(most)[100], 0);
  EXPECT_EQ(AdhocHandlerAlloc(17), nullptr);
  void* rest = AdhocHandlerAlloc(16);
  EXPECT_NE(rest, nullptr);
  EXPECT_EQ(AdhocHandlerAlloc(1), nullptr);
  AdhocHandlerFree(most);
  AdhocHandlerFree(rest);
  EXPECT_EQ(AdhocHandlerBytesInUse(), 0u);

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) AdhocHandlerFree(AdhocHandlerAlloc(1000));
    });
  }
  for (std::thread& thread : threads) thread.join();
  // An update lost between the threads would leave the count off zero.
  EXPECT_EQ(AdhocHandlerBytesInUse(), 0u);
  AdhocHandlerFree(nullptr);
}

TEST(AdhocAllocTest, MemEqualComparesTheGivenBytes) {
  const char a[] = "abcd";
  const char b[] = "abcx";
  EXPECT_EQ(AdhocMemEqual(a, b, 3), 1);
  EXPECT_EQ(AdhocMemEqual(a, b, 4), 0);
}

}  // namespace
