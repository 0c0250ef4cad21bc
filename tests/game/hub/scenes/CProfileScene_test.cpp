/*
 * Drives the profile scene one call at a time, without a running hub: the fixture hands it a save
 * record, a test sets the scene's fields, calls a step function or page handler directly and reads
 * back the slot, the rows or the page now installed. The fixture has neither a game pool nor a UI
 * context, which the tests use to reach the failure paths. Pages report a failure by switching to
 * the message page, which remembers where to return. The button rules are checked apart from the
 * scene, as a plain table.
 */
#include "game/hub/scenes/CProfileScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/app/CPadState.h"
#include "game/hub/cards/ReceivedCards.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/ProfileCardKeys.h"
#include "tests/game/app/save/SaveTestSupport.h"
#include "tests/game/hub/HubTextsFixture.h"

namespace {

using hub::CProfileScene;
using save_test::SaveTest;

// Each id gives a distinct card: Sent(2) is created at 5002 and named "card 2".
tagProfileCard Sent(int32_t id) {
  tagProfileCard card;
  card.Init();
  card.SetCreationTime(5000 + static_cast<uint64_t>(id));
  card.SetName(("card " + std::to_string(id)).c_str());
  return card;
}

// The scene works on the fixture's record through a raw pointer. Resetting the record with
// SetDefaults changes it in place, so the pointer stays good within a test.
class ProfileScene : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    LoadDataHubTexts();
    save->SetDefaults();
    scene = std::make_unique<CProfileScene>();
    scene->save = save.get();
  }
  // Stores ids 0 to count - 1; a count of 0 stores nothing. A failed ASSERT leaves only this
  // helper, and the calling test runs on.
  void Receive(int32_t count) {
    for (int32_t id = 0; id < count; ++id) ASSERT_EQ(StoreReceivedCard(*save, Sent(id)), 1);
  }
  // Writes no terminator of its own: a shorter name ends at the cleared bytes, one that fills the
  // field has no end mark. `bytes` must not exceed the field, as nothing here checks it.
  void NameUserSong(int32_t slot, const char* name, size_t bytes) {
    std::memset(save->GetSongRecord(slot)->title, 0, sizeof save->GetSongRecord(slot)->title);
    std::memcpy(save->GetSongRecord(slot)->title, name, bytes);
  }
  // The page is the first handler in the list; others, such as the input, may follow it. An empty
  // list gives null instead of a stale entry.
  CProfileScene::Handler Page() const { return scene->handlerCount > 0 ? scene->handlers[0] : nullptr; }

  std::unique_ptr<CProfileScene> scene;
};

TEST_F(ProfileScene, TheCardViewStepsOverTheReceivedCardsWrapping) {
  const struct {
    int32_t cards, from, direction, to;
  } cases[] = {
      {50, 49, 1, 0}, {50, 0, -1, 49}, {50, 10, 1, 11}, {5, 4, 1, 0},
      {5, 0, -1, 4},  {1, 0, 1, 0},    {1, 0, -1, 0},   {0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cards) + " cards from " + std::to_string(c.from));
    // Cards from the previous case must go first, or the last case would not see an empty store.
    // With no cards the step gives slot 0, and a single card steps to itself.
    save->SetDefaults();
    Receive(c.cards);
    scene->cardSlot = c.from;
    EXPECT_EQ(scene->StepCard(c.direction), c.to);
  }
}

TEST_F(ProfileScene, UserSongNamesAreReadWithinTheirFieldsAndStepWrapping) {
  // Record 47 fills its whole field, no terminator; 60 and 146 are named.
  const std::string full(37, 'N');
  NameUserSong(47, full.data(), full.size());
  NameUserSong(60, "SIXTY", 5);
  NameUserSong(146, "LAST", 4);
  scene->recordUser = 1;
  const struct {
    // Unnamed records are skipped: from 47 the next is 60, past 48 to 59, and stepping on from 146
    // wraps round to 47.
    int32_t from, direction, to;
  } cases[] = {{47, 1, 60}, {60, 1, 146}, {146, 1, 47}, {47, -1, 146}, {60, -1, 47}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    scene->recordSong = c.from;
    EXPECT_EQ(scene->StepSong(c.direction), c.to);
  }
  // The user-song list cuts the full name at its field.
  scene->UserSongList();
  // A read that ran on past the unterminated title would give more than 37 characters.
  EXPECT_EQ(std::strlen(scene->rows[0]), 37u);
  // Rows follow the record numbers, unnamed ones included: the list starts at 47, so record 60 is
  // row 60 - 47 = 13.
  EXPECT_EQ(std::string(scene->rows[13]), "SIXTY");
}

