// Compressed tracks as transform sources: locating a query time through the
// play mode and decoding and blending the keys around it.
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathEnums.h"
#include "engine/sg/igCompressedAnimationSequenceQS.h"
#include "engine/sg/igDivideLongCached.h"
#include "engine/utils/igDataPumpSource.h"

namespace Gap::Sg {

namespace {

// The `count` quantised values from `first` of `codes`, decoded; false when
// the list does not hold them.
bool decodeTrackValues(const Core::igUnsignedShortList* codes, int64_t first, int count, float base, float step,
                       float* out) {
  // `first` is 64-bit, so a large key index cannot overflow the range test. With 8 values stored
  // and a count of 3, first = 3 passes (6 <= 8) and first = 6 fails (9 > 8). On failure `out` is
  // not written.
  if (!codes || first < 0 || first + count > codes->getCount()) return false;
  const uint16_t* values = static_cast<const uint16_t*>(codes->getData()) + first;
  // With base -1 and step 0.5, the code 3 decodes to -1 + 3 x 0.5 = 0.5.
  for (int c = 0; c < count; ++c) out[c] = base + static_cast<float>(values[c]) * step;
  return true;
}

}  // namespace

int64_t igCompressedAnimationSequenceQS::keyTime(int k) const {
  // Nothing is checked here: the time list must exist and k must lie in 0 to getKeyCount() - 1.
  // locate returns before its first call when there are no keys.
  return decodeKeyTime(static_cast<const uint16_t*>(_compressedTimeList->getData())[k]);
}

bool igCompressedAnimationSequenceQS::translationKey(int k, Math::igVec3f& out) const {
  float v[3];
  if (!decodeTrackValues(_compressedTranslationList, static_cast<int64_t>(k) * kTranslationValuesPerKey, 3,
                         _translationBase, _translationRangeOverMaxUShort, v))
    return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool igCompressedAnimationSequenceQS::quaternionKey(int k, Math::igQuaternionf& out) const {
  float v[4];
  if (!decodeTrackValues(_compressedQuaternionList, static_cast<int64_t>(k) * kQuaternionValuesPerKey, 4,
                         _quaternionBase, _quaternionRangeOverMaxUShort, v))
    return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

void igCompressedAnimationSequenceQS::getTranslationKey(int key, Math::igVec3f& out) {
  // translationKey leaves `out` untouched on failure, so the zeros have to be written here.
  if (!translationKey(key, out)) out = {0, 0, 0};
}

Math::igVec3f* igCompressedAnimationSequenceQS::getTranslationKeyShared(int key) {
  static Math::igVec3f shared;
  getTranslationKey(key, shared);
  return &shared;
}

void igCompressedAnimationSequenceQS::interpolateTranslation(Math::igVec3f& out, int i, int j, float f) {
  Math::igVec3f a, b;
  // Without key i the caller's value stays, which lets getMatrix's starting values stand in for
  // missing data. A missing key j, tested next, holds key i instead.
  if (!translationKey(i, a)) return;
  if (_interpolationMethod[0] == Math::IG_MATH_INTERPOLATION_NONE || !translationKey(j, b)) {
    out = a;
    return;
  }
  Math::igVec3f::lerp(out, a, b, f);
}

void igCompressedAnimationSequenceQS::interpolateRotation(Math::igQuaternionf& out, int i, int j, float f) {
  Math::igQuaternionf a, b;
  if (!quaternionKey(i, a)) return;
  if (_interpolationMethod[1] == Math::IG_MATH_INTERPOLATION_NONE || !quaternionKey(j, b))
    out = a;
  else if (_interpolationMethod[1] == Math::IG_MATH_INTERPOLATION_SLERP)
    Math::igQuaternionf::slerp(out, a, b, f);
  else
    Math::igQuaternionf::nlerp(out, a, b, f);
}

void igCompressedBezierAnimationSequenceQS::interpolateTranslation(Math::igVec3f& out, int i, int j, float f) {
  float controls[kControlValuesPerInterval];
  Math::igVec3f a, b;
  // Key i's control points start at code i x 6, so key 2 uses codes 12 to 17. When LOOP blends the
  // last key into the first, a list covering just the n - 1 intervals has none for key n - 1. The
  // test then fails and the base class blends linearly, as it does for any method other than NONE.
  if (_interpolationMethod[0] <= Math::IG_MATH_INTERPOLATION_LINEAR ||
      !decodeTrackValues(_compressedBezierTranslationData, static_cast<int64_t>(i) * kControlValuesPerInterval,
                         kControlValuesPerInterval, _bezierTranslationBase, _bezierTranslationRangeOverMaxUShort,
                         controls) ||
      !translationKey(i, a) || !translationKey(j, b)) {
    igCompressedAnimationSequenceQS::interpolateTranslation(out, i, j, f);
    return;
  }
  Math::igVec3f::bezier(out, a, Math::igVec3f{controls[0], controls[1], controls[2]},
                        Math::igVec3f{controls[3], controls[4], controls[5]}, b, f);
}

igKeySpan igCompressedAnimationSequenceQS::locate(int64_t time) {
  const int n = getKeyCount();
  if (n == 0) return igKeySpan::noKeys();
  const int64_t t0 = keyTime(0);
  const int64_t tN = keyTime(n - 1);
  const int64_t duration = static_cast<int64_t>(_animationDuration);
  const int64_t end = igTimeSum(t0, duration);
  if (time > end) {
    // Leaving here keeps a zero duration away from the wrapping divisions below. CLAMP does not
    // divide, so it may go on to its own case.
    if (duration == 0 && _playMode != Utils::IG_UTILS_PLAY_MODE_CLAMP) return igKeySpan::key(0);
    int64_t m = 0;
    switch (_playMode) {
      case Utils::IG_UTILS_PLAY_MODE_REPEAT:
      case Utils::IG_UTILS_PLAY_MODE_LOOP:
        // With t0 = 100 and a duration of 1000, time 2350 is 2250 past the first key; the
        // remainder 250 gives the wrapped time 350.
        igDivideLongCached(igTimeDifference(time, t0), duration, m);
        time = igTimeSum(t0, m);
        // `_lastTime` is the later key of the pair found last. If the wrap moved the time back
        // before that pair, the search hint returns to the first pair. The range tests come first
        // because keyTime does not check its index.
        if (_lastTime != 1 && _lastTime >= 1 && _lastTime <= n && keyTime(_lastTime - 1) > time) _lastTime = 1;
        break;
      case Utils::IG_UTILS_PLAY_MODE_CLAMP:
        return igKeySpan::key(n - 1);
      case Utils::IG_UTILS_PLAY_MODE_BOUNCE: {
        const int64_t cycles = igDivideLongCached(igTimeDifference(time, t0), duration, m);
        // Odd cycles run back from the end. With t0 = 0 and a duration of 1000, time 1300 is cycle
        // 1 with remainder 300 and plays 700, while 2300 is cycle 2 and plays 300.
        time = (cycles & 1) ? igTimeDifference(end, m) : igTimeSum(t0, m);
        break;
      }
      default:
        return igKeySpan::key(0);
    }
  } else if (time < t0) {
    return igKeySpan::key(0);
  }
  // The cycle may last longer than the keys, so a time that is within `end` or already wrapped can
  // still fall after the last key. With tN = 900 and end = 1000, LOOP at 950 is halfway from the
  // last key to the first.
  if (time > tN) {
    if (_playMode != Utils::IG_UTILS_PLAY_MODE_LOOP) return igKeySpan::key(n - 1);
    // The last key blends into the first over the rest of the cycle.
    return igKeySpan::between(n - 1, 0, igKeyFraction(igTimeDifference(time, tN), igTimeDifference(end, tN)));
  }
  // A single key has no pair to search. The time test covers a duration that turns negative when
  // cast: `end` then precedes t0 and the remainder can be negative too.
  if (n == 1 || time < t0) return igKeySpan::key(0);
  // The found index is kept as the hint for the next query, so evaluating a track changes it. The
  // pair is `_lastTime` - 1 and `_lastTime`.
  _lastTime = igFindKeyPair(_lastTime, n, time, [this](int k) { return keyTime(k); });
  const int i = _lastTime - 1;
  return igKeySpan::between(
      i, _lastTime,
      igKeyFraction(igTimeDifference(time, keyTime(i)), igTimeDifference(keyTime(_lastTime), keyTime(i))));
}

int igCompressedAnimationSequenceQS::getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation,
                                                  Math::igVec3f*, int64_t time, int*) {
  const igKeySpan span = locate(time);
  // A track without keys still answers 1 and leaves both outputs as they were.
  if (span.none) return 1;
  if (rotation) {
    if (span.single)
      quaternionKey(span.i, *rotation);
    else
      interpolateRotation(*rotation, span.i, span.j, span.fraction);
  }
  if (translation) {
    if (span.single)
      translationKey(span.i, *translation);
    else
      interpolateTranslation(*translation, span.i, span.j, span.fraction);
  }
  return 1;
}

int igCompressedAnimationSequenceQS::getMatrix(Math::igMatrix44f& out, int64_t time) {
  out = Math::kIGIdentityMatrix;
  // These defaults matter: getTransform writes nothing for a track without keys or a key without
  // values, and the matrix then stays an identity.
  Math::igQuaternionf rotation{0, 0, 0, 1};
  Math::igVec3f translation{0, 0, 0};
  const bool rotates = (_channels & kRotationChannel) != 0;
  const bool moves = (_channels & kTranslationChannel) != 0;
  getTransform(rotates ? &rotation : nullptr, moves ? &translation : nullptr, nullptr, time, nullptr);
  if (rotates) Math::igQuaternionf::getRotation(rotation, out);
  if (moves) Math::igMatrix44f::setTranslation(out, translation);
  return 1;
}

}  // namespace Gap::Sg
