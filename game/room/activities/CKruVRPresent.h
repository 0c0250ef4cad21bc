// The present scene (menu task 1): the player gives the room singer an
// item from the inventory. The room's characters are hidden and the singer
// stands alone before a close camera; the player picks an item from the
// item list, confirms, and the singer reacts by how much the item is
// liked. A gift raises the singer's affinity, counts as a present, leaves
// the stock, and a favourite (and every extra-content item) goes on show in
// the room at the present place of its kind, where the room shows it from
// then on (item slots 8 to 10).
//
// The scene is a chain of states, each with its own window: a state's
// window closes before the next state opens its own.
#pragma once

#include <cstdint>

#include "game/room/activities/CVRLayoutWindowSet.h"
#include "game/room/activities/PresentRules.h"
#include "game/room/core/IVRTask.h"
#include "game/room/support/CVRInfoPanel.h"
#include "game/room/support/CVRMessageWindow.h"
#include "game/stage/CCameraController.h"

namespace stage {
class CKruPvChara;
}  // namespace stage

namespace LumisongRoom {

class CKruVRLoader;

// The scene's camera presets: 0, 1 and 2 look at the present place of
// item kind 3, 2 and 1; 3 is the view of the singer.
inline constexpr int32_t kPresentCameraPresets = 4;
inline constexpr int32_t kPresentSingerView = 3;
// The preset that shows the gift of item kind 1-3.
constexpr int32_t PresentCameraOfKind(int32_t kind) { return kind >= 1 && kind <= 3 ? 3 - kind : kPresentSingerView; }
// The base camera of preset 0-3 (the singer's view for any other).
stage::CameraSetup MakePresentCamera(int32_t preset);

class CKruVRPresent : public IVRTask {
 public:
  enum State : int32_t {
    kStateNone = 0,
    kStateChoose = 1,
    kStateConfirm = 2,
    kStateGive = 3,
    kStateReaction = 4,
    kStateShown = 5,
    kStateLeave = 6,
    kStateMissing = 7,
  };
  // The message windows' UI ids by state 3, 2, 4, 5, 6 and 7.
  static constexpr int32_t kGiveWindowId = 0;
  static constexpr int32_t kConfirmWindowId = 1;
  static constexpr int32_t kReactionWindowId = 2;
  static constexpr int32_t kShownWindowId = 3;
  static constexpr int32_t kLeaveWindowId = 4;
  static constexpr int32_t kMissingWindowId = 5;
  // Where the singer stands, and the motions: the singer's own idle motion
  // is this plus the singer's number; the favourite's joy is its own.
  static constexpr float kSingerZ = -4.8f;
  static constexpr int32_t kIdleMotionBase = 17;
  static constexpr int32_t kJoyMotion = 16;
  static constexpr float kMotionBlendFrames = 60.0f;
  static constexpr int32_t kJoyExpression = 1;
  static constexpr int32_t kNeutralExpression = 21;
  // The object-pool group of the model shown on a pleased singer's head.
  static constexpr int32_t kJoyEffectGroup = 11;
  // The effect models load into object-pool groups from this one on.
  static constexpr int32_t kFirstEffectPoolGroup = 6;
  static constexpr int32_t kDecideSound = 3;
  static constexpr int32_t kTextSize = 65;

  CKruVRPresent();
  ~CKruVRPresent() override;

  // Staged, steps 0-7: the singer alone before the camera, the panel's
  // pictures and the effect models loaded; then the item list opens.
  int32_t Init() override;
  // Forgets the singer, takes the panel, title plate and UI panel away.
  void Exit() override;
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  // Opens the state's window (and camera, banner, title plate).
  void SetPresentState(int32_t value);
  // Starts closing the state's window; `release` deletes it at once.
  void ClosePresentState(bool release);
  // One frame of the current state, once no window animates.
  void RunPresentState();
  void ApplyCameraPreset(int32_t preset);

  // --- fields --------------------------------------------------------------
  stage::CCameraController cameraController;
  stage::CameraSetup baseCamera{};
  stage::CameraLimits cameraLimits{};
  stage::CKruPvChara* singer = nullptr;
  int32_t initStep = 0;
  CVRMessageWindow message;
  int32_t state = kStateNone;
  int32_t nextState = kStateNone;
  uint8_t stateClosing = 0;
  char itemName[kTextSize] = {};
  char questionText[kTextSize * 2] = {};
  int32_t reaction = kReactionNone;
  int32_t itemKind = -1;
  int32_t itemIndex = -1;
  CKruVRLoader* loader = nullptr;
  // The loader hangs under the scene from the end of Init on (the tree
  // then ends it with the scene).
  uint8_t loaderAttached = 0;
  CVRInfoPanel panel;
  // What the panel shows: -1 nothing yet.
  int32_t shownEntry = -1;
  int32_t shownCategory = 0;
  uint8_t shownHasOne = 0;
  uint8_t shownExtra = 0;
  // The inventory: built-in items and extra content, no themes.
  CVRLayoutWindowSet itemList{false};
  uint8_t extra = 0;
  // The pool copy on the singer's head; -1 none.
  int32_t effectHandle = -1;

 private:
  void RunChoose();
  void RunConfirm();
  void RunGive();
  void RunReaction();
  void RunShown();
  void RunLeave();
  void RunMissing();
  // The chosen item into the present place's item record.
  void LoadGift();
  void RefreshPanel(bool obtained, bool hasOne);
  // Whatever window of the list is open goes at once; the list starts over.
  void ReleaseItemList();
  PresentItem ChosenItem() const { return {itemKind, itemIndex, extra != 0}; }
  void PlayIdleMotion();
};

}  // namespace LumisongRoom
