// The tempo setup page: the tempo and the time signature an edit starts
// with, a tap-tempo tool, a metronome, the music preview and an
// explanation window. Nothing reaches the edit before the decision, which
// writes one tempo and one signature from measure 0 on.
#include <cstdio>
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/ListWindowHelpers.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// kTempoList is the hub: tapping and the explanation both return to it. The two end steps share
// one case, which waits for the list to close and sets kTempoOpen for the next visit.
enum TempoStep : int32_t {
  kTempoOpen = 0,
  kTempoWait = 1,
  kTempoList = 2,
  kTempoTap = 3,
  kTempoExplain = 4,
  kTempoCancelled = 5,
  kTempoDecided = 6,
};
// The values double as list item ids and as indices into kRowTexts and kRowHelp, so a new row
// needs an entry in both tables. The two value rows must stay first, since rowBanner tests for row
// <= kRowSignature.
enum TempoRow : int32_t { kRowTempo = 0, kRowSignature, kRowTap, kRowExplain, kRowDone, kTempoRows };
enum Banner : int32_t { kBannerValues = 0, kBannerRows, kBannerTap, kBannerExplain };

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kListWindow = 0;
constexpr int32_t kExplainWindow = 1;
constexpr int32_t kTapRect = 0;
constexpr int32_t kTapSound = 147;
constexpr int32_t kMetronomeSound = 2273;
constexpr int32_t kSoundMoved = 2;
constexpr int32_t kSoundCancelled = 4;
constexpr int32_t kMusicChannel = 0;
constexpr int32_t kFullVolume = 100;

// Sprites of group 13 (set slot, frame, position, depth, mirrored).
enum TempoSprite : int32_t {
  // The ids must stay consecutive: ShowPageSprites loops from kDigitHundreds to kTapHighlight, and
  // ShowTapDigits adds 0 to 2 to kDigitHundreds.
  kDigitHundreds = 32,
  kDigitTens = 33,
  kDigitOnes = 34,
  kTempoDown = 35,
  kTempoUp = 36,
  kSignatureDown = 37,
  kSignatureUp = 38,
  kTapPanel = 39,
  kTapHighlight = 40,
};
struct PageSprite {
  int32_t id, slot, frame;
  float x, y, depth;
  bool mirrored;
};
// Used to create the sprites on opening and to delete them at the end, so an entry added here is
// cleaned up as well. The right-hand arrows are the left-hand ones mirrored.
constexpr PageSprite kSprites[] = {
    {kTempoDown, 0, kTempoArrowLimitFrame, 110.0f, 80.0f, 0.5f, false},
    {kTempoUp, 0, kTempoArrowLimitFrame, 153.0f, 80.0f, 0.5f, true},
    {kSignatureDown, 0, kTempoArrowFrame, 110.0f, 100.0f, 0.5f, false},
    {kSignatureUp, 0, kTempoArrowFrame, 153.0f, 100.0f, 0.5f, true},
    {kDigitHundreds, 1, kTapDigitBlank, 321.0f, 86.0f, 0.0f, false},
    {kDigitTens, 1, kTapDigitBlank, 336.0f, 86.0f, 0.0f, false},
    {kDigitOnes, 1, kTapDigitBlank, 351.0f, 86.0f, 0.0f, false},
    {kTapPanel, 3, 35, 301.0f, 79.0f, 0.5f, false},
    {kTapHighlight, 3, 36, 301.0f, 79.0f, 0.0f, false},
};

// -1 marks the two value rows, whose text is formatted from the current values and not looked up.
constexpr int32_t kRowTexts[kTempoRows] = {-1, -1, edit::kEditTextTapTempoRow, edit::kEditTextTempoExplainRow,
                                           edit::kEditTextPageDone};
constexpr int32_t kRowHelp[kTempoRows] = {edit::kEditTextHelpTempoRow, edit::kEditTextHelpSignatureRow,
                                          edit::kEditTextHelpTapTempoRow, edit::kEditTextHelpTempoExplainRow,
                                          edit::kEditTextHelpTempoDone};
constexpr int32_t kTapLines[] = {edit::kEditTextTapLine0, edit::kEditTextTapLine1, edit::kEditTextTapLine2,
                                 edit::kEditTextTapLine3};

const char* Text(int32_t id) { return edit::GetEditText(id); }
ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(kListWindow, 0); }
bool Still(int32_t window) { return !ui::CUiContext::IsWindowAnimating(window); }

// Showing turns on the tap highlight too, so a caller that wants it dark hides it again
// afterwards.
void ShowPageSprites(bool on) {
  for (int32_t id = kDigitHundreds; id <= kTapHighlight; ++id) Sprites().SetVisible(kGroup, id, on ? 1 : 0);
  ui::CUiContext::ShowRect(kTapRect, on ? 1 : 0);
}

