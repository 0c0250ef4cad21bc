// The measure menu's tempo page: the tempo and time signature from the
// cursor measure on, the metronome, the question before a tempo is
// written, and the player's MP3 song timed again to the new tempo map.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditMeasureMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

using ui::CUiContext;

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kFirstArrow = 35;
constexpr int32_t kQuestionWindow = 1;
constexpr int32_t kSoundDecided = 3;
constexpr int32_t kSoundCancelled = 4;
constexpr int32_t kEffectsChannel = 1;
constexpr int32_t kFullVolume = 100;
constexpr float kScreenMiddle = 240.0f;
constexpr float kWaitingY = 120.0f;

// AskTempo and Retime both keep their progress in windowStep. Each sets it back to kAskOpen on
// finishing, so the next one begins by opening its window.
enum QuestionStep : int32_t { kAskOpen = 0, kAskWait = 1, kAskClosing = 2 };

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

void ShowTempoBanner(CKruEditSession& session, bool onOk) {
  if (onOk) {
    session.ShowNoticeBanner({51, 89, 33, 15, 2, 11});
  } else {
    session.ShowNoticeBanner({51, 44, 89, 33, 15, 2, 11});
  }
}

// A message window in slot 1 sized for `columns` x `rows` characters, its
// lines given, centred, shown with the screen dimmed.
void OpenQuestionWindow(int32_t columns, std::initializer_list<const char*> lines) {
  CUiContext::CreateSizedWindow(kQuestionWindow, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f, static_cast<float>(columns),
                                static_cast<float>(lines.size()));
  // Without a list the window is still shown, just with no lines in it.
  if (ui::CUiListMenu* list = CUiContext::GetWindowList(kQuestionWindow, 0)) {
    list->SetStyleFlag(1);
    int32_t i = 0;
    for (const char* line : lines) list->AddItem(line, i++);
  }
  CUiContext::SetWindowButtonHints(kQuestionWindow, 0);
  CUiContext::SetDimmed(1);
  CUiContext::ShowWindow(kQuestionWindow);
}

bool QuestionWindowIs(int32_t windowState) { return CUiContext::GetWindowState(kQuestionWindow) == windowState; }

}  // namespace

void CEditMeasureMenu::FormatTexts() {
  std::snprintf(tempoText, sizeof(tempoText), "BPM %10d", editedTempo);
  // The stored signature is one less than the number of beats, so 3 prints as 4/4.
  std::snprintf(signatureText, sizeof(signatureText), "%s %7d/4", edit::GetEditText(edit::kEditTextMeasureSignature),
                editedSignature + 1);
}

void CEditMeasureMenu::ShowTempoArrows(bool on) {
  for (int32_t i = 0; i < 4; ++i) Sprites().SetVisible(kGroup, kFirstArrow + i, on ? 1 : 0);
  // Hidden arrows keep their old frames. These are worked out again when the arrows are next
  // shown.
  if (!on) return;
  const ArrowFrames frames = ArrowFramesFor(editedTempo, editedSignature);
  const int32_t byArrow[4] = {frames.tempoDown, frames.tempoUp, frames.signatureDown, frames.signatureUp};
  for (int32_t i = 0; i < 4; ++i) Sprites().SetFrame(kGroup, kFirstArrow + i, 0, byArrow[i]);
}

void CEditMeasureMenu::ShowTempoHelp(int32_t item) {
  // The page calls this every frame, so the panel and banner are rebuilt only when the selection
  // changes. The range test also protects the index into kHelp.
  if (item == shownItem || item < 0 || item > 2) return;
  shownItem = item;
  const bool fixed = !UserSong();
  static constexpr int32_t kHelp[3] = {edit::kEditTextMeasureHelpBpm, edit::kEditTextMeasureHelpSignature,
                                       edit::kEditTextMeasureHelpOk};
  int32_t text = kHelp[item];
  // On a song that is not the player's, both values are fixed, and the help text says so instead
  // of explaining the keys.
  if (fixed && item == kItemBpm) text = edit::kEditTextMeasureFixedBpm;
  if (fixed && item == kItemSignature) text = edit::kEditTextMeasureFixedSignature;
  session->ShowHelpPanel(edit::GetEditText(text));
  bannerOnOk = item == kItemOk ? 1 : 0;
  ShowTempoBanner(*session, bannerOnOk != 0);
}

// The edited tempo and signature must be loaded before this runs, because it formats and shows
// them without reading them from the edit data.
void CEditMeasureMenu::OpenTempoPage() {
  ShowPagePath(edit::kEditTextMeasureTempoPage);
  FormatTexts();
  scrollList->Clear();
  scrollList->SetEnabled(true);
  scrollList->SetCount(3);
  scrollList->SetItemText(kItemBpm, tempoText);
  scrollList->SetItemText(kItemSignature, signatureText);
  scrollList->SetItemText(kItemOk, edit::GetEditText(edit::kEditTextMeasureOk));
  scrollList->SetSelection(0);
  const bool user = UserSong();
  if (!user) {
    scrollList->SetItemColour(kItemBpm, 0.0f, 0.0f, 0.0f);
    scrollList->SetItemColour(kItemSignature, 0.0f, 0.0f, 0.0f);
  }
  ShowTempoArrows(user);
  ShowCells(editedSignature);
  // No item has the number -1, so the call below cannot be skipped as a repeat and the first help
  // text is shown.
  shownItem = -1;
  ShowTempoHelp(0);
  metronomeOn = 0;
  metronomeTimer = metronomePeriod = 0.0f;
  windowStep = 0;
  askedFromOk = answerYes = 0;
  musicPlaying = 0;
  reprimeStep = 0;
  blinkPhase = 0.0f;
  recordFromCursor = 0;
  state = kTempo;
}

