/*
 * Draws a small top view of the stage and keeps the walk speed that goes with it. The constructor
 * makes the sprites from one table and leaves them hidden; the setters and HandleInput then mostly
 * change fields of the record, and Update turns those fields into sprite positions, frames,
 * visibility and text once a frame. Path and singer places are kept or read in stage units and
 * multiplied by the scale just before they are drawn. The speed is held twice, as a float and as a
 * percent, and both must change together, because limits are judged on the percent alone.
 */
#include "game/edit/singer/EditMapPanel.h"

#include <cmath>
#include <new>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/EditCurves.h"
#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

using Gap::Math::igVec3f;

// Checked only where pointers take four bytes: six four-byte fields make 24, the five byte flags
// pad out to 32, and two vectors of 12 bytes bring it to 56.
static_assert(sizeof(void*) != 4 || sizeof(CEditMovePanel) == 56, "the panel's record");

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// Speed percents at the limits: 100 x speed + 50.
constexpr int32_t kSlowestPercent = 10;
// These must agree with kSlowest and kFastest in the header: 100 x -0.4 + 50 is 10 and 100 x 1.0 +
// 50 is 150.
constexpr int32_t kFastestPercent = 150;
constexpr float kLineX = 367.0f;

struct PanelSprite {
  int32_t id;
  int32_t setSlot;
  int32_t frame;
  float x, y, depth;
  bool hidden;
};
// The rows cover the ids 77 to 85 without a gap. The destructor deletes by that range rather than
// from this table, so a new row needs an id inside it or a higher kLastSprite.
constexpr PanelSprite kSprites[] = {
    {CEditMovePanel::kMapSprite, 3, 21, 412.0f, 98.0f, 1.1f, false},
    {CEditMovePanel::kPathArrowSprite, 3, 23, 409.0f, 96.0f, 0.9f, true},
    {CEditMovePanel::kPathEndSprite, 3, 22, 409.0f, 96.0f, 1.0f, true},
    {CEditMovePanel::kDotSprites, 3, 25, 409.0f, 96.0f, 0.7f, false},
    {CEditMovePanel::kDotSprites + 1, 3, 27, 409.0f, 96.0f, 0.7f, true},
    {CEditMovePanel::kFacingSprites, 3, 24, 409.0f, 96.0f, 0.8f, false},
    {CEditMovePanel::kFacingSprites + 1, 3, 26, 409.0f, 96.0f, 0.8f, true},
    {CEditMovePanel::kSpeedArrowSprites, 0, 46, 357.0f, 201.0f, 0.9f, false},
    {CEditMovePanel::kSpeedArrowSprites + 1, 0, 46, 467.0f, 201.0f, 0.9f, false},
};

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

}  // namespace

igVec3f ScaleVector(const igVec3f& v, float factor) { return {v.x * factor, v.y * factor, v.z * factor}; }

// --- Rules ------------------------------------------------------------------------

CEditMovePanel::PanelPoint CEditMovePanel::ToPanel(float x, float z, float scale) {
  // The stage origin falls on (410, 97). At scale 1 the stage point x 10, z -20 gives (420, 77).
  // The drawing methods pass 1 because their points are already scaled; passing the panel's scale
  // there would apply it twice.
  return {412.0f + scale * x - 2.0f, 98.0f + scale * z - 1.0f};
}

float CEditMovePanel::PathDirection(const igVec3f& a, const igVec3f& b) {
  // Points that coincide also end here and give 180, since a.z is then not greater than b.z.
  if (std::fabs(a.x - b.x) < 0.001f) return a.z > b.z ? 0.0f : 180.0f;
  return VectorToDegrees(a.x - b.x, a.z - b.z);
}

CEditMovePanel::SpeedStep CEditMovePanel::StepSpeed(int32_t percent, int32_t direction) {
  // The percent decides the limits, so that ten steps of 0.1 in a float
  // reach them exactly.
  const int32_t next = percent + (direction < 0 ? -10 : 10);
  // From 10 a step down would reach 0, so the result is the exact limit, marked as not taken. The
  // caller can store it either way.
  if (next < kSlowestPercent) return {kSlowest, kSlowestPercent, false};
  if (next > kFastestPercent) return {kFastest, kFastestPercent, false};
  // From 110 a step up gives 120 and a speed of 0.7. The speed is computed afresh from the whole
  // percent, so repeated steps add up no rounding error.
  return {static_cast<float>(next - 50) / 100.0f, next, true};
}

// --- Making and freeing -------------------------------------------------------------

CEditMovePanel* CEditMovePanel::Create(CKruEditData* edit, int32_t rect) {
  void* block = AllocateFromGamePool(sizeof(CEditMovePanel));
  if (block == nullptr) return nullptr;
  // Built in place inside the pool block, so it has to be released through Destroy; a plain delete
  // would not give the block back to the pool.
  return new (block) CEditMovePanel(edit, rect);
}

