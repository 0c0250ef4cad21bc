// The collection browser run frame by frame on a disc without its files:
// the staff roll's return opens the extras' page on picture 1; an
// uncollected picture is refused; opening a picture clears its new mark
// at once, and its full view zooms back; the staff roll's question and the
// leave question hand the record to their modes and give the pad its
// repeat interval back.
#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/app/ModeId.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/scenes/CCollectionBrowser.h"
#include "game/hub/scenes/CollectionBrowserMode.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/hub/scenes/NewGameSceneFixture.h"

namespace {

using hub::CCollectionBrowser;
using hub::GetCollectionBrowser;

class CollectionBrowserTest : public hub_test::NewGameSceneFixture {
 protected:
  void SetUp() override {
    LoadDataProgramTexts();
    NewGameSceneFixture::SetUp();
    CKruSaveData& save = GetGameData().GetSaveData();
    for (int32_t picture = 0; picture < hub::kCollectionPictures; ++picture) {
      save.SetUnlockA(UnlockKind::kCollection, picture, picture == 4 ? 0 : 1);
      save.SetNewMarkA(UnlockKind::kCollection, picture, picture == 4 ? 0 : 1);
    }
  }
  static bool In(CCollectionBrowser::Handler handler) {
    const CCollectionBrowser* browser = GetCollectionBrowser();
    return browser != nullptr && browser->update == handler;
  }
  bool Browsing() const { return record.phase == kModeRun && In(&CCollectionBrowser::Browse); }
  void EnterBrowser() {
    Enter(&CollectionBrowserMode);
    ASSERT_GE(FramesUntil([&] { return Browsing(); }, 400), 0);
    EXPECT_FLOAT_EQ(GetPadState()->repeatInterval, 0.1f);
  }
  static hub::CollectionPlace Place() { return GetCollectionBrowser()->Place(); }
  // A question's window open and waiting.
  static bool QuestionOpen() { return ui::CUiContext::GetWindowState(hub::kBrowserWindow) == ui::kWindowOpen; }
  // The question answered yes, the record handed to the next mode.
  void AnswerYes(ModeFunction next) {
    ASSERT_GE(FramesUntil(&QuestionOpen, 100), 0);
    Frame({kPadCircle});
    ASSERT_GE(FramesUntil([&] { return record.function != &CollectionBrowserMode; }, 100), 0);
    EXPECT_EQ(record.function, next);
    EXPECT_EQ(record.phase, kModeEnter);
    EXPECT_EQ(GetCollectionBrowser(), nullptr);
    EXPECT_FLOAT_EQ(GetPadState()->repeatInterval, 0.05f);
  }
};

TEST_F(CollectionBrowserTest, BackFromTheStaffRollItOpensOnPictureOneAndClearsTheFlag) {
  GetGameData().SetOpenOnExtras(true);
  EnterBrowser();
  EXPECT_EQ(Place().page, hub::kExtrasPage);
  EXPECT_EQ(Place().Picture(), hub::kStaffRollPicture);
  EXPECT_FALSE(GetGameData().GetOpenOnExtras());
}

TEST_F(CollectionBrowserTest, OpeningAPictureClearsItsNewMarkAndAnUncollectedOneIsRefused) {
  CKruSaveData& save = GetGameData().GetSaveData();
  EnterBrowser();
  // Picture 4 (column 2) is not collected: CIRCLE changes nothing.
  Frame({kPadRight});
  ASSERT_GE(FramesUntil([&] { return Browsing(); }, 30), 0);
  Frame({kPadRight});
  ASSERT_GE(FramesUntil([&] { return Browsing(); }, 30), 0);
  ASSERT_EQ(Place().Picture(), 4);
  Frame({kPadCircle});
  EXPECT_TRUE(Browsing());
  // Picture 3 is, and new: CIRCLE clears the mark at once.
  Frame({kPadLeft});
  ASSERT_GE(FramesUntil([&] { return Browsing(); }, 30), 0);
  ASSERT_EQ(Place().Picture(), 3);
  ASSERT_NE(save.IsNewA(UnlockKind::kCollection, 3), 0);
  Frame({kPadCircle});
  EXPECT_EQ(save.IsNewA(UnlockKind::kCollection, 3), 0);
  ASSERT_GE(FramesUntil([] { return In(&CCollectionBrowser::FullView); }, 60), 0);
  // RIGHT pages on over picture 4 to picture 5; CROSS zooms back there.
  Frame({kPadRight});
  ASSERT_GE(FramesUntil([] { return In(&CCollectionBrowser::FullView); }, 60), 0);
  EXPECT_EQ(Place().Picture(), 5);
  EXPECT_EQ(save.IsNewA(UnlockKind::kCollection, 5), 0);
  Frame({kPadCross});
  ASSERT_GE(FramesUntil([&] { return Browsing(); }, 60), 0);
  EXPECT_EQ(Place().Picture(), 5);
}

TEST_F(CollectionBrowserTest, TheQuestionsHandTheRecordToTheStaffRollOrTheRoom) {
  GetGameData().SetOpenOnExtras(true);
  GetGameData().SetReturnToHub(true);
  EnterBrowser();
  Frame({kPadCircle});
  AnswerYes(GetModeFunction(ModeId::kStaffRoll));
  EXPECT_TRUE(GetGameData().GetOpenOnExtras()) << "the staff roll comes back to the extras";
  EXPECT_FALSE(GetGameData().IsReturnToHub()) << "and back here, not to the hub";

  GetGameData().SetOpenOnExtras(false);
  EnterBrowser();
  Frame({kPadCross});
  AnswerYes(GetModeFunction(ModeId::kRoom));
}

}  // namespace
