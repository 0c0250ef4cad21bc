// The new system save of a new game: the player is asked whether the game
// saves automatically, the save record is written through the save
// utility's list save, and a refused or failed save lets the player go on
// without saving or ask again.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"

class CKruSystemSave;

namespace hub {

class CKr1DataScene : public CSaveScene<CKr1DataScene> {
 public:
  enum WindowStep : int32_t {
    kNoticeOpen = 0,
    kNoticeWait = 1,
    kQuestionOpen = 2,
    kQuestionWait = 3,
    kSaveStart = 4,
    kNoSaveOpen = 5,
    kSavePoll = 6,
    kFadeOut = 7,
    kLeave = 8,
    kNoSaveWait = 9,
    kDeleteStart = 10,
    kDeletePoll = 11,
  };

  CKr1DataScene() = default;
  ~CKr1DataScene();

  // Step 0 loads the picture's set, step 1 fades in from black and starts
  // the window steps: true.
  bool Load();
  // The picture sprite and its set freed; a wrapper still held destroyed.
  void Destroy();

 private:
  void UpdateWindow();
  // Window 0 with the `count` hub texts `texts` (HubTexts.h), shown.
  void OpenWindow(int32_t type, float columns, const int16_t* texts, int32_t count, int32_t hints);
  // A new system save of the whole record running `operation`; false when
  // the pool could not give one or it did not start.
  bool StartSave(int32_t operation);
  void DestroyWrapper();

  CKruSystemSave* _wrapper = nullptr;
};

// The running scene object (null outside the scene).
const CKr1DataScene* GetKr1DataScene();

}  // namespace hub