// Each arrow is checked against the limit it points to, the down arrows against the minimum and
// the up arrows against the maximum.
void SetArrowFrames(const EditTempoPageState& page) {
  Sprites().SetFrame(kGroup, kTempoDown, 0, TempoArrowFrame(page.tempo, kEditTempoMin));
  Sprites().SetFrame(kGroup, kTempoUp, 0, TempoArrowFrame(page.tempo, kEditTempoMax));
  Sprites().SetFrame(kGroup, kSignatureDown, 0, TempoArrowFrame(page.signature, kEditSignatureMin));
  Sprites().SetFrame(kGroup, kSignatureUp, 0, TempoArrowFrame(page.signature, kEditSignatureMax));
}

void ShowTapDigits(int32_t bpm) {
  int32_t frames[3];
  TapDigitFrames(bpm, frames);
  for (int32_t i = 0; i < 3; ++i) Sprites().SetFrame(kGroup, kDigitHundreds + i, 1, frames[i]);
}

// The number is padded to a fixed width so that the line keeps its length: tempo 120 gives "BPM ",
// twelve spaces and "120". The signature is stored as beats less one, so 3 prints as 4/4, and its
// label is cut to 14 bytes.
void FormatLines(EditTempoPageState& page) {
  std::snprintf(page.tempoLine, sizeof page.tempoLine, "BPM %15d", page.tempo);
  std::snprintf(page.signatureLine, sizeof page.signatureLine, "%.14s %12d/4", Text(edit::kEditTextSignatureRow),
                page.signature + 1);
}

void PrintCaption() {
  ScreenPrintSetFontSize(1);
  ScreenPrintf(317, 55, "%s", Text(edit::kEditTextTempoCaption));
}

// Prints digit by digit to keep leading zeros: 1 minute, 5 seconds and 42 milliseconds read
// 1:05:042.
void PrintTimer(const TapTempo& tap) {
  const TapTimer t = SplitTapTimer(tap.milliseconds);
  ScreenPrintf(313, 120, "%d:%d%d:%d%d%d", t.minutes, t.seconds / 10, t.seconds % 10, t.milliseconds / 100,
               t.milliseconds / 10 % 10, t.milliseconds % 10);
}

}  // namespace

