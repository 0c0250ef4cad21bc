// The tempo, hit-sound and second singer pages run in-process on a session
// with the UI's windows: what each writes into the edit, the tap tempo's
// digits, the preview bank, and a second singer refused when the game pool
// is full.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/HitSoundSets.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/play/PlaySceneLoadFixture.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/game/ui/UiWidgetFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr float kFrameTime = 0.125f;  // exact in binary: taps land on whole frames

// A session over the generated disc (the pages load sound banks) with the
// UI's own sets and one-pixel frames in the edit sets' slots.
class EditSetupPagesTest : public play_test::PlaySceneLoadFixture {
 protected:
  void SetUp() override {
    PlaySceneLoadFixture::SetUp();
    ui::CUiContext::Reset();
    ScreenPrintInit(&ScreenPrintDrawLine);
    ui::GetFontRenderer().SetGlyphMetrics(0);
    LoadUiSet(0, "data/sprites/set021_ui_frames.txt");
    LoadUiSet(1, "data/sprites/set023_ui_parts.txt");
    LoadDataProgramTexts();
    const std::string frames = ui_test::OnePixelFrames(64);
    for (int32_t slot = 0; slot < 4; ++slot) {
      ASSERT_GE(
          ui::GetSpriteManager().LoadSpriteSetFromData(kGroup, slot, reinterpret_cast<const uint8_t*>(frames.data()),
                                                       frames.size(), ui_test::kTinyPng, sizeof ui_test::kTinyPng),
          0);
    }
    *GetPadState() = CPadState{};
    session->edit = edit.get();
    session->currentScreen = 0;  // the wizard
    session->frameTime = kFrameTime;
  }
  void TearDown() override {
    for (int32_t slot = 0; slot < ui::kWindowSlotCount; ++slot) {
      const ui::UiWindow& window = *ui::CUiContext::GetWindowSlot(slot);
      if (window.used) ui::CUiContext::DeleteWindow(window.id);
    }
    edit->ReleaseSecondSinger();
    session->edit = nullptr;
    session.reset();
    *GetPadState() = CPadState{};
    File::SetProgramTexts(nullptr, 0);
    ui::SetGameTextTables(nullptr, nullptr);
    ScreenPrintClear();
    ui::CUiContext::Reset();
    PlaySceneLoadFixture::TearDown();
  }
  static void LoadUiSet(int32_t slot, const char* description) {
    koru2::discgen::SpriteSetFiles files;
    std::string message;
    ASSERT_TRUE(koru2::discgen::WriteSpriteSetFile(koru2SourcePath(description).string(), files, message)) << message;
    ASSERT_GE(
        ui::GetSpriteManager().LoadSpriteSetFromData(
            ui::kUiOwnLayer, slot, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
            reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size()),
        0);
  }
  static void Press(std::initializer_list<int32_t> bits) {
    int32_t mask = 0;
    for (int32_t bit : bits) mask |= 1 << bit;
    GetPadState()->pressed = static_cast<int16_t>(mask);
  }
  // One frame: the page with this frame's presses (cursor keys repeat),
  // the window input, the UI's animation. The page's answer.
  template <class Page>
  int32_t Frame(Page page, std::initializer_list<int32_t> presses = {}) {
    Press(presses);
    GetPadState()->repeat = GetPadState()->pressed;
    const int32_t answer = page();
    session->HandleWindowInput();
    Press({});
    GetPadState()->repeat = 0;
    ui::CUiContext::Step(kFrameTime, kFrameTime);
    ScreenPrintClear();  // nothing draws here
    return answer;
  }
  template <class Page>
  void RunUntilStep(Page page, int32_t step) {
    for (int32_t frame = 0; frame < 60 && session->pageStep != step; ++frame) ASSERT_EQ(Frame(page), 0);
    ASSERT_EQ(session->pageStep, step);
    ASSERT_EQ(Frame(page), 0);  // the window takes no input in the frame it opens
  }
  template <class Page>
  int32_t RunToEnd(Page page) {
    for (int32_t frame = 0; frame < 60; ++frame) {
      if (const int32_t answer = Frame(page); answer != 0) return answer;
    }
    return 0;
  }
  static ui::CUiListMenu* List(int32_t window = 0) { return ui::CUiContext::GetWindowList(window, 0); }
  static int32_t SpriteFrame(int32_t id) {
    ui::SpriteRecord record{};
    ui::GetSpriteManager().GetSpriteRecord(kGroup, id, record);
    return record.frame;
  }
  std::vector<int32_t> Digits() const { return {SpriteFrame(32), SpriteFrame(33), SpriteFrame(34)}; }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

TEST_F(EditSetupPagesTest, TheTempoPageStepsItsValuesTapsAndWritesOneTempoAndSignature) {
  auto page = [&] { return session->UpdateTempoPage(); };
  edit->SetTempo(8, 200);
  edit->SetTimeSignature(4, 1);
  RunUntilStep(page, 2);
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->GetCount(), 5);
  EXPECT_EQ(List()->GetItem(0)->decideReacts, 0) << "the values do not decide";
  EXPECT_EQ(List()->GetItem(1)->decideReacts, 0);
  EXPECT_STREQ(session->tempoPage.tempoLine, "BPM             120");
  // Three steps up on the tempo; the signature stops at 4/4 and at 2/4.
  for (int32_t i = 0; i < 3; ++i) Frame(page, {kPadRight});
  EXPECT_EQ(session->tempoPage.tempo, 123);
  EXPECT_STREQ(session->tempoPage.tempoLine, "BPM             123");
  List()->SetSelected(1);
  Frame(page, {kPadRight});
  EXPECT_EQ(session->tempoPage.signature, 3);
  for (int32_t i = 0; i < 3; ++i) Frame(page, {kPadLeft});
  EXPECT_EQ(session->tempoPage.signature, 1) << "no 1/4 here";
  EXPECT_EQ(SpriteFrame(37), 47) << "the signature's down arrow at its limit";
  EXPECT_EQ(SpriteFrame(38), 46);
  // The tap tempo: taps half a second apart show 120; a second tap in a
  // frame that took no time shows nothing; CROSS keeps no value.
  List()->SetSelected(2);
  Frame(page, {kPadCircle});
  Frame(page);
  ASSERT_EQ(session->pageStep, 3);
  Frame(page, {kPadTriangle});
  EXPECT_EQ(Digits(), (std::vector<int32_t>{41, 41, 41})) << "one tap, no value yet";
  for (int32_t i = 0; i < 3; ++i) Frame(page);
  Frame(page, {kPadTriangle});
  EXPECT_EQ(Digits(), (std::vector<int32_t>{32, 33, 31})) << "120";
  Frame(page, {kPadCross});
  EXPECT_EQ(session->pageStep, 2);
  EXPECT_EQ(Digits(), (std::vector<int32_t>{41, 41, 41})) << "a cancelled measurement keeps no result";
  List()->SetSelected(2);
  Frame(page, {kPadCircle});
  Frame(page);
  session->frameTime = 0.0f;
  Frame(page, {kPadTriangle});
  Frame(page, {kPadTriangle});
  EXPECT_EQ(Digits(), (std::vector<int32_t>{41, 41, 41})) << "no time between the taps: no value";
  session->frameTime = kFrameTime;
  Frame(page, {kPadCross});
  // The decision writes 123 BPM and 2/4 from measure 0 alone.
  List()->SetSelected(4);
  Frame(page, {kPadCircle});
  EXPECT_EQ(RunToEnd(page), 1);
  EXPECT_EQ(edit->TempoAt(0), 123);
  EXPECT_EQ(edit->TempoAt(20), 123) << "later changes dropped";
  EXPECT_EQ(edit->TimeSignatureAt(0), 1);
  EXPECT_EQ(edit->TimeSignatureAt(20), 1);
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
  EXPECT_LT(ui::GetSpriteManager().GetSpriteIndex(kGroup, 32), 0) << "the page's sprites are gone";
}

