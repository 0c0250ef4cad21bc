// The tempo and measure settings menu: its rules as tables (tempo and
// signature limits, the arrows at the limits, the cells of a signature,
// the marks page's slot steps), then the menu driven a frame at a time
// over a session: a tempo change written after its question drops the
// later changes and times the music again, a signature alone is written
// without a question, a song that fixes its tempo changes nothing, and a
// menu that finds no memory for its list does not open.
#include "game/edit/menus/CEditMeasureMenu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/files/CKruFile.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/screens/EditMainScreen.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace {

using Menu = CEditMeasureMenu;
constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// One frame is a thirtieth of a second, so the loops below that stop after 30 frames give up after
// one second of menu time.
constexpr float kFrame = 1.0f / 30.0f;

// --- Rules --------------------------------------------------------------------

TEST(CEditMeasureMenuRules, TempoAndSignatureStopAtTheirLimitsAndOnlyTheUsersSongChanges) {
  // One key press on the tempo page: the chosen item, the key and the values before it, then the
  // values and sound wanted after it. A signature is stored as its number of quarters less one, so
  // 3 is 4/4 and 0 is 1/4. A wanted sound of -1 means that the press makes none.
  struct Case {
    int32_t item, key;
    bool user;
    int32_t tempo, signature;
    int32_t wantTempo, wantSignature, wantSound;
  };
  // The limits are tested from both sides. RIGHT at 299 gives 300 with sound 2, and RIGHT at 300
  // leaves 300 with no sound. If a limit moves, both of its rows must move with it.
  const Case cases[] = {
      {Menu::kItemBpm, Menu::kKeyRight, true, 120, 3, 121, 3, 2},
      {Menu::kItemBpm, Menu::kKeyLeft, true, 61, 3, 60, 3, 2},
      {Menu::kItemBpm, Menu::kKeyLeft, true, 60, 3, 60, 3, -1},
      {Menu::kItemBpm, Menu::kKeyRight, true, 299, 3, 300, 3, 2},
      {Menu::kItemBpm, Menu::kKeyRight, true, 300, 3, 300, 3, -1},
      {Menu::kItemSignature, Menu::kKeyLeft, true, 120, 2, 120, 1, 2},
      {Menu::kItemSignature, Menu::kKeyLeft, true, 120, 1, 120, 1, -1},
      {Menu::kItemSignature, Menu::kKeyRight, true, 120, 3, 120, 3, -1},
      // A file's 1/4 steps up into the offered range, never further down.
      {Menu::kItemSignature, Menu::kKeyRight, true, 120, 0, 120, 1, 2},
      {Menu::kItemSignature, Menu::kKeyLeft, true, 120, 0, 120, 0, -1},
      {Menu::kItemBpm, Menu::kKeyCircle, true, 120, 3, 120, 3, -1},
      // A game or extra-content song: nothing moves, CIRCLE is refused.
      {Menu::kItemBpm, Menu::kKeyRight, false, 120, 3, 120, 3, -1},
      {Menu::kItemSignature, Menu::kKeyLeft, false, 120, 3, 120, 3, -1},
      {Menu::kItemBpm, Menu::kKeyCircle, false, 120, 3, 120, 3, 5},
      {Menu::kItemSignature, Menu::kKeyCircle, false, 120, 3, 120, 3, 5},
      {Menu::kItemOk, Menu::kKeyRight, true, 120, 3, 120, 3, -1},
  };
  for (const Case& c : cases) {
    // The rule takes plain values and returns the whole outcome, so it can be checked here without
    // a menu, sprites or a pad.
    const Menu::TempoEdit got = Menu::DecideTempoKey(c.item, c.key, c.user, c.tempo, c.signature);
    EXPECT_EQ(got.tempo, c.wantTempo) << c.item << " " << c.key << " " << c.tempo;
    EXPECT_EQ(got.signature, c.wantSignature) << c.item << " " << c.key << " " << c.signature;
    EXPECT_EQ(got.sound, c.wantSound) << c.item << " " << c.key << " " << c.user;
  }
}