// Runs one step per call and returns 0 while the page is open, then 1 for a decision or -1 for a
// cancel. The player's values stay in tempoPage until the last step, so a cancel has nothing in
// the edit to undo.
int32_t CKruEditSession::UpdateTempoPage() {
  EditTempoPageState& page = tempoPage;
  CSoundManager& sound = GetSoundManager();
  const CPadState* pad = GetPadState();
  ui::CUiListMenu* list = List();

  // The page's list, built anew on open and after the explanation; the
  // values stay as the player had them.
  auto buildList = [&]() {
    OpenSideList(kListWindow, nullptr);
    // Fetched again because the pointer taken at the top of the function belongs to the time
    // before the window was opened.
    list = List();
    FormatLines(page);
    if (list != nullptr) {
      list->AddItem(page.tempoLine, kRowTempo);
      list->AddItem(page.signatureLine, kRowSignature);
      for (int32_t row = kRowTap; row < kTempoRows; ++row) list->AddItem(Text(kRowTexts[row]), row);
      list->SetDecideReact(kRowTempo, 0);
      list->SetDecideReact(kRowSignature, 0);
    }
    SetArrowFrames(page);
    // lastRow indexes the table directly, so it must be a valid row, 0 to 4.
    ShowHelpPanel(Text(kRowHelp[page.lastRow]));
  };
  auto showBanner = [&](int32_t set) {
    // The steps ask for their banner on each frame; this check lets only a change through.
    if (set == page.banner) return;
    page.banner = set;
    switch (set) {
      case kBannerValues:
        ShowNoticeBanner({51, 44, 33, 15, 11});
        return;
      case kBannerRows:
        ShowNoticeBanner({51, 33, 15, 2, 11});
        return;
      case kBannerTap:
        ShowNoticeBanner({33, 21, 11});
        return;
      default:
        ShowNoticeBanner({11});
        return;
    }
  };
  auto rowBanner = [](int32_t row) { return row <= kRowSignature ? kBannerValues : kBannerRows; };
  auto togglePreview = [&]() {
    if (page.previewOn == 0) {
      page.previewOn = 1;
      // Plays from the start of measure 0, or from slot 0 when there is no edit.
      PlayPreviewMusic(edit != nullptr ? edit->MeasureStartSlot(0) : 0, 1, -1);
    } else {
      page.previewOn = 0;
      StopPreviewMusic();
    }
  };
  // Ends tapping for both ways out: Cross passes false, the time limit passes true. The digits are
  // set after End because they show the result it leaves.
  auto endMeasurement = [&](bool keep) {
    Sprites().SetVisible(kGroup, kTapHighlight, 0);
    SetListMenuActive(list, 1);
    StopPreviewMusic();
    sound.PlaySe(kSoundCancelled, 0);
    page.previewOn = 0;
    page.tap.End(keep);
    ShowTapDigits(page.tap.result);
  };

  switch (pageStep) {
    case kTempoOpen: {
      SetSetupPagePath(edit::kEditTextTempoLabel);
      for (const PageSprite& s : kSprites) {
        Sprites().CreateSprite(kGroup, s.slot, s.id, s.frame, 0, s.x, s.y, s.depth);
        if (s.mirrored) Sprites().SetMirror(kGroup, s.id, 1, 0);
      }
      ui::CUiContext::FillRect(kTapRect, 0, 0, 0, 128, 230.0f, 150.0f, 240.0f, 90.0f, 5.0f);
      ShowPageSprites(true);
      Sprites().SetVisible(kGroup, kTapHighlight, 0);
      SetHelpCounterMode(kCounterBudget);
      sound.LoadSeBank(kTapSound);
      sound.LoadSeBank(kMetronomeSound);
      // Drops the values of an earlier visit. It must come before ShowTapDigits and buildList, as
      // the list's lines and arrows are made from this state.
      page = EditTempoPageState{};
      ShowTapDigits(-1);
      buildList();
      if (list != nullptr) {
        list->Select(kRowTempo);
        list->SetCursorRow(0);
      }
      ui::CUiContext::ShowWindow(kListWindow);
      pageStep = kTempoWait;
      PrintCaption();
      return 0;
    }
    case kTempoWait:
      PrintCaption();
      // Input waits until the list has stopped moving.
      if (!Still(kListWindow)) return 0;
      showBanner(kBannerValues);
      pageStep = kTempoList;
      return 0;
    case kTempoList: {
      SetListMenuPageJump(list, 0);
      PrintCaption();
      const int32_t row = list != nullptr ? list->GetSelected() : kRowTempo;
      // The check guards the table against a selection outside the five rows.
      if (row >= 0 && row < kTempoRows) ShowHelpPanel(Text(kRowHelp[row]));
      showBanner(rowBanner(row));
      const int32_t result = ui::CUiContext::GetWindowResult(kListWindow);
      // Cancel works from any row, a decision ends the page only on the last one. The noted
      // pageStep tells the shared end step which it was.
      if (result == ui::kWindowCancel || (result == ui::kWindowDecide && row == kRowDone)) {
        pageStep = result == ui::kWindowCancel ? kTempoCancelled : kTempoDecided;
        page.lastRow = row;
        ShowPageSprites(false);
        ui::CUiContext::HideWindow(kListWindow);
        page.metronome.Off();
        return 0;
      }
      // Here the row is not kRowDone. On a value row a decision changes no step and only silences
      // the metronome.
      if (result == ui::kWindowDecide) {
        page.lastRow = row;
        page.metronome.Off();
        if (row == kRowExplain) {
          showBanner(kBannerExplain);
          page.explanationStep = 0;
          pageStep = kTempoExplain;
        } else if (row == kRowTap) {
          Sprites().SetVisible(kGroup, kTapHighlight, 1);
          // The list stays visible but inactive while the player taps; endMeasurement makes it
          // active again.
          SetListMenuActive(list, 0);
          showBanner(kBannerTap);
          StopPreviewMusic();
          page.previewOn = 0;
          pageStep = kTempoTap;
        }
        return 0;
      }
      if (pad != nullptr && pad->IsPressed(kPadSquare)) togglePreview();
      sound.SetVolume(kMusicChannel, kFullVolume);
      // Toggle's true result sounds the first click at once; later clicks come from Advance, which
      // is fed the frame time.
      if (pad != nullptr && pad->IsPressed(kPadTriangle) && page.metronome.Toggle(page.tempo))
        sound.PlaySe(kMetronomeSound, 0);
      if (page.metronome.Advance(frameTime)) sound.PlaySe(kMetronomeSound, 0);
      if (pad != nullptr && (row == kRowTempo || row == kRowSignature)) {
        // Left wins if both directions are reported in the same frame; with neither, the direction
        // is 0.
        const int32_t direction = pad->IsRepeated(kPadLeft) ? -1 : pad->IsRepeated(kPadRight) ? 1 : 0;
        int32_t& value = row == kRowTempo ? page.tempo : page.signature;
        const int32_t stepped = row == kRowTempo
                                    ? StepTempoValue(value, direction, kEditTempoMin, kEditTempoMax)
                                    : StepTempoValue(value, direction, kEditSignatureMin, kEditSignatureMax);
        // The sound is tied to a real change, so a step that leaves the value as it was stays
        // silent.
        if (stepped != value) {
          value = stepped;
          sound.PlaySe(kSoundMoved, 0);
        }
      }
      FormatLines(page);
      SetArrowFrames(page);
      return 0;
    }
    case kTempoTap: {
      PrintCaption();
      PrintTimer(page.tap);
      for (int32_t i = 0; i < 4; ++i) ScreenPrintf(235, 156 + 20 * i, "%s", Text(kTapLines[i]));
      const bool cross = pad != nullptr && pad->IsPressed(kPadCross);
      // Checked first, so a Triangle pressed in the same frame as Cross is not counted.
      if (cross) {
        endMeasurement(false);
        pageStep = kTempoList;
        return 0;
      }
      if (pad != nullptr && pad->IsPressed(kPadSquare)) togglePreview();
      if (pad != nullptr && pad->IsPressed(kPadTriangle)) {
        page.tap.Tap();
        ShowTapDigits(page.tap.running);
        sound.PlaySe(kTapSound, 0);
      }
      // Tested after the tap but before the time moves on, so a tap in the frame that ends the
      // measurement still counts.
      if (page.tap.started != 0 && page.tap.seconds >= TapTempo::kLimitSeconds) {
        endMeasurement(true);
        pageStep = kTempoList;
        return 0;
      }
      page.tap.Advance(frameTime);
      return 0;
    }
    case kTempoExplain:
      // The steps run 0, 1, 2, 4, 3: step 4 takes the explanation down and puts the list up, and
      // step 3 is handled by the default case, which waits for the list.
      switch (page.explanationStep) {
        case 0: {
          ui::CUiContext::CreateSizedWindow(kExplainWindow, 1, 3, 0, -1.0f, -1.0f, 21.0f, 8.0f);
          if (ui::CUiListMenu* lines = ui::CUiContext::GetWindowList(kExplainWindow, 0)) {
            lines->SetStyleFlag(1);
            for (int32_t i = 0; i < 8; ++i) lines->AddItem(Text(edit::kEditTextTempoExplain0 + i), i);
          }
          ui::CUiContext::HideWindow(kListWindow);
          ui::CUiContext::SetDimmed(1);
          ShowPageSprites(false);
          page.explanationStep = 1;
          return 0;
        }
        case 1:
          // The list must have finished closing before its window is deleted, and only then does
          // the explanation appear.
          if (!Still(kListWindow)) return 0;
          ui::CUiContext::DeleteWindow(kListWindow);
          ui::CUiContext::ShowWindow(kExplainWindow);
          page.explanationStep = 2;
          return 0;
        case 2:
          if (!Still(kExplainWindow) || pad == nullptr) return 0;
          if (pad->IsRepeated(kPadCircle) || pad->IsRepeated(kPadCross)) {
            sound.PlaySe(kSoundCancelled, 0);
            ui::CUiContext::HideWindow(kExplainWindow);
            page.explanationStep = 4;
          }
          return 0;
        case 4:
          if (!Still(kExplainWindow)) return 0;
          ui::CUiContext::SetDimmed(0);
          ui::CUiContext::DeleteWindow(kExplainWindow);
          ShowPageSprites(true);
          Sprites().SetVisible(kGroup, kTapHighlight, 0);
          // Step 1 deleted the list, so it is built anew. The tempo and signature are still in the
          // page state and show unchanged.
          buildList();
          if (list != nullptr) {
            list->Select(page.lastRow);
            list->SetCursorRow(0);
          }
          ui::CUiContext::ShowWindow(kListWindow);
          page.explanationStep = 3;
          return 0;
        default:
          if (!Still(kListWindow)) return 0;
          page.lastRow = kRowExplain;
          pageStep = kTempoList;
          return 0;
      }
    case kTempoCancelled:
    case kTempoDecided:
    default: {
      if (!Still(kListWindow)) return 0;
      // Read before pageStep is reset on the next line, which would lose the difference between
      // the two endings.
      const bool decided = pageStep == kTempoDecided;
      pageStep = kTempoOpen;
      // The digits go too: the singer page's progress strip takes their ids.
      for (const PageSprite& s : kSprites) Sprites().DeleteSprite(kGroup, s.id);
      StopPreviewMusic();
      page.previewOn = 0;
      sound.UnloadSeBank(kTapSound, 0);
      // The only place where the page writes to the edit, and only after a decision.
      if (decided && edit != nullptr) {
        edit->SetTempo(0, page.tempo);
        edit->SetTimeSignature(0, page.signature);
      }
      sound.UnloadSeBank(kMetronomeSound, 0);
      ui::CUiContext::RemoveRect(kTapRect);
      ui::CUiContext::DeleteWindow(kListWindow);
      return decided ? 1 : -1;
    }
  }
}
