/*
 * Samples one track of a keyflow stream at a given time. getMatrix and getMatrixAt go through
 * getTransform, which works only while the current decoder context is bound to this source's
 * stream. It turns the time into seconds, maps them into the stream by the play mode, seeks the
 * two records to use and blends them by the method set for each channel. The mapped time is
 * remembered per source, while the division behind it is cached once for all sources until
 * releaseDecoder clears it.
 */
#include "engine/sg/igKeyflowAnimationSource.h"

#include <cmath>

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathConstants.h"
#include "engine/sg/igKeyflowAnimationState.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The last stream-time division: every source playing the same cycle at the
// same time asks for the same one.
struct CachedDivision {
  float _dividend = 0.0f;
  float _divisor = 0.0f;
  double _quotient = 0.0;
  float _remainder = 0.0f;
  bool _set = false;
};
// Holds a single entry: a request with another time or stream length replaces it.
CachedDivision lastDivision;

// x / d truncated toward zero and its remainder (below 0 taken as 0).
void divide(float x, float d, double& quotient, float& remainder) {
  if (!lastDivision._set || lastDivision._dividend != x || lastDivision._divisor != d) {
    // Computed in double to limit rounding. 7 by 3 gives quotient 2 and remainder 1; -1 by 3 gives
    // quotient 0 and a remainder of -1, stored as 0.
    const double q = std::trunc(static_cast<double>(x) / d);
    const float r = static_cast<float>(static_cast<double>(x) - q * d);
    lastDivision = CachedDivision{x, d, q, r < 0.0f ? 0.0f : r, true};
  }
  quotient = lastDivision._quotient;
  remainder = lastDivision._remainder;
}

// Testing against 0 and not 1 also catches negative odd quotients, whose fmod is -1.
bool isOdd(double quotient) { return std::fmod(quotient, 2.0) != 0.0; }

// The stream time of x seconds in `mode` for a stream of d seconds.
float streamTime(float x, float d, Utils::IG_UTILS_PLAY_MODE mode) {
  // A stream of no length has only its start.
  if (!(d > 0.0f)) return 0.0f;
  double q;
  float r;
  divide(x, d, q, r);
  // q is the number of whole cycles passed and r the time into the present one. With d = 2 and x =
  // 2.5, q is 1 and r is 0.5: repeat gives 0.5, clamp 2, bounce 1.5 because odd cycles run
  // backwards, reverse repeat 1.5, reverse clamp 0 and reverse bounce 0.5.
  switch (mode) {
    case Utils::IG_UTILS_PLAY_MODE_REPEAT:
    case Utils::IG_UTILS_PLAY_MODE_LOOP:
      return r;
    case Utils::IG_UTILS_PLAY_MODE_CLAMP:
      return x > d ? d : x < 0.0f ? 0.0f : r;
    case Utils::IG_UTILS_PLAY_MODE_BOUNCEONCE:
      // One bounce is a cycle forward and a cycle back; after that the stream rests at its start,
      // and in the reverse mode below at its end.
      if (x > 2.0f * d) return 0.0f;
      [[fallthrough]];
    case Utils::IG_UTILS_PLAY_MODE_BOUNCE:
      return isOdd(q) ? d - r : r;
    case Utils::IG_UTILS_PLAY_MODE_REVERSE_REPEAT:
    case Utils::IG_UTILS_PLAY_MODE_REVERSE_LOOP:
      return d - r;
    case Utils::IG_UTILS_PLAY_MODE_REVERSE_CLAMP:
      return x > d ? 0.0f : x < 0.0f ? d : d - r;
    case Utils::IG_UTILS_PLAY_MODE_REVERSE_BOUNCEONCE:
      if (x > 2.0f * d) return d;
      [[fallthrough]];
    case Utils::IG_UTILS_PLAY_MODE_REVERSE_BOUNCE:
      return isOdd(q) ? r : d - r;
    default:
      return 0.0f;
  }
}

// Values of `_interpolationMethod`. One that getTransform does not test for a channel leaves that
// output as the caller passed it.
constexpr int kInterpolationNone = 0;
constexpr int kInterpolationLinear = 1;
constexpr int kInterpolationSlerp = 3;

}  // namespace

IG_FIELDS(igKeyflowAnimationSource) = {
    IG_FIELD(igMemoryRefMetaField, _keyflowAnimationStream)
        .element<igCharMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    // No field default: a new source's reset sets the methods.
    IG_FIELD(igUnsignedCharArrayMetaField, _interpolationMethod),
    IG_FIELD(igUnsignedCharMetaField, _drivenChannels).value(3),
    IG_FIELD(igEnumMetaField, _playMode)
        .metaEnum(&Utils::getMetaEnum_IG_UTILS_PLAY_MODE, Utils::IG_UTILS_PLAY_MODE_REPEAT),
    IG_FIELD(igFloatMetaField, _lastUpdateTimef).value(-1.0f).transient(),
    IG_FIELD(igLongMetaField, _lastUpdateTime).value(-1).transient(),
};
IG_DEFINE_META(igKeyflowAnimationSource, igObject, .fields = &igKeyflowAnimationSource::_fields,
               .fieldSetup = &igKeyflowAnimationSource::setupClass,
               .initializer = &igKeyflowAnimationSource::initializeDecoder, .libraryGuard = &igSgLibraryGuard)