TEST(CEditMeasureMenuRules, AnArrowAtItsLimitShowsFrame47) {
  struct Case {
    int32_t tempo, signature;
    Menu::ArrowFrames want;
  };
  // The rows with 60 and 1 put both down arrows on 47, and the rows with 300 and 3 put both up
  // arrows there. Tempo 61 still gives 46, so the frame changes on the limit itself and not one
  // step before it.
  const Case cases[] = {
      {120, 2, {46, 46, 46, 46}}, {60, 1, {47, 46, 47, 46}}, {300, 3, {46, 47, 46, 47}}, {61, 2, {46, 46, 46, 46}}};
  for (const Case& c : cases) {
    const Menu::ArrowFrames got = Menu::ArrowFramesFor(c.tempo, c.signature);
    EXPECT_EQ(got.tempoDown, c.want.tempoDown) << c.tempo;
    EXPECT_EQ(got.tempoUp, c.want.tempoUp) << c.tempo;
    EXPECT_EQ(got.signatureDown, c.want.signatureDown) << c.signature;
    EXPECT_EQ(got.signatureUp, c.want.signatureUp) << c.signature;
  }
}

TEST(CEditMeasureMenuRules, CellsShowTheMeasuresSlotsAndCrossesTheRestOfTheBar) {
  // Both masks hold one bit per sprite. Each quarter has two cells, so signature 2 shows six of
  // them, 0x3f. The four cross bits belong to cells 4 to 7, which is why 3/4 sets bits 2 and 3,
  // 0x0c.
  struct Case {
    int32_t signature;
    uint8_t cells, crosses;
  };
  // 2/4: cells 0..3, all four crosses; 3/4: cells 0..5, crosses over 6 and
  // 7; 4/4: every cell; 1/4 (only from files) two cells.
  const Case cases[] = {{1, 0x0f, 0x0f}, {2, 0x3f, 0x0c}, {3, 0xff, 0x00}, {0, 0x03, 0x0f}, {9, 0xff, 0x00}};
  // Signature 9 lies outside the known values and must come out like 4/4, with every cell shown
  // and no cross.
  for (const Case& c : cases) {
    const Menu::CellMask got = Menu::CellsFor(c.signature);
    EXPECT_EQ(got.cells, c.cells) << c.signature;
    EXPECT_EQ(got.crosses, c.crosses) << c.signature;
  }
}

TEST(CEditMeasureMenuRules, TheMarksCursorCrossesMeasuresWithinTheEdit) {
  // Measures 0 to 4 have eight slots and measures from 5 on have six, so the last slot of a
  // measure depends on where the cursor stands.
  CKruEditData edit;
  edit.ClearTempos();
  edit.SetTempo(0, 120);
  edit.ClearTimeSignatures();
  edit.SetTimeSignature(0, 3);
  edit.SetTimeSignature(5, 2);  // 3/4 from measure 5
  struct Case {
    Menu::SlotPlace from;
    int32_t direction;
    Menu::SlotPlace want;
  };
  // A step back over a bar line lands on the last slot of the measure before, by that measure's
  // own signature: slot 7 from measure 1 to 0, but slot 5 from measure 6 to 5. At measure 0 slot 0
  // and at measure 599 slot 5 the cursor stays where it is.
  const Case cases[] = {
      {{0, 0}, -1, {0, 0}}, {{1, 0}, -1, {0, 7}},    {{1, 7}, 1, {2, 0}},
      {{5, 5}, 1, {6, 0}},  {{6, 0}, -1, {5, 5}},    {{3, 2}, 1, {3, 3}},
      {{3, 2}, -1, {3, 1}}, {{599, 5}, 1, {599, 5}}, {{599, 0}, -1, {598, 5}},
  };
  for (const Case& c : cases) {
    const Menu::SlotPlace got = Menu::StepMarkSlot(edit, c.from, c.direction);
    EXPECT_EQ(got.measure, c.want.measure) << c.from.measure << ":" << c.from.slot << " " << c.direction;
    EXPECT_EQ(got.slot, c.want.slot) << c.from.measure << ":" << c.from.slot << " " << c.direction;
  }
  // Marks run from 0 to 6 and 6 goes back to 0. A plain remainder would turn 9 into 3, so the
  // check after the loop shows that an outside value is handled apart.
  for (int32_t mark = 0; mark < 7; ++mark) EXPECT_EQ(Menu::NextMark(mark), (mark + 1) % 7);
  EXPECT_EQ(Menu::NextMark(9), 0) << "a mark from outside starts over";
}

// --- The menu, a frame at a time -----------------------------------------------------

