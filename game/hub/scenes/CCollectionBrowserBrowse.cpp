// Browsing the pages: the cursor, the page slides, the questions of the
// staff roll and of leaving, and the opening movie.
#include <cstring>

#include "game/app/CGameData.h"
#include "game/app/CMoviePlayer.h"
#include "game/app/CPadState.h"
#include "game/app/ModeId.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CCollectionBrowser.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

using ui::CUiContext;

// Runs the page view as a chain of handlers, one call a frame. Browse reads the pad and starts a
// cursor move, a page slide, an opening or the leave question; the handler it installs waits for
// the outcome and, unless the browser is being left, control comes back to Browse. While another
// handler is installed Browse does not run, so presses meant for the page have no effect during a
// tween. `page`, `column` and `row` are the shared place from which cursor, caption and save
// lookups are worked out. RunQuestion and PlayMovie both count in `step`, which SetUpdate sets to
// 0 on entry.
constexpr int32_t kSoundMove = 2;
constexpr int32_t kSoundDecide = 3;
constexpr int32_t kSoundCancel = 4;
constexpr int32_t kSoundRefused = 5;
constexpr int32_t kSoundPage = 7;
constexpr float kCursorSeconds = 0.05f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kScreenWidth = 480.0f;
constexpr float kFadeSeconds = 0.5f;
// The staff roll's question is sized for 15 text columns.
constexpr float kStaffRollColumns = 15.0f;
constexpr int32_t kQuestionHints = 1;
constexpr int32_t kCentreText = 1;

// The opening movie's steps and waits.
enum MovieStep : int32_t { kMovieFadeOut = 0, kMovieOpen = 1, kMoviePlaying = 2, kMovieEnded = 3, kMovieFadeIn = 4 };
// Longer than the 0.5 s fade, so the screen is fully white for about 0.1 s before the movie opens.
constexpr float kBeforeMovie = 0.6f;
constexpr float kAfterMovie = 0.1f;
// The pad constants are bit numbers, so each is shifted into a mask that can be tested against all
// pressed buttons at once.
constexpr int16_t kMovieStopButtons = (1 << kPadStart) | (1 << kPadCircle) | (1 << kPadCross);
constexpr int32_t kStreamKind = 1;
constexpr int32_t kMusicLoops = 1;
constexpr int32_t kStopMusic = 1;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

}  // namespace

void CCollectionBrowser::PlaceCursor(float seconds) {
  Sprites().StartMoveTween(kBrowserSpriteGroup, kBrowserCursor, seconds, CellX(column), CellY(row));
}

void CCollectionBrowser::ClearNewMark() {
  const int32_t picture = Place().Picture();
  // Only the save record changes here. The badge sprite is hidden later, by WaitZoomIn or
  // PlayMovie, once something covers the cell.
  if (save != nullptr && picture != kNoPicture) save->SetNewMarkA(UnlockKind::kCollection, picture, 0);
}

void CCollectionBrowser::Browse() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  struct Move {
    int32_t button, dx, dy;
  };
  // The order is the priority: the first direction found ends the frame, so up held together with
  // left moves up and there are no diagonal steps.
  constexpr Move kMoves[] = {{kPadUp, 0, -1}, {kPadDown, 0, 1}, {kPadLeft, -1, 0}, {kPadRight, 1, 0}};
  for (const Move& move : kMoves) {
    if (!pad->IsRepeated(move.button)) continue;
    const CollectionPlace moved = MoveInPage(Place(), move.dx, move.dy);
    column = moved.column;
    row = moved.row;
    GetSoundManager().PlaySe(kSoundMove, 0);
    PlaceCursor(kCursorSeconds);
    SetUpdate(&CCollectionBrowser::WaitCursor);
    return;
  }
  if (pad->IsRepeated(kPadL) || pad->IsRepeated(kPadR)) {
    const bool back = pad->IsRepeated(kPadL);
    // Bank B must take the old page before `page` changes below; SlidePage then fills bank A with
    // the new one. In the other order both banks would show the same page.
    FillPage(page, kBankB);
    const CollectionPlace turned = TurnPage(Place(), back ? -1 : 1);
    page = turned.page;
    column = turned.column;
    row = turned.row;
    // The sign is the way the pictures travel: going back moves them right, going forward moves
    // them left. L wins when both buttons are held.
    slideDirection = back ? 1.0f : -1.0f;
    // The place already names the new page's picture, so the caption is held back until WaitSlide
    // ends the slide.
    captionAlpha = 0.0f;
    GetSoundManager().PlaySe(kSoundPage, 0);
    SlidePage();
    return;
  }
  if (pad->IsPressed(kPadCircle)) {
    const int32_t picture = Place().Picture();
    // An empty cell, an absent save record and a picture not yet collected are all refused with
    // the same sound, and the state stays Browse.
    if (picture == kNoPicture || save == nullptr || !save->IsCollectionOwned(picture)) {
      GetSoundManager().PlaySe(kSoundRefused, 0);
      return;
    }
    GetSoundManager().PlaySe(kSoundDecide, 0);
    ClearNewMark();
    // Tells OpenPicture to zoom the picture out of its cell and not to slide it in.
    browseInFullView = 0;
    SetUpdate(&CCollectionBrowser::OpenPicture);
    return;
  }
  if (pad->IsPressed(kPadCross)) {
    GetSoundManager().PlaySe(kSoundCancel, 0);
    SetUpdate(&CCollectionBrowser::ConfirmLeave);
  }
}

