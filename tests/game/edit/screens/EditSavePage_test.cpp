// The save page driven a frame at a time as the handler list runs it (the
// page, then the window input): its list, its way back to the tool menu,
// an action run to its end, and the message after a failed save.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/app/GameTextConversion.h"
#include "game/app/GameTextTables.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "platform/utility/msg_dialog.h"
#include "platform/utility/osk.h"
#include "platform/utility/savedata.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class EditSavePageTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    // The stick's sandbox after the UI's sets are in.
    sandbox.emplace();
    LoadDataProgramTexts();
    platform::utility::resetSavedata();
    platform::utility::resetOsk();
    session = std::make_unique<CKruEditSession>();
    edit = std::make_unique<CKruEditData>();
    session->edit = edit.get();
    session->screenTarget = -2;
  }
  void TearDown() override {
    session->edit = nullptr;
    session.reset();
    platform::utility::resetSavedata();
    platform::utility::resetOsk();
    sandbox.reset();
    File::SetProgramTexts(nullptr, 0);
    ui::SetGameTextTables(nullptr, nullptr);
    ListWindowFixture::TearDown();
  }
  // One frame: the page, the window input with this frame's presses, the
  // system dialogs and the UI's animation. The page's answer.
  int32_t Frame(std::initializer_list<int32_t> presses = {}) {
    Press(presses);
    const int32_t left = session->RunSavePage();
    if (session->messageStep == 0) session->HandleWindowInput();
    Press({});
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    ui::CUiContext::Step(kFrame, kFrame);
    return left;
  }
  // Frames until the list is open and takes input (at most two seconds).
  void RunUntilListRuns() {
    for (int32_t frame = 0; frame < 60 && session->screenTarget != 0; ++frame) ASSERT_EQ(Frame(), 0);
    ASSERT_EQ(session->screenTarget, 0);
    ASSERT_EQ(Frame(), 0);  // the window takes no input in the frame it opens
  }
  const ui::CUiListMenu* List() const { return ui::CUiContext::GetWindowList(0, 0); }

  std::optional<io_test::DeviceSandbox> sandbox;
  std::unique_ptr<CKruEditSession> session;
  std::unique_ptr<CKruEditData> edit;
};

TEST_F(EditSavePageTest, TheListOffersFiveActionsAtTheOneChosenLastAndCrossGoesBack) {
  session->pageMemory = 3;
  RunUntilListRuns();
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->GetCount(), 5);
  EXPECT_EQ(List()->GetSelected(), 3);
  EXPECT_STREQ(session->helpLines[1], File::GetProgramText(edit::kEditTextSaveLabel)) << "the title path";
  EXPECT_STREQ(List()->GetItem(4)->text, File::GetProgramText(edit::kEditTextSubtitleAction));
  int32_t frames = 0;
  int32_t left = Frame({kPadCross});
  while (left == 0 && frames++ < 60) left = Frame();
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
  EXPECT_EQ(session->pageMemory, 3);
}

// The names under the cursor are previewed; a full 40-byte name has no
// terminator and is printed within its field.
TEST_F(EditSavePageTest, TheNamesPreviewWithinTheirFortyBytes) {
  std::memset(edit->GetChart().title, 'T', kEditNameBytes);
  edit->GetChart().titleLength = kEditNameBytes;
  edit->SetSecondText("");
  struct Case {
    int32_t action;
    std::string shown;
  };
  const Case cases[] = {{3, std::string(kEditNameBytes, 'T')},
                        {4, File::GetProgramText(edit::kEditTextSubtitleNotSet)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    session->pageMemory = c.action;
    session->screenTarget = -2;
    RunUntilListRuns();
    ScreenPrintClear();
    Frame();
    bool found = false;
    for (int32_t i = 0; i < ScreenPrintGetCount(); ++i) {
      const ScreenPrintLine& line = ScreenPrintGetEntries()[i];
      if (line.x == 240 && line.y == 102) {
        EXPECT_EQ(std::string(line.text), c.shown);
        found = true;
      }
    }
    EXPECT_TRUE(found);
    ui::CUiContext::DeleteWindow(0);
  }
}

TEST_F(EditSavePageTest, ADecidedActionRunsAndTheListOpensAgainAtIt) {
  session->pageMemory = 3;  // the title
  platform::utility::setOskAnswer("NAMED", true);
  RunUntilListRuns();
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 120 && !(session->screenTarget == 0 && session->toolChoice == 3); ++frame)
    ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(session->screenTarget, 0) << "the list runs again";
  char named[CKruEditData::kTextBytes + 1] = {};
  ui::Utf8ToGameText(named, CKruEditData::kTextBytes - 1, "NAMED");
  EXPECT_STREQ(edit->GetTitle(), named);
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->GetSelected(), 3);
  EXPECT_EQ(session->keyboard, nullptr);
}

TEST_F(EditSavePageTest, AFailedSaveIsToldBeforeTheListOpensAgain) {
  session->pageMemory = 0;
  platform::utility::injectSavedataResult(SCE_SAVEDATA_KIND_SAVE | SCE_SAVEDATA_NO_SPACE);
  RunUntilListRuns();
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 120 && session->messageStep != 2; ++frame) ASSERT_EQ(Frame(), 0);
  ASSERT_EQ(session->messageStep, 2) << "a message waits for the player";
  EXPECT_EQ(session->screenTarget, 8);
  EXPECT_EQ(session->actionFailure, CKruEditSession::kSaveFailed);
  EXPECT_EQ(session->saveObject, nullptr);
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 120 && session->screenTarget != 0; ++frame) ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(session->screenTarget, 0);
  EXPECT_EQ(session->actionFailure, CKruEditSession::kActionOk);
}

TEST_F(EditSavePageTest, ACancelledSaveSaysNothing) {
  session->pageMemory = 0;
  platform::utility::setSavedataAnswer(0, true);
  RunUntilListRuns();
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 60 && session->screenTarget != 3; ++frame) ASSERT_EQ(Frame(), 0);
  ASSERT_EQ(session->screenTarget, 3) << "the save runs";
  for (int32_t frame = 0; frame < 120 && session->screenTarget != 0; ++frame) {
    ASSERT_EQ(Frame(), 0);
    ASSERT_NE(session->screenTarget, 8);
  }
  EXPECT_EQ(session->screenTarget, 0);
}

}  // namespace