TEST_F(EditSetupPagesTest, ACancelledTempoPageLeavesTheEditAsItWas) {
  auto page = [&] { return session->UpdateTempoPage(); };
  RunUntilStep(page, 2);
  Frame(page, {kPadRight});
  Frame(page, {kPadCross});
  EXPECT_EQ(RunToEnd(page), -1);
  EXPECT_EQ(edit->TempoAt(0), 120);
  EXPECT_EQ(edit->TimeSignatureAt(0), 3);
}

TEST_F(EditSetupPagesTest, TheHitSoundPageKeepsOnePreviewBankAndStoresTheChosenSet) {
  auto page = [&] { return session->UpdateHitSoundPage(); };
  RunUntilStep(page, 3);
  ASSERT_NE(List(), nullptr);
  EXPECT_STREQ(List()->GetItem(0)->text, edit::GetEditText(edit::kEditTextHitSoundSet0));
  Frame(page, {kPadCircle});
  RunUntilStep(page, 6);
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->GetCount(), kHitSoundSetCount);
  for (int32_t row : {3, 4, 5}) {
    List()->SetSelected(row);
    Frame(page, {kPadSquare});
    EXPECT_EQ(session->hitSoundPage.previewBank, GetHitSoundSetEntry(row)->soundId) << row;
  }
  List()->SetSelected(0);
  Frame(page, {kPadSquare});
  EXPECT_EQ(session->hitSoundPage.previewBank, GetHitSoundSetEntry(5)->soundId) << "row 0 is not previewed in the list";
  List()->SetSelected(7);
  Frame(page, {kPadCircle});
  RunUntilStep(page, 3);
  EXPECT_EQ(edit->GetHitSoundSet(), 7);
  EXPECT_STREQ(List()->GetItem(0)->text, edit::GetEditText(edit::kEditTextHitSoundSet0 + 7));
  List()->SetSelected(1);
  Frame(page, {kPadCircle});
  EXPECT_EQ(RunToEnd(page), 1);
  EXPECT_EQ(session->hitSoundPage.previewBank, -1) << "leaving unloads the preview bank";
}

