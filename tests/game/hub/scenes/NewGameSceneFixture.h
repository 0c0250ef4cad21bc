// The new game's scenes run frame by frame as the application runs them:
// the UI's own sets, a disc with no files of these scenes (their pictures
// and models absent), a memory stick of the test's own, the save utility
// answering as the headless dialog script says, and the pad's presses given
// per frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/GameTextTables.h"
#include "game/app/ModeSlots.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/UiWindowListMenu.h"
#include "platform/utility/dialog_script.h"
#include "platform/utility/msg_dialog.h"
#include "platform/utility/savedata.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/game/ui/GeneratedUiSets.h"
#include "tests/game/ui/UiOwnSetsFixture.h"

namespace hub_test {

inline constexpr float kFrameSeconds = 1.0f / 30.0f;
inline constexpr int64_t kFrameNanoseconds = 33333333;

class NewGameSceneFixture : public ui_test::UiOwnSetsFixture {
 protected:
  void SetUp() override {
    UiOwnSetsFixture::SetUp();
    ui_test::RegisterDiscTextTables();
    MountDisc();
    if (HasFatalFailure()) return;
    platform::utility::resetSavedata();
    platform::utility::resetMsgDialog();
    Answer("0 savedata first");
    GetGameData().Reset();
    CKruSystemSave::SetCurrentSlot(-1);
    *GetPadState() = CPadState{};
  }
  void TearDown() override {
    // A scene still running leaves through its phase 2.
    for (int i = 0; i < 4 && record.active && record.phase != kModeEnter; ++i) {
      record.phase = kModeLeave;
      CallModeFunction(&record);
      record.active = 0;
    }
    for (int32_t slot = 0; slot < ui::kWindowSlotCount; ++slot) {
      const ui::UiWindow& window = *ui::CUiContext::GetWindowSlot(slot);
      if (window.used) ui::CUiContext::DeleteWindow(window.id);
    }
    ui::GetNoticeBanner().Reset();
    *GetPadState() = CPadState{};
    platform::utility::resetSavedata();
    platform::utility::resetMsgDialog();
    ui::SetGameTextTables(nullptr, nullptr);
    GetGameData().Reset();
    // The layers drop what they hold while the context still lives.
    stage::GetRenderLayers() = stage::CRenderLayers();
    devices.reset();
    UiOwnSetsFixture::TearDown();
  }

  // The disc of the test: by default one without any file of these scenes.
  virtual void MountDisc() {
    ui_test::MountGeneratedSets(devices, {});
    ASSERT_EQ(File::CKruFile::GetInstance()->Init(), 1);
  }

  void Enter(ModeFunction function) {
    record = {};
    record.kind = kModeTask;
    record.active = 1;
    record.function = function;
  }

  // One frame: this frame's presses, the mode, the system dialogs, then the
  // UI's animations, the screen fade and the loader.
  void Frame(std::initializer_list<int32_t> presses = {}) {
    int16_t mask = 0;
    for (int32_t bit : presses) mask = static_cast<int16_t>(mask | (1 << bit));
    CPadState& pad = *GetPadState();
    pad.pressed = pad.repeat = pad.current = mask;
    record.absoluteTime += kFrameNanoseconds;
    record.frameTime = kFrameSeconds;
    CallModeFunction(&record);
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    ui::CUiContext::Step(kFrameSeconds, kFrameSeconds);
    ui::GetNoticeBanner().Update(kFrameSeconds);
    ui::GetSpriteManager().Tick(kFrameSeconds);
    File::CKruFile::GetInstance()->Update();
    // The window texts of the frame, not drawn here.
    ScreenPrintClear();
    pad.pressed = pad.repeat = pad.current = 0;
  }

  // Frames without presses until `done` holds: their count, or -1 after
  // `limit`.
  int32_t FramesUntil(const std::function<bool()>& done, int32_t limit = 300) {
    for (int32_t frame = 1; frame <= limit; ++frame) {
      Frame();
      if (done()) return frame;
    }
    return -1;
  }

  // The utilities' answers from now on, written as the headless dialog
  // script writes them (frames are not waited for).
  static void Answer(const char* script) {
    platform::utility::DialogScript answers;
    std::string error;
    ASSERT_TRUE(platform::utility::parseDialogScript(script, answers, error)) << error;
    for (const platform::utility::DialogAnswer& answer : answers) platform::utility::applyDialogAnswer(answer);
  }

  // The text of row `row` of window 0, "" when absent.
  static std::string Line(int32_t row) {
    const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
    if (list == nullptr || row >= list->GetCount()) return "";
    const ui::UiListItem* item = list->GetItem(row);
    return item != nullptr && item->text != nullptr ? item->text : "";
  }
  static int32_t LineCount() {
    const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
    return list != nullptr ? list->GetCount() : -1;
  }

  std::optional<io_test::DeviceSandbox> devices;
  ModeRecord record = {};
};

}  // namespace hub_test
