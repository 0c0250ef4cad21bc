/*
 * Looks after the two room characters' motion and blend state and the four hand-item models. A
 * hand is addressed as character x 2 + hand, and its slot entry names the model it holds; hanging
 * on a bone reads that entry, so it is written before hanging and cleared after unhanging. SetUp
 * has to run before the item calls, since it builds the models and marks the hands empty. It
 * leaves the character pointers null for others to fill, and the motion and blend calls skip a
 * null one.
 */
#include "game/room/support/CVRCharacters.h"

#include <new>

#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationState.h"
#include "game/app/GamePool.h"
#include "game/room/support/VRModelAttach.h"
#include "game/stage/CKruPvChara.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kStandingTarget = 0;
// Empty is 255 and not 0, because 0 is a valid model number and a zeroed entry would name model 0.
constexpr VRHandSlot kEmptySlot = {0, kNoHandValue, kNoHandValue, kNoHandValue};

// Only the upper end of the index is tested, so a negative one must not be passed.
Gap::Sg::igAnimationState* StateAt(const Gap::Sg::igAnimationCombiner* combiner, int32_t index) {
  if (!combiner || !combiner->_animationStateList) return nullptr;
  if (index >= combiner->_animationStateList->getCount()) return nullptr;
  return static_cast<Gap::Sg::igAnimationState*>(combiner->_animationStateList->get(index));
}

bool IsHand(int32_t character, int32_t hand) {
  return character >= 0 && character < kRoomCharacterCount && hand >= 0 && hand < 2;
}

}  // namespace

void SaveBlendRatios(const Gap::Sg::igAnimationCombiner* combiner, float ratios[kKeptBlendStates]) {
  for (int32_t i = 0; i < kKeptBlendStates; ++i) {
    if (const Gap::Sg::igAnimationState* state = StateAt(combiner, i)) ratios[i] = state->_currentBlendRatio;
  }
}

void RestoreBlendRatios(Gap::Sg::igAnimationCombiner* combiner, const float ratios[kKeptBlendStates]) {
  for (int32_t i = 0; i < kKeptBlendStates; ++i) {
    if (Gap::Sg::igAnimationState* state = StateAt(combiner, i)) state->_currentBlendRatio = ratios[i];
  }
}

CVRCharacters::~CVRCharacters() {
  for (stage::CModelObject*& model : handModels) {
    if (!model) continue;
    DetachModelFromLayers(*model, kStandingTarget);
    model->Release();
    // The model was built in place in a game-pool block, so its destructor is called by hand and
    // the block goes back to that pool; delete would not match the allocation.
    model->~CModelObject();
    FreeToGamePool(model);
    model = nullptr;
  }
}

void CVRCharacters::SetUp() {
  // The models are built once for the object's life; building them again on a later SetUp would
  // lose the four earlier blocks.
  if (_setUp == 0) {
    _setUp = 1;
    for (int32_t c = 0; c < kRoomCharacterCount; ++c) {
      characters[c] = nullptr;
      motionLists[c].Reset();
      slotModules[c] = -1;
    }
    for (int32_t i = 0; i < kHandItemCount; ++i) {
      void* block = AllocateFromGamePool(sizeof(stage::CModelObject));
      // A failed allocation leaves a null entry, which the item calls skip.
      handModels[i] = block ? new (block) stage::CModelObject() : nullptr;
      handSlots[i] = kEmptySlot;
      shownInRoom[i] = 0;
    }
  }
  for (VRTimedMove& move : moves) ResetTimedMove(move);
  for (auto& pair : characterMoves)
    for (VRTimedMove& move : pair) ResetTimedMove(move);
  for (int32_t c = 0; c < kRoomCharacterCount; ++c) {
    blendRatios[c][0] = blendRatios[c][1] = 0.0f;
    savedMotions[c] = 0;
  }
  visitModule = -1;
  visitSlot = kNoHandValue;
}

