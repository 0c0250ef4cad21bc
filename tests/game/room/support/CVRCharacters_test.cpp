/*
 * Checks the character block without loading a singer or a model: the hand slot records, what a
 * repeated set-up resets or keeps, and the saving of blend ratios. The hand tests call put, take
 * and show on a bare block and read handSlots and shownInRoom directly, which shows that the
 * records are kept even when there is nothing to hang. The blend test builds a combiner with three
 * states by hand and passes it to the free functions SaveBlendRatios and RestoreBlendRatios.
 */
#include "game/room/support/CVRCharacters.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/object/igObjectList.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationState.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace LumisongRoom {
namespace {

using Gap::Sg::igAnimationCombiner;
using Gap::Sg::igAnimationState;
using Gap::Sg::testing::createByName;

// The hand records without characters or models: what the script sees.
class CVRCharactersHands : public ::testing::Test {
 protected:
  CVRCharacters block;
};

TEST_F(CVRCharactersHands, PutAndTakeFillAndEmptyTheSlotOfCharacterTimesTwoPlusHand) {
  block.PutHandItem(1, 0, 3);
  // Character 1, hand 0 gives slot 1 * 2 + 0 = 2; the same index is used for shownInRoom.
  const VRHandSlot& slot = block.handSlots[2];
  EXPECT_EQ(slot.attached, 1);
  EXPECT_EQ(slot.hand, 0);
  EXPECT_EQ(slot.character, 1);
  EXPECT_EQ(slot.model, 3);
  EXPECT_EQ(block.shownInRoom[2], 1);
  block.TakeHandItem(1, 0);
  EXPECT_EQ(block.handSlots[2].model, kNoHandValue);
  EXPECT_EQ(block.handSlots[2].hand, kNoHandValue);
  EXPECT_EQ(block.handSlots[2].attached, 0);
  EXPECT_EQ(block.shownInRoom[2], 0);
}

TEST_F(CVRCharactersHands, EmptyHandsAndValuesOutsideTheirRangesChangeNothing) {
  for (VRHandSlot& slot : block.handSlots) slot = VRHandSlot{0, kNoHandValue, kNoHandValue, kNoHandValue};
  // Each entry breaks one range and keeps the other two values valid: characters end at 1, hands
  // at 1 and models at 3, and a negative character or model is refused as well.
  const struct { int32_t character, hand, model; } puts[] = {{2, 0, 0}, {-1, 0, 0}, {0, 2, 0}, {0, 0, 4}, {0, 0, -1}};
  for (const auto& p : puts) block.PutHandItem(p.character, p.hand, p.model);
  // The first call names a valid hand that is empty, the second a character that does not exist;
  // neither may alter a slot.
  block.TakeHandItem(0, 1);
  block.TakeHandItem(5, 1);
  for (const VRHandSlot& slot : block.handSlots) EXPECT_EQ(slot.model, kNoHandValue);
  for (uint8_t shown : block.shownInRoom) EXPECT_EQ(shown, 0);
}

TEST_F(CVRCharactersHands, ShowingTheItemsTwiceChangesNothingTheSecondTime) {
  for (VRHandSlot& slot : block.handSlots) slot = VRHandSlot{0, kNoHandValue, kNoHandValue, kNoHandValue};
  block.PutHandItem(0, 1, 2);
  // Hiding clears only the attached mark; the model number has to stay in the slot, because
  // showing finds the item to attach again through it.
  block.ShowHandItems(0);
  EXPECT_EQ(block.handSlots[1].attached, 0);
  VRHandSlot before[kHandItemCount];
  // Comparing the raw bytes of all slots catches a change in any field, not just in attached.
  std::memcpy(before, block.handSlots, sizeof(before));
  block.ShowHandItems(0);
  EXPECT_EQ(std::memcmp(before, block.handSlots, sizeof(before)), 0);
  block.ShowHandItems(1);
  EXPECT_EQ(block.handSlots[1].attached, 1);
  EXPECT_EQ(block.handSlots[0].attached, 0) << "an empty slot never flips";
}

TEST(CVRCharactersTest, SetUpResetsMovesAndTheVisitAnswerEveryTime) {
  CVRCharacters block;
  block.SetUp();
  EXPECT_EQ(block.slotModules[1], -1);
  EXPECT_EQ(block.motionLists[0].entries[0].tag, VRMotionSetList::kNoTag);
  // One value of each kind is dirtied before the second set-up. Moves, visit answer and saved
  // motions must return to their start values, while slotModules is set to -1 only by the first
  // set-up and must survive later ones.
  block.moves[4].active = 1;
  block.characterMoves[1][1].active = 1;
  block.visitModule = 7;
  block.savedMotions[0] = 3;
  block.slotModules[1] = 12;
  block.SetUp();
  EXPECT_EQ(block.moves[4].active, 0);
  EXPECT_EQ(block.characterMoves[1][1].active, 0);
  EXPECT_EQ(block.visitModule, -1);
  EXPECT_EQ(block.visitSlot, kNoHandValue);
  EXPECT_EQ(block.savedMotions[0], 0);
  EXPECT_EQ(block.slotModules[1], 12) << "kept after the first set-up";
}

TEST(CVRCharactersTest, TheBlendSaveKeepsTheFirstTwoStatesOnly) {
  Gap::Sg::testing::startSgCore();
  auto* combiner = createByName<igAnimationCombiner>("igAnimationCombiner");
  ASSERT_NE(combiner, nullptr);
  ASSERT_NE(combiner->_animationStateList, nullptr);
  const float ratios[] = {0.25f, 0.5f, 0.75f};
  for (float ratio : ratios) {
    auto* state = createByName<igAnimationState>("igAnimationState");
    state->_currentBlendRatio = ratio;
    combiner->_animationStateList->append(state);
    // The list holds its own reference after the append, so the one from creation is given up
    // here; the states stay alive through the combiner's list.
    state->release();
  }
  // The extra element is a guard: it still reads -1 afterwards if the save stops after
  // kKeptBlendStates values.
  float kept[kKeptBlendStates + 1] = {-1.0f, -1.0f, -1.0f};
  SaveBlendRatios(combiner, kept);
  EXPECT_EQ(kept[0], 0.25f);
  EXPECT_EQ(kept[1], 0.5f);
  EXPECT_EQ(kept[2], -1.0f) << "the third state has no slot";
  for (int32_t i = 0; i < 3; ++i)
    static_cast<igAnimationState*>(combiner->_animationStateList->get(i))->_currentBlendRatio = 0.0f;
  // The ratios were all zeroed first, so a restored state stands out: state 1 returns to 0.5 and
  // state 2, which was never saved, stays at 0.
  RestoreBlendRatios(combiner, kept);
  EXPECT_EQ(static_cast<igAnimationState*>(combiner->_animationStateList->get(1))->_currentBlendRatio, 0.5f);
  EXPECT_EQ(static_cast<igAnimationState*>(combiner->_animationStateList->get(2))->_currentBlendRatio, 0.0f);
  combiner->release();
  // Without a combiner nothing is read or written.
  SaveBlendRatios(nullptr, kept);
  EXPECT_EQ(kept[0], 0.25f);
}

}  // namespace
}  // namespace LumisongRoom
