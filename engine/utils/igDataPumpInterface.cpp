/*
 * Turns a source's keys and values into one value at a given time. Each evaluate asks the source
 * for the key interval around the time, reads the values at its two indices, blends them by the
 * time fraction and leaves the result in `_tmp`; the Bezier class blends four points of one key
 * instead, and the bit mask class takes the first key's mask as it is. The pump then reads `_tmp`
 * through the descriptor from getOutputField, so the registered type of `_tmp` decides which
 * destination fields an interface can drive.
 */
#include "engine/utils/igDataPumpInterface.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Utils {

using namespace Core;
using Math::igVec3f;
using Math::igVec4f;

IG_DEFINE_META(igDataPumpInterface, igObject, .abstract = true)

igMetaField* igDataPumpInterface::outputFieldOf(igMetaObject* meta) {
  // The lookup is by string, so a concrete class must register its output under exactly this name;
  // otherwise the descriptor is null and a pump using it writes nothing.
  return meta ? meta->getMetaFieldByName("_tmp") : nullptr;
}

IG_FIELDS(igDataPumpFloatLinearInterface) = {
    IG_FIELD(igFloatMetaField, _tmp),
    IG_FIELD(igObjectRefMetaField, _source),
};
IG_DEFINE_META(igDataPumpFloatLinearInterface, igDataPumpInterface, .fields = &igDataPumpFloatLinearInterface::_fields)

IG_FIELDS(igDataPumpVec3fLinearInterface) = {
    IG_FIELD(Math::igVec3fMetaField, _tmp),
    IG_FIELD(igObjectRefMetaField, _source),
};
IG_DEFINE_META(igDataPumpVec3fLinearInterface, igDataPumpInterface, .fields = &igDataPumpVec3fLinearInterface::_fields)

IG_FIELDS(igDataPumpVec4fLinearInterface) = {
    IG_FIELD(Math::igVec4fMetaField, _tmp),
    IG_FIELD(igObjectRefMetaField, _source),
};
IG_DEFINE_META(igDataPumpVec4fLinearInterface, igDataPumpInterface, .fields = &igDataPumpVec4fLinearInterface::_fields)

IG_FIELDS(igDataPumpVec4fBezierInterface) = {
    IG_FIELD(Math::igVec4fMetaField, _tmp),
    IG_FIELD(igObjectRefMetaField, _source),
};
IG_DEFINE_META(igDataPumpVec4fBezierInterface, igDataPumpInterface, .fields = &igDataPumpVec4fBezierInterface::_fields)

IG_FIELDS(igDataPumpBitMaskInterface) = {
    IG_FIELD(igObjectRefMetaField, _tmp),
    IG_FIELD(igObjectRefMetaField, _dataPumpSource),
};
IG_DEFINE_META(igDataPumpBitMaskInterface, igDataPumpInterface, .fields = &igDataPumpBitMaskInterface::_fields)

igMetaField* igDataPumpFloatLinearInterface::getOutputField() { return outputFieldOf(_Meta); }
igMetaField* igDataPumpVec3fLinearInterface::getOutputField() { return outputFieldOf(_Meta); }
igMetaField* igDataPumpVec4fLinearInterface::getOutputField() { return outputFieldOf(_Meta); }
igMetaField* igDataPumpVec4fBezierInterface::getOutputField() { return outputFieldOf(_Meta); }
igMetaField* igDataPumpBitMaskInterface::getOutputField() { return outputFieldOf(_Meta); }