void CEditMovePanel::Destroy(CEditMovePanel* panel) {
  if (panel == nullptr) return;
  // The destructor runs first because it still reads the rectangle from the record; only then may
  // the storage go.
  panel->~CEditMovePanel();
  FreeToGamePool(panel);
}

// The first singer is taken as present; the second counts only if the edit has a module for it.
// This is read once, here, so a module chosen later does not change the flags of a living panel.
CEditMovePanel::CEditMovePanel(CKruEditData* editData, int32_t rect)
    : edit(editData),
      rectangle(rect),
      speedPercent(110),
      speed(0.6f),
      scale(1.0f),
      currentSinger(0),
      singerPresent{1, static_cast<uint8_t>(editData != nullptr && editData->GetSingerModule(1) != -1 ? 1 : 0)},
      open(0),
      speedRowEnabled(1),
      pathShown(0),
      pathStart{0.0f, 0.0f, 0.0f},
      pathEnd{0.0f, 0.0f, 0.0f} {
  for (const PanelSprite& s : kSprites) {
    Sprites().CreateSprite(kGroup, s.setSlot, s.id, s.frame, 1, s.x, s.y, s.depth);
    if (s.hidden) Sprites().SetVisible(kGroup, s.id, 0);
  }
  Sprites().SetColor(kGroup, kPathEndSprite, 236, 0, 168, 255);
  Sprites().SetVisible(kGroup, kPathEndSprite, 0);
  Sprites().SetMirror(kGroup, kSpeedArrowSprites + 1, 1, 0);
  ui::CUiContext::FillRect(rectangle, 0, 0, 0, 128, 345.0f, 50.0f, 220.0f, 162.0f, 5.0f);
  // The panel starts closed, so this also hides the sprites that the table leaves visible.
  Show(open != 0);
  DrawPath();
  DrawSingers();
}

CEditMovePanel::~CEditMovePanel() {
  for (int32_t id = kMapSprite; id <= kLastSprite; ++id) Sprites().DeleteSprite(kGroup, id);
  ui::CUiContext::RemoveRect(rectangle);
}

// --- Settings ---------------------------------------------------------------------

void CEditMovePanel::SetSpeed(float value) {
  speed = value;
  // Rounded rather than cut off, so that a product a hair below a whole number does not lose one
  // percent. The value is not clamped: after a percent of 200, a step down to 190 is still past
  // the limit, so StepSpeed returns 150.
  speedPercent = static_cast<int32_t>(std::lround(100.0f * value + 50.0f));
}

void CEditMovePanel::EnableSpeedRow(bool on) {
  speedRowEnabled = on ? 1 : 0;
  // The arrows need both the row and an open panel. Show applies the same rule, so the next Update
  // keeps what is set here.
  const uint8_t shown = on && open != 0 ? 1 : 0;
  Sprites().SetVisible(kGroup, kSpeedArrowSprites, shown);
  Sprites().SetVisible(kGroup, kSpeedArrowSprites + 1, shown);
}

void CEditMovePanel::SetPath(const igVec3f& start, const igVec3f& end) {
  // Kept in stage units; DrawPath scales them. No method of the panel clears pathShown again.
  pathStart = start;
  pathEnd = end;
  pathShown = 1;
}

void CEditMovePanel::SetCurrentSinger(int32_t singer) {
  // Any value but 1 selects singer 0, which keeps the index inside the two-entry arrays. The
  // smaller depth is the one in front.
  currentSinger = singer == 1 ? 1 : 0;
  const int32_t other = 1 - currentSinger;
  Sprites().SetDepth(kGroup, kDotSprites + currentSinger, 0.7f);
  Sprites().SetDepth(kGroup, kFacingSprites + currentSinger, 0.7f);
  Sprites().SetDepth(kGroup, kDotSprites + other, 0.8f);
  Sprites().SetDepth(kGroup, kFacingSprites + other, 0.8f);
}

// --- Drawing --------------------------------------------------------------------

void CEditMovePanel::Show(bool on) {
  const uint8_t shown = on ? 1 : 0;
  // Without an offset these ids are the first singer's, so that singer shows whenever the panel
  // does.
  for (int32_t id : {kMapSprite, kDotSprites, kFacingSprites}) Sprites().SetVisible(kGroup, id, shown);
  const uint8_t path = on && pathShown != 0 ? 1 : 0;
  Sprites().SetVisible(kGroup, kPathArrowSprite, path);
  Sprites().SetVisible(kGroup, kPathEndSprite, path);
  const uint8_t second = on && singerPresent[1] != 0 ? 1 : 0;
  Sprites().SetVisible(kGroup, kDotSprites + 1, second);
  Sprites().SetVisible(kGroup, kFacingSprites + 1, second);
  const uint8_t speedRow = on && speedRowEnabled != 0 ? 1 : 0;
  Sprites().SetVisible(kGroup, kSpeedArrowSprites, speedRow);
  Sprites().SetVisible(kGroup, kSpeedArrowSprites + 1, speedRow);
  ui::CUiContext::ShowRect(rectangle, shown);
}

