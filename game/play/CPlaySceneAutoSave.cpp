// The result's system save: the autosave run to its end between the result
// menu's choice and what the choice does.
#include "game/app/save/AutoSave.h"
#include "game/play/CPlayScene.h"

namespace play {
namespace {

enum AutoSaveRunStep : int32_t { kSaveRequest = 0, kSaveRunning = 1, kSaveDone = 2 };

}  // namespace

int32_t CPlayScene::RunAutoSave() {
  switch (autoSaveStep_) {
    case kSaveRequest:
      autoSaveStep_ = kSaveRunning;
      [[fallthrough]];
    case kSaveRunning:
      if (!AutoSave()) return 0;
      autoSaveStep_ = kSaveDone;
      [[fallthrough]];
    default:
      autoSaveStep_ = kSaveRequest;
      return 1;
  }
}

}  // namespace play