void CEditMeasureMenu::RunTempoPage() {
  // A measure step ends the frame here, so the same press is not also taken as an edit or a
  // confirmation.
  if (StepMeasure()) return;
  const int32_t item = scrollList->GetSelection();
  ShowTempoHelp(item);
  const CPadState* pad = GetPadState();
  const bool circle = pad != nullptr && pad->IsPressed(kPadCircle);
  if (item == kItemOk && circle) {
    PlaySound(kSoundDecided);
    // The question is asked only for a changed tempo. A changed signature alone is written at once
    // at the cursor measure, and with neither changed OK simply leaves the page.
    if (editedTempo == tempoInEffect) {
      if (UserSong() && editedSignature != signatureInEffect) {
        edit->SetTimeSignature(edit->GetCursorMeasure(), editedSignature);
      }
      metronomeOn = 0;
      state = kTopOpen;
    } else {
      // Tells AskTempo that the cursor has not moved, so the edits belong to the measure it is on.
      askedFromOk = 1;
      windowStep = kAskOpen;
      state = kTempoQuestion;
    }
    return;
  }
  if (item == kItemBpm || item == kItemSignature) {
    int32_t key = kKeyNone;
    if (pad != nullptr && pad->IsRepeated(kPadLeft)) {
      key = kKeyLeft;
    } else if (pad != nullptr && pad->IsRepeated(kPadRight)) {
      key = kKeyRight;
    } else if (circle) {
      key = kKeyCircle;
    }
    // All key presses go through the rule, which refuses edits on fixed songs. The cells are
    // redrawn only when the signature really changed, since they depend on nothing else here.
    const TempoEdit change = DecideTempoKey(item, key, UserSong(), editedTempo, editedSignature);
    editedTempo = change.tempo;
    if (change.signature != editedSignature) {
      editedSignature = change.signature;
      ShowCells(editedSignature);
    }
    if (change.sound >= 0) PlaySound(change.sound);
  }
  if (pad != nullptr && pad->IsPressed(kPadCross)) {
    // Edits not confirmed are dropped.
    PlaySound(kSoundCancelled);
    StopMusic();
    metronomeOn = 0;
    state = kTopOpen;
    return;
  }
  // In the frame of a square press the metronome is not run, so its timer stands still and
  // triangle is not read.
  if (pad != nullptr && pad->IsPressed(kPadSquare)) {
    ToggleMusic(edit->MeasureStartSlot(edit->GetCursorMeasure()));
  } else {
    RunMetronome();
  }
  // Done after the keys are handled, so this frame's edit is already in the texts and arrows.
  FormatTexts();
  scrollList->SetItemText(kItemBpm, tempoText);
  scrollList->SetItemText(kItemSignature, signatureText);
  ShowTempoArrows(UserSong());
  scrollList->Update(frameTime);
}

// The click keeps the period it was switched on with: a tempo edited
// later is heard once it is switched off and on again.
void CEditMeasureMenu::RunMetronome() {
  CSoundManager& sound = GetSoundManager();
  sound.SetVolume(kEffectsChannel, kFullVolume);
  if (metronomeOn != 0) {
    metronomeTimer -= frameTime;
    if (metronomeTimer <= 0.0f) {
      // Adding the period, instead of setting the timer to it, carries the overshoot into the next
      // beat so the clicks do not drift. At 120 BPM the period is 0.5 seconds, and a timer of
      // -0.01 becomes 0.49.
      metronomeTimer += metronomePeriod;
      sound.PlaySe(kMetronomeBank, 0);
    }
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr || !pad->IsPressed(kPadTriangle)) return;
  // The tempo test keeps the division below from a zero divisor. With a tempo of 0 or less,
  // triangle takes the other branch and the click stays off.
  if (metronomeOn == 0 && editedTempo > 0) {
    metronomeOn = 1;
    sound.PlaySe(kMetronomeBank, 0);
    metronomePeriod = metronomeTimer = 60.0f / static_cast<float>(editedTempo);
  } else {
    metronomeOn = 0;
    metronomeTimer = metronomePeriod = 0.0f;
  }
}

