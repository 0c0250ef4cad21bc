// The camera info panel: map, coordinates, tilt and speed.
#include "game/edit/menus/EditCameraInfoPanel.h"

#include <cmath>
#include <new>

#include "engine/math/igVec3f.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/EditCurves.h"
#include "game/app/GamePool.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

using Gap::Math::igVec3f;

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// The map's centre on screen; a marker's picture is placed 2 left and 1 up
// of its point.
constexpr float kMapX = 412.0f;
constexpr float kMapY = 98.0f;
constexpr float kTextX = 367.0f;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

struct PanelSprite {
  int32_t id, setSlot, frame;
  float x, y, depth;
};
// Create and Destroy both walk this table, so a sprite added here is made and deleted without
// further work. Show keeps its own list of ids and needs the new one as well. The marker places
// given here are only starting values that PlaceMarkers replaces.
constexpr PanelSprite kSprites[] = {
    {CCameraInfoPanel::kMapSprite, 3, 21, 412.0f, 98.0f, 1.1f},
    {CCameraInfoPanel::kCameraSprite, 3, 23, 409.0f, 96.0f, 0.8f},
    {CCameraInfoPanel::kTargetSprite, 3, 22, 409.0f, 96.0f, 0.9f},
    {CCameraInfoPanel::kSingerSprites, 3, 25, 409.0f, 96.0f, 1.0f},
    {CCameraInfoPanel::kSingerSprites + 1, 3, 27, 409.0f, 96.0f, 1.0f},
    {CCameraInfoPanel::kLabelSprites, 3, 24, 409.0f, 96.0f, 1.0f},
    {CCameraInfoPanel::kLabelSprites + 1, 3, 26, 409.0f, 96.0f, 1.0f},
    {CCameraInfoPanel::kLeftArrowSprite, 0, 46, 357.0f, 201.0f, 0.9f},
    {CCameraInfoPanel::kRightArrowSprite, 0, 46, 467.0f, 201.0f, 0.9f},
};

// Within a thousandth: the map treats such values as one.
bool SameToThousandths(float a, float b) {
  // Both values are cut toward zero before the comparison, so what counts is the same whole
  // thousandth, not the distance. 1.2005 and 1.2009 both give 1200 and match, while 1.2009 and
  // 1.2011 give 1200 and 1201 and do not.
  return static_cast<int32_t>(a * 1000.0f) == static_cast<int32_t>(b * 1000.0f);
}

}  // namespace

CCameraInfoPanel::SpeedStep CCameraInfoPanel::StepSpeed(float value, int32_t percent, int32_t direction) {
  // The bound is tested after the step, so a value between steps is pulled onto the bound: -0.35
  // going left becomes -0.45 and comes back as -0.4 with 10 percent, not taken. The constant
  // itself is returned, which lets Draw find the end of the range with an exact comparison.
  if (direction < 0) {
    value -= kSpeedStep;
    if (value < kSlowest) return {kSlowest, 10, false};
    return {value, percent - 10, true};
  }
  value += kSpeedStep;
  if (value > kFastest) return {kFastest, 150, false};
  return {value, percent + 10, true};
}

float CCameraInfoPanel::CameraMarkerAngle(float ex, float ez, float tx, float tz) {
  float a = 0.0f;
  if (SameToThousandths(ex, tx)) {
    // An eye straight above its target has equal x and equal z. It falls in the 180 case, so the
    // marker gets -90.
    a = ez > tz ? 0.0f : 180.0f;
  } else {
    a = VectorToDegrees(ex - tx, ez - tz);
  }
  return 90.0f - a;
}

float CCameraInfoPanel::Tilt(float ex, float ey, float ez, float tx, float ty, float tz) {
  const float h = std::sqrt((tx - ex) * (tx - ex) + (tz - ez) * (tz - ez));
  // The height goes in without its sign, so k is the same for a target above or below the eye, and
  // the return line adds the direction. A k of 60 gives 30 for a target below the eye and -30 for
  // one above it.
  const float k = VectorToDegrees(h, std::fabs(ty - ey));
  return ty < ey ? 90.0f - k : k - 90.0f;
}