TEST_F(ProfileScene, WithoutAKeyboardTheEntryGoesBackWithAMessage) {
  // No game pool here: the keyboard cannot be allocated.
  const std::string name(save->GetOwnCard().GetName());
  scene->OpenTextEntry(CProfileScene::kTargetName, &CProfileScene::EditMenu);
  scene->TextEntry();
  EXPECT_EQ(scene->keyboard, nullptr);
  EXPECT_EQ(Page(), &CProfileScene::Message);
  EXPECT_EQ(scene->messageText, hub::kTextProfileNoKeyboard);
  // The page given to OpenTextEntry as the way back is handed on to the message.
  EXPECT_EQ(scene->messageReturn, &CProfileScene::EditMenu);
  EXPECT_EQ(std::string(save->GetOwnCard().GetName()), name);
}

TEST_F(ProfileScene, APageWhoseWindowCannotBeMadeGoesBackWithAMessage) {
  // No UI context here: no window can be made.
  const struct {
    CProfileScene::Handler page, back;
  } cases[] = {
      {&CProfileScene::SongList, &CProfileScene::TopMenu},
      {&CProfileScene::ReceivedList, &CProfileScene::TopMenu},
      {&CProfileScene::EditTitle, &CProfileScene::EditMenu},
      {&CProfileScene::EditSinger, &CProfileScene::EditMenu},
  };
  for (const auto& c : cases) {
    // The page is installed first, then run once by hand; the failure must replace it in the
    // handler list.
    scene->SetPage(c.page);
    (scene.get()->*c.page)();
    EXPECT_EQ(Page(), &CProfileScene::Message);
    EXPECT_EQ(scene->messageText, hub::kTextProfileNoMemory);
    EXPECT_EQ(scene->messageReturn, c.back);
  }
}

TEST_F(ProfileScene, EmbeddedTheCardViewStartsAtTheSlotHandedInWithoutAHeader) {
  Receive(3);
  // With three cards the valid slots are 0 to 2; 50 and -1 fall back to the first card.
  const struct { int32_t slot, shown; } cases[] = {{2, 2}, {0, 0}, {50, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    scene->ResetEmbedded();
    scene->SetEmbeddedSlot(c.slot);
    // One call with no time passed and no buttons both starts the view and returns 0, the value
    // while it is still running.
    EXPECT_EQ(scene->RunEmbedded(0.0f, 0), 0);
    EXPECT_EQ(scene->cardSlot, c.shown);
    EXPECT_EQ(scene->cardCount, 3);
    EXPECT_EQ(Page(), &CProfileScene::CardView);
    EXPECT_EQ(scene->handlerCount, 2) << "the view and the input";
    EXPECT_EQ(scene->embeddedStep, CProfileScene::kEmbeddedRunning);
  }
}

TEST(ProfileCardKeys, EachButtonActsAsTheViewAndTheDetailPageSay) {
  using hub::CardAction;
  // The pad constants are bit numbers, not masks. The cast is needed because the shift yields a
  // wider type, which the braces of the table would reject as narrowing; the OR of two masks is
  // cast again for the same reason.
  const auto bit = [](int32_t button) { return static_cast<uint16_t>(1u << button); };
  const struct {
    // The action buttons count on the press alone, the directions through the repeat mask, so
    // holding one keeps stepping.
    uint16_t pressed, repeated;
    bool embedded, detail;
    int32_t cards;
    CardAction action;
  } cases[] = {
      {bit(kPadCross), 0, false, false, 3, CardAction::kBack},
      {bit(kPadCross), 0, true, false, 3, CardAction::kEndEmbedded},
      {bit(kPadCircle), 0, false, false, 3, CardAction::kDetail},
      {bit(kPadCircle), 0, false, true, 3, CardAction::kView},
      {bit(kPadCircle), 0, true, false, 3, CardAction::kDetail},
      {bit(kPadSquare), 0, false, true, 3, CardAction::kProtect},
      {bit(kPadTriangle), 0, false, false, 3, CardAction::kDelete},
      {bit(kPadStart), 0, false, false, 3, CardAction::kMemo},
      // Embedded: no protect, delete or memo.
      {bit(kPadSquare), 0, true, false, 3, CardAction::kNone},
      {bit(kPadTriangle), 0, true, false, 3, CardAction::kNone},
      {bit(kPadStart), 0, true, false, 3, CardAction::kNone},
      // CROSS first of several.
      {static_cast<uint16_t>(bit(kPadCross) | bit(kPadCircle)), 0, false, false, 3, CardAction::kBack},
      // Directions with repeat, only with two cards or more.
      {0, bit(kPadRight), false, false, 2, CardAction::kNext},
      {0, bit(kPadR), true, true, 2, CardAction::kNext},
      {0, bit(kPadLeft), false, false, 2, CardAction::kPrevious},
      {0, bit(kPadL), false, false, 50, CardAction::kPrevious},
      {0, bit(kPadRight), false, false, 1, CardAction::kNone},
      {0, 0, false, false, 3, CardAction::kNone},
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    const auto& c = cases[n];
    // The cases have no names, so a failure prints the index, counted from 0.
    EXPECT_EQ(hub::DecideCardKeys(c.pressed, c.repeated, c.embedded, c.detail, c.cards), c.action) << "case " << n;
  }
}

}  // namespace