void CVRCharacters::HangOnBone(int32_t slot, bool hang) {
  const VRHandSlot& hand = handSlots[slot];
  if (hand.model >= kHandItemCount || !handModels[hand.model]) return;
  // Slot 3, for example, is character 1 and hand 1, the bone R_hand.
  const stage::CKruCharacter* character = characters[slot / 2];
  if (hang)
    AttachModelToBone(character, kHandBones[slot % 2], *handModels[hand.model]);
  else
    DetachModelFromBone(character, kHandBones[slot % 2], *handModels[hand.model]);
}

void CVRCharacters::PutHandItem(int32_t character, int32_t hand, int32_t model) {
  if (!IsHand(character, hand) || model < 0 || model >= kHandItemCount) return;
  const int32_t slot = character * 2 + hand;
  handSlots[slot] =
      VRHandSlot{1, static_cast<uint8_t>(hand), static_cast<uint8_t>(character), static_cast<uint8_t>(model)};
  shownInRoom[slot] = 1;
  HangOnBone(slot, true);
}

void CVRCharacters::TakeHandItem(int32_t character, int32_t hand) {
  if (!IsHand(character, hand)) return;
  const int32_t slot = character * 2 + hand;
  if (handSlots[slot].model == kNoHandValue) return;
  HangOnBone(slot, false);
  handSlots[slot] = kEmptySlot;
  shownInRoom[slot] = 0;
}

void CVRCharacters::ShowHandItems(int32_t flag) {
  for (int32_t j = 0; j < kHandItemCount; ++j) {
    bool held = false;
    // A held model hangs under a bone, so it is kept off the layers here and left to the second
    // loop.
    for (const VRHandSlot& slot : handSlots) held = held || slot.model == j;
    if (held || shownInRoom[j] == 0 || !handModels[j]) continue;
    if (flag != 0)
      AttachModelToLayers(*handModels[j], kStandingTarget);
    else
      DetachModelFromLayers(*handModels[j], kStandingTarget);
  }
  const uint8_t wanted = flag != 0 ? 1 : 0;
  for (int32_t slot = 0; slot < kHandItemCount; ++slot) {
    if (handSlots[slot].attached == wanted || handSlots[slot].model >= kHandItemCount) continue;
    handSlots[slot].attached = wanted;
    HangOnBone(slot, wanted != 0);
  }
}

void CVRCharacters::ReleaseHandItems() {
  for (int32_t c = 0; c < kRoomCharacterCount; ++c) {
    TakeHandItem(c, 0);
    TakeHandItem(c, 1);
  }
  // The objects stay allocated after this; only the destructor gives their blocks back.
  for (stage::CModelObject* model : handModels) {
    if (!model) continue;
    DetachModelFromLayers(*model, kStandingTarget);
    model->Release();
  }
}

void CVRCharacters::SetPlaybackRate(int64_t now, float rate) {
  for (stage::CKruPvChara* character : characters)
    if (character) character->SetPlaybackRateHold(now, rate);
}

void CVRCharacters::SaveBlendState() {
  for (int32_t c = 0; c < kRoomCharacterCount; ++c)
    if (characters[c]) SaveBlendRatios(characters[c]->GetCombiner(), blendRatios[c]);
}

// Needs an earlier SaveBlendState: after a bare SetUp the kept ratios are 0, and those would be
// written into the states.
void CVRCharacters::RestoreBlendState() {
  for (int32_t c = 0; c < kRoomCharacterCount; ++c)
    if (characters[c]) RestoreBlendRatios(characters[c]->GetCombiner(), blendRatios[c]);
}

void CVRCharacters::ChangeMotion(int32_t slot, int32_t motion, float blendFrames) {
  if (slot < 0 || slot >= kRoomCharacterCount || !characters[slot]) return;
  stage::CKruPvChara* character = characters[slot];
  // Read before the change, or the new motion would be saved. One motion is kept per character, so
  // a second call replaces what the first one saved.
  savedMotions[slot] = character->GetCurrentMotion();
  character->SetMotionSet(0);
  character->ChangeMotion(motion, 0, false, false, blendFrames);
}

}  // namespace LumisongRoom