void CCollectionBrowser::WaitCursor() {
  if (!Sprites().IsMoveTweening(kBrowserSpriteGroup, kBrowserCursor)) SetUpdate(&CCollectionBrowser::Browse);
}

void CCollectionBrowser::SlidePage() {
  ui::CSpriteManager& sprites = Sprites();
  FillPage(page, kBankA);
  // Turning forward gives 480 * -1 = -480. A thumbnail resting at x 65 is then set to 65 + 480 =
  // 545 and slides to 65, while the old one in bank B goes from 65 to -415.
  const float shift = kScreenWidth * slideDirection;
  for (int32_t slot = 0; slot < kCollectionSlots; ++slot) {
    for (const int32_t sprite : {kBankA + slot, kBankA + kBadgeOffset + slot}) {
      if (!sprites.IsVisible(kBrowserSpriteGroup, sprite)) continue;
      // The current position is taken as the resting place, so bank A has to be at rest on its
      // cells when a slide starts. The tween ends exactly where the sprite stood.
      const float x = sprites.GetPositionX(kBrowserSpriteGroup, sprite);
      const float y = sprites.GetPositionY(kBrowserSpriteGroup, sprite);
      sprites.SetPosition(kBrowserSpriteGroup, sprite, x - shift, y);
      sprites.StartMoveTween(kBrowserSpriteGroup, sprite, kSlideSeconds, x, y);
    }
    for (const int32_t sprite : {kBankB + slot, kBankB + kBadgeOffset + slot}) {
      // Bank B is moved without a visibility test; WaitSlide puts the whole bank back on its cells
      // afterwards.
      const float x = sprites.GetPositionX(kBrowserSpriteGroup, sprite);
      const float y = sprites.GetPositionY(kBrowserSpriteGroup, sprite);
      sprites.StartMoveTween(kBrowserSpriteGroup, sprite, kSlideSeconds, x + shift, y);
    }
  }
  for (const int32_t sprite : {kBrowserCursor, kArrowLeft, kArrowRight})
    sprites.SetVisible(kBrowserSpriteGroup, sprite, 0);
  SetUpdate(&CCollectionBrowser::WaitSlide);
}

void CCollectionBrowser::WaitSlide() {
  ui::CSpriteManager& sprites = Sprites();
  if (sprites.IsMoveTweening(kBrowserSpriteGroup, kBankA)) return;
  // Bank B back on its cells, hidden, for the next slide.
  for (int32_t slot = 0; slot < kCollectionSlots; ++slot) {
    // Slots run along a row first: the remainder is the column and the quotient the row. Slot 0
    // lies at (65, 74), with its badge at (40.5, 54.5).
    const float x = CellX(slot % kCollectionColumns);
    const float y = CellY(slot / kCollectionColumns);
    sprites.SetPosition(kBrowserSpriteGroup, kBankB + slot, x, y);
    sprites.SetVisible(kBrowserSpriteGroup, kBankB + slot, 0);
    sprites.SetPosition(kBrowserSpriteGroup, kBankB + kBadgeOffset + slot, x + kBadgeDx, y + kBadgeDy);
    sprites.SetVisible(kBrowserSpriteGroup, kBankB + kBadgeOffset + slot, 0);
  }
  // The turn may have changed the cell, so the cursor jumps there while still hidden and is shown
  // afterwards.
  PlaceCursor(0.0f);
  for (const int32_t sprite : {kBrowserCursor, kArrowLeft, kArrowRight})
    sprites.SetVisible(kBrowserSpriteGroup, sprite, 1);
  captionAlpha = 1.0f;
  SetUpdate(&CCollectionBrowser::Browse);
}

