#include "engine/sg/igTimeTransform.h"

#include <cmath>

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTimeConversion.h"

namespace Gap::Sg {

using namespace Core;

namespace {

void setupTimeTransformClass() { igTimeTransform::_Meta->_abstractProxy = &igProxyTo<igTimeTransform1_5>; }

}  // namespace

IG_FIELDS(igTimeTransform) = {
    IG_FIELD(igDoubleMetaField, _scale).value(1.0),
    IG_FIELD(igDoubleMetaField, _bias),
};
IG_DEFINE_META(igTimeTransform, igGroup, .abstract = true, .fields = &igTimeTransform::_fields,
               .fieldSetup = &setupTimeTransformClass, .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igTimeTransform1_5) = {
    IG_FIELD(igFloatMetaField, _scaleFloat).value(1.0f),
    IG_FIELD(igLongMetaField, _biasLong),
};
IG_DEFINE_META(igTimeTransform1_5, igTimeTransform, .fields = &igTimeTransform1_5::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igTimeTransform1_5::userReadMemory(igMetaObject* storedClass) {
  igTimeTransform::userReadMemory(storedClass);
  if (storedClass != igTimeTransform::_Meta) return;
  _scaleFloat = static_cast<float>(_scale);
  // The stored seconds come from a file: out-of-range values clamp, NaN is 0.
  _biasLong = igSecondsToNanoseconds(_bias);
}

void igTimeTransform1_5::setScale(float scale) { _scaleFloat = scale; }

float igTimeTransform1_5::getScale() { return _scaleFloat; }

void igTimeTransform1_5::setBias(int64_t bias) { _biasLong = bias; }

int64_t igTimeTransform1_5::getBias() { return _biasLong; }

int64_t igTimeTransform1_5::transformTime(int64_t time) {
  if (std::fabs(_scaleFloat - 1.0f) > 5e-7f) {
    constexpr int kShift = 18;
    // The scale may come from a file: a product past what the shift back
    // can hold clamps, NaN gives 0 (the plain conversion is undefined).
    // The largest float below 2^45, so that the shift stays below 2^63.
    const float kLimit = std::nextafter(35184372088832.0f, 0.0f);
    const float product = static_cast<float>(time >> kShift) * _scaleFloat;
    const float units = std::isnan(product) ? 0.0f : std::fmax(-kLimit, std::fmin(product, kLimit));
    time = static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(units)) << kShift);
  }
  // Wraps like the console's addition instead of overflowing.
  return static_cast<int64_t>(static_cast<uint64_t>(time) + static_cast<uint64_t>(_biasLong));
}

}  // namespace Gap::Sg