namespace {

// The key interval at the time, when the source is one of the class Source
// and has a value for every key.
template <class Source>
bool findKeys(Source* source, int64_t time, igDataPumpSource::KeyInterval& keys) {
  // The class test comes first, because the reference may be null or of another class. With at
  // least as many values as keys, both indices of the interval, which lie below the key count, are
  // valid for getValue.
  return detail::igIfOfType<Source>(source) && source->getValueCount() >= source->getKeyCount() &&
         source->findKeyInterval(time, keys);
}

// The segment fraction: each 64-bit difference made a float before the
// division; not clamped (wraps and extrapolations leave 0..1).
float fraction(const igDataPumpSource::KeyInterval& keys) {
  // Callers must rule out equal key times first, or this divides by zero. For keys at 100 and 200
  // and a mapped time of 150 the result is 50 / 100 = 0.5; a time of 75 before the first key gives
  // -0.25.
  const int64_t span =
      static_cast<int64_t>(static_cast<uint64_t>(keys.secondTime) - static_cast<uint64_t>(keys.firstTime));
  const int64_t into = static_cast<int64_t>(static_cast<uint64_t>(keys.time) - static_cast<uint64_t>(keys.firstTime));
  // Subtracting as integers first keeps short distances between large times exact; a float holds
  // only 24 significant bits, so converting the absolute times would lose them.
  return static_cast<float>(into) / static_cast<float>(span);
}

// A fraction outside 0..1 continues the straight line through a and b.
float lerp(float a, float b, float f) { return a + f * (b - a); }

// The cubic Bernstein form: u = 0 gives p0, u = 1 gives p3, and u = 0.5 weighs the points 1/8,
// 3/8, 3/8 and 1/8.
float bezier(float p0, float p1, float p2, float p3, float u) {
  const float v = 1.0f - u;
  return v * v * v * p0 + 3.0f * u * v * v * p1 + 3.0f * u * u * v * p2 + u * u * u * p3;
}

}  // namespace

int igDataPumpFloatLinearInterface::evaluate(int64_t time) {
  igDataPumpSource::KeyInterval keys;
  if (!findKeys(_source, time, keys)) return 0;
  const float a = _source->getValue(keys.firstIndex);
  // Equal times mean an exact key or one paired with itself: its value is taken unblended, which
  // also avoids 0 / 0 in the fraction.
  if (keys.firstTime == keys.secondTime) {
    _tmp = a;
    return 1;
  }
  _tmp = lerp(a, _source->getValue(keys.secondIndex), fraction(keys));
  return 1;
}

int igDataPumpVec3fLinearInterface::evaluate(int64_t time) {
  igDataPumpSource::KeyInterval keys;
  if (!findKeys(_source, time, keys)) return 0;
  const igVec3f a = _source->getValue(keys.firstIndex);
  if (keys.firstTime == keys.secondTime) {
    _tmp = a;
    return 1;
  }
  igVec3f::lerp(_tmp, a, _source->getValue(keys.secondIndex), fraction(keys));
  return 1;
}

int igDataPumpVec4fLinearInterface::evaluate(int64_t time) {
  igDataPumpSource::KeyInterval keys;
  if (!findKeys(_source, time, keys)) return 0;
  const igVec4f a = _source->getValue(keys.firstIndex);
  if (keys.firstTime == keys.secondTime) {
    _tmp = a;
    return 1;
  }
  const igVec4f b = _source->getValue(keys.secondIndex);
  const float f = fraction(keys);
  _tmp = igVec4f(lerp(a.x, b.x, f), lerp(a.y, b.y, f), lerp(a.z, b.z, f), lerp(a.w, b.w, f));
  return 1;
}

int igDataPumpVec4fBezierInterface::evaluate(int64_t time) {
  igDataPumpSource::KeyInterval keys;
  // findKeys is not used, since its test of one value per key says nothing about groups;
  // getControlPoints checks that the whole group lies in the list.
  if (!detail::igIfOfType<igDataPumpVec4fSource>(_source) || !_source->findKeyInterval(time, keys)) return 0;
  const igVec4f* p = _source->getControlPoints(keys.firstIndex);
  if (!p) return 0;
  // Equal times would divide by zero; u = 1 selects the group's last point, p[3].
  const float u = keys.firstTime == keys.secondTime ? 1.0f : fraction(keys);
  _tmp = igVec4f(bezier(p[0].x, p[1].x, p[2].x, p[3].x, u), bezier(p[0].y, p[1].y, p[2].y, p[3].y, u),
                 bezier(p[0].z, p[1].z, p[2].z, p[3].z, u), bezier(p[0].w, p[1].w, p[2].w, p[3].w, u));
  return 1;
}

int igDataPumpBitMaskInterface::evaluate(int64_t time) {
  igDataPumpSource::KeyInterval keys;
  if (!findKeys(_dataPumpSource, time, keys)) return 0;
  igBitMask* mask = _dataPumpSource->getValue(keys.firstIndex);
  // The new mask is counted before the old one is released, as both are often the same object
  // while the time stays within one segment. A null mask is stored as null and still counts as
  // evaluated.
  igObject::addRefIfSet(mask);
  igObject::releaseIfSet(_tmp);
  _tmp = mask;
  return 1;
}

}  // namespace Gap::Utils
