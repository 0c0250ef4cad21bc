#include "engine/sg/igTransformSequence.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTimeConversion.h"

namespace Gap::Sg {

using namespace Core;

namespace {

constexpr uint8_t kSequenceInterpolationDefaults[3] = {1, 3, 1};  // linear, spherical linear, linear

// The interpolation methods' element defaults, set once the class is complete.
void setupTransformSequence1_5Class() {
  igMetaField* methods = igTransformSequence1_5::_Meta->getMetaFieldByName("_interpolationMethod");
  if (methods) methods->setDefault(kSequenceInterpolationDefaults);
}

template <class T>
T* sequenceElements(igDataList* list) {
  return static_cast<T*>(list->getData());
}

bool sequenceIndexInRange(igDataList* list, int i) { return list && i >= 0 && i < list->getCount(); }

template <class T>
void setSequenceKey(igDataList* list, int i, const T& value) {
  if (sequenceIndexInRange(list, i)) sequenceElements<T>(list)[i] = value;
}

int sequenceCount(igDataList* list) { return list ? list->getCount() : 0; }

}  // namespace

IG_FIELDS(igTransformSequence) = {
    IG_FIELD(igObjectRefMetaField, _xlateList).constructed(),
    IG_FIELD(igObjectRefMetaField, _quatList).constructed(),
    IG_FIELD(igObjectRefMetaField, _scaleList).constructed(),
    IG_FIELD(igObjectRefMetaField, _timeList).constructed(),
    IG_FIELD(igDoubleMetaField, _startTime).value(-1.0),
    IG_FIELD(igBoolMetaField, _uniformTimeEnabled),
    IG_FIELD(igEnumMetaField, _playMode),
    IG_FIELD(igIntMetaField, _lastTime).value(1).transient(),
    IG_FIELD(Math::igVec3fMetaField, _centerOfRotation),
};
IG_DEFINE_META(
    igTransformSequence, igTransformSource, .abstract = true, .fields = &igTransformSequence::_fields,
    .fieldSetup = [] { igTransformSequence::_Meta->_abstractProxy = &igProxyTo<igTransformSequence1_5>; },
    .libraryGuard = &igSgLibraryGuard)

int igTransformSequence::getMatrixAt(Math::igMatrix44f& out, int64_t time) { return getMatrix(out, time); }

void igTransformSequence::resetKeyHint() { _lastTime = 1; }

IG_FIELDS(igTransformSequence1_5) = {
    // Key times live in _timeListLong: no double list is made.
    IG_INHERITED(igObjectRefMetaField, _timeList).constructed(false),
    IG_FIELD(igObjectRefMetaField, _timeListLong).constructed(),
    IG_FIELD(igObjectRefMetaField, _interpolationDataTranslation).target<Math::igVec3fList>(),
    IG_FIELD(igObjectRefMetaField, _interpolationDataRotation).target<Math::igVec3fList>(),
    IG_FIELD(igObjectRefMetaField, _interpolationDataScale).target<Math::igVec3fList>(),
    IG_FIELD(igUnsignedCharMetaField, _drivenChannels).value(kTranslationChannel | kRotationChannel | kScaleChannel),
    IG_FIELD(igUnsignedCharArrayMetaField, _interpolationMethod),
    IG_FIELD(igLongMetaField, _keyframeTimeOffset),
    IG_FIELD(igLongMetaField, _animationDuration).value(-1),
    IG_FIELD(igObjectRefMetaField, _compressedDataObject),
};
IG_DEFINE_META(igTransformSequence1_5, igTransformSequence, .fields = &igTransformSequence1_5::_fields,
               .initializer = &setupTransformSequence1_5Class, .libraryGuard = &igSgLibraryGuard)

void igTransformSequence1_5::userResolve() {
  igTransformSequence::userResolve();
  if (_animationDuration != -1) return;
  const int count = sequenceCount(_timeListLong);
  _animationDuration =
      count > 0 ? sequenceElements<int64_t>(_timeListLong)[count - 1] - sequenceElements<int64_t>(_timeListLong)[0] : 0;
}

void igTransformSequence1_5::userReadMemory(igMetaObject* meta) {
  igTransformSequence::userReadMemory(meta);
  if (meta != igTransformSequence::_Meta) return;
  // The older record keeps seconds in doubles: the times move to the
  // nanosecond list and the offset, converted with clamping, since files
  // may hold any double.
  if (!_timeListLong) _timeListLong = igLongList::instantiateFromPool(getMemoryPool());
  if (_timeList && _timeListLong) {
    for (int i = 0; i < _timeList->getCount(); ++i) {
      const int64_t time = igSecondsToNanoseconds(sequenceElements<double>(_timeList)[i]);
      _timeListLong->appendArraySized(1, &time, sizeof time);
    }
    _timeList->setCount(0, sizeof(double));
  }
  if (_startTime != 0.0) _keyframeTimeOffset = igSecondsToNanoseconds(_startTime);
  for (int channel = 0; channel < 3; ++channel) _interpolationMethod[channel] = kSequenceInterpolationDefaults[channel];
}

int igTransformSequence1_5::getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation,
                                         Math::igVec3f* scale, int64_t time, int*) {
  return sampleTransform(rotation, translation, scale, time, &_lastTime);
}