// A module chosen for the second singer while the game pool is full: sound
// 5 and a message, the slot stays empty, the page goes on.
TEST_F(EditSetupPagesTest, ASecondSingerWithoutRoomIsRefusedAndTheSlotStaysEmpty) {
  GetGameData().GetSaveData().SetUnlockA(UnlockKind::kModules, 0, 1);
  auto page = [&] { return session->UpdateSingerPage(1); };
  RunUntilStep(page, 3);
  Frame(page, {kPadCircle});  // the module row: the module list
  RunUntilStep(page, 6);
  ASSERT_NE(List(), nullptr);
  EXPECT_STREQ(List()->GetItem(0)->text, edit::GetEditText(edit::kEditTextNoneRow));
  List()->SetSelected(1);  // module 0, collected
  Frame(page, {kPadCircle});
  std::vector<void*> blocks;
  for (uint32_t size = 1u << 20; size >= 64; size /= 2) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  Frame(page);  // the page takes the decision
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(session->pageStep, 14) << "the refusal";
  EXPECT_EQ(edit->GetSinger(1), nullptr);
  EXPECT_EQ(edit->GetSingerModule(1), -1);
  // The message, then the summary again with the slot empty.
  bool told = false;
  for (int32_t frame = 0; frame < 60 && !told; ++frame) {
    Frame(page);
    const ui::CUiListMenu* lines = List();
    told = lines != nullptr && lines->GetCount() == 2 &&
           std::string(lines->GetItem(0)->text) == edit::GetEditText(edit::kEditTextNoSecondSinger0);
  }
  ASSERT_TRUE(told) << "the message";
  for (int32_t frame = 0; frame < 10; ++frame) Frame(page);
  Frame(page, {kPadCircle});
  RunUntilStep(page, 3);
  EXPECT_STREQ(List()->GetItem(0)->text, edit::GetEditText(edit::kEditTextNoneRow));
  EXPECT_EQ(edit->GetSingerModule(1), -1);
  // With room again the module is taken.
  Frame(page, {kPadCircle});
  RunUntilStep(page, 6);
  List()->SetSelected(1);
  Frame(page, {kPadCircle});
  Frame(page);
  EXPECT_NE(edit->GetSinger(1), nullptr);
  EXPECT_EQ(edit->GetSingerModule(1), 0);
}

