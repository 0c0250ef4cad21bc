/*
 * Loads, shows, slides and frees the background panels and draws a points counter over some of
 * them. Load is polled until it gives 1; before that, Show, StartSlide, Hide and Unload do nothing
 * to the panel. Show makes a panel the current one, and Update then advances panels by their state
 * and keeps the counter of the current panel up to date. The number on screen is kept in
 * shownPoints, so the digits are rebuilt only when the value changes or RemovePoints has cleared
 * it.
 */
#include "game/ui/CUiPanelSet.h"

#include <iterator>

#include "game/app/CGameData.h"
#include "game/ui/CUiContext.h"
#include "game/ui/SpriteRecord.h"

namespace ui {
namespace {

constexpr int32_t kPanelSets[] = {89, 2675, 2669, 95, 99, 91, 2667, 2671, 97, 2673, 2677, 93};
// ValidPanel checks against kPanelCount alone, so a shorter table would be read past its end.
static_assert(std::size(kPanelSets) == kPanelCount, "one set a panel");

// Each panel's two sprites: handles 12 n and 12 n + 1, frames 0 and 1.
constexpr int32_t kHandlesPerPanel = 12;
constexpr float kPanelDepths[2] = {2.0f, 1.997f};
constexpr float kSlideSpeed = 80.0f;

// The points digits: handle 379 + 10 i + digit for digit i from the right,
// frame 1 + digit of the UI's set slot 1; the range 379 to 478 is theirs.
constexpr int32_t kPointsFirstHandle = 379;
constexpr int32_t kPointsLastHandle = 478;
constexpr int32_t kPointsDigits = 7;
constexpr int32_t kPointsSetSlot = 1;
constexpr int32_t kPointsFirstFrame = 1;
constexpr float kPointsRightX = 466.0f;
constexpr float kPointsDigitStep = 10.0f;
constexpr float kPointsY = 1.0f;
constexpr float kPointsDepth = 1.995f;

bool ValidPanel(int32_t panel) { return panel >= 0 && panel < kPanelCount; }

}  // namespace

int32_t PanelSetNumber(int32_t panel) { return ValidPanel(panel) ? kPanelSets[panel] : -1; }

// No current panel (-1) falls to the default, so Update can pass current without checking it.
bool PanelShowsPoints(int32_t panel) {
  switch (panel) {
    case 0:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
      return true;
    default:
      return false;
  }
}

int32_t CUiPanelSet::Load(int32_t panel) {
  if (!ValidPanel(panel)) return 0;
  UiPanelEntry& entry = panels[panel];
  if (entry.loaded) return 1;
  // The state stays at loading across polls, until the set is reported ready.
  entry.state = kPanelLoading;
  if (CUiContext::LoadLayerSet(kPanelLayer, panel, kPanelSets[panel]) == 0) return 0;
  entry.loaded = 1;
  entry.state = kPanelLoaded;
  return 1;
}

void CUiPanelSet::Unload(int32_t panel) {
  if (!ValidPanel(panel) || !panels[panel].loaded) return;
  // Hide ignores a panel that is not loaded, so it has to run before the flag is cleared, and the
  // sprites go before the set they show.
  Hide(panel);
  CUiContext::FreeLayerSet(kPanelLayer, panel);
  panels[panel].state = kPanelUnloaded;
  panels[panel].loaded = 0;
}

int32_t CUiPanelSet::Show(int32_t panel) {
  if (!ValidPanel(panel) || !panels[panel].loaded) return 0;
  // This also clears shownPoints, so the next Update builds the digits afresh over the new panel.
  HideAll();
  for (int32_t piece = 0; piece < 2; ++piece) {
    const int32_t handle = kHandlesPerPanel * panel + piece;
    CUiContext::CreateHandleSprite(kPanelLayer, panel, handle, piece, kAnchorTopLeft, 0.0f, 0.0f, kPanelDepths[piece]);
    CUiContext::ShowHandleSprite(kPanelLayer, handle, 1);
  }
  current = panel;
  return 1;
}

void CUiPanelSet::Hide(int32_t panel) {
  if (!ValidPanel(panel) || !panels[panel].loaded) return;
  for (int32_t piece = 0; piece < 2; ++piece)
    CUiContext::DeleteHandleSprite(kPanelLayer, kHandlesPerPanel * panel + piece);
  RemovePoints();
  current = -1;
}

void CUiPanelSet::HideAll() {
  for (int32_t panel = 0; panel < kPanelCount; ++panel) Hide(panel);
}

int32_t CUiPanelSet::StartSlide(int32_t panel) {
  if (!ValidPanel(panel) || !panels[panel].loaded) return 0;
  panels[panel].state = kPanelSliding;
  return 1;
}

void CUiPanelSet::Update(float dt) {
  for (int32_t panel = 0; panel < kPanelCount; ++panel) {
    if (panels[panel].state == kPanelSliding)
      Slide(panel, dt);
    else if (panels[panel].state == kPanelSnapping)
      Snap(panel);
  }
  if (PanelShowsPoints(current)) ShowPoints(GetGameData().GetSaveData().GetPoints());
}

void CUiPanelSet::ShowPoints(uint32_t value) {
  // The sign test matters: -1 cast to unsigned is 4294967295 and would otherwise match that value
  // with no digits shown.
  if (shownPoints >= 0 && static_cast<uint32_t>(shownPoints) == value) return;
  RemovePoints();
  uint32_t rest = value;
  // Works from the lowest digit leftwards. For 120 the first three handles are 379, 391 and 400,
  // with frames 1, 3 and 2 at x 466, 456 and 446; the other four digits are zeros. Above 9999999
  // only the lowest seven digits appear.
  for (int32_t i = 0; i < kPointsDigits; ++i, rest /= 10) {
    const int32_t digit = static_cast<int32_t>(rest % 10);
    const int32_t handle = kPointsFirstHandle + 10 * i + digit;
    CUiContext::CreateHandleSprite(kUiOwnLayer, kPointsSetSlot, handle, kPointsFirstFrame + digit, kAnchorTopLeft,
                                   kPointsRightX - kPointsDigitStep * static_cast<float>(i), kPointsY, kPointsDepth);
    CUiContext::ShowHandleSprite(kUiOwnLayer, handle, 1);
  }
  shownPoints = static_cast<int32_t>(value);
}

// A handle depends on the digit it shows, so the whole range is cleared rather than working out
// which seven are in use.
void CUiPanelSet::RemovePoints() {
  for (int32_t handle = kPointsFirstHandle; handle <= kPointsLastHandle; ++handle)
    CUiContext::DeleteHandleSprite(kUiOwnLayer, handle);
  shownPoints = -1;
}

// Steps other than the finishing one move the panel, so a slide started
// from any step runs.
void CUiPanelSet::Slide(int32_t panel, float dt) {
  UiPanelEntry& entry = panels[panel];
  // The finishing step comes one call after the panel has reached y 0, so the state becomes shown
  // a frame after the landing.
  if (entry.step == 255) {
    PlaceSprites(panel, 0.0f);
    entry.step = -1;
    entry.time = 0.0f;
    entry.state = kPanelShown;
    return;
  }
  entry.step = 1;
  // The position is read back from the first sprite, and no separate offset is kept. From y -30
  // with dt 0.5 the sum is 10, which is clamped to 0 and sets step 255.
  float y = CUiContext::GetHandleY(kPanelLayer, kHandlesPerPanel * panel) + kSlideSpeed * dt;
  if (y >= 0.0f) {
    y = 0.0f;
    entry.step = 255;
  }
  PlaceSprites(panel, y);
}

// Does in one call what Slide does over many: places the panel at y 0 and makes the step idle.
void CUiPanelSet::Snap(int32_t panel) {
  UiPanelEntry& entry = panels[panel];
  PlaceSprites(panel, 0.0f);
  entry.step = -1;
  entry.time = 0.0f;
  entry.state = kPanelSnapped;
}

// Both sprites get the same y, which lets Slide read the position of the first one for the pair.
void CUiPanelSet::PlaceSprites(int32_t panel, float y) {
  for (int32_t piece = 0; piece < 2; ++piece)
    CUiContext::SetHandlePosition(kPanelLayer, kHandlesPerPanel * panel + piece, 0.0f, y);
}

CUiPanelSet& GetWidgetPanels() {
  static CUiPanelSet panels;
  return panels;
}

}  // namespace ui