class CEditMeasureMenuTest : public ui_test::ListWindowFixture {
 protected:
  // Each test starts with the menu set up but not yet open; the first frame opens it. Tests may
  // still change the chart or the song source before that frame.
  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    // No disc: the metronome's bank is asked for and not found.
    ASSERT_EQ(GetKruFile().Init(), 1);
    // Each set has 64 one-pixel frames, enough for the arrow frames 46 and 47 that the tests read
    // back.
    for (int32_t slot = 0; slot < 4; ++slot) {
      const std::string text = ui_test::OnePixelFrames(64);
      ASSERT_GE(
          ui::GetSpriteManager().LoadSpriteSetFromData(kGroup, slot, reinterpret_cast<const uint8_t*>(text.data()),
                                                       text.size(), ui_test::kTinyPng, sizeof ui_test::kTinyPng),
          0);
    }
    // The chart that the tests count on: tempo 120 from measure 0 and 150 from measure 8, 4/4 from
    // measure 0 and 3/4 from measure 10. Other values here would break the lists of changes
    // expected below.
    edit->ClearTempos();
    edit->SetTempo(0, 120);
    edit->SetTempo(8, 150);
    edit->ClearTimeSignatures();
    edit->SetTimeSignature(0, 3);
    edit->SetTimeSignature(10, 2);
    // The session and the menu both work on this one edit through plain pointers, so a change
    // written by the menu can be read straight from `edit`.
    session->edit = edit.get();
    // With this source the tempo may be changed. The test of songs that fix their tempo sets the
    // other sources itself.
    session->songSource = CKruEditSession::kSongUserMp3;
    menu.Init(session.get(), edit.get(), nullptr, nullptr);
  }
  void TearDown() override {
    // A test may end with the menu open. Forcing the closing state and running one frame lets the
    // menu give its list back by its own path, before the sprites and the fixture beneath go away.
    if (menu.scrollList != nullptr) {
      menu.state = Menu::kClose;
      menu.Update(kFrame);
    }
    FreeMeasureSprites();
    ListWindowFixture::TearDown();
  }
  static void FreeMeasureSprites() {
    for (int32_t id = 16; id <= 59; ++id) ui::GetSpriteManager().DeleteSprite(kGroup, id);
  }
  // One frame with `buttons` pressed (and repeating): the menu, then the
  // UI's animation. The menu's answer.
  int32_t Frame(std::initializer_list<int32_t> buttons = {}) {
    // The arguments are bit numbers, not masks, so several buttons can be held in one frame, and
    // no argument means no input.
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    // The press is set as both new and repeating, so it counts whichever of the two the menu
    // reads. The pad is cleared after the update, so a press lasts exactly one frame.
    pad->pressed = pad->repeat = static_cast<int16_t>(mask);
    const int32_t answer = menu.Update(kFrame);
    *pad = CPadState{};
    ui::CUiContext::Step(kFrame, kFrame);
    ui::GetSpriteManager().Update(kFrame);
    ScreenPrintClear();
    return answer;
  }
  // Frames without input until the menu's state is `state` (at most two
  // seconds).
  void RunUntil(int32_t state) {
    // The state is tested before each frame, so nothing runs if it is already reached. The menu
    // must not answer that it is done while waiting, and the frame limit turns a stuck menu into a
    // failure instead of an endless loop.
    for (int32_t frame = 0; frame < 60 && menu.state != state; ++frame) ASSERT_EQ(Frame(), 0);
    ASSERT_EQ(menu.state, state);
  }
  // Open on measure `m` and go to the tempo page.
  void OpenTempoPage(int32_t m) {
    // The first frame opens the top page and the second makes it ready for input. CIRCLE on the
    // tempo item then only asks for the tempo page, which again needs one more frame before it
    // takes keys.
    edit->SetCursorMeasure(m);
    ASSERT_EQ(Frame(), 0);
    ASSERT_EQ(Frame(), 0);
    ASSERT_EQ(menu.state, Menu::kTop);
    ASSERT_EQ(menu.scrollList->GetSelection(), Menu::kItemTempo);
    Frame({kPadCircle});
    ASSERT_EQ(menu.state, Menu::kTempoOpen);
    Frame();
    ASSERT_EQ(menu.state, Menu::kTempo);
  }
  // The measures at which the tempo list changes.
  std::vector<int32_t> TempoChangeMeasures() const {
    // The list holds the measure number of each change and ends at the first -1, so the fixture's
    // chart gives 0 and 8. The bound covers a list that is full and has no end mark.
    std::vector<int32_t> measures;
    for (int32_t i = 0; i < kEditMeasures && edit->GetChart().tempos[i] != -1; ++i) {
      measures.push_back(edit->GetChart().tempos[i]);
    }
    return measures;
  }
  // Window 1 holds the yes or no question; the plain message to the player uses window 0.
  static bool QuestionOpen() { return ui::CUiContext::WindowExists(1); }

  // Members are destroyed in reverse order, so the edit outlives the session and the menu that
  // point to it.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
  Menu menu;
};

