// The profile-card scene run frame by frame on a disc without its files:
// a page object the pool cannot hold sends the record back to the hub; the
// received list without cards; the eleventh protection refused until one
// is lifted; deleting the last slot; an empty name typed becomes the
// default name; leaving after an edit asks the hub to save.
#include "game/hub/scenes/ProfileScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GamePool.h"
#include "game/app/save/DefaultCardTexts.h"
#include "game/hub/cards/ReceivedCards.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CProfileScene.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/hub/scenes/NewGameSceneFixture.h"

namespace {

using hub::CProfileScene;
using hub::GetProfileScene;

// Rows of the top menu, counted from 0 as SetSelected takes them.
constexpr int32_t kReceivedEntry = 5;
constexpr int32_t kEditEntry = 4;

// A card recognisable by its id: 7 gives the creation time 9007 and the name "CARD7", so a test
// can tell which card a slot holds.
tagProfileCard Sent(int32_t id) {
  tagProfileCard card;
  card.Init();
  card.SetCreationTime(9000 + static_cast<uint64_t>(id));
  card.SetName(("CARD" + std::to_string(id)).c_str());
  return card;
}

// Unlike a fixture that enters its scene in SetUp, this one leaves that to Open, so a test can
// fill the save record with cards first.
class ProfileSceneTest : public hub_test::NewGameSceneFixture {
 protected:
  void SetUp() override {
    LoadDataProgramTexts();
    NewGameSceneFixture::SetUp();
  }
  static CKruSaveData& Save() { return GetGameData().GetSaveData(); }
  // A page counts as reached only when it is the first handler and the scene is in kRun; in any
  // other step the same handler does not count. The handler count is tested before the first entry
  // is read.
  static bool In(CProfileScene::Handler handler) {
    const CProfileScene* scene = GetProfileScene();
    return scene != nullptr && scene->handlerCount > 0 && scene->handlers[0] == handler &&
           scene->step == CProfileScene::kRun;
  }
  void Reach(CProfileScene::Handler handler, const char* name) {
    ASSERT_GE(FramesUntil([&] { return In(handler); }, 300), 0) << name;
  }
  static void Receive(int32_t count) {
    for (int32_t id = 0; id < count; ++id) ASSERT_EQ(StoreReceivedCard(Save(), Sent(id)), 1);
  }
  // The top menu's entry `entry` chosen, its page reached.
  void Open(int32_t entry, CProfileScene::Handler page, const char* name) {
    // Cards, protections and answers a test needs are set before this call, as the scene starts
    // from here.
    Enter(&ProfileScene);
    Reach(&CProfileScene::TopMenu, "the top menu");
    Select(entry);
    Frame({kPadCircle});
    Reach(page, name);
  }
  // The cursor of window 0 on `row`, as the pad would leave it.
  void Select(int32_t row) {
    // Moves the cursor directly instead of by pad presses, then runs a frame without buttons so
    // the scene sees the new row before the next press.
    if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0)) list->SetSelected(row);
    Frame();
  }
  // One frame whose printed lines are kept: their texts.
  std::vector<std::string> PrintedFrame() {
    // Frame clears the printed lines at its end, so this runs the mode function alone and copies
    // the texts before clearing. Dialogs, window animations, fade and loader do not advance here.
    CPadState& pad = *GetPadState();
    pad.pressed = pad.repeat = pad.current = 0;
    ScreenPrintClear();
    record.absoluteTime += hub_test::kFrameNanoseconds;
    record.frameTime = hub_test::kFrameSeconds;
    CallModeFunction(&record);
    std::vector<std::string> lines;
    for (int32_t n = 0; n < ScreenPrintGetCount(); ++n) lines.emplace_back(ScreenPrintGetEntries()[n].text);
    ScreenPrintClear();
    return lines;
  }
  // Searches within each line, so a counter is found even when other text surrounds it.
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The top menu, CROSS, and the leave question answered yes.
  void Leave() {
    // Must start from the top menu: on the list or the edit menu CROSS only goes back one page.
    Frame({kPadCross});
    Reach(&CProfileScene::LeaveConfirm, "the leave question");
    Frame({kPadCircle});
    ASSERT_GE(FramesUntil([&] { return record.function == &MyRoomScene; }, 200), 0);
    EXPECT_EQ(GetProfileScene(), nullptr);
  }
};

TEST_F(ProfileSceneTest, APageObjectThePoolCannotHoldSendsTheRecordBackToTheHub) {
  std::vector<void*> blocks;
  // Each size is taken until the pool refuses it, from 1048576 bytes down to 16 in steps of a
  // factor of 16. The large blocks go first to keep their number low, and the small ones then fill
  // the gaps that remain.
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8, 1u << 4}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  Enter(&ProfileScene);
  Frame();
  // Given back before the checks, so the pool is usable again for the tear-down whatever they
  // find.
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(record.function, &MyRoomScene);
  EXPECT_EQ(record.phase, kModeEnter);
  EXPECT_EQ(GetProfileScene(), nullptr);
}

