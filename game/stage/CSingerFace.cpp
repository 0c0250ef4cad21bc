/*
 * Drives the weights of a singer's hand, face, eye and brow morph parts. A setter checks its part,
 * records the new shape and, for mouth and eyes, the weights it starts from; the matching Update
 * method then moves the weights a frame further through SetPartWeight. Parts have to be bound
 * first, because the setters drop a request for an unbound part rather than keep it. Expressions
 * and blinks both write face targets 0 to 7 and 16, so UpdateBlink recomputes them from the
 * current preset, while the mouth has targets 8 to 15 to itself. One timer, _blinkTimer, serves
 * both a running blink half and the wait for the next automatic blink.
 */
#include "game/stage/CSingerFace.h"

#include "engine/attrs/igMorphedGeometryAttr2.h"
#include "engine/sg/igNode.h"
#include "game/app/MainWindow.h"
#include "game/app/RandomRange.h"

namespace stage {

using Gap::Sg::igMorphInstance2;

// Indexed by expression. The last column goes to face target 16, not 8, so it is written apart
// from the loop over the first eight. There is no row for kNoExpression (21): test for it before
// indexing. Rows may repeat, as 0 and 6 do here, and differ only in their brows.
const float CSingerFace::kExpressionFace[kExpressionCount][kExpressionTargets + 1] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 1, 0, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0.086f, 0, 0.344f, 0, 0.28f, 0, 0, 0},
    {0.172f, 0.237f, 0, 0, 0, 0.161f, 0, 0, 0},
    {0, 0, 0, 0.591f, 0, 0.763f, 0, 0, 0.226f},
    {0, 0, 0, 0.43f, 0, 0.505f, 0, 0, 0},
    {0, 0, 0, 0.645f, 0, 0.645f, 0, 0, 0},
    {0.237f, 0.172f, 0, 1, 0, 0, 0, 0, 0.043f},
    {0, 0, 0, 0, 0, 0, 1, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 1, 0},
    {0.4f, 0.02f, 0, 0, 0, 0.64f, 0, 0, 0},
    {0.57f, 0.086f, 0, 0, 0, 0, 0, 0, 0.441f},
    {0.656f, 0.118f, 0, 0, 0, 0, 0, 0, 0},
    {0.57f, 0.086f, 0, 0, 0, 0, 0, 0, 0.376f},
    {0.43f, 0, 0, 0.23f, 0, 0, 0, 0, 0},
    {0.43f, 0, 0, 0.23f, 0, 0, 0, 0, 0},
};

