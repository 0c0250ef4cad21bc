// The singer menu's eye preset group driven a frame at a time: a change
// preset takes its default span cut to the next event, the span page
// writes the event as the span grows and R steps its end from a 4/4 into a
// 2/4 measure, the preview ends by itself, OK keeps the working pair and
// the confirm dialog's no puts the event of the open back (or removes the
// one the span page wrote); fixed presets refuse the span row, and the
// other singer cannot be taken inside its own span.
#include "game/edit/singer/EditEyePresetPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/session/EditTopStrip.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/UiWindow.h"
#include "tests/game/edit/singer/SingerMenuFixture.h"

namespace {

using Menu = CEditCharaMenu;

// The group list's rows and the type page's.
constexpr int32_t kRowPreset = 0;
constexpr int32_t kRowSpan = 1;
constexpr int32_t kRowPreview = 2;
constexpr int32_t kRowConfirm = 3;
constexpr int32_t kTypeChange = 1;

// The first change preset whose default span is 8 slots.
int32_t ChangePresetOfEight() {
  for (int32_t preset = kFixedEyePresets; preset < stage::kEditPoseCount; ++preset) {
    if (EyePresetDefaultSpan(preset) == 8) return preset;
  }
  return -1;
}

class EditEyePresetPagesTest : public edit_test::SingerMenuFixture {
 protected:
  // The eye preset group opened at the cursor; on its list.
  void OpenGroup(int32_t measure, int32_t slot) {
    OpenTop(measure, slot);
    Choose(Menu::kItemEyePreset);
    RunUntil([&] { return menu->settingSubState == -1 && menu->pageStep == 2; });
  }
  // The event of `singer` at absolute slot `slot`: preset and span, or -1.
  struct Event {
    int32_t preset = -1;
    int32_t span = -1;
  };
  Event EventAt(int32_t singer, int32_t slot) {
    Event e;
    edit->GetEventList()->GetEyePreset(singer, &e.preset, &e.span, slot);
    if (edit->GetEventList()->HasEvent(slot, Menu::kItemKinds[singer][Menu::kItemEyePreset]) == 0) return Event{};
    return e;
  }
  // The alpha of the singer's event mark of a column.
  static int32_t MarkAlpha(int32_t singer, int32_t column) {
    const int32_t index = ui::GetSpriteManager().GetSpriteIndex(kGroup, Menu::kEventMarkSprites + 8 * singer + column);
    return index < 0 ? -1 : ui::GetSpriteManager().GetRecord(index).color[3];
  }
  // The confirm dialog answered: CIRCLE yes, CROSS no.
  void Answer(int32_t button) {
    RunUntil([&] { return ui::CUiContext::GetWindowState(0) == ui::kWindowOpen; });
    Frame();  // a window takes no input in the frame it opens
    Frame({button});
    RunUntil([&] { return menu->state == Menu::kStateTop; });
  }
};

TEST_F(EditEyePresetPagesTest, AChangeTakesItsSpanUpToTheNextEventStretchesPreviewsAndIsKept) {
  const int32_t preset = ChangePresetOfEight();
  ASSERT_GE(preset, 0);
  // Measure 1 slot 2 (absolute 10); singer 0's next eye preset at 14.
  ASSERT_EQ(edit->PutSingerSetting(0, 1, 0, 14), 1);
  OpenGroup(1, 2);
  EXPECT_EQ(menu->settingMaxSpan[0], 4);
  EXPECT_EQ(menu->moveEventPresent[0], 0);

  ChooseRow(kRowPreset);
  RunUntil([&] { return menu->settingSubState == 0 && menu->pageStep == 2; });
  ChooseRow(kTypeChange);
  RunUntil([&] { return menu->presetPageSubState == 1 && menu->pageStep == 2; });
  menu->scrollList->SetSelection(preset - kFixedEyePresets);
  Frame();
  EXPECT_EQ(menu->settingWorking[0].preset, preset) << "the highlighted preset is tried at once";
  Frame({kPadCircle});
  EXPECT_EQ(menu->settingSubState, -1);
  EXPECT_EQ(menu->settingWorking[0].span, 4) << "8 slots cut to the 4 before the next event";
  EXPECT_EQ(menu->settingSaved[0].span, 4);
  EXPECT_EQ(EventAt(0, 10).preset, -1) << "the preset pages write nothing";

  RunUntil([&] { return menu->pageStep == 2; });
  ChooseRow(kRowSpan);
  Frame();
  ASSERT_EQ(menu->settingSubState, 1);
  EXPECT_EQ(EventAt(0, 10).span, 4) << "the span page writes the event as it enters";
  EXPECT_EQ(edit->GetCursorAbsoluteSlot(), 13) << "the cursor on the span's end";
  Frame({kPadLeft});
  EXPECT_EQ(EventAt(0, 10).span, 3);
  EXPECT_EQ(edit->GetCursorAbsoluteSlot(), 12);
  Frame({kPadRight});
  Frame({kPadRight});
  EXPECT_EQ(menu->settingWorking[0].span, 4) << "never past the maximum";
  Frame({kPadCircle});
  EXPECT_EQ(menu->settingSubState, -1);
  EXPECT_EQ(edit->GetCursorAbsoluteSlot(), 10) << "back on the event's start";

  RunUntil([&] { return menu->pageStep == 2; });
  ChooseRow(kRowPreview);
  RunUntil([&] { return menu->settingSubState == 2; });
  // 4 slots at 120 BPM last a second: the preview comes back by itself.
  RunUntil([&] { return menu->settingSubState == -1; });

  RunUntil([&] { return menu->pageStep == 2; });
  ChooseRow(kRowConfirm);
  RunUntil([&] { return menu->state == Menu::kStateTop; });
  EXPECT_EQ(EventAt(0, 10).preset, preset);
  EXPECT_EQ(EventAt(0, 10).span, 4);
  EXPECT_EQ(EventAt(0, 14).preset, 1) << "the next event stays";
}

TEST_F(EditEyePresetPagesTest, RStepsTheEndFromAFourFourIntoATwoFourMeasureAndNoPutsTheOpeningEventBack) {
  edit->ClearTimeSignatures();
  edit->SetTimeSignature(0, 3);
  edit->SetTimeSignature(1, 1);
  edit->SetTimeSignature(2, 3);
  const int32_t preset = ChangePresetOfEight();
  ASSERT_EQ(edit->PutSingerSetting(0, preset, 8, 0), 1);
  OpenGroup(0, 0);
  EXPECT_EQ(menu->moveEventPresent[0], 1);
  EXPECT_EQ(menu->settingWorking[0].span, 8);

  ChooseRow(kRowSpan);
  Frame();
  ASSERT_EQ(menu->settingSubState, 1);
  Frame({kPadR});
  // Slot 7 of the 4/4 measure to slot 3, the last, of the 2/4 measure.
  EXPECT_EQ(edit->GetCursorMeasure(), 1);
  EXPECT_EQ(edit->GetCursorSlot(), 3);
  EXPECT_EQ(menu->column, 3);
  EXPECT_EQ(EventAt(0, 0).span, 12);
  // The covered slots of the shown measure blink (the start lies in an
  // earlier measure, so from slot 0); the others stay opaque.
  EXPECT_LT(menu->blinkAlpha, 255);
  for (int32_t slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(MarkAlpha(0, slot), slot <= 3 ? menu->blinkAlpha : 255) << "slot " << slot;
  }
  Frame({kPadR});
  EXPECT_EQ(edit->GetCursorMeasure(), 2);
  EXPECT_EQ(edit->GetCursorSlot(), 3);
  EXPECT_EQ(EventAt(0, 0).span, 16);
  Frame({kPadL});
  EXPECT_EQ(edit->GetCursorMeasure(), 1);
  EXPECT_EQ(EventAt(0, 0).span, 12);

  // CROSS keeps the saved pair; the event list still has the stretched
  // span until the group is settled.
  Frame({kPadCross});
  for (int32_t slot = 0; slot < 8; ++slot) EXPECT_EQ(MarkAlpha(0, slot), 255) << "slot " << slot << " after the page";
  EXPECT_EQ(menu->settingWorking[0].span, 8);
  EXPECT_EQ(EventAt(0, 0).span, 12);
  RunUntil([&] { return menu->settingSubState == -1 && menu->pageStep == 2; });
  Frame({kPadCross});
  Answer(kPadCross);
  EXPECT_EQ(EventAt(0, 0).preset, preset);
  EXPECT_EQ(EventAt(0, 0).span, 8) << "the event of the open, back";
}

TEST_F(EditEyePresetPagesTest, NoRemovesTheEventTheSpanPageWroteWhereThereWasNone) {
  const int32_t preset = ChangePresetOfEight();
  OpenGroup(2, 0);
  EXPECT_EQ(menu->moveEventPresent[0], 0);
  // A fixed preset (0) has no span: the row is refused.
  ChooseRow(kRowSpan);
  EXPECT_EQ(menu->settingSubState, -1);
  menu->settingWorking[0] = {preset, 2};
  ChooseRow(kRowSpan);
  Frame({kPadRight});
  EXPECT_EQ(EventAt(0, 16).span, 3);
  Frame({kPadCircle});
  RunUntil([&] { return menu->pageStep == 2; });
  Frame({kPadCross});
  Answer(kPadCross);
  EXPECT_EQ(EventAt(0, 16).preset, -1);
}

TEST_F(EditEyePresetPagesTest, TheOtherSingerIsRefusedInsideItsOwnSpanAndOkWritesOnlyVisitedSingers) {
  UseTwoSingers();
  edit->GetEventList()->ResetWithDefaults(true);
  // Singer 1's preset from slot 8 covers 8 to 13.
  ASSERT_EQ(edit->PutSingerSetting(1, ChangePresetOfEight(), 6, 8), 1);
  struct Case {
    int32_t slot;  // in measure 1
    int32_t wantSinger;
    int32_t wantSinger1Preset;
  };
  // Inside the span the switch is refused and singer 1 is never visited;
  // after it the switch visits singer 1 and OK writes both.
  const Case cases[] = {{2, 0, -1}, {6, 1, 4}};
  for (const Case& c : cases) {
    OpenGroup(1, c.slot);
    Frame({kPadStart});
    EXPECT_EQ(menu->currentSinger, c.wantSinger) << c.slot;
    menu->settingWorking[0] = {3, 0};
    menu->settingWorking[1] = {4, 0};
    ChooseRow(kRowConfirm);
    RunUntil([&] { return menu->state == Menu::kStateTop; });
    EXPECT_EQ(EventAt(0, 8 + c.slot).preset, 3) << c.slot;
    EXPECT_EQ(EventAt(1, 8 + c.slot).preset, c.wantSinger1Preset) << c.slot;
    menu->currentSinger = 0;
  }
}

TEST_F(EditEyePresetPagesTest, TheValueLineShowsTheSpanWhileTheListIsUp) {
  OpenGroup(0, 1);
  EXPECT_EQ(menu->valueLineShown, 1);
  Frame();
  bool found = false;
  for (const std::string& line : PrintedLines()) found = found || line.rfind("From  1:1.5 to  1:1.5", 0) == 0;
  EXPECT_TRUE(found) << "the value line of a span of 0 at measure 1, beat 1.5";
}

TEST_F(EditEyePresetPagesTest, EveryPagePrintsItsWholeHelpTextBesideItsTitlePathAndTheCounter) {
  const int32_t preset = ChangePresetOfEight();
  ASSERT_GE(preset, 0);
  session->SetHelpCounterMode(CKruEditSession::kCounterEvents);
  // The help line as the strip prints it: from past the path's last tab to
  // the counter's plate, whole glyphs only.
  const auto expectWhole = [&](const char* page) {
    const char* help = ui::GetHelpLine().text;
    ASSERT_NE(help, nullptr) << page;
    const edit::HelpTextSpan span = edit::HelpTextSpanAfter(session->LayOutTitlePath().right, true);
    EXPECT_EQ(ui::TextBytesWithin(help, span.right - span.x), static_cast<int32_t>(std::strlen(help)))
        << page << ": " << help << " after " << session->helpLines[0] << " > " << session->helpLines[1] << " > "
        << session->helpLines[2];
  };
  OpenGroup(1, 0);
  for (int32_t row = 0; row < 4; ++row) {
    expectWhole(("the group list, row " + std::to_string(row)).c_str());
    Frame({kPadDown});
  }
  RunUntil([&] { return menu->pageStep == 2; });
  ChooseRow(kRowPreset);
  RunUntil([&] { return menu->settingSubState == 0 && menu->pageStep == 2; });
  expectWhole("the type page, fixed");
  Frame({kPadDown});
  expectWhole("the type page, changing");
  ChooseRow(0);
  RunUntil([&] { return menu->presetPageSubState == 0 && menu->pageStep == 2; });
  expectWhole("the fixed presets");
  Frame({kPadCross});
  RunUntil([&] { return menu->settingSubState == 0 && menu->pageStep == 2; });
  ChooseRow(kTypeChange);
  RunUntil([&] { return menu->presetPageSubState == 1 && menu->pageStep == 2; });
  expectWhole("the changing presets");
  menu->scrollList->SetSelection(preset - kFixedEyePresets);
  Frame();
  Frame({kPadCircle});
  RunUntil([&] { return menu->settingSubState == -1 && menu->pageStep == 2; });
  ChooseRow(kRowSpan);
  Frame();
  ASSERT_EQ(menu->settingSubState, 1);
  expectWhole("the span page");
  Frame({kPadCircle});
  RunUntil([&] { return menu->settingSubState == -1 && menu->pageStep == 2; });
  ChooseRow(kRowPreview);
  RunUntil([&] { return menu->settingSubState == 2 && menu->pageStep == 2; });
  EXPECT_STREQ(ui::GetHelpLine().text, edit::GetEditText(edit::kEditTextSettingPreviewHelp));
  expectWhole("the preview");
}

}  // namespace