void igKeyflowAnimationSource::setupClass() { igMetaObject::addCoreCallback(&releaseDecoder); }

void igKeyflowAnimationSource::initializeDecoder() {}

// With the cache marked unset, the next divide computes afresh.
void igKeyflowAnimationSource::releaseDecoder() { lastDivision = CachedDivision{}; }

bool igKeyflowAnimationSource::prepareStream(igKeyflowStreamInfo& info) const {
  return igKeyflowDecoder::prepareStream(_keyflowAnimationStream, info);
}

// Converts seconds to nanoseconds, so 1.5 becomes 1500000000. A stream that cannot be prepared has
// duration 0.
int64_t igKeyflowAnimationSource::getDuration() const {
  igKeyflowStreamInfo info;
  if (!prepareStream(info)) return 0;
  return static_cast<int64_t>(static_cast<double>(info._duration) * 1000000000.0);
}

// The matrix is written even when nothing was sampled: rotation and translation start as identity
// and zero, so a return of 0 comes with an identity matrix.
int igKeyflowAnimationSource::getMatrix(Math::igMatrix44f& out, int64_t time, int track) {
  Math::igQuaternionf rotation{0.0f, 0.0f, 0.0f, 1.0f};
  Math::igVec3f translation{0.0f, 0.0f, 0.0f};
  const int sampled = getTransform(&rotation, &translation, nullptr, time, track);
  Math::igQuaternionf::getMatrix(rotation, out);
  out.m[12] = translation.x;
  out.m[13] = translation.y;
  out.m[14] = translation.z;
  return sampled;
}

int igKeyflowAnimationSource::getMatrixAt(Math::igMatrix44f& out, int64_t time, int track) {
  return getMatrix(out, time, track);
}

int igKeyflowAnimationSource::getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f*,
                                           int64_t time, int track) {
  void* context = igKeyflowAnimationState::getCurrentContext();
  const igKeyflowStreamInfo* stream = igKeyflowDecoder::getBoundInfo(context);
  // Only the stream the current context decodes gives samples.
  if (!stream || !_keyflowAnimationStream ||
      stream->_bytes != reinterpret_cast<const uint8_t*>(_keyflowAnimationStream))
    return 0;
  float s = _lastUpdateTimef;
  // Tracks sampled at the same time reuse one mapped time.
  if (time != _lastUpdateTime) {
    // The shift divides nanoseconds by 262144, and the factor is that many nanoseconds in seconds.
    // One second becomes 3814 steps, or about 0.9998 s. The step count fits 32 bits for times up
    // to about 6.5 days.
    const float x = static_cast<float>(static_cast<int32_t>(time >> 18)) * 0.000262144f;
    s = streamTime(x, stream->_duration, _playMode);
    _lastUpdateTimef = s;
    _lastUpdateTime = time;
  }
  const igKeyflowRecord* a;
  const igKeyflowRecord* b;
  if (!igKeyflowDecoder::seek(context, track, s, a, b)) return 0;
  // The blend weight, as a share of the stream's record interval: with a at 0.5, an interval of
  // 0.25 and s = 0.5625 it is 0.25.
  const float f = (s - a->_time) / stream->_interval;
  if (translation) {
    // Entry 0 governs translation and entry 1 rotation. Without interpolation the second record,
    // b, is taken as it stands.
    if (_interpolationMethod[0] == kInterpolationNone) {
      translation->set(b->_translation[0], b->_translation[1], b->_translation[2]);
    } else if (_interpolationMethod[0] == kInterpolationLinear) {
      translation->set(a->_translation[0] + (b->_translation[0] - a->_translation[0]) * f,
                       a->_translation[1] + (b->_translation[1] - a->_translation[1]) * f,
                       a->_translation[2] + (b->_translation[2] - a->_translation[2]) * f);
    }
  }
  if (rotation) {
    const Math::igQuaternionf qa{a->_quaternion[0], a->_quaternion[1], a->_quaternion[2], a->_quaternion[3]};
    const Math::igQuaternionf qb{b->_quaternion[0], b->_quaternion[1], b->_quaternion[2], b->_quaternion[3]};
    if (_interpolationMethod[1] == kInterpolationNone)
      *rotation = qb;
    else if (_interpolationMethod[1] == kInterpolationLinear)
      Math::igQuaternionf::nlerp(*rotation, qa, qb, f);
    else if (_interpolationMethod[1] == kInterpolationSlerp)
      Math::igQuaternionf::slerp(*rotation, qa, qb, f);
  }
  return 1;
}

void igKeyflowAnimationSource::userReset(bool fresh) {
  igObject::userReset(fresh);
  // Only a new source: a read one keeps the methods its file gives.
  if (!fresh) return;
  _interpolationMethod[0] = 1;  // linear
  _interpolationMethod[1] = 3;  // spherical linear
  _interpolationMethod[2] = 1;  // linear
}

}  // namespace Gap::Sg
