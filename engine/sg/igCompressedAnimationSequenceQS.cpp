#include "engine/sg/igCompressedAnimationSequenceQS.h"

#include <cstdint>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igReadCheck.h"
#include "engine/core/services/igReport.h"
#include "engine/math/igMathEnums.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// True when `list` holds exactly `perKey` values for each of `keys` keys.
bool qsListHolds(const igDataList* list, int keys, int perKey) {
  const int64_t needed = static_cast<int64_t>(keys) * perKey;
  return needed == 0 || (list && list->getCount() == needed);
}

}  // namespace

IG_FIELDS(igCompressedAnimationSequenceQS) = {
    IG_FIELD(igObjectRefMetaField, _compressedTranslationList),
    IG_FIELD(igObjectRefMetaField, _compressedQuaternionList),
    IG_FIELD(igObjectRefMetaField, _compressedTimeList),
    IG_FIELD(igFloatMetaField, _translationBase),
    IG_FIELD(igFloatMetaField, _translationRangeOverMaxUShort),
    IG_FIELD(igFloatMetaField, _quaternionBase),
    IG_FIELD(igFloatMetaField, _quaternionRangeOverMaxUShort),
    IG_FIELD(igUnsignedLongMetaField, _animationDuration).value(UINT64_MAX),
    IG_FIELD(igEnumMetaField, _playMode),
    IG_FIELD(igIntMetaField, _lastTime).value(1).transient(),
    IG_FIELD(igUnsignedCharMetaField, _channels),
    IG_FIELD(igUnsignedCharArrayMetaField, _interpolationMethod),
};
IG_DEFINE_META(igCompressedAnimationSequenceQS, igTransformSource, .fields = &igCompressedAnimationSequenceQS::_fields,
               .fieldSetup = &igCompressedAnimationSequenceQS::setupClass, .libraryGuard = &igSgLibraryGuard)

void igCompressedAnimationSequenceQS::setupClass() { igSetReadCheck(&_Meta, &checkRead); }

bool igCompressedAnimationSequenceQS::checkRead(igObject* object) {
  auto* track = static_cast<igCompressedAnimationSequenceQS*>(object);
  if (track->hasValuesForEveryKey()) return true;
  igReportError("%s: its lists do not hold the values of its %d keys", track->getClassName(), track->getKeyCount());
  return false;
}

int64_t igCompressedAnimationSequenceQS::decodeKeyTime(uint16_t stored) {
  const int64_t magnitude = static_cast<int64_t>(stored & 0x7FFF) << 23;
  return (stored & 0x8000) ? -magnitude : magnitude;
}

int igCompressedAnimationSequenceQS::getMatrixAt(Math::igMatrix44f& out, int64_t time) { return getMatrix(out, time); }

unsigned int igCompressedAnimationSequenceQS::getDrivenChannels() { return _channels; }

void igCompressedAnimationSequenceQS::removeTranslation() {
  _channels &= ~kTranslationChannel;
  igObject::releaseIfSet(_compressedTranslationList);
  _compressedTranslationList = nullptr;
}

uint64_t igCompressedAnimationSequenceQS::getAnimationDuration() { return _animationDuration; }

void igCompressedAnimationSequenceQS::setAnimationDuration(uint64_t duration) { _animationDuration = duration; }

int igCompressedAnimationSequenceQS::getKeyCount() const {
  return _compressedTimeList ? _compressedTimeList->getCount() : 0;
}

bool igCompressedAnimationSequenceQS::hasValuesForEveryKey() const {
  const int keys = getKeyCount();
  if ((_channels & kTranslationChannel) && !qsListHolds(_compressedTranslationList, keys, kTranslationValuesPerKey))
    return false;
  return !(_channels & kRotationChannel) || qsListHolds(_compressedQuaternionList, keys, kQuaternionValuesPerKey);
}

IG_FIELDS(igCompressedBezierAnimationSequenceQS) = {
    IG_FIELD(igObjectRefMetaField, _compressedBezierTranslationData),
    IG_FIELD(igFloatMetaField, _bezierTranslationBase),
    IG_FIELD(igFloatMetaField, _bezierTranslationRangeOverMaxUShort),
};
IG_DEFINE_META(igCompressedBezierAnimationSequenceQS, igCompressedAnimationSequenceQS,
               .fields = &igCompressedBezierAnimationSequenceQS::_fields, .libraryGuard = &igSgLibraryGuard)

bool igCompressedBezierAnimationSequenceQS::hasValuesForEveryKey() const {
  if (!igCompressedAnimationSequenceQS::hasValuesForEveryKey()) return false;
  // Control points are read only for Bezier translation, between keys.
  const int intervals = getKeyCount() - 1;
  if (!(_channels & kTranslationChannel) || _interpolationMethod[0] != Math::IG_MATH_INTERPOLATION_BEZIER ||
      intervals <= 0)
    return true;
  return _compressedBezierTranslationData &&
         _compressedBezierTranslationData->getCount() >= static_cast<int64_t>(intervals) * kControlValuesPerInterval;
}

}  // namespace Gap::Sg
