// The hub's module state: the module window of the chosen category, where
// a module is put on the singer being dressed. The singer reacts, is
// reloaded with the new module and reacts again (zoom and sounds 105, 106
// for a module of the same character; motions 8 and 7 with sounds 108, 107
// for another character's), and the choice is saved in the selection block
// at once. From a duet song START switches the dressed singer and TRIANGLE
// puts the song's own modules back on both; extra content that turns out
// missing closes the state with the notice. Cross goes back to the
// categories.
#pragma once

#include <cstdint>

#include "game/app/save/CKruSaveData.h"
#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/selection/CThumbnailModule.h"
#include "game/hub/selection/CWindowModule.h"
#include "game/hub/selection/ModuleStateTexts.h"

namespace stage {
class CKruPvChara;
}

namespace MyRoom {

class CMyRoom::CModule : public CHandlerState<CMyRoom::CModule> {
 public:
  static constexpr int32_t kSingerWindows = 9;

  explicit CModule(CMyRoom* owner);

  void Reset() override;
  bool Hide() override;
  // Resets the extra-content check, closes the window, clears the texts;
  // the thumbnail stays loaded for the category state.
  void Leave() override;
  void Enter(ModeRecord& record) override;

  // Update steps and the draw step.
  bool ExtraCheck(ModeRecord& record);
  bool Transition(ModeRecord& record);
  bool Input(ModeRecord& record);
  bool ConfirmWear(ModeRecord& record);
  bool MoveWait(ModeRecord& record);
  bool ResetModules(ModeRecord& record);
  bool Changing(ModeRecord& record);
  bool LoadWait(ModeRecord& record);
  bool ExtraItemCheck(ModeRecord& record);
  bool ExtraLoadWait(ModeRecord& record);
  bool EndWait(ModeRecord& record);
  bool NoticeWait(ModeRecord& record);
  bool DrawLines(ModeRecord& record);

  // Puts `module` (for an extra-content row: the item of catalogue row
  // `row`) on the dressed singer: the tick mark moves, the pair is saved
  // and the first reaction starts. False when it is already worn.
  bool ChangeModule(int32_t module, int32_t row);

  CWindowModule windows[kSingerWindows];
  CWindowModuleDLC windowDlc;
  CWindowModule* window = &windows[0];
  CHubTransition transition;
  CThumbnailModule thumbnail;
  SingerMove move{};
  int32_t selectedRow = 0;
  int32_t selectedValue = 0;
  uint8_t thumbnailShown = 1;
  ThumbnailText lines[2] = {};
  ModuleSong song{-1, -1};
  uint8_t characterChanges = 0;
  int32_t newModule = 0;
  // The catalogue row of the extra-content module being put on, and its
  // entry once read.
  int32_t newRow = 0;
  SaveEntry newEntry{};
  // Null while the first singer is dressed.
  stage::CKruPvChara* dressed = nullptr;
  uint8_t closeAfterChange = 0;
  int32_t resetMode = 0;

 private:
  ui::CUiListMenu* List() const;
  stage::CKruPvChara* DressedSinger() const;
  bool DressingFirst() const { return dressed == nullptr; }
  void OpenWindow();
  void StartOpening(ModeRecord& record);
  void OnRowChanged(int32_t row, int32_t value);
  void SwitchDressedSinger();
  // The thumbnail shown (when SQUARE had hidden it) for a module put on.
  void ShowThumbnail();
  void GiveFocusBack();
  void AfterLoad();
  void StartClosing();
  void Finish();
};

}  // namespace MyRoom
