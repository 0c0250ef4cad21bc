// The edit's singers' faces: expression presets, the mouth, and the eye
// presets shown at a point of their change, with the eye limits each
// expression allows.
#include <algorithm>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/stage/CEyeController.h"
#include "game/stage/CKruPvChara.h"

namespace {

// The eyes' neutral shape; an eye preset of -1 shape looks at the camera.
constexpr int32_t kNeutralEyes = 8;
// Expression presets up to this one are shown as they are; later ones show
// it with the eyelids closed.
constexpr int32_t kLastShownExpression = 21;
// Sizes kEyesMove and bounds its lookup in ApplyEyeLimits, so a new preset needs both this count
// and a row in the table.
constexpr int32_t kExpressionPresets = 23;

struct EyeLimits {
  float yawMax, yawMin, pitchMax, pitchMin;
};
// The yaw ranges of the two eyes mirror each other: 14 to -13 here, 13 to -14 for the right eye.
constexpr EyeLimits kLeftEyeLimits{14.0f, -13.0f, 10.0f, -5.0f};
constexpr EyeLimits kRightEyeLimits{13.0f, -14.0f, 10.0f, -5.0f};
// A range of zero width holds the eye still.
constexpr EyeLimits kFixedEye{0.0f, 0.0f, 0.0f, 0.0f};

// Which eyes may move under expression preset 0..22: {left, right}.
constexpr uint8_t kEyesMove[kExpressionPresets][2] = {
    {1, 1}, {0, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1},
    {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {1, 1}, {0, 0},
};

void SetLimits(stage::CEyeController& eye, const EyeLimits& l) {
  stage::SetEyeControllerLimits(eye, l.yawMax, l.yawMin, l.pitchMax, l.pitchMin);
}

}  // namespace

// Returns 0 without a character, though the request is still stored for singer 0 or 1.
int32_t CKruEditData::SetSingerExpression(int32_t singer, int32_t preset) {
  if (singer == 0 || singer == 1) singers_[singer].expression = preset;
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return 0;
  // ApplyAutoFace and ApplyEyeLimits both read this, so it is set before either runs.
  singerStates_[singer].expression = preset;
  if (preset <= kLastShownExpression) {
    chara->SetExpression(preset);
    chara->Blink(0, -1.0f);
    ApplyAutoFace(singer);
  } else {
    // Preset 22 arrives here and shows expression 21 with shut eyelids. The automatic face is not
    // applied on this path.
    chara->SetExpression(kLastShownExpression);
    chara->Blink(1, 0.0f);
  }
  ApplyEyeLimits(singer);
  return 1;
}

int32_t CKruEditData::SetSingerFaceValue(int32_t singer, int32_t shape, float seconds) {
  if (singer == 0 || singer == 1) singers_[singer].faceValue = shape;
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return 0;
  chara->SetMouthShape(shape, seconds);
  return 1;
}

// Preset 4, for example, fixes the left eye and lets the right one move. A preset outside 0 to 22
// lets both move.
void CKruEditData::ApplyEyeLimits(int32_t singer) {
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return;
  const int32_t preset = singerStates_[singer].expression;
  const bool known = preset >= 0 && preset < kExpressionPresets;
  const bool left = known ? kEyesMove[preset][0] != 0 : true;
  const bool right = known ? kEyesMove[preset][1] != 0 : true;
  SetLimits(chara->GetLeftEyeController(), left ? kLeftEyeLimits : kFixedEye);
  SetLimits(chara->GetRightEyeController(), right ? kRightEyeLimits : kFixedEye);
}

// Shows the change from the row's first shape to its second. An elapsed time of 0 or more poses
// the eyes at that point; a negative one starts the change running over span. A missing row counts
// as first shape -1.
void CKruEditData::SetSingerEyes(int32_t singer, int32_t preset, float span, float elapsed) {
  stage::CKruPvChara* chara = GetSinger(singer);
  if (chara == nullptr) return;
  const stage::EditPosePreset* row = stage::GetEditPresetEntry(preset);
  const int32_t a = row != nullptr ? row->values[0] : -1;
  const int32_t b = row != nullptr ? row->values[1] : -1;
  // Past the end of the change the pose stays at its last point.
  const float f = std::min(span, elapsed);
  stage::CSingerFace& face = chara->GetFace();
  if (a == -1) {
    chara->SetEyeShape(kNeutralEyes, 0.0f, 1.0f);
    face.UpdateEyeShape(0.0f);
    chara->SetEyeMode(1);
    chara->SetEyeFollow(true, 0.0f);
  } else if (f >= 0.0f) {
    // A span of 0 goes straight to the end of the change.
    const float p = span > 0.0f ? f / span : 1.0f;
    chara->SetEyeFollow(false, 0.0f);
    chara->SetEyeShape(kNeutralEyes, 0.0f, 1.0f);
    if (a == kNeutralEyes) {
      chara->SetEyeShape(b, 0.0f, p);
    } else if (b == kNeutralEyes) {
      chara->SetEyeShape(a, 0.0f, 1.0f - p);
    } else {
      face.UpdateEyeShape(0.0f);
      // Between two other shapes the change passes through neutral: at p = 0.25 the first has
      // weight 0.5, at 0.5 the second starts from 0, and at 0.75 it has 0.5.
      if (p < 0.5f) {
        chara->SetEyeShape(a, 0.0f, 1.0f - 2.0f * p);
      } else {
        chara->SetEyeShape(b, 0.0f, 2.0f * p - 1.0f);
      }
    }
  } else {
    chara->SetEyeFollow(false, 0.0f);
    chara->SetEyeShape(a, 0.0f, 1.0f);
    face.UpdateEyeShape(0.0f);
    chara->SetEyeShape(b, span, 1.0f);
  }
  ApplyEyeLimits(singer);
}

// Returns true once the change is complete, and at once for an invalid singer. With a span of 2
// and steps of 0.5 from 0, the fourth call returns true. The timer is not reset here, so a new
// preview needs it set back first.
bool CKruEditData::StepSettingPreview(int32_t singer, int32_t preset, float span, float step) {
  if (singer != 0 && singer != 1) return true;
  float& timer = singerStates_[singer].settingPreview;
  timer += step;
  // Clamping at 0 keeps a positive span on the posed path of SetSingerEyes, away from the one that
  // starts a running change.
  const float elapsed = span > 0.0f ? std::clamp(timer, 0.0f, span) : span;
  SetSingerEyes(singer, preset, span, elapsed);
  return timer >= span;
}
