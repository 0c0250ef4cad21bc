// The hash index under the texts that stress it: texts of one hash, texts
// of one home slot and texts enough to double the index while held, each
// released in random order and interned again. Held texts keep their one
// copy throughout, released ones are no longer found, and the ordered view
// lists exactly the held texts by strcmp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefHeader.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolContainer.h"
#include "engine/core/services/igStringRefPoolTable.h"
#include "engine/core/services/igTextHash.h"
#include "tests/engine/core/services/igStringRefPoolFixture.h"

namespace Gap::Core {
namespace {

// Pairs of texts with equal hashes.
std::vector<std::string> equalHashTexts() {
  const std::vector<std::string> texts = {"n41134", "n45670", "n41135", "n45671", "n41136", "n45672"};
  for (size_t i = 0; i < texts.size(); i += 2)
    EXPECT_EQ(igHashText(texts[i].c_str()), igHashText(texts[i + 1].c_str()));
  return texts;
}

// Texts whose hashes agree in their low 13 bits: one home slot in every
// index up to 8,192 slots.
std::vector<std::string> oneHomeTexts() {
  std::vector<std::string> texts;
  for (int i = 0; texts.size() < 40; ++i) {
    const std::string text = "h" + std::to_string(i);
    if ((igHashText(text.c_str()) & 0x1FFF) == 0x0ABC) texts.push_back(text);
  }
  return texts;
}

// Texts whose hashes agree in their high 13 bits: homes at most one slot
// apart in every index up to 8,192 slots.
std::vector<std::string> nearHomeTexts() {
  std::vector<std::string> texts;
  for (int i = 0; texts.size() < 40; ++i) {
    const std::string text = "k" + std::to_string(i);
    if ((igHashText(text.c_str()) >> 19) == 0x0ABC) texts.push_back(text);
  }
  return texts;
}

// Enough texts to double the index twice from its first size.
std::vector<std::string> growingTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 3 * static_cast<int>(igStringRefPool::kInitialCapacity); ++i)
    texts.push_back("g" + std::to_string(i));
  return texts;
}

class StringRefPoolIndexTest : public igStringRefPoolFixture {
 protected:
  void expectPoolHolds(const std::vector<std::string>& texts, const std::vector<igStringRef>& refs) {
    std::vector<std::string> held;
    for (size_t i = 0; i < texts.size(); ++i) {
      uint32_t slot = 0;
      igStringRefHeader* found = pool->table->find(texts[i].c_str(), &slot);
      if (refs[i].isPooled()) {
        EXPECT_EQ(found, refs[i].getHeader()) << texts[i];
        held.push_back(texts[i]);
      } else {
        EXPECT_EQ(found, nullptr) << texts[i];
      }
    }
    std::sort(held.begin(), held.end(),
              [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    ASSERT_EQ(pool->table->count, held.size());
    ASSERT_EQ(pool->table->slots, held.size());
    for (size_t i = 0; i < held.size(); ++i) EXPECT_STREQ(pool->table->entries[i]->getText(), held[i].c_str()) << i;
  }
};

TEST_F(StringRefPoolIndexTest, CollidingAndGrowingTextsSurviveRandomReleaseAndReintern) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
  };
  const Case cases[] = {{"equal hashes", equalHashTexts()},
                        {"one home slot", oneHomeTexts()},
                        {"neighbouring home slots", nearHomeTexts()},
                        {"index doubles", growingTexts()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renewPool();
    const size_t n = c.texts.size();
    std::vector<igStringRef> refs;
    std::vector<const char*> copies;
    for (const std::string& text : c.texts) {
      refs.push_back(intern(text.c_str()));
      copies.push_back(refs.back().getString());
      // Every earlier text keeps its copy while the index fills and grows.
      if (refs.size() % 512 == 0) {
        for (size_t i = 0; i < refs.size(); ++i) ASSERT_EQ(intern(c.texts[i].c_str()).getString(), copies[i]);
      }
    }
    expectPoolHolds(c.texts, refs);

    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5u));
    const size_t checkEvery = std::max<size_t>(1, n / 8);
    for (size_t k = 0; k < n / 2; ++k) {
      refs[order[k]].release();
      if (k % checkEvery == 0) expectPoolHolds(c.texts, refs);
    }
    expectPoolHolds(c.texts, refs);
    for (size_t k = n / 2; k < n; ++k) {
      igStringRef again = intern(c.texts[order[k]].c_str());
      EXPECT_EQ(again.getString(), copies[order[k]]);
      EXPECT_EQ(again.getHeader()->refCount, 2);
    }

    // Released texts come back as new single copies, in another order.
    std::shuffle(order.begin(), order.begin() + n / 2, std::mt19937(9u));
    for (size_t k = 0; k < n / 2; ++k) {
      refs[order[k]] = intern(c.texts[order[k]].c_str());
      EXPECT_EQ(refs[order[k]].getHeader()->refCount, 1);
    }
    expectPoolHolds(c.texts, refs);
    refs.clear();
    EXPECT_EQ(pool->table->count, 0u);
    EXPECT_EQ(pool->table->slots, 0u);
  }
}

TEST_F(StringRefPoolIndexTest, AFreedBlockInAnEarlierContainerIsTakenFirst) {
  // Texts of one length fill three containers, so that the full ones leave
  // no block any such text fits.
  std::vector<igStringRef> refs;
  int containers = 0;
  while (containers < 3) {
    char text[32];
    std::snprintf(text, sizeof text, "filler%023d", static_cast<int>(refs.size()));
    refs.push_back(intern(text));
    containers = 0;
    for (igStringRefPoolContainer* c = pool->firstContainer; c; c = c->next) ++containers;
  }
  struct Case {
    const char* name;
    igStringRefPoolContainer* container;
    size_t length;
  };
  const Case cases[] = {{"second container, same length", pool->firstContainer->next, 29},
                        {"first container, shorter", pool->firstContainer, 5},
                        {"second container, shorter", pool->firstContainer->next, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto held = std::find_if(refs.begin(), refs.end(),
                             [&](const igStringRef& ref) { return ref.getHeader()->container == c.container; });
    ASSERT_NE(held, refs.end());
    const char* freed = held->getString();
    held->release();
    const std::string text(c.length, static_cast<char>('a' + (&c - cases)));
    *held = intern(text.c_str());
    EXPECT_EQ(held->getString(), freed);
  }
}

}  // namespace
}  // namespace Gap::Core