// The motion page packs its list as it opens (events follow their slots)
// and empties slot 3 of five after its question: slot 3's events go, those
// of slots 4 and 5 name slots 3 and 4.
TEST_F(EditSetupPagesTest, TheMotionPagePacksItsListAndEmptiesASlotWithItsEvents) {
  auto page = [&] { return session->UpdateMotionPage(); };
  int32_t* slots = edit->GetSlotTable() + kEditMotionSlotFirst;
  CKruEditEventList& events = *edit->GetEventList();
  events.ResetWithDefaults(false);
  for (int32_t i = 0; i < kEditMotionSlotCount; ++i) slots[i] = -1;
  // Five motions with a hole at slot 1 (a list from outside).
  const int32_t ids[] = {0, -1, 4, 5, 6, 7};
  for (int32_t i = 0; i < 6; ++i) slots[i] = ids[i];
  events.PutMotion(0, 3, 0, 16, 1.0f, 0.0f);  // motion 5
  events.PutMotion(0, 4, 0, 24, 1.0f, 0.0f);  // motion 6
  events.PutMotion(1, 5, 0, 24, 1.0f, 0.0f);  // motion 7
  auto motionAt = [&](int32_t singer, int32_t slot) {
    int32_t motion = -2;
    float speed = 0, start = 0;
    uint8_t blend = 0;
    events.GetMotion(singer, &motion, &speed, &blend, &start, slot);
    return motion;
  };
  RunUntilStep(page, 3);
  EXPECT_EQ(std::vector<int32_t>(slots, slots + 6), (std::vector<int32_t>{0, 4, 5, 6, 7, -1}));
  EXPECT_EQ(motionAt(0, 16), 2) << "motion 5 now in slot 2";
  EXPECT_EQ(motionAt(0, 24), 3);
  EXPECT_EQ(motionAt(1, 24), 4);
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->GetCount(), 7) << "five slots, the add row and the decide row";
  // TRIANGLE on the first slot is refused; on slot 3 (row 2) it asks.
  Frame(page, {kPadTriangle});
  EXPECT_EQ(session->pageStep, 3);
  List()->SetSelected(2);
  Frame(page, {kPadTriangle});
  EXPECT_EQ(session->pageStep, 14);
  for (int32_t frame = 0; frame < 60 && !ui::CUiContext::WindowExists(1); ++frame) Frame(page);
  for (int32_t frame = 0; frame < 30; ++frame) Frame(page);
  Frame(page, {kPadCircle});
  RunUntilStep(page, 3);
  EXPECT_EQ(std::vector<int32_t>(slots, slots + 6), (std::vector<int32_t>{0, 4, 6, 7, -1, -1}));
  EXPECT_EQ(motionAt(0, 16), -2) << "slot 3's event is gone";
  EXPECT_EQ(motionAt(0, 24), 2);
  EXPECT_EQ(motionAt(1, 24), 3);
  EXPECT_EQ(List()->GetCount(), 6);
}

// A stage edit keeps a stage: without one R is refused, and the last one
// cannot be emptied.
TEST_F(EditSetupPagesTest, TheStagePageKeepsOneStage) {
  auto page = [&] { return session->UpdateStagePage(); };
  int32_t* slots = edit->GetSlotTable() + kEditStageSlotFirst;
  for (int32_t i = 0; i < kEditStageSlotCount; ++i) slots[i] = -1;
  RunUntilStep(page, 3);
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->GetCount(), 1) << "only the add row";
  Frame(page, {kPadR});
  EXPECT_EQ(session->pageStep, 3) << "no stage: R refused";
  Frame(page, {kPadCross});
  EXPECT_EQ(RunToEnd(page), -1) << "a cancel leaves";
  slots[0] = 3;
  RunUntilStep(page, 3);
  EXPECT_EQ(List()->GetCount(), 3);
  Frame(page, {kPadTriangle});
  EXPECT_EQ(session->pageStep, 3) << "the last stage stays";
  EXPECT_EQ(slots[0], 3);
  Frame(page, {kPadR});
  EXPECT_EQ(RunToEnd(page), 1);
}

// The stick turns the previewed singer by 6 degrees a frame at full tilt,
// wrapping past 360; a light tilt does nothing; SELECT faces it forward.
TEST_F(EditSetupPagesTest, TheStickTurnsThePreviewedSingerAndSelectFacesItForward) {
  stage::CKruPvChara singer;
  edit->SetSinger(0, &singer);
  const struct {
    float start, stick;
    bool select;
    float yaw;
  } cases[] = {
      {0.0f, 1.0f, false, 6.0f},   {358.0f, 1.0f, false, 4.0f},  {-358.0f, -1.0f, false, -4.0f},
      {10.0f, 0.8f, false, 10.0f}, {10.0f, -0.5f, false, 10.0f}, {10.0f, 0.9f, false, 15.4f},
      {123.0f, 0.0f, true, 0.0f},
  };
  for (const auto& c : cases) {
    singer.SetAngleY(c.start);
    *GetPadState() = CPadState{};
    GetPadState()->stickX = c.stick;
    if (c.select) GetPadState()->pressed = static_cast<int16_t>(1 << kPadSelect);
    session->TurnSinger();
    EXPECT_NEAR(singer.GetRotation().y, c.yaw, 1e-4f) << c.start << " " << c.stick;
  }
  *GetPadState() = CPadState{};
  edit->SetSinger(0, nullptr);
}

}  // namespace