// Runs once a frame and moves through open, wait and closing. The answer is acted on only after
// the window has gone.
void CEditMeasureMenu::AskTempo() {
  session->inputArmed = 0;  // the question reads the pad itself
  switch (windowStep) {
    case kAskOpen:
      OpenQuestionWindow(26, {edit::GetEditText(edit::kEditTextMeasureTempoQuestion0),
                              edit::GetEditText(edit::kEditTextMeasureTempoQuestion1)});
      // The list gets one more update after being disabled, since the page that normally updates
      // it does not run while the question is up.
      scrollList->SetEnabled(false);
      scrollList->Update(frameTime);
      ShowTempoArrows(false);
      StopMusic();
      metronomeOn = 0;
      windowStep = kAskWait;
      return;
    case kAskWait: {
      // Buttons are ignored until the window reports that it is open, so an answer cannot come
      // before the question can be read.
      if (!QuestionWindowIs(ui::kWindowOpen)) return;
      const CPadState* pad = GetPadState();
      if (pad != nullptr && pad->IsRepeated(kPadCircle)) {
        PlaySound(kSoundDecided);
        answerYes = 1;
      } else if (pad != nullptr && pad->IsRepeated(kPadCross)) {
        PlaySound(kSoundCancelled);
        answerYes = 0;
      } else {
        return;
      }
      CUiContext::HideWindow(kQuestionWindow);
      // Hiding takes effect over later frames, so deletion waits in the next step until the window
      // reports itself hidden.
      windowStep = kAskClosing;
      return;
    }
    case kAskClosing:
    default: {
      if (!QuestionWindowIs(ui::kWindowHidden)) return;
      CUiContext::DeleteWindow(kQuestionWindow);
      windowStep = kAskOpen;
      // With the cursor now on measure 12, the edits belong to 11 after a forward step and to 13
      // after a backward one. From OK they belong to 12 itself.
      const int32_t cursor = edit->GetCursorMeasure();
      // The measure a step left: one on after L, one back after R.
      const int32_t left = askedFromOk != 0 ? cursor : stepForward != 0 ? cursor - 1 : cursor + 1;
      if (answerYes != 0) {
        WriteTempo(*edit, UserSong(), left, editedTempo, editedSignature);
        // After a step the cursor stands on another measure than the one written, so the values
        // are read again for where it is now.
        ReadTempoAtCursor();
        ShowCells(editedSignature);
        reprimeStep = 0;
        blinkPhase = 0.0f;
        // The screen stays dimmed, because Retime opens its own window next and ends the dimming
        // when it is done.
        state = kRetime;
        return;
      }
      CUiContext::SetDimmed(0);
      if (askedFromOk == 0) {
        // Back to the measure whose edits they are, still edited.
        edit->SetCursorMeasure(left);
        ApplyStage();
      }
      // The edited values were not touched by a No, so the page goes on with them instead of being
      // opened afresh.
      state = kTempo;
      scrollList->SetEnabled(true);
      ShowTempoArrows(true);
      return;
    }
  }
}

// The waiting window while the MP3 song's half-beat index is built again
// over the new tempo map; the edit screen passes the window no pad input.
void CEditMeasureMenu::Retime() {
  session->inputArmed = 0;
  // Each byte of the text counts as six units wide, so half its width is the length times 3. A
  // text of 20 bytes starts at 240 - 60 = 180.
  const char* waiting = edit::GetEditText(edit::kEditTextMeasureTiming);
  // Centred in the window.
  const float x = kScreenMiddle - static_cast<float>(std::strlen(waiting)) * 3.0f;
  switch (windowStep) {
    case kAskOpen:
      // The blank line only gives the window its one row. The text is printed over it separately
      // so that its brightness can change.
      OpenQuestionWindow(17, {" "});
      ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
      ScreenPrintf(static_cast<int32_t>(x), static_cast<int32_t>(kWaitingY), "%s", waiting);
      session->HideNoticeBanner();
      windowStep = kAskWait;
      return;
    case kAskWait: {
      // Uses the fraction of the phase: 0 gives 1.0, 0.5 gives 0.5, and it climbs back towards
      // 1.0. The text thus pulses between half and full brightness, twice a second.
      const float grey = 0.5f + std::abs(blinkPhase - static_cast<float>(static_cast<int32_t>(blinkPhase)) - 0.5f);
      ScreenPrintSetColor(grey, grey, grey, 1.0f);
      ScreenPrintf(static_cast<int32_t>(x), static_cast<int32_t>(kWaitingY), "%s", waiting);
      ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
      blinkPhase += 2.0f * frameTime;
      // Taking off a whole number leaves the fraction alone, so the pulse does not jump while the
      // phase stays small.
      if (blinkPhase > 10.0f) blinkPhase -= 10.0f;
      if (!QuestionWindowIs(ui::kWindowOpen)) return;
      // Called again every frame until it returns non-zero, and not before the window is open, so
      // the message is up while the work goes on.
      if (session->PrepareEditMusic() == 0) return;
      CUiContext::HideWindow(kQuestionWindow);
      windowStep = kAskClosing;
      return;
    }
    case kAskClosing:
    default:
      if (!QuestionWindowIs(ui::kWindowHidden)) return;
      CUiContext::SetDimmed(0);
      CUiContext::DeleteWindow(kQuestionWindow);
      windowStep = kAskOpen;
      state = kTopOpen;
      // Input was held off in every frame of the retiming. It is given back only here, once the
      // window is gone and the top page is next.
      session->inputArmed = 1;
      return;
  }
}
