// A picture full screen: zooming in and out, paging through the collected
// pictures with a slide, and the screenshot.
#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/CCollectionBrowser.h"
#include "game/ui/CSpriteManager.h"

namespace hub {
namespace {

// Opens the picture at the current place and lets the user page through the others at full size.
// OpenPicture sends the movie and the staff roll to their own states; for the rest it picks the
// sprite set, which ZoomIn grows out of the cell or SlideFullPicture brings in from a side. Both
// poll the load first, then start tweens that a wait handler follows until FullView takes input
// again. Two pairs of sprite and set slot take turns, and `doubleBuffer` names the one shown or
// coming in. The leaving picture's set is freed after its slide, the last one after the zoom out.
constexpr int32_t kSoundMove = 2;
constexpr int32_t kSoundCancel = 4;
constexpr float kZoomSeconds = 0.5f;
constexpr float kZoomedOutScale = 0.2f;
constexpr float kScreenX = 240.0f;
constexpr float kScreenY = 136.0f;
// Where a sliding full picture comes from or goes to: off the right or
// the left edge.
constexpr float kOffRight = 720.0f;
// One screen width of 480 from the centre: 240 - 480 = -240, and on the other side 240 + 480 =
// 720.
constexpr float kOffLeft = -240.0f;
constexpr float kFrontDepth = 1.6f;
constexpr float kBackDepth = 1.7f;
enum LoadStep : int32_t { kLoadSet = 0, kLoadShow = 1 };

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

// Keeps the last step of a text fade in range: at alpha 0.05, a frame of 0.05 s takes off 0.05 /
// 0.5 = 0.1, and the -0.05 becomes 0.
float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

}  // namespace

bool CCollectionBrowser::LoadFullPicture(int32_t buffer) {
  // `fullSet` must have been chosen by OpenPicture. The callers return on false and ask again next
  // frame with the same buffer.
  return Sprites().LoadSpriteSet(kBrowserSpriteGroup, kFullPictureSlots[buffer], fullSet) == 1;
}

void CCollectionBrowser::OpenPicture() {
  const int32_t picture = Place().Picture();
  if (picture == kOpeningMoviePicture) {
    SetUpdate(&CCollectionBrowser::PlayMovie);
    return;
  }
  if (picture == kStaffRollPicture) {
    SetUpdate(&CCollectionBrowser::StaffRollQuestion);
    return;
  }
  fullSet = FullPictureSet(picture);
  // Set by FullView when paging and cleared by Browse, so it tells whether a full picture is
  // already on screen to slide against.
  if (browseInFullView) {
    SetUpdate(&CCollectionBrowser::SlideFullPicture);
    return;
  }
  doubleBuffer = 0;
  SetUpdate(&CCollectionBrowser::ZoomIn);
}

void CCollectionBrowser::ZoomIn() {
  // Nothing on the page changes until the set is loaded, so a slow load just leaves the page
  // standing.
  if (!LoadFullPicture(doubleBuffer)) return;
  ui::CSpriteManager& sprites = Sprites();
  const int32_t sprite = FullSprite(doubleBuffer);
  sprites.SetFrame(kBrowserSpriteGroup, sprite, kFullPictureSlots[doubleBuffer], 0);
  sprites.SetDepth(kBrowserSpriteGroup, sprite, kBackDepth);
  // Starts at alpha 0, a fifth of full size and on the cell; the tweens bring all three to their
  // full-screen values in the same 0.5 s.
  sprites.SetColorNoShow(kBrowserSpriteGroup, sprite, 255, 255, 255, 0);
  sprites.StartColorTween(kBrowserSpriteGroup, sprite, 255, 255, 255, 255, kZoomSeconds);
  sprites.SetScale(kBrowserSpriteGroup, sprite, kZoomedOutScale);
  sprites.SetScaleTween(kBrowserSpriteGroup, sprite, kZoomSeconds, 1.0f);
  sprites.SetPosition(kBrowserSpriteGroup, sprite, CellX(column), CellY(row));
  sprites.StartMoveTween(kBrowserSpriteGroup, sprite, kZoomSeconds, kScreenX, kScreenY);
  sprites.StartColorTween(kBrowserSpriteGroup, kBrowserCursor, kCursorColour[0], kCursorColour[1], kCursorColour[2], 0,
                          kZoomSeconds);
  SetUpdate(&CCollectionBrowser::WaitZoomIn);
}

void CCollectionBrowser::WaitZoomIn() {
  ui::CSpriteManager& sprites = Sprites();
  const int32_t sprite = FullSprite(doubleBuffer);
  // The picture's colour tween serves as the clock of the whole zoom. Header and caption have no
  // tween and are faded here by hand, 0.1 for a frame of 0.05 s.
  if (sprites.IsColorTweening(kBrowserSpriteGroup, sprite)) {
    headerAlpha = Clamp01(headerAlpha - frameTime / kZoomSeconds);
    captionAlpha = Clamp01(captionAlpha - frameTime / kZoomSeconds);
    return;
  }
  sprites.SetScale(kBrowserSpriteGroup, sprite, 1.0f);
  // The badge goes now that the opaque picture covers its cell.
  sprites.SetVisible(kBrowserSpriteGroup, kBankA + kBadgeOffset + Place().Slot(), 0);
  headerAlpha = captionAlpha = 0.0f;
  SetUpdate(&CCollectionBrowser::FullView);
}

void CCollectionBrowser::FullView() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  ui::CSpriteManager& sprites = Sprites();
  if (pad->IsPressed(kPadCircle) || pad->IsPressed(kPadCross)) {
    // Paging may have led to another page, so the thumbnails are refilled before the shrinking
    // picture uncovers them. It shrinks to the cell of the current picture, not the one first
    // opened.
    FillPage(page, kBankA);
    const int32_t sprite = FullSprite(doubleBuffer);
    sprites.StartColorTween(kBrowserSpriteGroup, sprite, 255, 255, 255, 0, kZoomSeconds);
    sprites.SetScaleTween(kBrowserSpriteGroup, sprite, kZoomSeconds, kZoomedOutScale);
    sprites.StartMoveTween(kBrowserSpriteGroup, sprite, kZoomSeconds, CellX(column), CellY(row));
    PlaceCursor(0.0f);
    sprites.SetVisible(kBrowserSpriteGroup, kBrowserCursor, 1);
    sprites.StartColorTween(kBrowserSpriteGroup, kBrowserCursor, kCursorColour[0], kCursorColour[1], kCursorColour[2],
                            255, kZoomSeconds);
    GetSoundManager().PlaySe(kSoundCancel, 0);
    SetUpdate(&CCollectionBrowser::WaitZoomOut);
    return;
  }
  if (pad->IsPressed(kPadR)) {
    StartScreenShot(screenshot, kBrowserWindow);
    SetUpdate(&CCollectionBrowser::WaitScreenShot);
    return;
  }
  const bool next = pad->IsRepeated(kPadRight);
  // Right is tested first and wins if both directions are held.
  if (!next && !pad->IsRepeated(kPadLeft)) return;
  if (save == nullptr) return;
  const CollectionPlace found = NextCollected(*save, Place(), next ? 1 : -1);
  page = found.page;
  column = found.column;
  row = found.row;
  // Works on the current place, so it has to follow the three assignments above.
  ClearNewMark();
  slideRight = next ? 1 : 0;
  // Switched before the load, so the new set goes into the free slot while the shown picture keeps
  // its own: from 0 to 1, slot 7 loads and slot 6 stays on screen.
  doubleBuffer ^= 1;
  GetSoundManager().PlaySe(kSoundMove, 0);
  browseInFullView = 1;
  SetUpdate(&CCollectionBrowser::OpenPicture);
}

