/*
 * Checks how a bit mask grows, shrinks, fills and recovers from bad input by comparing its raw
 * 32-bit words with expected values. The fixture creates one mask in a pool of its own, and
 * words() copies the mask's storage so that a test can compare it whole. The failure test builds a
 * second mask in a tiny pool.
 */
#include "engine/core/object/igBitMask.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {
namespace {

class BitMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartReferenceModel();
    pool_ = std::make_unique<igScopedTestPool>();
    mask_ = static_cast<igBitMask*>(igMetaObject::createInstance(igBitMask::_Meta, pool_->get()));
  }
  void TearDown() override {
    // The mask was created from this pool, so it has to go before the pool does.
    mask_->release();
    pool_.reset();
  }
  std::vector<unsigned int> words() const {
    const auto* data = static_cast<const unsigned int*>(mask_->getData());
    return std::vector<unsigned int>(data, data + mask_->getCount());
  }

  std::unique_ptr<igScopedTestPool> pool_;
  igBitMask* mask_ = nullptr;
};

TEST_F(BitMaskTest, GrowingClearsTheNewBitsAndShrinkingKeepsThem) {
  ASSERT_EQ(mask_->setBitCount(40), 0);
  EXPECT_EQ(words(), (std::vector<unsigned int>{0, 0}));
  mask_->setAll();
  ASSERT_EQ(mask_->setBitCount(70), 0);
  // Growth clears from the old bit count, not from the new word: setAll() had also set bits 40 to
  // 63, and only bits 32 to 39 survive, hence 0xFF.
  EXPECT_EQ(words(), (std::vector<unsigned int>{0xFFFFFFFF, 0x000000FF, 0}));
  mask_->setAll();
  ASSERT_EQ(mask_->setBitCount(10), 0);
  EXPECT_EQ(words(), (std::vector<unsigned int>{0xFFFFFFFF}));
  EXPECT_EQ(mask_->_bitCount, 10u);
  ASSERT_EQ(mask_->setBitCount(64), 0);
  // Shrinking to 10 left stale ones above bit 9; growing again clears them, leaving 0x3FF.
  EXPECT_EQ(words(), (std::vector<unsigned int>{0x3FF, 0}));
}

TEST_F(BitMaskTest, BitsLiveInWordsFromTheLeastSignificantBit) {
  ASSERT_EQ(mask_->setBitCount(64), 0);
  mask_->setBit(0);
  mask_->setBit(33);
  mask_->setBit(64);  // outside the words: ignored
  EXPECT_EQ(words(), (std::vector<unsigned int>{1, 2}));
  EXPECT_TRUE(mask_->testBit(33));
  EXPECT_FALSE(mask_->testBit(32));
  mask_->clearAll();
  EXPECT_EQ(words(), (std::vector<unsigned int>{0, 0}));
}

TEST_F(BitMaskTest, FillsCoverEveryWordOfSmallAndLargeMasks) {
  // These counts need 1, 16, 17 and 63 words.
  for (unsigned int bits : {1u, 512u, 513u, 2000u}) {
    ASSERT_EQ(mask_->setBitCount(bits), 0);
    mask_->setAll();
    for (unsigned int word : words()) EXPECT_EQ(word, 0xFFFFFFFFu) << bits;
    mask_->clearAll();
    for (unsigned int word : words()) EXPECT_EQ(word, 0u) << bits;
    ASSERT_EQ(mask_->setBitCount(0), 0);
  }
}

TEST_F(BitMaskTest, AFailedGrowthKeepsTheMask) {
  igScopedTestPool small(256, "Small");
  igBitMask* mask = static_cast<igBitMask*>(igMetaObject::createInstance(igBitMask::_Meta, small.get()));
  ASSERT_EQ(mask->setBitCount(40), 0);
  EXPECT_EQ(mask->setBitCount(100000), 1);
  EXPECT_EQ(mask->_bitCount, 40u);
  EXPECT_EQ(mask->getCount(), 2);
  // Rounding up with a 32-bit +31 would wrap to 30 and ask for zero words, a false success.
  EXPECT_EQ(mask->setBitCount(0xFFFFFFFFu), 1) << "the word count does not overflow";
  mask->release();
}

TEST_F(BitMaskTest, ARecordWithMoreBitsThanWordsIsReadEmpty) {
  ASSERT_EQ(mask_->setBitCount(64), 0);
  // Two words hold 64 bits, so 65 contradicts the storage.
  mask_->_bitCount = 65;
  igCapturedReports reports;
  mask_->userPostRead();
  EXPECT_EQ(mask_->_bitCount, 0u);
  EXPECT_EQ(mask_->getCount(), 0);
  EXPECT_EQ(reports.errorCount(), 1);
}

}  // namespace
}  // namespace Gap::Core::testing
