// The edit's camera: the running move between two keys along the speed
// curve, and the camera of the event list at any playback time, placed by
// whoever shows it (the edit session or the play scene).
#include <algorithm>
#include <cmath>

#include "game/app/CKruEditData.h"
#include "game/app/EditCurves.h"

namespace {

using Gap::Math::igVec3f;

// The smallest length worth dividing by: below it the vector keeps its
// value rather than becoming infinite.
constexpr float kMinLength = 1e-6f;
// The step (s) of the numeric integration of the speed curve, and its
// inverse.
constexpr float kCurveStep = 0.01f;
constexpr float kCurveStepsPerSecond = 100.0f;

igVec3f UnitOrAsGiven(const igVec3f& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > kMinLength)) return v;
  return igVec3f(v.x / length, v.y / length, v.z / length);
}

}  // namespace

void CKruEditData::StartCameraMove(const CameraKey& from, const CameraKey& to, float seconds, float easePoint,
                                   float easeStrength) {
  cameraMove_.from = from;
  cameraMove_.to = to;
  cameraMove_.from.up = UnitOrAsGiven(from.up);
  cameraMove_.to.up = UnitOrAsGiven(to.up);
  cameraMove_.duration = seconds;
  cameraMove_.elapsed = 0.0f;
  cameraMove_.easePoint = easePoint;
  cameraMove_.easeStrength = easeStrength;
  cameraMove_.progress = 0.0f;
  cameraMove_.active = 1;
}

int32_t CKruEditData::StepCameraMove(float seconds) {
  if (cameraMove_.active == 0) return 0;
  CameraMove& move = cameraMove_;
  move.elapsed += seconds;
  if (move.duration == 0.0f) {
    PlaceCamera(move.from, move.to, 1.0f);
    move = CameraMove{};
    return 0;
  }
  move.progress +=
      seconds / move.duration * SpeedCurve(move.easePoint, move.easeStrength, move.elapsed / move.duration);
  if (move.progress < 1.0f) {
    PlaceCamera(move.from, move.to, move.progress);
    return 1;
  }
  PlaceCamera(move.from, move.to, 1.0f);
  move = CameraMove{};
  return 0;
}

int32_t CKruEditData::AdvanceCameraMove(float seconds) {
  if (cameraMove_.active == 0) return 0;
  CameraMove& move = cameraMove_;
  move.elapsed += seconds;
  if (move.duration == 0.0f) {
    move = CameraMove{};
    return 0;
  }
  move.progress +=
      seconds / move.duration * SpeedCurve(move.easePoint, move.easeStrength, move.elapsed / move.duration);
  if (move.progress < 1.0f) return 1;
  move = CameraMove{};
  return 0;
}

void CKruEditData::PlaceCamera(const CameraKey& a, const CameraKey& b, float t) const {
  if (cameraPlacer_ != nullptr) cameraPlacer_(cameraPlacerOwner_, a, b, t);
}

bool CKruEditData::CameraFractionAtCursor(float seconds, CameraKey* a, CameraKey* b, float* fraction) {
  int32_t duration = 0;
  int32_t preset = 0;
  int32_t start = 0;
  float easePoint = 0.0f;
  float easeStrength = 0.0f;
  if (!GetCameraInEffect(&duration, a, b, &easePoint, &easeStrength, &preset, &start)) return false;
  float f = 1.0f;
  if (duration != 0 && GetCursorAbsoluteSlot() <= start + duration) {
    const float from = SlotToSeconds(start);
    const float length = SlotSpanSeconds(start, duration);
    const float until = seconds - from;
    if (length > 0.0f) {
      // The speed curve summed in steps up to `until`, counted from the
      // move's start; each step's time is taken afresh so the sum does not
      // drift. The sum depends only on the curve, the length and the step
      // count: a later time of the same move goes on from the last sum,
      // adding the same terms in the same order, so the result is the one a
      // sum from the start gives.
      CurveSum& memo = curveSum_;
      const bool same = memo.easePoint == easePoint && memo.easeStrength == easeStrength && memo.length == length;
      if (!same || (memo.steps > 0 && !(static_cast<float>(memo.steps - 1) * kCurveStep < until))) {
        memo = CurveSum{easePoint, easeStrength, length, 0, 0.0f};
      }
      for (;; ++memo.steps) {
        const float g = static_cast<float>(memo.steps) * kCurveStep;
        if (!(g < until)) break;
        memo.sum += SpeedCurve(easePoint, easeStrength, g / length);
      }
      f = memo.sum / (kCurveStepsPerSecond * length);
    }
  }
  *fraction = std::min(f, 1.0f);
  return true;
}

void CKruEditData::ApplyCameraAtTime(float seconds) {
  int32_t measure = 0;
  int32_t slotInMeasure = 0;
  int32_t slot = 0;
  SecondsToSlot(seconds, &measure, &slotInMeasure, &slot);
  ApplyCameraAtSlotTime(measure, slotInMeasure, seconds);
}

void CKruEditData::ApplyCameraAtSlotTime(int32_t measure, int32_t slotInMeasure, float seconds) {
  const int32_t keptMeasure = cursorMeasure_;
  const int32_t keptSlot = cursorSlot_;
  cursorMeasure_ = measure;
  cursorSlot_ = slotInMeasure;
  CameraKey a{};
  CameraKey b{};
  float fraction = 1.0f;
  if (CameraFractionAtCursor(seconds, &a, &b, &fraction)) {
    cameraProgress_ = fraction;
    PlaceCamera(a, b, fraction);
  }
  cursorMeasure_ = keptMeasure;
  cursorSlot_ = keptSlot;
}
