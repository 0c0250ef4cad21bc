// igTransformSequence1_5 as a transform source: locating a query time
// through the play mode and blending the keys around it.
#include <cmath>

#include "engine/math/igMathConstants.h"
#include "engine/math/igMathEnums.h"
#include "engine/sg/igDivideLongCached.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/utils/igDataPumpSource.h"

namespace Gap::Sg {

namespace {

// Relies on the order of the enum: each value from REVERSE_REPEAT to REVERSE_BOUNCEONCE counts as
// backwards, so a mode added between them would too.
bool sequencePlaysBackwards(int mode) {
  return mode >= Utils::IG_UTILS_PLAY_MODE_REVERSE_REPEAT && mode <= Utils::IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE;
}

constexpr float kSequenceDegreesToRadians = 0.017453292f;

// A vec3 channel between two keys by its method; Bezier without both
// control points blends linearly.
Math::igVec3f blendSequenceVec3(const Math::igVec3f& a, const Math::igVec3f& b, const Math::igVec3f* first,
                                const Math::igVec3f* second, int method, float f) {
  Math::igVec3f out;
  if (method == Math::IG_MATH_INTERPOLATION_BEZIER && first && second)
    Math::igVec3f::bezier(out, a, *first, *second, b, f);
  else
    Math::igVec3f::lerp(out, a, b, f);
  return out;
}

// A channel of three components (translation, scale, or angles kept in
// quaternion slots) at `span`; false when key i is missing. NONE, one key
// or a missing key j give key i.
template <class Key>
bool sequenceVec3At(Core::igDataList* keys, Math::igVec3fList* controls, int method, const igKeySpan& span,
                    Math::igVec3f& out) {
  const Key* a = igKeyAt<Key>(keys, span.i);
  const Key* b = igKeyAt<Key>(keys, span.j);
  if (!a) return false;
  // Reads x, y and z alone, which lets the same code serve vectors and angles kept in quaternion
  // slots, whose w is ignored.
  out = {a->x, a->y, a->z};
  if (span.single || !b || method == Math::IG_MATH_INTERPOLATION_NONE) return true;
  // The control points belong to the key the segment starts from. The last key has a pair too,
  // used when a looping mode blends it into key 0.
  out = blendSequenceVec3(out, Math::igVec3f{b->x, b->y, b->z}, igKeyAt<Math::igVec3f>(controls, 2 * span.i),
                          igKeyAt<Math::igVec3f>(controls, 2 * span.i + 1), method, span.fraction);
  return true;
}

}  // namespace

// Works in three stages: subtract the offset, fold the time into one cycle by the play mode, then
// find the two keys around it. The hint is taken by reference, and changes when a wrapped time
// needs a new starting point or a pair search is made.
igKeySpan igTransformSequence1_5::locate(int64_t time, int& hint) {
  const int n = getKeyCount();
  if (n == 0) return igKeySpan::noKeys();
  const int64_t* times = static_cast<const int64_t*>(_timeListLong->getData());
  int64_t r = igTimeDifference(time, _keyframeTimeOffset);
  const int64_t duration = _animationDuration;
  // Also keeps a zero duration away from the division into cycles below.
  if (duration == 0) return igKeySpan::key(0);
  // With uniform time the first entry is the spacing of keys from 0; a
  // spacing of 0 (or less) has no keys to find.
  const int64_t spacing = times[0];
  if (_uniformTimeEnabled && spacing <= 0) return igKeySpan::key(0);
  const int64_t t0 = _uniformTimeEnabled ? 0 : times[0];
  // The time of the last key: a spacing of 100 with 4 keys gives 300. The product is formed
  // unsigned, so a huge spacing wraps instead of overflowing a signed integer.
  const int64_t tN =
      _uniformTimeEnabled ? static_cast<int64_t>(static_cast<uint64_t>(spacing) * (n - 1)) : times[n - 1];
  const int64_t end = _uniformTimeEnabled ? duration : igTimeSum(t0, duration);
  const int mode = _playMode;

  if (r <= end) {
    if (r < t0) {
      // Reverse modes start from the last key, so a time before the start holds that one.
      // REVERSE_LOOP is the exception: its cycle ends with the last key blending into the first,
      // so played backwards it starts from key 0.
      const bool fromLast = sequencePlaysBackwards(mode) && mode != Utils::IG_UTILS_PLAY_MODE_REVERSE_LOOP;
      return igKeySpan::key(fromLast ? n - 1 : 0);
    }
    if (sequencePlaysBackwards(mode)) r = igTimeDifference(end, r);
  } else {
    int64_t m = 0;
    // Splits the time into whole cycles and a remainder. With t0 = 0 and a duration of 1000, r =
    // 2300 gives 2 cycles and m = 300. The parity of the count tells the bounce modes which way
    // they are moving.
    const int64_t cycles = igDivideLongCached(igTimeDifference(r, t0), duration, m);
    const bool odd = (cycles & 1) != 0;
    const bool pastTwice = r > igTimeSum(end, end);
    switch (mode) {
      case Utils::IG_UTILS_PLAY_MODE_REPEAT:
      case Utils::IG_UTILS_PLAY_MODE_LOOP:
        r = igTimeSum(t0, m);
        // After a wrap the time may lie before the remembered pair, so the search starts again
        // from the first pair.
        if (hint >= 1 && hint < n && times[hint - 1] > r) hint = 1;
        break;
      case Utils::IG_UTILS_PLAY_MODE_CLAMP:
        return igKeySpan::key(n - 1);
      case Utils::IG_UTILS_PLAY_MODE_BOUNCEONCE:
        // With the first key at 0 and a duration of 1000, times past 2000 hold key 0, where the
        // motion began. Earlier times share the BOUNCE formula.
        if (pastTwice) return igKeySpan::key(0);
        [[fallthrough]];
      case Utils::IG_UTILS_PLAY_MODE_BOUNCE:
        // Odd cycles run back: with t0 = 0 and a duration of 1000, r = 1300 gives m = 300 and so
        // 700.
        r = odd ? igTimeDifference(end, m) : igTimeSum(t0, m);
        break;
      case Utils::IG_UTILS_PLAY_MODE_REVERSE_REPEAT:
      case Utils::IG_UTILS_PLAY_MODE_REVERSE_LOOP:
        r = igTimeDifference(end, m);
        // The mirror of the forward case: time runs down, so a wrap jumps to the end and the
        // search restarts at the last pair.
        if (hint >= 0 && hint < n && times[hint] < r) hint = n - 1;
        break;
      case Utils::IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE:
        if (pastTwice) return igKeySpan::key(n - 1);
        [[fallthrough]];
      case Utils::IG_UTILS_PLAY_MODE_REVERSE_BOUNCE:
        r = odd ? igTimeSum(t0, m) : igTimeDifference(end, m);
        break;
      default:  // MANUAL, REVERSE_CLAMP and unknown modes
        return igKeySpan::key(0);
    }
  }

  // The duration may reach beyond the last key. Modes that do not loop hold that key for the rest
  // of the cycle.
  if (r > tN) {
    if (mode != Utils::IG_UTILS_PLAY_MODE_LOOP && mode != Utils::IG_UTILS_PLAY_MODE_REVERSE_LOOP)
      return igKeySpan::key(n - 1);
    // The last key blends into the first over the rest of the cycle.
    const float f = _uniformTimeEnabled ? igKeyFraction(r % spacing, spacing)
                                        : igKeyFraction(igTimeDifference(r, tN), igTimeDifference(end, tN));
    // With the last key at 900 and the cycle ending at 1000, r = 950 gives f = 0.5, halfway from
    // the last key to key 0.
    return igKeySpan::between(n - 1, 0, f);
  }
  // Past this line there are at least two keys and r lies from t0 to tN, so a pair around it
  // exists.
  if (n == 1 || r < t0) return igKeySpan::key(0);
  if (_uniformTimeEnabled) {
    const int64_t i = r / spacing;
    // A time exactly on the last key gives i = n - 1, which has no upper neighbour. Below that, a
    // spacing of 100 and r = 250 give keys 2 and 3 with a fraction of 0.5.
    if (i >= n - 1) return igKeySpan::key(n - 1);
    return igKeySpan::between(static_cast<int>(i), static_cast<int>(i) + 1, igKeyFraction(r % spacing, spacing));
  }
  // The result is the upper key of the pair and is stored through the reference, so the next query
  // starts its search there.
  hint = igFindKeyPair(hint, n, r, [times](int k) { return times[k]; });
  const int i = hint - 1;
  return igKeySpan::between(i, hint,
                            igKeyFraction(igTimeDifference(r, times[i]), igTimeDifference(times[hint], times[i])));
}

bool igTransformSequence1_5::translationAt(const igKeySpan& span, Math::igVec3f& out) {
  return sequenceVec3At<Math::igVec3f>(_xlateList, _interpolationDataTranslation, _interpolationMethod[0], span, out);
}

bool igTransformSequence1_5::scaleAt(const igKeySpan& span, Math::igVec3f& out) {
  return sequenceVec3At<Math::igVec3f>(_scaleList, _interpolationDataScale, _interpolationMethod[2], span, out);
}

bool igTransformSequence1_5::quaternionAt(const igKeySpan& span, Math::igQuaternionf& out) {
  const Math::igQuaternionf* a = igKeyAt<Math::igQuaternionf>(_quatList, span.i);
  const Math::igQuaternionf* b = igKeyAt<Math::igQuaternionf>(_quatList, span.j);
  if (!a) return false;
  const int method = _interpolationMethod[1];
  // Methods other than NONE and SLERP, LINEAR among them, use the normalized linear blend.
  if (span.single || !b || method == Math::IG_MATH_INTERPOLATION_NONE)
    out = *a;
  else if (method == Math::IG_MATH_INTERPOLATION_SLERP)
    Math::igQuaternionf::slerp(out, *a, *b, span.fraction);
  else
    Math::igQuaternionf::nlerp(out, *a, *b, span.fraction);
  return true;
}

// Builds rotation, pivot offset, translation and scale in that order, and the steps depend on it:
// the pivot step needs a matrix that holds rotation alone. A channel without keys at the span is
// left out, as if it were identity.
void igTransformSequence1_5::composeMatrix(const igKeySpan& span, Math::igMatrix44f& out) {
  out = Math::kIGIdentityMatrix;
  bool rotated = false;
  if (drives(kRotationChannel)) {
    Math::igQuaternionf q;
    if ((rotated = quaternionAt(span, q))) Math::igQuaternionf::getMatrix(q, out);
  } else if (drives(kEulerRotationChannel)) {
    Math::igVec3f angles;
    if ((rotated = sequenceVec3At<Math::igQuaternionf>(_quatList, _interpolationDataRotation, _interpolationMethod[1],
                                                       span, angles)))
      Math::igMatrix44f::makeEulerRotation(out, angles.x * kSequenceDegreesToRadians,
                                           angles.y * kSequenceDegreesToRadians, angles.z * kSequenceDegreesToRadians);
  }
  Math::igVec3f translation{0, 0, 0};
  if (rotated) {
    // Rotating about the pivot c: c - c x R.
    Math::igVec3f turned;
    // For c = (1, 0, 0) and a half turn about z, c turns to (-1, 0, 0) and the offset is (2, 0,
    // 0), which brings c back to where it was.
    Math::igVec3f::transformVector(turned, _centerOfRotation, out);
    translation = {_centerOfRotation.x - turned.x, _centerOfRotation.y - turned.y, _centerOfRotation.z - turned.z};
  }
  Math::igVec3f key;
  if (drives(kTranslationChannel) && translationAt(span, key))
    translation = {translation.x + key.x, translation.y + key.y, translation.z + key.z};
  Math::igMatrix44f::setTranslation(out, translation);
  // Scaling rows 0-2 from the left makes the scale act before the rotation, and the translation
  // row set above stays unscaled.
  if (drives(kScaleChannel) && scaleAt(span, key)) Math::igMatrix44f::preScale(out, key);
}

// A query updates _lastTime, so reading a matrix changes the sequence.
int igTransformSequence1_5::getMatrix(Math::igMatrix44f& out, int64_t time) {
  const igKeySpan span = locate(time, _lastTime);
  if (span.none)
    out = Math::kIGIdentityMatrix;
  else
    composeMatrix(span, out);
  return 1;
}

int igTransformSequence1_5::sampleTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation,
                                            Math::igVec3f* scale, int64_t time, int* keyHint) {
  // A caller that passes its own hint keeps its own place in the keys, and _lastTime is left
  // alone.
  const igKeySpan span = locate(time, keyHint ? *keyHint : _lastTime);
  // Without keys the outputs are not written, although the answer is still 1, so callers should
  // fill them beforehand.
  if (span.none) return 1;
  if (translation && drives(kTranslationChannel)) translationAt(span, *translation);
  if (rotation && drives(kRotationChannel)) quaternionAt(span, *rotation);
  if (scale && drives(kScaleChannel)) scaleAt(span, *scale);
  return 1;
}