CCameraInfoPanel* CCameraInfoPanel::Allocate() {
  void* block = AllocateFromGamePool(sizeof(CCameraInfoPanel));
  return block ? new (block) CCameraInfoPanel() : nullptr;
}

void CCameraInfoPanel::Release(CCameraInfoPanel* panel) {
  if (panel == nullptr) return;
  // The object was built in a pool block with placement new, so its destructor is called by hand
  // before the block goes back. The sprites and the background are not deleted here: Destroy must
  // run first.
  panel->~CCameraInfoPanel();
  FreeToGamePool(panel);
}

void CCameraInfoPanel::Create(CKruEditData* edit, int32_t rectangle) {
  edit_ = edit;
  rectangle_ = rectangle;
  speedPercent_ = 100;
  speedValue_ = 0.5f;
  mapScale_ = 1.0f;
  // Presence is recorded once, here. A singer who joins the edit later gets no marker until Create
  // runs again. A null edit counts as no singers.
  for (int32_t i = 0; i < 2; ++i) singers_[i] = edit && edit->GetSinger(i) ? 1 : 0;
  shown_ = 0;
  arrows_ = 1;
  for (const PanelSprite& s : kSprites) Sprites().CreateSprite(kGroup, s.setSlot, s.id, s.frame, 0, s.x, s.y, s.depth);
  Sprites().SetColor(kGroup, kTargetSprite, 236, 0, 168, 255);
  Sprites().SetMirror(kGroup, kRightArrowSprite, 1, 0);
  Sprites().SetVisible(kGroup, kSingerSprites + 1, 0);
  Sprites().SetVisible(kGroup, kLabelSprites + 1, 0);
  ui::CUiContext::FillRect(rectangle_, 0, 0, 0, 128, 345.0f, 50.0f, 220.0f, 162.0f, 5.0f);
  Show(false);
  PlaceMarkers();
}

void CCameraInfoPanel::Destroy() {
  edit_ = nullptr;
  for (const PanelSprite& s : kSprites) Sprites().DeleteSprite(kGroup, s.id);
  ui::CUiContext::RemoveRect(rectangle_);
}

// Switches only what is on screen and leaves shown_ alone. Draw calls it every frame from shown_,
// so a direct call lasts until the next Draw.
void CCameraInfoPanel::Show(bool on) {
  const uint8_t v = on ? 1 : 0;
  for (int32_t id : {kMapSprite, kCameraSprite, kTargetSprite, kSingerSprites, kLabelSprites}) {
    Sprites().SetVisible(kGroup, id, v);
  }
  const uint8_t second = on && singers_[1] ? 1 : 0;
  Sprites().SetVisible(kGroup, kSingerSprites + 1, second);
  Sprites().SetVisible(kGroup, kLabelSprites + 1, second);
  const uint8_t arrows = on && arrows_ ? 1 : 0;
  Sprites().SetVisible(kGroup, kLeftArrowSprite, arrows);
  Sprites().SetVisible(kGroup, kRightArrowSprite, arrows);
  ui::CUiContext::ShowRect(rectangle_, v);
}

void CCameraInfoPanel::SetSpeedValue(float value) {
  speedValue_ = value;
  // Value and percent are 50 apart: -0.4 gives 10, 0.5 gives 100 and 1.0 gives 150. Rounding keeps
  // a float slightly under a whole percent from losing one. The value is not held to the range
  // here, so the caller must pass one inside it.
  speedPercent_ = static_cast<int32_t>(std::lround(value * 100.0f)) + 50;
}

