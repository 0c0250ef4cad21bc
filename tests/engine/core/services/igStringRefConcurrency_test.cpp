// Interning and releasing from two threads under the pool's lock: equal
// texts stay shared, counts balance and every block comes back.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefHeader.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolContainer.h"
#include "engine/core/services/igStringRefPoolTable.h"
#include "tests/engine/core/services/igStringRefPoolFixture.h"

namespace Gap::Core {
namespace {

class StringRefConcurrencyTest : public igStringRefPoolFixture {
 protected:
  void SetUp() override {
    igStringRefPoolFixture::SetUp();
    igStringRefPool::enableLock(true);
  }
  void TearDown() override {
    igStringRefPool::enableLock(false);
    igStringRefPoolFixture::TearDown();
  }
};

TEST_F(StringRefConcurrencyTest, TwoThreadsInternAndReleaseTheSameTexts) {
  // Few shared names, so that one thread often releases the last reference of
  // a text while the other interns it again; plus names of each thread's own
  // that fill and empty further containers.
  constexpr int kRounds = 20000;
  constexpr int kShared = 8;
  constexpr int kHeld = 64;
  auto work = [this](int thread) {
    std::vector<igStringRef> held(kHeld);
    for (int round = 0; round < kRounds; ++round) {
      const int slot = (round * 7 + thread) % kHeld;
      const std::string text = round % 3 == 0 ? std::string(300 + round % 50, 'a' + thread) + std::to_string(round % 97)
                                              : "shared" + std::to_string(round % kShared);
      igStringRef ref;
      ref.adopt(pool->intern(text.c_str()));
      ASSERT_STREQ(ref.getString(), text.c_str());
      held[slot] = ref;
    }
  };
  std::thread first(work, 0);
  std::thread second(work, 1);
  first.join();
  second.join();

  EXPECT_EQ(pool->table->count, 0u);
  // Emptied containers were freed, but for one spare at most.
  int containers = 0;
  for (igStringRefPoolContainer* c = pool->firstContainer; c; c = c->next, ++containers) {
    EXPECT_TRUE(c->isEmpty);
    EXPECT_EQ(c->freeList, c->dataEnd);
  }
  EXPECT_LE(containers, 1);
}

TEST_F(StringRefConcurrencyTest, ALastReleaseRacingAnInternNeverFreesALiveText) {
  // Both threads take and drop the same two texts at once, so that one often
  // drops the last count while the other is finding the text again.
  constexpr int kRounds = 20000;
  auto work = [this](int thread) {
    const char* texts[2] = {"racing text", "other text"};
    for (int round = 0; round < kRounds; ++round) {
      igStringRef ref;
      ref.adopt(pool->intern(texts[(round + thread) % 2 == 0 ? 0 : 1]));
      ASSERT_STREQ(ref.getString(), texts[(round + thread) % 2 == 0 ? 0 : 1]);
    }
  };
  std::thread first(work, 0);
  std::thread second(work, 1);
  first.join();
  second.join();
  EXPECT_EQ(pool->table->count, 0u);
}

TEST_F(StringRefConcurrencyTest, SharedTextsKeepOneCopyWhileBothThreadsHoldThem) {
  constexpr int kTexts = 500;
  std::vector<igStringRef> held[2];
  auto work = [this, &held](int thread) {
    for (int i = 0; i < kTexts; ++i) {
      const int index = thread == 0 ? i : kTexts - 1 - i;
      igStringRef ref;
      ref.adopt(pool->intern(("name" + std::to_string(index)).c_str()));
      held[thread].push_back(ref);
    }
  };
  std::thread first(work, 0);
  std::thread second(work, 1);
  first.join();
  second.join();

  ASSERT_EQ(pool->table->count, static_cast<uint32_t>(kTexts));
  for (int i = 0; i < kTexts; ++i) {
    const igStringRef& mine = held[0][i];
    const igStringRef& theirs = held[1][kTexts - 1 - i];
    EXPECT_EQ(mine.getString(), theirs.getString()) << i;
    EXPECT_EQ(mine.getHeader()->refCount, 2) << i;
  }
}

}  // namespace
}  // namespace Gap::Core
