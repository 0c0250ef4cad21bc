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

class CKr1DataScene {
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
  CKr1DataScene(const CKr1DataScene&) = delete;
  CKr1DataScene& operator=(const CKr1DataScene&) = delete;

  // Step 0 loads the picture's set, step 1 fades in from black and starts
  // the window steps: true.
  bool Load();
  void Update() { (this->*_update)(); }
  void Draw() { (this->*_draw)(); }
  bool IsFinished() const { return _finished != 0; }
  ModeFunction GetSuccessor() const { return _successor; }
  // The picture sprite and its set freed; a wrapper still held destroyed.
  void Destroy();

  int32_t GetWindowStep() const { return _windowStep; }

 private:
  using Handler = void (CKr1DataScene::*)();

  void Idle() {}
  void UpdateWindow();
  // Window 0 with `count` texts of `texts`, shown.
  void OpenWindow(int32_t type, float columns, const char* const* texts, int32_t count, int32_t hints);
  // A new system save of the whole record running `operation`; false when
  // the pool could not give one or it did not start.
  bool StartSave(int32_t operation);
  void DestroyWrapper();

  uint8_t _finished = 0;
  ModeFunction _successor = nullptr;
  int32_t _loadStep = 0;
  int32_t _loadIndex = 0;
  Handler _update = &CKr1DataScene::Idle;
  Handler _draw = &CKr1DataScene::Idle;
  CKruSystemSave* _wrapper = nullptr;
  int32_t _windowStep = kNoticeOpen;
  SceneLines _lines = {};
};

// The running scene object (null outside the scene).
const CKr1DataScene* GetKr1DataScene();

}  // namespace hub