unsigned int igTransformSequence1_5::getDrivenChannels() { return _drivenChannels; }

void igTransformSequence1_5::removeKey(int i) {
  if (sequenceIndexInRange(_timeListLong, i)) _timeListLong->removeAtSized(i, sizeof(int64_t));
  if (drives(kTranslationChannel) && sequenceIndexInRange(_xlateList, i))
    _xlateList->removeAtSized(i, sizeof(Math::igVec3f));
  if (drives(kRotationChannel | kEulerRotationChannel) && sequenceIndexInRange(_quatList, i))
    _quatList->removeAtSized(i, sizeof(Math::igQuaternionf));
  if (drives(kScaleChannel) && sequenceIndexInRange(_scaleList, i)) _scaleList->removeAtSized(i, sizeof(Math::igVec3f));
}

void igTransformSequence1_5::setKeyCount(int n) {
  if (n < 0) return;
  if (_timeListLong) _timeListLong->setCount(n, sizeof(int64_t));
  if (drives(kTranslationChannel) && _xlateList) _xlateList->setCount(n, sizeof(Math::igVec3f));
  if (drives(kRotationChannel | kEulerRotationChannel) && _quatList)
    _quatList->setCount(n, sizeof(Math::igQuaternionf));
  if (drives(kScaleChannel) && _scaleList) _scaleList->setCount(n, sizeof(Math::igVec3f));
}

void igTransformSequence1_5::setTranslationKey(int i, const Math::igVec3f& translation) {
  if (drives(kTranslationChannel)) setSequenceKey(_xlateList, i, translation);
}

int igTransformSequence1_5::getTranslationKeyCount() {
  return drives(kTranslationChannel) ? sequenceCount(_xlateList) : 0;
}

void igTransformSequence1_5::setQuaternionKey(int i, const Math::igQuaternionf& rotation) {
  if (drives(kRotationChannel)) setSequenceKey(_quatList, i, rotation);
}

void igTransformSequence1_5::setEulerKey(int i, const Math::igVec3f& angles) {
  if (drives(kEulerRotationChannel))
    setSequenceKey(_quatList, i, Math::igQuaternionf{angles.x, angles.y, angles.z, 0.0f});
}

void igTransformSequence1_5::setScaleKey(int i, const Math::igVec3f& scale) {
  if (drives(kScaleChannel)) setSequenceKey(_scaleList, i, scale);
}

void igTransformSequence1_5::setKeyTime(int i, int64_t time) { setSequenceKey(_timeListLong, i, time); }

int64_t igTransformSequence1_5::getKeyframeTimeOffset() { return _keyframeTimeOffset; }

void igTransformSequence1_5::setAnimationDuration(int64_t duration) { _animationDuration = duration; }

void igTransformSequence1_5::setUniformTimeEnabled(bool enabled) { _uniformTimeEnabled = enabled; }

void igTransformSequence1_5::removeTranslation() {
  _drivenChannels &= ~kTranslationChannel;
  igObject::releaseIfSet(_xlateList);
  _xlateList = nullptr;
}

void igTransformSequence1_5::removeScale() {
  _drivenChannels &= ~kScaleChannel;
  igObject::releaseIfSet(_scaleList);
  _scaleList = nullptr;
}

void igTransformSequence1_5::removeRotation() {
  _drivenChannels &= ~kRotationChannel;
  igObject::releaseIfSet(_quatList);
  _quatList = nullptr;
}

int igTransformSequence1_5::getRotationKeyCount() {
  return drives(kRotationChannel | kEulerRotationChannel) ? sequenceCount(_quatList) : 0;
}

int igTransformSequence1_5::getScaleKeyCount() { return drives(kScaleChannel) ? sequenceCount(_scaleList) : 0; }

}  // namespace Gap::Sg