TEST_F(CEditMeasureMenuTest, ATempoChangeAskedByTheMeasureStepDropsLaterChangesAndTimesTheMusicAgain) {
  OpenTempoPage(4);
  // The new value stays in the menu: `editedTempo` moves to 121 while `tempoInEffect` keeps what
  // the chart says. The difference between the two is what calls for a question.
  Frame({kPadRight});
  EXPECT_EQ(menu.editedTempo, 121);
  EXPECT_EQ(menu.tempoInEffect, 120);
  // R goes on to the next measure at once, so the cursor is already on 5 while the question is
  // about measure 4, the one being left.
  Frame({kPadR});
  EXPECT_EQ(menu.state, Menu::kTempoQuestion);
  EXPECT_EQ(edit->GetCursorMeasure(), 5);
  EXPECT_EQ(edit->TempoAt(4), 120) << "nothing written before the answer";
  // The state changes in the frame of the key press, but the window appears only in the next one.
  Frame();
  EXPECT_TRUE(QuestionOpen());
  EXPECT_TRUE(ui::CUiContext::IsDimmed());
  EXPECT_FALSE(menu.scrollList->IsEnabled());
  // The window opens over several frames, so the answer is sent only when it is fully open.
  for (int32_t frame = 0; frame < 30 && ui::CUiContext::GetWindowState(1) != ui::kWindowOpen; ++frame) Frame();
  Frame({kPadCircle});
  RunUntil(Menu::kRetime);
  // 121 from measure 4 on; the change at measure 8 is gone.
  EXPECT_EQ(TempoChangeMeasures(), (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(edit->TempoAt(3), 120);
  // Measure 8 had 150 before, so reading 121 there shows that the new tempo now runs on past the
  // dropped change.
  EXPECT_EQ(edit->TempoAt(4), 121);
  EXPECT_EQ(edit->TempoAt(8), 121);
  EXPECT_EQ(menu.tempoInEffect, 121) << "read again at the cursor, measure 5";
  // The waiting window stays until the music's timing is set up, then the
  // top page comes back.
  RunUntil(Menu::kTop);
  EXPECT_FALSE(QuestionOpen());
  EXPECT_FALSE(ui::CUiContext::IsDimmed());
  EXPECT_EQ(session->musicPreparation.GetStep(), 0) << "the preparation ran to its end";
}

TEST_F(CEditMeasureMenuTest, AnsweringNoReturnsToTheMeasureWithTheEditKept) {
  OpenTempoPage(4);
  Frame({kPadRight});
  Frame({kPadR});
  ASSERT_EQ(menu.state, Menu::kTempoQuestion);
  for (int32_t frame = 0; frame < 30 && ui::CUiContext::GetWindowState(1) != ui::kWindowOpen; ++frame) Frame();
  // CROSS answers no. The cursor must return from 5 to 4, because the kept value of 121 belongs to
  // measure 4 and would otherwise be shown for the wrong measure.
  Frame({kPadCross});
  RunUntil(Menu::kTempo);
  EXPECT_EQ(edit->GetCursorMeasure(), 4);
  EXPECT_EQ(menu.editedTempo, 121);
  EXPECT_STREQ(menu.tempoText, "BPM        121");
  EXPECT_EQ(edit->TempoAt(4), 120);
  EXPECT_EQ(TempoChangeMeasures(), (std::vector<int32_t>{0, 8}));
  EXPECT_FALSE(QuestionOpen());
  EXPECT_TRUE(menu.scrollList->IsEnabled());
  // OK asks again; yes writes at the cursor measure.
  Frame({kPadDown});
  Frame({kPadDown});
  ASSERT_EQ(menu.scrollList->GetSelection(), Menu::kItemOk);
  Frame({kPadCircle});
  ASSERT_EQ(menu.state, Menu::kTempoQuestion);
  // The menu notes where the question came from. Asked from OK, a yes ends on the top page, and
  // the change is written at measure 4, where the cursor still stands.
  EXPECT_EQ(menu.askedFromOk, 1);
  for (int32_t frame = 0; frame < 30 && ui::CUiContext::GetWindowState(1) != ui::kWindowOpen; ++frame) Frame();
  Frame({kPadCircle});
  RunUntil(Menu::kTop);
  EXPECT_EQ(TempoChangeMeasures(), (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(edit->TempoAt(4), 121);
}

TEST_F(CEditMeasureMenuTest, ASignatureAloneIsWrittenWithoutAQuestion) {
  OpenTempoPage(4);
  Frame({kPadDown});
  ASSERT_EQ(menu.scrollList->GetSelection(), Menu::kItemSignature);
  // One step left goes from 4/4, stored as 3, to 3/4, stored as 2. Like the tempo, it is held in
  // the menu until the measure is left.
  Frame({kPadLeft});
  EXPECT_EQ(menu.editedSignature, 2);
  EXPECT_EQ(edit->TimeSignatureAt(4), 3) << "not yet";
  Frame({kPadR});
  EXPECT_EQ(menu.state, Menu::kTempo);
  EXPECT_FALSE(QuestionOpen());
  EXPECT_EQ(edit->GetCursorMeasure(), 5);
  EXPECT_EQ(edit->TimeSignatureAt(4), 2);
  EXPECT_EQ(edit->TimeSignatureAt(10), 2);
  // Measure 10 reads 3/4 with or without its own change, so the line above cannot show that the
  // change was dropped. The list can: it now holds 0 and 4, and its third entry is the end mark.
  EXPECT_EQ(edit->GetChart().signatures[2], -1) << "the later change at measure 10 is dropped";
  EXPECT_EQ(edit->TempoAt(4), 120);
  EXPECT_EQ(menu.signatureInEffect, 2) << "measure 5 reads 3/4 now";
  // Cells 6 and 7 hidden, crosses over them.
  EXPECT_EQ(ui::GetSpriteManager().IsVisible(kGroup, 52 + 5), 1);
  EXPECT_EQ(ui::GetSpriteManager().IsVisible(kGroup, 52 + 6), 0);
  EXPECT_EQ(ui::GetSpriteManager().IsVisible(kGroup, 42), 1);
  EXPECT_EQ(ui::GetSpriteManager().IsVisible(kGroup, 41), 0);
}

TEST_F(CEditMeasureMenuTest, TheLimitsShowFrame47OnTheirArrows) {
  // Starting at 61 makes the first press reach 60 and the second meet the limit, so the test
  // covers both arriving there and being held there.
  edit->SetTempo(2, 61);
  OpenTempoPage(2);
  Frame({kPadLeft});
  Frame({kPadLeft});
  EXPECT_EQ(menu.editedTempo, 60);
  ui::SpriteRecord arrow{};
  // Sprites 35 and 36 are the down and up arrows of the tempo, and 38 is the up arrow of the
  // signature. Only the arrow that points past the limit changes its frame.
  ui::GetSpriteManager().GetSpriteRecord(kGroup, 35, arrow);
  EXPECT_EQ(arrow.frame, 47);
  ui::GetSpriteManager().GetSpriteRecord(kGroup, 36, arrow);
  EXPECT_EQ(arrow.frame, 46);
  Frame({kPadDown});
  Frame({kPadRight});
  EXPECT_EQ(menu.editedSignature, 3) << "4/4 is the top";
  ui::GetSpriteManager().GetSpriteRecord(kGroup, 38, arrow);
  EXPECT_EQ(arrow.frame, 47);
  // The comparison starts at the first space, so it checks the padding and the value but not the
  // label in front of them.
  EXPECT_STREQ(menu.signatureText + std::string(menu.signatureText).find(' '), "       4/4");
  // CROSS drops the edits.
  Frame({kPadCross});
  Frame();
  EXPECT_EQ(menu.state, Menu::kTop);
  EXPECT_EQ(edit->TempoAt(2), 61);
}

TEST_F(CEditMeasureMenuTest, ASongThatFixesItsTempoIsGreyedAndRefused) {
  // Both sources go through the same menu object. The second pass works only because the first one
  // closes the menu at its end, so that the next frame opens it again.
  for (int32_t source : {CKruEditSession::kSongGame, CKruEditSession::kSongExtra}) {
    SCOPED_TRACE(source);
    session->songSource = source;
    OpenTempoPage(4);
    // A colour part of 0 stands for the greyed row here.
    EXPECT_EQ(menu.scrollList->GetItem(Menu::kItemBpm).red, 0.0f);
    EXPECT_EQ(menu.scrollList->GetItem(Menu::kItemSignature).green, 0.0f);
    EXPECT_EQ(ui::GetSpriteManager().IsVisible(kGroup, 35), 0) << "no arrows";
    Frame({kPadRight});
    Frame({kPadCircle});
    Frame({kPadDown});
    Frame({kPadLeft});
    EXPECT_EQ(menu.editedTempo, 120);
    EXPECT_EQ(menu.editedSignature, 3);
    // Since no value could be edited, there is no difference to ask about, and the step to the
    // next measure leaves the page open.
    Frame({kPadR});
    EXPECT_EQ(menu.state, Menu::kTempo) << "a step asks nothing";
    Frame({kPadDown});
    Frame({kPadCircle});
    EXPECT_EQ(menu.state, Menu::kTopOpen);
    // Leaving through OK must not write either. A write at the cursor would have dropped the
    // changes at measures 8 and 10, so finding both shows that the chart is untouched.
    EXPECT_EQ(TempoChangeMeasures(), (std::vector<int32_t>{0, 8}));
    EXPECT_EQ(edit->GetChart().signatures[1], 10);
    // This frame brings the top page back. CROSS there only starts the closing, and the answer 1
    // comes in the frame after it.
    Frame();
    Frame({kPadCross});
    EXPECT_EQ(Frame(), 1) << "closed";
  }
}

TEST_F(CEditMeasureMenuTest, TheMarksPageCyclesColoursAndReachesMeasureZeroWhichRecordingRefuses) {
  edit->SetCursorMeasure(1);
  Frame();
  Frame();
  Frame({kPadDown});
  Frame({kPadCircle});
  Frame();
  ASSERT_EQ(menu.state, Menu::kMarks);
  EXPECT_EQ(ui::GetSpriteManager().IsVisible(kGroup, 34), 1);
  // Two steps right bring the cursor from slot 0 to slot 2 of measure 1, where the marks are then
  // set.
  Frame({kPadRight});
  Frame({kPadRight});
  // The mark goes round through seven values, so seven presses come back to 0 and the eighth gives
  // 1.
  for (int32_t press = 0; press < 8; ++press) Frame({kPadCircle});
  EXPECT_EQ(edit->MeasureSlotFlag(1, 2), 1) << "eight presses: round once and one on";
  ui::SpriteRecord mark{};
  // Sprite 44 plus n shows the mark of slot n, in the colour of its value.
  ui::GetSpriteManager().GetSpriteRecord(kGroup, 44 + 2, mark);
  EXPECT_EQ(mark.color[0], 255);
  EXPECT_EQ(mark.color[1], 29);
  Frame({kPadL});
  EXPECT_EQ(edit->GetCursorMeasure(), 0) << "the marks page reaches measure 0";
  Frame({kPadLeft});
  EXPECT_EQ(edit->GetCursorMeasure(), 0);
  EXPECT_EQ(edit->GetCursorSlot(), 0);
  Frame({kPadCross});
  Frame();
  ASSERT_EQ(menu.state, Menu::kTop);
  // The top page still has the marks item chosen, so one press down reaches the recording item.
  Frame({kPadDown});
  Frame({kPadCircle});
  EXPECT_EQ(menu.state, Menu::kTop) << "no recording from measure 0";
  EXPECT_EQ(menu.scrollList->GetItem(Menu::kItemRecord).red, 0.0f);
  // R on the top page moves the cursor to measure 1, and the same item is then accepted.
  Frame({kPadR});
  Frame({kPadCircle});
  Frame();
  ASSERT_EQ(menu.state, Menu::kRecordList);
  Frame({kPadL});
  EXPECT_EQ(edit->GetCursorMeasure(), 1) << "the recording list stays on measure 1 or later";
}

TEST_F(CEditMeasureMenuTest, TheMetronomeKeepsThePeriodItWasSwitchedOnWith) {
  OpenTempoPage(4);
  Frame({kPadTriangle});
  EXPECT_EQ(menu.metronomeOn, 1);
  // The period is one beat in seconds, 60 divided by the tempo: 60 / 120 = 0.5.
  EXPECT_FLOAT_EQ(menu.metronomePeriod, 0.5f);
  Frame({kPadRight});
  EXPECT_EQ(menu.editedTempo, 121);
  EXPECT_FLOAT_EQ(menu.metronomePeriod, 0.5f);
  // Twenty frames are about 0.67 seconds, longer than one period, so a timer that is still at most
  // 0.5 must have started over.
  for (int32_t frame = 0; frame < 20; ++frame) Frame();
  EXPECT_GT(menu.metronomeTimer, 0.0f);
  EXPECT_LE(menu.metronomeTimer, 0.5f);
  Frame({kPadTriangle});
  EXPECT_EQ(menu.metronomeOn, 0);
  // Switching off and on again takes the period anew, now from the edited tempo of 121, although
  // that tempo is not written to the chart.
  Frame({kPadTriangle});
  EXPECT_FLOAT_EQ(menu.metronomePeriod, 60.0f / 121.0f);
}

TEST_F(CEditMeasureMenuTest, WithoutMemoryForItsListTheMenuTellsThePlayerAndDoesNotOpen) {
  std::vector<void*> blocks;
  // The sizes go from large to small and each is taken until the pool refuses it, so in the end
  // not even a block of 256 bytes can be had.
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  Frame();
  // The blocks go back right after the one frame that must fail, so the message and the later
  // opening have memory again.
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(menu.state, Menu::kRefused);
  EXPECT_EQ(menu.scrollList, nullptr);
  // The menu's sprites must not stay behind when the list could not be made; -1 means that no such
  // sprite exists.
  for (int32_t id = 32; id <= 59; ++id) EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), -1) << id;
  // The message waits for CIRCLE, then the menu answers that it is done.
  int32_t answer = 0;
  // The answers are collected with OR, so an early 1 from any of these frames would still show in
  // the check below.
  for (int32_t frame = 0; frame < 30 && session->messageStep != 2; ++frame) answer |= Frame();
  ASSERT_EQ(session->messageStep, 2);
  EXPECT_EQ(answer, 0);
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 30 && answer == 0; ++frame) answer = Frame();
  EXPECT_EQ(answer, 1);
  // The refused menu is back at its starting state, so the next frame tries the whole opening
  // again.
  EXPECT_EQ(menu.state, Menu::kOpenFresh);
  // With memory again it opens.
  Frame();
  EXPECT_EQ(menu.state, Menu::kTopOpen);
  EXPECT_NE(menu.scrollList, nullptr);
}

// The main edit screen opens the session's menu from the tempo row and
// takes the screen back when it closes; a mark recording started from it
// closes it until the play brings the screen back with resumeMenu.
class EditMainScreenMeasureMenuTest : public CEditMeasureMenuTest {
 protected:
  // The screen makes its own menu and keeps it in the session, apart from the fixture's `menu`, so
  // it is released here while the session is still there. The pointer is null after the test in
  // which no menu could be made, and it is cleared so that nothing keeps the old address.
  void TearDown() override {
    CKruEditSession::FreeGridSprites();
    CKruEditSession::FreeRecordSprites();
    CEditMeasureMenu::Release(session->measureMenu);
    session->measureMenu = nullptr;
    CEditMeasureMenuTest::TearDown();
  }
  // The counterpart of Frame for the whole screen: the time goes in through the session, and the
  // screen itself runs the menu when its step calls for it.
  void ScreenFrame(std::initializer_list<int32_t> buttons = {}) {
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    pad->pressed = pad->repeat = static_cast<int16_t>(mask);
    session->frameTime = kFrame;
    session->EditMainScreen();
    *pad = CPadState{};
    ui::CUiContext::Step(kFrame, kFrame);
    ui::GetSpriteManager().Update(1.0f);
    ScreenPrintClear();
  }
  void ScreenUntil(int32_t step) {
    for (int32_t frame = 0; frame < 30 && session->screenStep != step; ++frame) ScreenFrame();
    ASSERT_EQ(session->screenStep, step);
  }
};

TEST_F(EditMainScreenMeasureMenuTest, CircleOnTheTempoRowOpensTheMenuAndCrossGivesTheGridBack) {
  edit->SetCursorMeasure(2);
  ScreenUntil(kMainGrid);
  // Row 0 of the grid is the tempo row.
  session->gridRow = session->shownRow = 0;
  ScreenFrame({kPadCircle});
  // The screen first closes the grid and remembers in `screenTarget` where to go, so the menu does
  // not start in the frame of the press.
  EXPECT_EQ(session->screenStep, kMainClose);
  EXPECT_EQ(session->screenTarget, kMainMeasureMenu);
  ScreenUntil(kMainMeasureMenu);
  ScreenFrame();
  ScreenFrame();
  ASSERT_NE(session->measureMenu, nullptr);
  EXPECT_EQ(session->measureMenu->state, Menu::kTop);
  EXPECT_EQ(edit->GetCursorMeasure(), 2);
  ScreenFrame({kPadCross});
  EXPECT_EQ(session->screenStep, kMainMeasureMenu) << "the menu closes in the next frame";
  ScreenFrame();
  EXPECT_EQ(session->screenStep, kMainSetUp);
  // Closing gives back only the list. The menu object stays in the session and can be opened
  // again.
  EXPECT_EQ(session->measureMenu->scrollList, nullptr) << "the list is given back on closing";
  ScreenUntil(kMainGrid);
}

TEST_F(EditMainScreenMeasureMenuTest, WithoutRoomForTheMenuItselfThePlayerIsToldAndTheGridComesBack) {
  std::vector<void*> blocks;
  // The sizes go down to 16 bytes here, further than in the test of the list, because this time
  // the menu object itself must find no room.
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8, 1u << 4}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  // The step is set directly, which skips the grid and lets the first frame meet the full pool.
  session->screenStep = kMainMeasureMenu;
  ScreenFrame();
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(session->measureMenu, nullptr);
  EXPECT_TRUE(ui::CUiContext::WindowExists(0)) << "the message";
  for (int32_t frame = 0; frame < 30 && session->messageStep != 2; ++frame) ScreenFrame();
  ASSERT_EQ(session->messageStep, 2);
  EXPECT_EQ(session->measureMenu, nullptr) << "not made while the message is up";
  ScreenFrame({kPadCircle});
  ScreenUntil(kMainSetUp);
  EXPECT_EQ(session->measureMenu, nullptr);
}

