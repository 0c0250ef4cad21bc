// The stage behind the edit screens brought up to the events in effect at
// the cursor. A cache of what was applied last keeps motion restarts,
// stage selections and effect starts away from calls in which nothing
// changed.
#include <cstdint>

#include "game/app/CKruEditData.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"

namespace {

// The camera is shown a moment into the cursor's slot, so a camera event on
// that slot is already in effect.
constexpr float kCameraLead = 0.001f;

// A value in thousandths, as events store them.
int32_t Thousandths(float value) { return static_cast<int32_t>(value * 1000.0f); }

void PlaceCameraKeys(void* owner, const CKruEditData::CameraKey& a, const CKruEditData::CameraKey& b, float t) {
  static_cast<CKruEditSession*>(owner)->BlendCameraKeys(a, b, t);
}

// The singer events of slot i in effect at the cursor, with their defaults
// where there is none.
struct SingerEvents {
  uint8_t on = 0;
  int32_t motionSlot = 0;
  float speed = 0.0f;
  uint8_t blend = 0;
  float start = 0.0f;
  int32_t expression = 0;
  int32_t mouth = 0;
  int32_t handItem = -1;
  uint8_t shown = 0;
  int32_t autoFace = 0;
  int32_t eyePreset = -1;
  int32_t eyeSpan = -1;
  int32_t eyeSlot = -1;
  uint8_t extraModel = 0;
};

SingerEvents ReadSingerEvents(const CKruEditData& edit, int32_t i) {
  SingerEvents e;
  edit.GetSingerValueAtCursor(i, &e.on);
  edit.GetSingerMotionAtCursor(i, &e.motionSlot, &e.speed, &e.blend, &e.start);
  edit.GetExpressionInEffect(i, &e.expression);
  edit.GetMouthShapeInEffect(i, &e.mouth);
  edit.GetHandItemInEffect(i, &e.handItem);
  edit.GetShownInEffect(i, &e.shown);
  edit.GetAutoFaceInEffect(i, &e.autoFace);
  edit.GetSingerSettingInEffect(i, &e.eyePreset, &e.eyeSpan, &e.eyeSlot);
  edit.GetModelAttachInEffect(i, &e.extraModel);
  return e;
}

// Singer i's values at the cursor, each applied when it differs from what
// the cache holds.
void ApplySinger(CKruEditSession& session, CKruEditData& edit, int32_t i) {
  const SingerEvents e = ReadSingerEvents(edit, i);
  CKruEditSession::AppliedSinger& cache = session.applied.singers[i];
  cache.on = e.on;
  edit.SetSingerEnabled(i, e.on != 0);
  if (e.motionSlot != cache.motionSlot || Thousandths(e.speed) != Thousandths(cache.motionSpeed) ||
      Thousandths(e.start) != Thousandths(cache.motionStart)) {
    const bool first = cache.motionSlot == -1;
    const bool blend = !first && session.applied.blendMotions != 0 && e.blend != 0;
    cache.motionSlot = e.motionSlot;
    cache.motionSpeed = e.speed;
    cache.motionStart = e.start;
    edit.SetSingerMotion(i, e.motionSlot, session.absoluteTime, e.speed, e.start, blend, first);
  }
  if (e.expression != cache.expression) {
    cache.expression = e.expression;
    edit.SetSingerExpression(i, e.expression);
  }
  if (e.mouth != cache.mouth) {
    cache.mouth = e.mouth;
    edit.SetSingerFaceValue(i, e.mouth, 0.0f);
  }
  if (e.handItem != cache.handItem) {
    cache.handItem = e.handItem;
    edit.SetSingerHandItems(i, e.handItem);
  }
  if (e.shown != cache.shown) {
    cache.shown = e.shown;
    edit.SetSingerShown(i, e.shown);
  }
  if (e.autoFace != cache.autoFace) {
    cache.autoFace = e.autoFace;
    edit.SetSingerAutoFace(i, e.autoFace);
  }
  if (e.eyePreset != cache.eyePreset) {
    cache.eyePreset = e.eyePreset;
    const int32_t cursor = edit.GetCursorAbsoluteSlot();
    const float span = e.eyeSlot >= 0 ? edit.SlotSpanSeconds(e.eyeSlot, e.eyeSpan) : 0.0f;
    const float elapsed = e.eyeSlot >= 0 ? edit.SlotToSeconds(cursor) - edit.SlotToSeconds(e.eyeSlot) : 0.0f;
    edit.SetSingerEyes(i, e.eyePreset, span, elapsed);
  }
  if (e.extraModel != cache.extraModel) {
    cache.extraModel = e.extraModel;
    edit.SetSingerAttachment(i, e.extraModel != 0);
  }
}

}  // namespace

void CKruEditSession::ApplySingerRoots(bool proportions, bool takeGiven) {
  if (edit != nullptr) edit->ApplySingerRoots(proportions, takeGiven);
}

void CKruEditSession::ResetPlayback() {
  applied = AppliedCache{};
  proximityCheck = 1;
}

void CKruEditSession::ApplyEventsAtCursor(bool singer0, bool singer1, bool stageSet, bool camera, bool effect,
                                          bool moves) {
  if (edit == nullptr) return;
  CKruEditData& data = *edit;
  const int32_t cursor = data.GetCursorAbsoluteSlot();
  const float cursorTime = data.SlotToSeconds(cursor);
  if (singer0) ApplySinger(*this, data, 0);
  if (singer1 && data.GetSinger(1) != nullptr) ApplySinger(*this, data, 1);
  if (stageSet) {
    int32_t slot = -1;
    if (data.GetStageSetInEffect(&slot) && slot != applied.stageSet) {
      applied.stageSet = slot;
      data.SetStage(slot);
      if (playScene != nullptr) playScene->GetStageManager().SetVisible(true);
    }
  }
  if (camera) {
    // The session shows the edit's camera unless another placer was given.
    if (!data.HasCameraPlacer()) data.SetCameraPlacer(&PlaceCameraKeys, this);
    data.ApplyCameraAtSlotTime(data.GetCursorMeasure(), data.GetCursorSlot(), cursorTime + kCameraLead);
  }
  if (effect) {
    int32_t slot = -1;
    float speed = 1.0f;
    data.GetStageEffectInEffect(&slot, &speed);
    if (slot != applied.effectSlot || Thousandths(speed) != applied.effectSpeed) {
      data.PlayStageEffect(slot, absoluteTime, speed);
      applied.effectSlot = slot;
      applied.effectSpeed = Thousandths(speed);
    }
  }
  for (int32_t i = 0; i < 2 && moves; ++i) {
    if (data.GetSinger(i) == nullptr) continue;
    int32_t span = 0;
    int32_t preset = 0;
    int32_t start = -1;
    Gap::Math::igVec3f from;
    Gap::Math::igVec3f to;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    if (!data.GetSingerMoveBeforeCursor(i, &span, &from, &to, &startAngle, &endAngle, &preset, &start)) continue;
    data.SetWalkPreview(i, from, to, data.SlotSpanSeconds(start, span), startAngle, endAngle);
    data.MoveSinger(i, cursorTime - data.SlotToSeconds(start));
  }
  for (int32_t i = 0; i < 2; ++i) {
    stage::CKruPvChara* singer = data.GetSinger(i);
    if (singer == nullptr) continue;
    if (applied.singers[i].on == 1 && proximityCheck != 0) {
      singer->UpdateProximityVisibility(data.GetSingerState(i).shown != 0);
    } else if (applied.singers[i].on == 0) {
      singer->SetShadowVisible(false);
    }
  }
}