// Polled once a frame by a state. It returns 0 while the window is opening, open or closing, and
// gives the answer once, on the call that deletes the window.
int32_t CCollectionBrowser::RunQuestion(int32_t textId, float columns) {
  switch (step) {
    case kOpen:
      CUiContext::CreateSizedWindow(kBrowserWindow, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f, columns, 1.0f);
      CUiContext::SetWindowButtonHints(kBrowserWindow, kQuestionHints);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kBrowserWindow, 0)) {
        list->SetStyleFlag(kCentreText);
        list->AddItem(GetHubText(textId), 0);
      }
      CUiContext::SetDimmed(1);
      CUiContext::ShowWindow(kBrowserWindow);
      CUiContext::FocusWindow(kBrowserWindow);
      step = kRun;
      return 0;
    case kRun: {
      CUiContext::HandleWindowInput();
      const int32_t result = CUiContext::GetWindowResult(kBrowserWindow);
      if (result != ui::kWindowDecide && result != ui::kWindowCancel) return 0;
      // Kept in a field because the answer is returned some frames later, when the window it came
      // from has been deleted.
      lastResult = result;
      CUiContext::HideWindow(kBrowserWindow);
      step = kWaitClosed;
      return 0;
    }
    case kWaitClosed:
      // The closing animation still needs the window, so deletion and the end of the dimming wait
      // for it.
      if (CUiContext::IsWindowAnimating(kBrowserWindow)) return 0;
      CUiContext::DeleteWindow(kBrowserWindow);
      CUiContext::SetDimmed(0);
      step = kOpen;
      return lastResult;
    default:
      return 0;
  }
}

void CCollectionBrowser::StaffRollQuestion() {
  const int32_t answer = RunQuestion(kTextGalleryStaffRoll, kStaffRollColumns);
  if (answer == ui::kWindowCancel) SetUpdate(&CCollectionBrowser::Browse);
  // Leaves both for 0, with the question still running, and for cancel, which has just gone back
  // to Browse.
  if (answer != ui::kWindowDecide) return;
  CGameData& game = GetGameData();
  game.SetOpenOnExtras(true);
  // The staff roll goes back to the hub while this flag is set; from the
  // gallery it comes back here.
  game.SetReturnToHub(false);
  successor = GetModeFunction(ModeId::kStaffRoll);
  SetUpdate(&CCollectionBrowser::Idle);
  // Update returns true in this same frame and the mode then asks for the successor, so that has
  // to be set by now. Idle keeps the question from starting over.
  finished = 1;
}

void CCollectionBrowser::ConfirmLeave() {
  const char* text = GetHubText(kTextGalleryLeave);
  // Sizes the window at two bytes a column: a text of 20 bytes gets 10 columns, and an odd byte is
  // dropped. The width matters on the opening step alone.
  const int32_t answer = RunQuestion(kTextGalleryLeave, static_cast<float>(std::strlen(text) / 2));
  if (answer == ui::kWindowCancel) SetUpdate(&CCollectionBrowser::Browse);
  if (answer != ui::kWindowDecide) return;
  successor = GetModeFunction(ModeId::kRoom);
  SetUpdate(&CCollectionBrowser::Idle);
  finished = 1;
}

void CCollectionBrowser::PlayMovie() {
  ui::CSpriteManager& sprites = Sprites();
  switch (step) {
    case kMovieFadeOut:
      GetSoundManager().FadeOutBgm(kStopMusic, kFadeSeconds);
      sprites.SetFadeColor(255, 255, 255, 0);
      sprites.StartFade(255, 255, 255, 255, kFadeSeconds);
      waitTimer = kBeforeMovie;
      step = kMovieOpen;
      return;
    case kMovieOpen:
      waitTimer -= frameTime;
      if (waitTimer > 0.0f) return;
      CMoviePlayer::Open();
      CMoviePlayer::Start(kMovieOpening);
      // Done behind the white cover, so the badge is not seen to vanish. Browse has already
      // cleared its mark in the save record.
      sprites.SetVisible(kBrowserSpriteGroup, kBankA + kBadgeOffset + Place().Slot(), 0);
      step = kMoviePlaying;
      return;
    case kMoviePlaying: {
      // Set on each frame of playback, so that the cover is fully white when the movie ends, ready
      // for the fade back.
      sprites.SetFadeColor(255, 255, 255, 255);
      const CPadState* pad = GetPadState();
      if (pad != nullptr && (pad->GetPressedMask() & kMovieStopButtons) != 0) CMoviePlayer::Stop();
      // A stop by button and the movie's own end meet here: the state moves on once the player
      // reports that nothing is playing.
      if (CMoviePlayer::IsMoviePlaying()) return;
      waitTimer = kAfterMovie;
      step = kMovieEnded;
      return;
    }
    case kMovieEnded:
      waitTimer -= frameTime;
      if (waitTimer > 0.0f) return;
      // Closes what kMovieOpen opened, before the music and the fade bring the page back.
      CMoviePlayer::Close();
      GetSoundManager().PlayBgm(kStreamKind, kBrowserMusic, kMusicLoops, 0, 0.0f, 0.0f, kFadeSeconds, 0.0f);
      sprites.SetFadeColor(255, 255, 255, 255);
      sprites.StartFade(255, 255, 255, 0, kFadeSeconds);
      step = kMovieFadeIn;
      return;
    case kMovieFadeIn:
      if (!sprites.IsFading()) SetUpdate(&CCollectionBrowser::Browse);
      return;
    default:
      return;
  }
}

}  // namespace hub