// Projects the scene from above: world x runs right and world z runs down from the map's centre,
// and height is dropped. At scale 1 a unit is a pixel, so an eye at x 10, z 20 puts its marker at
// 420, 117.
void CCameraInfoPanel::PlaceMarkers() {
  igVec3f e, t;
  stage::GetSceneCamera().GetWorldEye(e);
  stage::GetSceneCamera().GetTarget(t);
  e = {e.x * mapScale_, e.y * mapScale_, e.z * mapScale_};
  t = {t.x * mapScale_, t.y * mapScale_, t.z * mapScale_};
  Sprites().SetPosition(kGroup, kCameraSprite, kMapX + e.x - 2.0f, kMapY + e.z - 1.0f);
  Sprites().SetRotation(kGroup, kCameraSprite, CameraMarkerAngle(e.x, e.z, t.x, t.z));
  Sprites().SetPosition(kGroup, kTargetSprite, kMapX + t.x - 2.0f, kMapY + t.z - 1.0f);
  for (int32_t i = 0; i < 2; ++i) {
    // The singer is fetched again on each call, not kept from Create, so one who has left the edit
    // gives null and is skipped. His sprites then stay where they were.
    stage::CKruPvChara* singer = edit_ && singers_[i] ? edit_->GetSinger(i) : nullptr;
    if (singer == nullptr) continue;
    const igVec3f& p = singer->GetPosition();
    const float x = kMapX + p.x * mapScale_ - 2.0f;
    const float y = kMapY + p.z * mapScale_ - 1.0f;
    Sprites().SetPosition(kGroup, kSingerSprites + i, x, y);
    Sprites().SetRotation(kGroup, kSingerSprites + i, -singer->GetRotation().y);
    Sprites().SetPosition(kGroup, kLabelSprites + i, x, y - 8.0f);
  }
}

void CCameraInfoPanel::Draw() {
  if (!shown_) {
    Show(false);
    return;
  }
  PlaceMarkers();
  Show(true);
  igVec3f e, t;
  stage::GetSceneCamera().GetWorldEye(e);
  stage::GetSceneCamera().GetTarget(t);
  // Exact comparison works at the ends because StepSpeed hands back these same constants when a
  // step would pass them. An arrow at its end takes frame 47 and moves by a pixel.
  const bool slowest = speedValue_ == kSlowest;
  const bool fastest = speedValue_ == kFastest;
  Sprites().SetFrame(kGroup, kLeftArrowSprite, 0, slowest ? 47 : 46);
  Sprites().SetPosition(kGroup, kLeftArrowSprite, 357.0f, slowest ? 202.0f : 201.0f);
  Sprites().SetFrame(kGroup, kRightArrowSprite, 0, fastest ? 47 : 46);
  Sprites().SetPosition(kGroup, kRightArrowSprite, fastest ? 468.0f : 467.0f, fastest ? 202.0f : 201.0f);
  const struct {
    int32_t y, label;
    float value;
  } kLines[] = {
      {144, edit::kEditTextCameraPanelX, e.x},
      {157, edit::kEditTextCameraPanelZ, e.z},
      {170, edit::kEditTextCameraPanelY, e.y},
      {183, edit::kEditTextCameraPanelTilt, Tilt(e.x, e.y, e.z, t.x, t.y, t.z)},
  };
  for (const auto& line : kLines) {
    ScreenPrintf(static_cast<int32_t>(kTextX), line.y, "%s [%3.3f]", edit::GetEditText(line.label), line.value);
  }
  if (arrows_) {
    ScreenPrintf(static_cast<int32_t>(kTextX), 196, "%s [%3d %%]", edit::GetEditText(edit::kEditTextCameraPanelSpeed),
                 speedPercent_);
  }
}

bool CCameraInfoPanel::HandleInput() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return false;
  // Hidden, or with the arrows off, the panel leaves LEFT and RIGHT alone and still answers
  // TRIANGLE. With both directions repeating in one frame, LEFT wins.
  if (shown_ && arrows_ && (pad->IsRepeated(kPadLeft) || pad->IsRepeated(kPadRight))) {
    const SpeedStep step = StepSpeed(speedValue_, speedPercent_, pad->IsRepeated(kPadLeft) ? -1 : 1);
    // The result is stored even when the step was not taken, because it may have moved the value
    // onto the bound. Such a press makes no sound and reports false.
    speedValue_ = step.value;
    speedPercent_ = step.percent;
    if (!step.taken) return false;
    GetSoundManager().PlaySe(2, 0);
    return true;
  }
  if (pad->IsPressed(kPadTriangle)) {
    shown_ = shown_ ? 0 : 1;
    GetSoundManager().PlaySe(3, 0);
    return true;
  }
  return false;
}