TEST_F(EditMainScreenMeasureMenuTest, AMarkRecordingClosesTheMenuAndThePlaysReturnReopensIt) {
  edit->SetCursorMeasure(3);
  session->screenStep = kMainMeasureMenu;
  ScreenFrame();
  ScreenFrame();
  ASSERT_EQ(session->measureMenu->state, Menu::kTop);
  // Two presses down go from the tempo item over the marks item to the recording item.
  ScreenFrame({kPadDown});
  ScreenFrame({kPadDown});
  ScreenFrame({kPadCircle});
  ScreenFrame();
  ASSERT_EQ(session->measureMenu->state, Menu::kRecordList);
  ScreenFrame({kPadDown});
  ScreenFrame({kPadCircle});
  ASSERT_EQ(session->measureMenu->state, Menu::kRecordQuestion);
  for (int32_t frame = 0; frame < 30 && ui::CUiContext::GetWindowState(1) != ui::kWindowOpen; ++frame) ScreenFrame();
  ScreenFrame({kPadCircle});
  // The exit code becomes other than 0 once the screen wants to leave for the play.
  for (int32_t frame = 0; frame < 30 && session->exitCode == 0; ++frame) ScreenFrame();
  EXPECT_EQ(session->exitCode, CKruEditSession::kExitRecording);
  EXPECT_EQ(session->recordKind, CKruEditSession::kRecordMarks);
  EXPECT_EQ(session->resumeMenu, CKruEditSession::kResumeMeasure);
  EXPECT_EQ(session->recordFromCursor, 1);
  // The play starts one measure before the cursor: the cursor is on measure 3, the start on
  // measure 2.
  EXPECT_EQ(edit->GetPlayStartSlot(), edit->MeasureStartSlot(2));
  // This state, unlike the fresh one, keeps the chosen item for the next opening, which the end of
  // the test relies on.
  EXPECT_EQ(session->measureMenu->state, Menu::kOpenKept);
  EXPECT_EQ(session->measureMenu->scrollList, nullptr);
  EXPECT_FALSE(ui::CUiContext::WindowExists(1));
  // The play is over: the screen comes back into the menu on its top page,
  // the recording item still chosen.
  CKruEditSession::FreeRecordSprites();
  // The test stands in for the play here: it frees the recording sprites and clears the exit code
  // before the screen runs again.
  session->exitCode = 0;
  ScreenFrame();
  EXPECT_EQ(session->screenStep, kMainMeasureMenu);
  ScreenFrame();
  ScreenFrame();
  EXPECT_EQ(session->measureMenu->state, Menu::kTop);
  EXPECT_EQ(session->measureMenu->scrollList->GetSelection(), Menu::kItemRecord);
  ScreenFrame({kPadCross});
  ScreenFrame();
  EXPECT_EQ(session->screenStep, kMainSetUp);
  // Once the menu is closed the wish to resume is used up, so the screen's next start goes to the
  // grid.
  EXPECT_EQ(session->resumeMenu, CKruEditSession::kResumeGrid);
}

}  // namespace
