// The room's two characters (the singer and a visitor), their motion-set
// lists, the timed moves the room base drives, and four hand-item models
// that a character can hold in its left or right hand or that stand in the
// room.
#pragma once

#include <cstdint>

#include "game/app/scene/CModelObject.h"
#include "game/room/support/VRMotionSetList.h"
#include "game/room/support/VRTimedMove.h"

namespace Gap::Sg {
class igAnimationCombiner;
}  // namespace Gap::Sg

namespace stage {
class CKruPvChara;
}  // namespace stage

namespace LumisongRoom {

inline constexpr int32_t kRoomCharacterCount = 2;
inline constexpr int32_t kHandItemCount = 4;
inline constexpr int32_t kRoomMoveCount = 5;
inline constexpr uint8_t kNoHandValue = 255;
// Bone of hand 0 (left) and hand 1 (right).
inline constexpr const char* kHandBones[2] = {"L_hand", "R_hand"};
// The blend ratios kept per character: one per animation state, the first
// two states only.
inline constexpr int32_t kKeptBlendStates = 2;

// A hand slot (character x 2 + hand).
struct VRHandSlot {
  uint8_t attached;   // 0/1: the model hangs under the hand's bone
  uint8_t hand;       // 0 left, 1 right, 255 none
  uint8_t character;  // 255 none
  uint8_t model;      // 0-3, 255 none
};

// The current blend ratio of the combiner's first two animation states
// into `ratios` (states it lacks leave their value); restore writes them
// back the same way. Nothing without a combiner.
void SaveBlendRatios(const Gap::Sg::igAnimationCombiner* combiner, float ratios[kKeptBlendStates]);
void RestoreBlendRatios(Gap::Sg::igAnimationCombiner* combiner, const float ratios[kKeptBlendStates]);

class CVRCharacters {
 public:
  CVRCharacters() = default;
  CVRCharacters(const CVRCharacters&) = delete;
  CVRCharacters& operator=(const CVRCharacters&) = delete;
  ~CVRCharacters();

  // The first time: no characters, empty motion lists, slot modules -1,
  // the four hand-item models and empty hand slots. Every time: the moves,
  // blend ratios, saved motions and the visit answer reset.
  void SetUp();

  // Puts model m (0-3) into hand h of character c; a character other than
  // 0 or 1, a hand other than 0 or 1 or a model outside 0-3 does nothing.
  void PutHandItem(int32_t character, int32_t hand, int32_t model);
  // Takes the item out of the hand; an empty hand changes nothing.
  void TakeHandItem(int32_t character, int32_t hand);
  // Hangs (1) or unhangs (0) every item: standing ones on the layers, held
  // ones on their bones. A second call with the same flag changes nothing.
  void ShowHandItems(int32_t flag);
  // Empties the four hands, then takes each model off the layers and
  // releases it.
  void ReleaseHandItems();

  // 0 pauses both characters' animation at `now`, 1 resumes it.
  void SetPlaybackRate(int64_t now, float rate);
  void SaveBlendState();
  void RestoreBlendState();
  // Keeps the character's current motion, then plays motion a of set 0
  // blending over x frames.
  void ChangeMotion(int32_t slot, int32_t motion, float blendFrames);

  stage::CKruPvChara* characters[kRoomCharacterCount] = {};
  VRMotionSetList motionLists[kRoomCharacterCount] = {};
  VRTimedMove moves[kRoomMoveCount] = {};
  VRTimedMove characterMoves[kRoomCharacterCount][2] = {};
  stage::CModelObject* handModels[kHandItemCount] = {};
  VRHandSlot handSlots[kHandItemCount] = {};
  uint8_t shownInRoom[kHandItemCount] = {};
  float blendRatios[kRoomCharacterCount][kKeptBlendStates] = {};
  int32_t savedMotions[kRoomCharacterCount] = {};
  int32_t slotModules[kRoomCharacterCount] = {};
  int32_t visitModule = -1;
  uint8_t visitSlot = kNoHandValue;

 private:
  void HangOnBone(int32_t slot, bool hang);
  uint8_t _setUp = 0;
};

}  // namespace LumisongRoom