void igTransformSequence1_5::getKeyMatrix(int i, Math::igMatrix44f& out) { composeMatrix(igKeySpan::key(i), out); }

// Splits a matrix into the channels composeMatrix puts together. The translation row is stored as
// given, with no allowance for the pivot. Parts whose channel is not driven are dropped by the key
// setters.
void igTransformSequence1_5::setKeyMatrix(int i, const Math::igMatrix44f& matrix) {
  setTranslationKey(i, Math::igVec3f{matrix.m[12], matrix.m[13], matrix.m[14]});
  Math::igMatrix44f rotation = matrix;
  if (drives(kScaleChannel)) {
    float lengths[3];
    // A quaternion cannot hold a mirroring, so the scale takes it. For diagonal (-2, 3, 4) the
    // determinant is -24 and the scale becomes (-2, -3, -4), which leaves rows with diagonal (1,
    // -1, -1), a half turn about x.
    const float sign = Math::igMatrix44f::determinant(matrix) < 0.0f ? -1.0f : 1.0f;
    for (int row = 0; row < 3; ++row) {
      const float x = matrix(row, 0), y = matrix(row, 1), z = matrix(row, 2);
      lengths[row] = sign * std::sqrt(x * x + y * y + z * z);
      if (lengths[row] == 0.0f) continue;  // a collapsed row has no direction to keep
      for (int column = 0; column < 3; ++column) rotation(row, column) /= lengths[row];
    }
    setScaleKey(i, Math::igVec3f{lengths[0], lengths[1], lengths[2]});
  }
  Math::igQuaternionf q;
  Math::igQuaternionf::setFromMatrix(q, rotation);
  if (drives(kRotationChannel)) {
    setQuaternionKey(i, q);
  } else if (drives(kEulerRotationChannel)) {
    float x, y, z;
    Math::igQuaternionf::getEulerAngles(q, x, y, z);
    constexpr float kRadiansToDegrees = 57.29578f;
    setEulerKey(i, Math::igVec3f{x * kRadiansToDegrees, y * kRadiansToDegrees, z * kRadiansToDegrees});
  }
}

