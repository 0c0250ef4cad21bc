// The rank indicator and the play-condition markers of the play HUD.
#include "game/app/CGameData.h"
#include "game/play/CPlayHud.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

// Handles the rank sprite and up to ten marker sprites through fixed sprite ids, 42 for the rank
// and 43 to 52 for the markers. Markers are created hidden at their low place;
// SlideConditionMarkers then shows and raises them, or sends them back down. GetSpriteIndex tells
// whether a sprite exists, so creating, sliding and deleting pass over markers that are already
// there or already gone.
constexpr int32_t kG = CPlayHud::kHudGroup;
constexpr int32_t kRankSprite = 42;
constexpr int32_t kFirstMarker = 43;
constexpr int32_t kMarkers = 10;

// Two rows of five: the second row sits 9 pixels below the first.
float MarkerX(int32_t i) { return 424.0f + 10.0f * static_cast<float>(i < 5 ? i : i - 5); }
float MarkerLowY(int32_t i) { return i < 5 ? 304.0f : 313.0f; }
float MarkerRaisedY(int32_t i) { return i < 5 ? 250.0f : 259.0f; }
// Limits a count to 0 to 10, so that marker ids stay within 43 to 52.
int32_t MarkerCount(int32_t count) { return count < 0 ? 0 : count > kMarkers ? kMarkers : count; }

}  // namespace

void CPlayHud::ShowRank(int32_t rank) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (sprites.GetSpriteIndex(kG, kRankSprite) < 0) {
    // Inside a bonus section the play HUD is out: the indicator waits below.
    const float y = GetGameData().GetPlayVariant() != 0 ? 272.0f : 218.0f;
    sprites.CreateSprite(kG, 0, kRankSprite, 47, ui::kAnchorTopLeft, 5.0f, y, 1.0f);
  }
  if (rank == shownRank_) return;
  // Higher ranks use lower frames: rank 3 gives frame 44.
  sprites.SetFrame(kG, kRankSprite, 0, 47 - rank);
  sprites.SetVisible(kG, kRankSprite, 1);
  shownRank_ = rank;
}

void CPlayHud::HideRank() { ui::GetSpriteManager().SetVisible(kG, kRankSprite, 0); }

void CPlayHud::CreateConditionMarkers(int32_t kind, int32_t count) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t i = 0; i < MarkerCount(count); ++i) {
    const int32_t id = kFirstMarker + i;
    // A marker that already exists keeps its kind, place and visibility.
    if (sprites.GetSpriteIndex(kG, id) >= 0) continue;
    sprites.CreateSprite(kG, 0, id, 48 + kind, ui::kAnchorTopLeft, MarkerX(i), MarkerLowY(i), 1.0f);
    sprites.SetVisible(kG, id, 0);
  }
}

void CPlayHud::DeleteConditionMarkers(int32_t count) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t i = 0; i < MarkerCount(count); ++i) {
    const int32_t id = kFirstMarker + i;
    if (sprites.GetSpriteIndex(kG, id) < 0) continue;
    sprites.SetVisible(kG, id, 0);
    sprites.DeleteSprite(kG, id);
  }
}

void CPlayHud::HideConditionMarker(int32_t index) {
  if (index < 0 || index >= kMarkers) return;
  ui::GetSpriteManager().SetVisible(kG, kFirstMarker + index, 0);
}

void CPlayHud::HideAllConditionMarkers() {
  for (int32_t i = 0; i < kMarkers; ++i) HideConditionMarker(i);
}

// Marker 7, for example, is third in the second row and rises from (444, 313) to (444, 259).
void CPlayHud::SlideConditionMarkers(bool show, bool onlyVisible, float duration) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t i = 0; i < kMarkers; ++i) {
    const int32_t id = kFirstMarker + i;
    if (sprites.GetSpriteIndex(kG, id) < 0) continue;
    if (!show) {
      sprites.StartMoveTween(kG, id, duration, MarkerX(i), MarkerLowY(i));
      continue;
    }
    // With onlyVisible, markers hidden earlier, as by HideConditionMarker, stay down and hidden.
    if (onlyVisible && !sprites.IsVisible(kG, id)) continue;
    sprites.SetColor(kG, id, 255, 255, 255, 255);
    sprites.SetVisible(kG, id, 1);
    // A raise starts from the low place, wherever an earlier slide left the marker.
    sprites.SetPosition(kG, id, MarkerX(i), MarkerLowY(i));
    sprites.StartMoveTween(kG, id, duration, MarkerX(i), MarkerRaisedY(i));
  }
}

}  // namespace play