void CCollectionBrowser::WaitZoomOut() {
  ui::CSpriteManager& sprites = Sprites();
  const int32_t sprite = FullSprite(doubleBuffer);
  if (sprites.IsColorTweening(kBrowserSpriteGroup, sprite)) {
    headerAlpha = Clamp01(headerAlpha + frameTime / kZoomSeconds);
    captionAlpha = Clamp01(captionAlpha + frameTime / kZoomSeconds);
    return;
  }
  sprites.SetVisible(kBrowserSpriteGroup, sprite, 0);
  // Freed after the sprite using it is hidden. Slot 6 or 7 is then empty for the next opening.
  sprites.FreeSpriteSet(kBrowserSpriteGroup, kFullPictureSlots[doubleBuffer]);
  headerAlpha = captionAlpha = 1.0f;
  SetUpdate(&CCollectionBrowser::Browse);
}

void CCollectionBrowser::WaitScreenShot() {
  if (screenshot.Update() == 1) SetUpdate(&CCollectionBrowser::FullView);
}

void CCollectionBrowser::SlideFullPicture() {
  browseInFullView = 0;
  if (!LoadFullPicture(doubleBuffer)) return;
  ui::CSpriteManager& sprites = Sprites();
  // The cursor, faded out since ZoomIn, follows the paging unseen.
  PlaceCursor(0.0f);
  const int32_t incoming = FullSprite(doubleBuffer);
  const int32_t outgoing = FullSprite(doubleBuffer ^ 1);
  sprites.SetFrame(kBrowserSpriteGroup, incoming, kFullPictureSlots[doubleBuffer], 0);
  // Going to the next picture, this one travels from 720 to 240 while the old one goes from 240 to
  // -240, so they move left side by side.
  sprites.SetPosition(kBrowserSpriteGroup, incoming, slideRight ? kOffRight : kOffLeft, kScreenY);
  sprites.SetScale(kBrowserSpriteGroup, incoming, 1.0f);
  sprites.SetColor(kBrowserSpriteGroup, incoming, 255, 255, 255, 255);
  sprites.SetVisible(kBrowserSpriteGroup, incoming, 1);
  sprites.SetDepth(kBrowserSpriteGroup, incoming, kFrontDepth);
  // The outgoing picture may still have the front depth from its own slide in, so it is moved back
  // explicitly.
  sprites.SetDepth(kBrowserSpriteGroup, outgoing, kBackDepth);
  sprites.StartMoveTween(kBrowserSpriteGroup, incoming, kZoomSeconds, kScreenX, kScreenY);
  sprites.StartMoveTween(kBrowserSpriteGroup, outgoing, kZoomSeconds, slideRight ? kOffLeft : kOffRight, kScreenY);
  SetUpdate(&CCollectionBrowser::WaitSlideFull);
}

void CCollectionBrowser::WaitSlideFull() {
  ui::CSpriteManager& sprites = Sprites();
  const int32_t outgoing = FullSprite(doubleBuffer ^ 1);
  if (sprites.IsMoveTweening(kBrowserSpriteGroup, outgoing)) return;
  sprites.SetVisible(kBrowserSpriteGroup, outgoing, 0);
  // `doubleBuffer` already names the picture that stays, so the other slot is the one to free; the
  // next paging step loads into it.
  sprites.FreeSpriteSet(kBrowserSpriteGroup, kFullPictureSlots[doubleBuffer ^ 1]);
  SetUpdate(&CCollectionBrowser::FullView);
}

}  // namespace hub