// Uses the same row numbers as the face table, so a preset added to one needs its row in the
// other. Rows 9, 13 and 14 leave the brows at rest.
const float CSingerFace::kExpressionBrows[kExpressionCount][kBrowTargets] = {
    {1, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0},
    {0, 0, 1, 0, 0, 0},
    {0, 0, 0, 1, 0, 0},
    {0, 0, 0, 0, 1, 0},
    {0, 0, 1, 0, 0, 0},
    {0, 1, 0, 0, 0, 0},
    {0.484f, 0.226f, 0.097f, 0, 0, 0},
    {0.301f, 0.645f, 0.108f, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {0, 0.247f, 1, 0, 0, 0},
    {0.215f, 0.28f, 0, 0, 0, 0},
    {0.204f, 0.419f, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {0.1f, 0.3f, 0.65f, 0, 0, 0},
    {0.602f, 0.258f, 0.366f, 0, 0, 0},
    {0.828f, 0, 0, 0, 0, 0},
    {0.839f, 0, 0, 0, 0, 0},
    {0, 0.516f, 0, 0, 0, 0},
    {0, 0, 1, 0, 0, 0.1f},
};

// Shapes 0 to 3 raise one target and 4 to 7 a pair: shape 4 raises targets 0 and 2. The all-zero
// row 8 lets SetEyeShape look up kNoShape like any other shape, and every raised target then fades
// out.
const uint8_t CSingerFace::kEyeShapeFlags[kNoShape + 1][kEyeTargets] = {
    {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 1, 0},
    {1, 0, 0, 1}, {0, 1, 1, 0}, {0, 1, 0, 1}, {0, 0, 0, 0},
};

namespace {

bool IsPart(int32_t part) { return part >= 0 && part < CSingerFace::kPartCount; }
// The upper bound is inclusive, unlike IsPart's: 8 is a valid request meaning no shape.
bool IsShape(int32_t shape) { return shape >= 0 && shape <= CSingerFace::kNoShape; }
// The two presets that keep their own eyelid weight when a blink stops.
bool KeepsEyelids(int32_t e) { return e == 9 || e == 12; }

}  // namespace

CSingerFace::CSingerFace() { ResetFields(); }

bool CSingerFace::AutoBlinkAllowed(int32_t e) {
  if (e < 0 || e > kNoExpression) return false;
  return e != 1 && e != 2 && e != 4 && e != 14;
}

// Binding zeroes the part's weights but leaves the remembered shapes and expression alone. The
// setters compare against those, so binding fits best right after construction or Release, when
// they all say none.
bool CSingerFace::BindPart(int32_t part, const char* name, Gap::Sg::igNode* root) {
  if (!IsPart(part)) return false;
  _parts[part] = nullptr;
  _parts[part] = TakeMorphPart(root, name);
  return _parts[part] != nullptr;
}

igMorphInstance2* CSingerFace::TakeMorphPart(Gap::Sg::igNode* root, const char* name) {
  if (!root || !name) return nullptr;
  // The cast relies on the class meta passed to the search, which limits it to morph instances.
  auto* found =
      static_cast<igMorphInstance2*>(Gap::Sg::igNode::findNamedNode(root, name, igMorphInstance2::getClassMeta()));
  if (!found) return nullptr;
  // Only the game sets the weights from now on.
  found->setMorphSequence(nullptr, false);
  // The geometry is configured before its vertex data is released; with no visual context only the
  // release happens.
  if (Gap::Attrs::igMorphedGeometryAttr2* geometry = found->_morphGeometry) {
    if (Gap::Gfx::igVisualContext* context = GetVisualContext()) geometry->configure(context);
    geometry->releaseVertexData();
  }
  for (int i = 0; i < found->getCoefficientCount(); ++i) found->setCoefficient(i, 0.0f);
  return found;
}

// The result tells whether the part is bound, not whether a weight was written: a target past the
// end also gives true.
bool CSingerFace::SetPartWeight(int32_t part, int32_t target, float weight) {
  igMorphInstance2* morph = GetPart(part);
  if (!morph) return false;
  if (target == -1) {
    for (int i = 0; i < morph->getCoefficientCount(); ++i) morph->setCoefficient(i, 0.0f);
  } else if (target < morph->getCoefficientCount()) {
    morph->setCoefficient(target, weight);
  }
  return true;
}

igMorphInstance2* CSingerFace::GetPart(int32_t part) const { return IsPart(part) ? _parts[part].get() : nullptr; }

float CSingerFace::GetPartWeight(int32_t part, int32_t target) const {
  igMorphInstance2* morph = GetPart(part);
  return morph ? morph->getCoefficient(target) : 0.0f;
}

void CSingerFace::Blink(int32_t mode, float seconds) {
  if (!_parts[kFace]) {
    _blinking = 0;
    return;
  }
  if (seconds >= 0.0f) {
    // The half begins on the next UpdateBlink. _eyesOpen holds the state the half starts from, so
    // kBlinkClose sets it to 1 and kBlinkOpen to 0, while kBlinkKeep leaves what the last half
    // ended with.
    _blinkDuration = seconds;
    _blinkTimer = 0.0f;
    _blinking = 1;
    if (mode == kBlinkClose) _eyesOpen = 1;
    if (mode == kBlinkOpen) _eyesOpen = 0;
    _autoBlink = 0;
    return;
  }
  _blinkDuration = 0.0f;
  _blinkTimer = 0.0f;
  _blinking = 0;
  _eyesOpen = 1;
  if (!KeepsEyelids(_expression)) SetPartWeight(kFace, kEyelidTarget, 0.0f);
  // Goes through SetAutoBlink so that an expression that forbids blinking keeps it off.
  // _expression must already hold the new value when Blink is called.
  SetAutoBlink(true);
}

bool CSingerFace::SetAutoBlink(bool on) {
  // Only the flag changes; a half that is already running carries on.
  _autoBlink = on && AutoBlinkAllowed(_expression) ? 1 : 0;
  return _autoBlink != 0;
}

// f is how far the lids are closed: it rises from 0 to 1 in a closing half and falls from 1 to 0
// in an opening one. A duration of 0 ends the half on its first update and avoids the division.
void CSingerFace::UpdateBlink(float frameTime) {
  if (!_blinking || !_parts[kFace]) return;
  float f;
  if (_eyesOpen) {
    f = _blinkDuration <= 0.0f ? 1.0f : _blinkTimer / _blinkDuration;
    if (f >= 1.0f) {
      f = 1.0f;
      _blinkTimer = 0.0f;
      _eyesOpen = 0;
      _blinking = 0;
    }
  } else {
    f = _blinkDuration <= 0.0f ? 0.0f : 1.0f - _blinkTimer / _blinkDuration;
    if (f <= 0.0f) {
      f = 0.0f;
      _blinkTimer = 0.0f;
      _eyesOpen = 1;
      _blinking = 0;
    }
  }
  if (_expression < kNoExpression) {
    // The expression gives way to the closed lids.
    const float* row = kExpressionFace[_expression];
    for (int32_t i = 0; i < kExpressionTargets; ++i) SetPartWeight(kFace, i, (1.0f - f) * row[i]);
    const float lids = row[kExpressionTargets];
    // Runs from the preset's own lid weight up to 1. Preset 9 with f = 0.5 gives 0.226 + 0.5 *
    // 0.774 = 0.613, while its target 3 drops from 0.591 to about 0.296.
    SetPartWeight(kFace, kEyelidTarget, lids + f * (1.0f - lids));
  } else {
    SetPartWeight(kFace, kEyelidTarget, f);
  }
  // The timer moves after the weights are written, so a half shows its starting pose for one
  // frame. AdvanceTween does the opposite and moves first.
  if (_blinking) _blinkTimer += frameTime;
}

float CSingerFace::AdvanceTween(float& timer, float time, float frameTime) {
  timer += frameTime;
  // A time of 0 or less counts as finished, which makes a zero-second cross-fade complete on its
  // first update.
  return time <= 0.0f || timer >= time ? 1.0f : timer / time;
}

void CSingerFace::SetMouthShape(int32_t shape, float seconds) {
  if (!_parts[kFace] || !IsShape(shape) || shape == _mouthShape) return;
  _mouthShape = shape;
  _mouthTime = seconds;
  _mouthTimer = 0.0f;
  _mouthTweening = 1;
  // Starting from the present weights lets a new shape interrupt a running fade without a jump.
  for (int32_t i = 0; i < kShapeCount; ++i) _mouthStart[i] = GetPartWeight(kFace, kMouthTarget + i);
}

void CSingerFace::UpdateMouth(float frameTime) {
  if (!_mouthTweening) return;
  const float f = AdvanceTween(_mouthTimer, _mouthTime, frameTime);
  for (int32_t i = 0; i < kShapeCount; ++i) {
    const float s = _mouthStart[i];
    if (i == _mouthShape) {
      // The chosen target climbs to 1 while the others sink to 0: from 0.4, halfway through, it
      // stands at 0.7 and another that started at 0.4 at 0.2. Shape 8 matches no index, so all of
      // them sink.
      SetPartWeight(kFace, kMouthTarget + i, s + (1.0f - s) * f);
    } else if (s > 0.0f) {
      SetPartWeight(kFace, kMouthTarget + i, s - s * f);
    }
  }
  if (f >= 1.0f) _mouthTweening = 0;
}

void CSingerFace::SelectPartShape(int32_t part, int32_t shape) {
  // Part numbers 0 and 1 also index _handShapes, so no other part may pass this test.
  if ((part != kLeftHand && part != kRightHand) || !_parts[part] || !IsShape(shape)) return;
  if (shape == _handShapes[part]) return;
  _handShapes[part] = shape;
  for (int32_t t = 0; t < kShapeCount; ++t) SetPartWeight(part, t, t == shape ? 1.0f : 0.0f);
}

void CSingerFace::SetEyeShape(int32_t shape, float seconds, float weight) {
  // The shape alone is compared: asking for the current shape with another weight changes nothing.
  if (!_parts[kLeftEye] || !IsShape(shape) || shape == _eyeShape) return;
  _eyeShape = shape;
  _eyeTime = seconds;
  _eyeTimer = 0.0f;
  _eyeTweening = 1;
  _eyeWeight = weight;
  for (int32_t i = 0; i < kEyeTargets; ++i) {
    _eyeStart[i] = GetPartWeight(kLeftEye, i);
    _eyeFlags[i] = kEyeShapeFlags[shape][i];
  }
}

void CSingerFace::UpdateEyeShape(float frameTime) {
  if (!_eyeTweening) return;
  const float f = AdvanceTween(_eyeTimer, _eyeTime, frameTime);
  for (int32_t i = 0; i < kEyeTargets; ++i) {
    const float s = _eyeStart[i];
    float w;
    if (_eyeFlags[i]) {
      // A raised target heads for _eyeWeight rather than 1: from 0.2 towards 0.8, halfway gives
      // 0.5. The right eye gets the same value, so its own earlier weights play no part.
      w = s + f * (_eyeWeight - s);
    } else if (s > 0.0f) {
      w = s - s * f;
    } else {
      continue;
    }
    SetPartWeight(kLeftEye, i, w);
    SetPartWeight(kRightEye, i, w);
  }
  if (f >= 1.0f) _eyeTweening = 0;
}

void CSingerFace::SetExpression(int32_t e) {
  if (!_parts[kFace] || !_parts[kBrows] || e < 0 || e > kNoExpression || e == _expression) return;
  _expression = e;
  if (e < kNoExpression) {
    for (int32_t i = 0; i < kExpressionTargets; ++i) SetPartWeight(kFace, i, kExpressionFace[e][i]);
    SetPartWeight(kFace, kEyelidTarget, kExpressionFace[e][kExpressionTargets]);
    for (int32_t i = 0; i < kBrowTargets; ++i) SetPartWeight(kBrows, i, kExpressionBrows[e][i]);
  } else {
    for (int32_t i = 0; i < kExpressionTargets; ++i) SetPartWeight(kFace, i, 0.0f);
    for (int32_t i = 0; i < kBrowTargets; ++i) SetPartWeight(kBrows, i, 0.0f);
  }
  // Comes last because it reads the new _expression to decide on the lids and on automatic
  // blinking.
  Blink(kBlinkKeep, -1.0f);
}

void CSingerFace::ResetFace(bool animated) {
  if (!animated) {
    ResetFields();
    return;
  }
  constexpr int32_t kNeutralHand = 2;
  // Called here as well as inside SetExpression, which returns early, without stopping a blink,
  // when no expression is set already.
  Blink(kBlinkKeep, -1.0f);
  SetMouthShape(kNoShape, 0.0f);
  SelectPartShape(kLeftHand, kNeutralHand);
  SelectPartShape(kRightHand, kNeutralHand);
  SetEyeShape(kNoShape, 0.0f, 1.0f);
  SetExpression(kNoExpression);
  UpdateBlink(0.0f);
  // Zero-second fades started above reach their end in these calls, so the face does not wait for
  // the next Update.
  UpdateMouth(0.0f);
  UpdateEyeShape(0.0f);
}

void CSingerFace::Update(float frameTime, ui::IRandomSource& rng) {
  // Taken before the tweens run, so the test at the end can tell a half that finished in this
  // frame from eyes that were closed already.
  const bool halfRan = _blinking != 0;
  if (_autoBlink && !_blinking) {
    // r uniform in [0, 199]: about one blink every 5 s at 30 frames a second.
    _blinkTimer += frameTime * (ui::RandomFloat(rng, 0.0f, 199.0f) / 100.0f);
    if (_blinkTimer >= kAutoBlinkThreshold) {
      Blink(kBlinkKeep, kAutoBlinkHalf);
      // Blink turns automatic blinking off for any timed half, so it has to be switched on again
      // here and after the opening half.
      _autoBlink = 1;
    }
  }
  UpdateBlink(frameTime);
  UpdateMouth(frameTime);
  UpdateEyeShape(frameTime);
  // An automatic blink opens the eyes again as soon as they closed.
  if (_autoBlink && halfRan && !_blinking && !_eyesOpen) {
    Blink(kBlinkKeep, kAutoBlinkHalf);
    _autoBlink = 1;
  }
}

void CSingerFace::Release() {
  for (auto& part : _parts) part = nullptr;
  ResetFields();
}

// Touches no weights. Once the hand shapes say none, a later neutral-hand request is applied
// instead of being skipped as current.
void CSingerFace::ResetFields() {
  _blinkDuration = 0.0f;
  _blinkTimer = 0.0f;
  _blinking = 0;
  _eyesOpen = 1;
  _autoBlink = 1;
  _mouthShape = kNoShape;
  for (float& s : _mouthStart) s = 0.0f;
  _mouthTime = 0.0f;
  _mouthTimer = 0.0f;
  _mouthTweening = 0;
  _handShapes[0] = kNoShape;
  _handShapes[1] = kNoShape;
  _eyeShape = kNoShape;
  for (int32_t i = 0; i < kEyeTargets; ++i) {
    _eyeFlags[i] = 0;
    _eyeStart[i] = 0.0f;
  }
  _eyeWeight = 1.0f;
  _eyeTime = 0.0f;
  _eyeTimer = 0.0f;
  _eyeTweening = 0;
  _expression = kNoExpression;
}

}  // namespace stage