void igTransformSequence1_5::applyTransform(const Math::igMatrix44f& matrix) {
  const int n = getKeyCount();
  for (int k = 0; k < n; ++k) {
    Math::igMatrix44f key, moved;
    getKeyMatrix(k, key);
    // The new matrix stands on the right, so with row vectors it acts after the key's own
    // transform.
    Math::igMatrix44f::multiply(moved, key, matrix);
    setKeyMatrix(k, moved);
  }
  // The key matrices read above already contain the pivot's offset, and the stored translations
  // now carry it. Clearing the pivot has to wait for the end of the loop, because getKeyMatrix
  // uses it for every key.
  _centerOfRotation = {0, 0, 0};
}

bool igTransformSequence1_5::isPlain() {
  const bool pivotAtOrigin = _centerOfRotation.x == 0.0f && _centerOfRotation.y == 0.0f && _centerOfRotation.z == 0.0f;
  for (int channel = 0; channel < 3; ++channel) {
    const Math::igVec3fList* controls = *controlPointsOf(channel);
    // An allocated but empty control list does not count against the sequence.
    if (controls && controls->getCount() > 0) return false;
  }
  return pivotAtOrigin;
}

int64_t igTransformSequence1_5::getStartTime() {
  const int64_t* first = igKeyAt<int64_t>(_timeListLong, 0);
  // With uniform time the first entry is the spacing between keys and not a time, so it must not
  // be added to the offset.
  return first && !_uniformTimeEnabled ? igTimeSum(_keyframeTimeOffset, *first) : _keyframeTimeOffset;
}

int64_t igTransformSequence1_5::getEndTime() { return igTimeSum(getStartTime(), _animationDuration); }

}  // namespace Gap::Sg