TEST_F(ProfileSceneTest, WithoutCardsTheListShowsNoCounterAndOnlyCrossActs) {
  Open(kReceivedEntry, &CProfileScene::ReceivedList, "the received cards");
  // The list has a row for every slot, filled or not.
  EXPECT_EQ(LineCount(), kReceivedCards);
  EXPECT_TRUE(Has(PrintedFrame(), "---/---"));
  for (int32_t button : {kPadCircle, kPadSquare, kPadTriangle, kPadStart}) {
    Frame({button});
    // Three idle frames give a page wrongly opened by the button time to show itself.
    for (int32_t k = 0; k < 3; ++k) Frame();
    EXPECT_TRUE(In(&CProfileScene::ReceivedList)) << button;
  }
  Frame({kPadCross});
  Reach(&CProfileScene::TopMenu, "the top menu");
  Leave();
  // Looking at the list changes nothing, so no save is asked for.
  EXPECT_FALSE(GetGameData().GetSaveRequest());
}

TEST_F(ProfileSceneTest, TheEleventhProtectionIsRefusedUntilOneIsLifted) {
  Receive(11);
  // Slots 0 to 9 are protected directly in the record, which fills the limit and leaves only slot
  // 10 free of protection.
  for (int32_t slot = 0; slot < 10; ++slot) Save().GetReceivedCard(slot)->SetProtected(1);
  Open(kReceivedEntry, &CProfileScene::ReceivedList, "the received cards");
  // The cursor's row 0 is shown as 01, followed by the number of cards.
  EXPECT_TRUE(Has(PrintedFrame(), "01/11"));
  // The eleventh: a message, nothing protected.
  Select(10);
  Frame({kPadSquare});
  Reach(&CProfileScene::Message, "the limit's message");
  // Several refusals share the Message page, so the text's id tells which one was raised.
  EXPECT_EQ(GetProfileScene()->messageText, hub::kTextProfileProtectLimit);
  Frame({kPadCircle});
  Reach(&CProfileScene::ReceivedList, "the list again");
  EXPECT_FALSE(Save().GetReceivedCard(10)->IsProtected());
  // Lifting the first one's protection, then the eleventh is protected.
  Select(0);
  Frame({kPadSquare});
  // SQUARE opens the same page for lifting and for protecting; the card's present state decides
  // which. After this lift nine are protected, so slot 10 can become the tenth.
  Reach(&CProfileScene::ProtectPage, "the lift question");
  Frame({kPadCircle});
  Reach(&CProfileScene::ReceivedList, "the list after lifting");
  EXPECT_FALSE(Save().GetReceivedCard(0)->IsProtected());
  Select(10);
  Frame({kPadSquare});
  Reach(&CProfileScene::ProtectPage, "the protect question");
  Frame({kPadCircle});
  Reach(&CProfileScene::ReceivedList, "the list after protecting");
  EXPECT_TRUE(Save().GetReceivedCard(10)->IsProtected());
  // A protected card is not deleted: a message.
  Frame({kPadTriangle});
  Reach(&CProfileScene::Message, "the protected card's message");
  EXPECT_EQ(GetProfileScene()->messageText, hub::kTextProfileDeleteProtected);
  Frame({kPadCross});
  Reach(&CProfileScene::ReceivedList, "the list");
  // The refused deletion left all eleven cards in place.
  EXPECT_EQ(CountReceivedCards(Save()), 11);
  Frame({kPadCross});
  Reach(&CProfileScene::TopMenu, "the top menu");
  Leave();
  EXPECT_TRUE(GetGameData().GetSaveRequest()) << "the protections changed";
}

TEST_F(ProfileSceneTest, DeletingTheLastSlotOnlyClearsIt) {
  Receive(kReceivedCards);
  Open(kReceivedEntry, &CProfileScene::ReceivedList, "the received cards");
  Select(kReceivedCards - 1);
  Frame({kPadTriangle});
  Reach(&CProfileScene::DeletePage, "the delete question");
  Frame({kPadCircle});
  Reach(&CProfileScene::ReceivedList, "the list");
  EXPECT_TRUE(Save().GetReceivedCard(49)->IsEmpty());
  // The slots before the deleted one keep their own cards: slot 7 must still hold "CARD7", where a
  // shift would show another name.
  for (int32_t slot = 0; slot < 49; ++slot) {
    EXPECT_EQ(Save().GetReceivedCard(slot)->GetName(), "CARD" + std::to_string(slot)) << slot;
  }
  // The cursor still stands on the emptied slot, so there is no position to show, only the 49
  // cards left.
  EXPECT_TRUE(Has(PrintedFrame(), "---/49"));
}

TEST_F(ProfileSceneTest, AnEmptyNameTypedBecomesTheDefaultName) {
  // A name other than the default, so the check below sees a real change.
  Save().GetOwnCard().SetName("SOMEONE");
  Answer("0 keyboard accept:");
  Open(kEditEntry, &CProfileScene::EditMenu, "the edit menu");
  Select(1);
  Frame({kPadCircle});
  // Waits for the keyboard to be gone as well as for the edit menu. In is asked first and is false
  // without a scene, which keeps the pointer read after it valid.
  ASSERT_GE(FramesUntil([&] { return In(&CProfileScene::EditMenu) && GetProfileScene()->keyboard == nullptr; }, 300),
            0);
  EXPECT_EQ(Save().GetOwnCard().GetName(), kDefaultCardName);
  EXPECT_FALSE(Save().GetOwnCard().IsEmpty());
  Frame({kPadCross});
  Reach(&CProfileScene::TopMenu, "the top menu");
  Leave();
  EXPECT_TRUE(GetGameData().GetSaveRequest()) << "the edit menu was opened";
}

}  // namespace