void CEditMovePanel::DrawPath() {
  if (pathShown == 0) return;
  const igVec3f a = ScaleVector(pathStart, scale);
  const igVec3f b = ScaleVector(pathEnd, scale);
  // Start comes first, so the direction is that of start minus end. A start at z 10 and an end at
  // z 0 on the same x give 0, and the arrow is turned by 90.
  const float e = PathDirection(a, b);
  const PanelPoint end = ToPanel(b.x, b.z, 1.0f);
  const PanelPoint start = ToPanel(a.x, a.z, 1.0f);
  Sprites().SetPosition(kGroup, kPathEndSprite, end.x, end.y);
  Sprites().SetPosition(kGroup, kPathArrowSprite, start.x, start.y);
  Sprites().SetRotation(kGroup, kPathArrowSprite, 90.0f - e);
}

void CEditMovePanel::DrawSingers() {
  if (edit == nullptr) return;
  for (int32_t singer = 0; singer < 2; ++singer) {
    const stage::CKruPvChara* chara = edit->GetSinger(singer);
    // A singer skipped here keeps its last sprite position; Show decides whether it is visible.
    if (singerPresent[singer] == 0 || chara == nullptr) continue;
    const igVec3f p = ScaleVector(chara->GetPosition(), scale);
    const PanelPoint at = ToPanel(p.x, p.z, 1.0f);
    Sprites().SetPosition(kGroup, kDotSprites + singer, at.x, at.y);
    Sprites().SetRotation(kGroup, kDotSprites + singer, -chara->GetAngleY());
    // The mark is not turned: it stays eight units above the dot, while the dot itself carries the
    // facing.
    Sprites().SetPosition(kGroup, kFacingSprites + singer, at.x, at.y - 8.0f);
  }
}

void CEditMovePanel::Update() {
  if (open == 0) {
    // SetOpen and HandleInput change only the flag, so closing takes effect on screen here.
    Show(false);
    return;
  }
  DrawPath();
  DrawSingers();
  Show(true);
  const bool slowest = speedPercent <= kSlowestPercent;
  const bool fastest = speedPercent >= kFastestPercent;
  // At a limit the arrow changes frame and moves one unit outwards and one down, from (357, 201)
  // to (356, 202) on the left.
  Sprites().SetFrame(kGroup, kSpeedArrowSprites, 0, slowest ? 47 : 46);
  Sprites().SetPosition(kGroup, kSpeedArrowSprites, slowest ? 356.0f : 357.0f, slowest ? 202.0f : 201.0f);
  Sprites().SetFrame(kGroup, kSpeedArrowSprites + 1, 0, fastest ? 47 : 46);
  Sprites().SetPosition(kGroup, kSpeedArrowSprites + 1, fastest ? 468.0f : 467.0f, fastest ? 202.0f : 201.0f);

  const stage::CKruPvChara* chara = edit != nullptr ? edit->GetSinger(currentSinger) : nullptr;
  const igVec3f p = chara != nullptr ? chara->GetPosition() : igVec3f{0.0f, 0.0f, 0.0f};
  const float facing = chara != nullptr ? chara->GetAngleY() : 0.0f;
  // In the order of the text lines; the third value is a constant 0.
  const float values[] = {p.x, p.z, 0.0f, facing};
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  for (int32_t line = 0; line < 4; ++line) {
    // The game text serves as the format string, so the first four entries must each take one
    // floating-point value and the fifth, below, an integer. The rows lie 13 apart, which puts the
    // speed at 144 + 4 x 13 = 196.
    ScreenPrintf(static_cast<int32_t>(kLineX), 144 + 13 * line, edit::GetEditText(edit::kEditTextMapPanelLines + line),
                 static_cast<double>(values[line]));
  }
  if (speedRowEnabled != 0) {
    ScreenPrintf(static_cast<int32_t>(kLineX), 196, edit::GetEditText(edit::kEditTextMapPanelLines + 4), speedPercent);
  }
}

bool CEditMovePanel::HandleInput() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return false;
  // Tested before the open check, since this button must also work while the panel is closed.
  if (pad->IsPressed(kPadTriangle)) {
    PlaySound(3);
    open = open != 0 ? 0 : 1;
    return true;
  }
  if (open == 0 || speedRowEnabled == 0) return false;
  int32_t direction = 0;
  if (pad->IsRepeated(kPadLeft)) {
    direction = -1;
  } else if (pad->IsRepeated(kPadRight)) {
    direction = 1;
  } else {
    return false;
  }
  const SpeedStep step = StepSpeed(speedPercent, direction);
  // Stored even when the step was not taken, which puts the speed exactly on the limit. The false
  // returned next leaves the button to the caller.
  speed = step.speed;
  speedPercent = step.percent;
  if (!step.taken) return false;
  PlaySound(2);
  return true;
}
