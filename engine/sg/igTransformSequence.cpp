/*
 * Keeps the translation, rotation and scale keys of a sequence and the operations that edit them.
 * One time list sets the key count, and each driven channel has a value list parallel to it. A
 * Bezier channel also has two control points a key, so key i owns points 2i and 2i + 1. The mask
 * _drivenChannels decides which value lists take part, and the channel key getters and setters
 * test it first. Older records are turned into the nanosecond form as they are read, and
 * userResolve fills in an unset duration.
 */
#include "engine/sg/igTransformSequence.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathEnums.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTimeConversion.h"

namespace Gap::Sg {

using namespace Core;

namespace {

constexpr uint8_t kSequenceInterpolationDefaults[3] = {1, 3, 1};  // linear, spherical linear, linear

// The interpolation methods' element defaults, set once the class is complete.
void setupTransformSequence1_5Class() {
  // The field is looked up by its name as text, so renaming the member without changing this
  // string would leave the defaults unset with no error.
  igMetaField* methods = igTransformSequence1_5::_Meta->getMetaFieldByName("_interpolationMethod");
  if (methods) methods->setDefault(kSequenceInterpolationDefaults);
}

// Does no null or range check and trusts T to be the list's real element type. Callers test the
// index first, or know the count is above 0.
template <class T>
T* sequenceElements(igDataList* list) {
  return static_cast<T*>(list->getData());
}

bool sequenceIndexInRange(igDataList* list, int i) { return list && i >= 0 && i < list->getCount(); }

// T must be the stored element type, not just a similar one: angle keys are therefore passed as
// igQuaternionf, since they sit in the quaternion list.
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
// The class is abstract, and its proxy names igTransformSequence1_5 as the class to use in its
// place.
IG_DEFINE_META(
    igTransformSequence, igTransformSource, .abstract = true, .fields = &igTransformSequence::_fields,
    .fieldSetup = [] { igTransformSequence::_Meta->_abstractProxy = &igProxyTo<igTransformSequence1_5>; },
    .libraryGuard = &igSgLibraryGuard)

int igTransformSequence::getMatrixAt(Math::igMatrix44f& out, int64_t time) { return getMatrix(out, time); }

// The hint is the index of the upper key of the last pair found, so 1 stands for the first pair,
// keys 0 and 1.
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
  // -1 marks a duration that was not given; any other value is kept. Key times of 100, 400 and 900
  // give 800, while one key or none gives 0, which the lookup answers with key 0.
  if (_animationDuration != -1) return;
  const int count = sequenceCount(_timeListLong);
  _animationDuration =
      count > 0 ? sequenceElements<int64_t>(_timeListLong)[count - 1] - sequenceElements<int64_t>(_timeListLong)[0] : 0;
}

void igTransformSequence1_5::userReadMemory(igMetaObject* meta) {
  igTransformSequence::userReadMemory(meta);
  // The conversion is for records of the base class alone; a record of this class already has its
  // times in nanoseconds.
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
    // Emptied once its times have moved, so that the long list is the one holder of key times and
    // the same seconds are not appended twice.
    _timeList->setCount(0, sizeof(double));
  }
  if (_startTime != 0.0) _keyframeTimeOffset = igSecondsToNanoseconds(_startTime);
  // The base class has no interpolation methods, so a record of it cannot supply them and the
  // defaults are written here.
  for (int channel = 0; channel < 3; ++channel) _interpolationMethod[channel] = kSequenceInterpolationDefaults[channel];
}

// The caller's hint is ignored: the search starts from _lastTime and leaves its result there.
int igTransformSequence1_5::getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation,
                                         Math::igVec3f* scale, int64_t time, int*) {
  return sampleTransform(rotation, translation, scale, time, &_lastTime);
}

unsigned int igTransformSequence1_5::getDrivenChannels() { return _drivenChannels; }

// The time list decides whether key i exists. Each other list is then checked by itself, so one
// shorter than the time list is passed over. _animationDuration is not recomputed, here or in the
// other key edits.
void igTransformSequence1_5::removeKey(int i) {
  if (!sequenceIndexInRange(_timeListLong, i)) return;
  _timeListLong->removeAtSized(i, sizeof(int64_t));
  if (drives(kTranslationChannel) && sequenceIndexInRange(_xlateList, i))
    _xlateList->removeAtSized(i, sizeof(Math::igVec3f));
  if (drives(kRotationChannel | kEulerRotationChannel) && sequenceIndexInRange(_quatList, i))
    _quatList->removeAtSized(i, sizeof(Math::igQuaternionf));
  if (drives(kScaleChannel) && sequenceIndexInRange(_scaleList, i)) _scaleList->removeAtSized(i, sizeof(Math::igVec3f));
  for (int channel = 0; channel < 3; ++channel) {
    Math::igVec3fList* controls = *controlPointsOf(channel);
    // Testing the higher index, 2i + 1, covers both points of the key, and also skips a channel
    // without a control list.
    if (!sequenceIndexInRange(controls, 2 * i + 1)) continue;
    controls->removeAtSized(2 * i, sizeof(Math::igVec3f));
    // The same index again: for i = 3 the points are 6 and 7, and once 6 is removed the old 7 has
    // moved down to 6.
    controls->removeAtSized(2 * i, sizeof(Math::igVec3f));
  }
}

namespace {

// Inserts a copy of element i at i (copied out first: growing the list may
// move it).
template <class T>
void duplicateSequenceKey(igDataList* list, int i) {
  if (!sequenceIndexInRange(list, i)) return;
  const T copy = sequenceElements<T>(list)[i];
  list->insertAtSized(i, 1, &copy, sizeof copy);
}

}  // namespace

// Afterwards keys i and i + 1 are equal, time included, and the caller can then change either one.
// The index must name an existing key, so this cannot append at the end or add a first key to an
// empty sequence; setKeyCount does that.
void igTransformSequence1_5::insertKey(int i) {
  if (!sequenceIndexInRange(_timeListLong, i)) return;
  duplicateSequenceKey<int64_t>(_timeListLong, i);
  if (drives(kTranslationChannel)) duplicateSequenceKey<Math::igVec3f>(_xlateList, i);
  if (drives(kRotationChannel | kEulerRotationChannel)) duplicateSequenceKey<Math::igQuaternionf>(_quatList, i);
  if (drives(kScaleChannel)) duplicateSequenceKey<Math::igVec3f>(_scaleList, i);
  for (int channel = 0; channel < 3; ++channel) {
    Math::igVec3fList* controls = *controlPointsOf(channel);
    if (!sequenceIndexInRange(controls, 2 * i + 1)) continue;
    // Both points are copied out before the insert, because growing the list may move its storage.
    // They go in as one block to keep each pair together.
    const Math::igVec3f pair[2] = {sequenceElements<Math::igVec3f>(controls)[2 * i],
                                   sequenceElements<Math::igVec3f>(controls)[2 * i + 1]};
    controls->insertAtSized(2 * i, 2, pair, sizeof(Math::igVec3f));
  }
}

// Keeps the parallel lists at one length, with control lists at twice that: 5 keys mean 10 points.
// Control lists are resized whenever they exist, without a look at the channel mask.
void igTransformSequence1_5::setKeyCount(int n) {
  if (n < 0) return;
  if (_timeListLong) _timeListLong->setCount(n, sizeof(int64_t));
  if (drives(kTranslationChannel) && _xlateList) _xlateList->setCount(n, sizeof(Math::igVec3f));
  if (drives(kRotationChannel | kEulerRotationChannel) && _quatList)
    _quatList->setCount(n, sizeof(Math::igQuaternionf));
  if (drives(kScaleChannel) && _scaleList) _scaleList->setCount(n, sizeof(Math::igVec3f));
  for (int channel = 0; channel < 3; ++channel)
    if (Math::igVec3fList* controls = *controlPointsOf(channel)) controls->setCount(2 * n, sizeof(Math::igVec3f));
}

int igTransformSequence1_5::getKeyCount() { return sequenceCount(_timeListLong); }

void igTransformSequence1_5::setTranslationKey(int i, const Math::igVec3f& translation) {
  if (drives(kTranslationChannel)) setSequenceKey(_xlateList, i, translation);
}

int igTransformSequence1_5::getTranslationKeyCount() {
  return drives(kTranslationChannel) ? sequenceCount(_xlateList) : 0;
}

Math::igVec3f* igTransformSequence1_5::getTranslationKey(int i) {
  return drives(kTranslationChannel) ? igKeyAt<Math::igVec3f>(_xlateList, i) : nullptr;
}

Math::igVec3fList* igTransformSequence1_5::getTranslationList() {
  return drives(kTranslationChannel) ? _xlateList : nullptr;
}

void igTransformSequence1_5::setQuaternionKey(int i, const Math::igQuaternionf& rotation) {
  if (drives(kRotationChannel)) setSequenceKey(_quatList, i, rotation);
}

Math::igQuaternionf* igTransformSequence1_5::getQuaternionKey(int i) {
  return drives(kRotationChannel) ? igKeyAt<Math::igQuaternionf>(_quatList, i) : nullptr;
}

// Angles share _quatList with quaternion keys, and the mask bit alone tells which form the list
// holds. For this reason each rotation getter and setter answers to its own bit.
void igTransformSequence1_5::setEulerKey(int i, const Math::igVec3f& angles) {
  if (drives(kEulerRotationChannel))
    setSequenceKey(_quatList, i, Math::igQuaternionf{angles.x, angles.y, angles.z, 0.0f});
}

Math::igQuaternionf* igTransformSequence1_5::getEulerKey(int i) {
  return drives(kEulerRotationChannel) ? igKeyAt<Math::igQuaternionf>(_quatList, i) : nullptr;
}

void igTransformSequence1_5::setScaleKey(int i, const Math::igVec3f& scale) {
  if (drives(kScaleChannel)) setSequenceKey(_scaleList, i, scale);
}

Math::igVec3f* igTransformSequence1_5::getScaleKey(int i) {
  return drives(kScaleChannel) ? igKeyAt<Math::igVec3f>(_scaleList, i) : nullptr;
}

// Neither sorts the keys nor checks their order. The lookup takes the first and last entries as
// the ends of the range and searches between them, so callers must keep the times ascending.
void igTransformSequence1_5::setKeyTime(int i, int64_t time) { setSequenceKey(_timeListLong, i, time); }

// Since 0 is also a valid key time, the result does not tell a missing key from a key at 0;
// compare i with getKeyCount for that.
int64_t igTransformSequence1_5::getKeyTime(int i) {
  const int64_t* time = igKeyAt<int64_t>(_timeListLong, i);
  return time ? *time : 0;
}

// Every channel other than 0 and 1 gives the scale slot, so callers must check the range
// beforehand. The address of the member is returned so that setInterpolationMethod can replace the
// list itself.
Math::igVec3fList** igTransformSequence1_5::controlPointsOf(int channel) {
  if (channel == 0) return &_interpolationDataTranslation;
  if (channel == 1) return &_interpolationDataRotation;
  return &_interpolationDataScale;
}

// Channel 1 counts as present with either rotation form. The driven test comes before the stored
// method is read, because that byte keeps its value when the channel is absent.
int igTransformSequence1_5::getInterpolationMethod(int channel) {
  static constexpr unsigned int kChannelBits[3] = {kTranslationChannel, kRotationChannel | kEulerRotationChannel,
                                                   kScaleChannel};
  if (channel < 0 || channel > 2 || !drives(kChannelBits[channel])) return -1;
  return _interpolationMethod[channel];
}

void igTransformSequence1_5::setInterpolationMethod(int channel, int method) {
  // A negative answer covers both a channel number out of range and a channel that is not driven,
  // so the code below can use the number as an index.
  if (getInterpolationMethod(channel) < 0) return;
  const bool quaternions = channel == 1 && drives(kRotationChannel);
  // NONE and LINEAR suit every channel; the third choice depends on the form of the keys. Slerp
  // needs quaternions, while Bezier works on three components and so fits translation, scale and
  // angles.
  const int third = quaternions ? Math::IG_MATH_INTERPOLATION_SLERP : Math::IG_MATH_INTERPOLATION_BEZIER;
  if (method != Math::IG_MATH_INTERPOLATION_NONE && method != Math::IG_MATH_INTERPOLATION_LINEAR && method != third)
    return;
  _interpolationMethod[channel] = static_cast<uint8_t>(method);
  // A reference to the member, so that the assignments below change the sequence and not a local
  // copy.
  Math::igVec3fList*& controls = *controlPointsOf(channel);
  if (method != Math::IG_MATH_INTERPOLATION_BEZIER) {
    igObject::releaseIfSet(controls);
    controls = nullptr;
    return;
  }
  const int wanted = 2 * getKeyCount();
  if (!controls) controls = Math::igVec3fList::instantiateFromPool(getMemoryPool());
  const int had = controls->getCount();
  // A nonzero result means the list did not reach the wanted size, so nothing is written past its
  // end. The method is already stored by then, and evaluation blends linearly where control points
  // are absent.
  if (controls->setCount(wanted, sizeof(Math::igVec3f)) != 0) return;
  // Points that were there before are kept, and just the added ones are cleared. Going from 4
  // points to 6 for three keys zeroes points 4 and 5.
  for (int k = had; k < wanted; ++k) sequenceElements<Math::igVec3f>(controls)[k] = Math::igVec3f{0, 0, 0};
}

void igTransformSequence1_5::setInterpolationData(int i, int channel, const Math::igVec3f& first,
                                                  const Math::igVec3f& second) {
  if (channel < 0 || channel > 2 || i < 0) return;
  Math::igVec3fList* controls = *controlPointsOf(channel);
  // Control points exist while the channel's method is Bezier, so the method has to be set before
  // this call; otherwise the data is dropped here.
  if (!sequenceIndexInRange(controls, 2 * i + 1)) return;
  sequenceElements<Math::igVec3f>(controls)[2 * i] = first;
  sequenceElements<Math::igVec3f>(controls)[2 * i + 1] = second;
}

namespace {

// A channel list driven by the new mask: made (zeroed to the key count)
// when it was not driven before; one no longer driven is released. Either
// way the control points go.
template <class List>
void keepSequenceChannel(igObject* owner, bool was, bool now, List*& keys, Math::igVec3fList*& controls, int count) {
  // A channel driven before and after keeps its keys and control points untouched, provided its
  // list exists.
  if (was && now && keys) return;
  igObject::releaseIfSet(controls);
  controls = nullptr;
  if (!now) {
    igObject::releaseIfSet(keys);
    keys = nullptr;
    return;
  }
  if (!keys) keys = List::instantiateFromPool(owner->getMemoryPool());
  // The clearing is skipped when resizing fails, since the buffer may then be shorter than count
  // elements. An existing list is reused, so its old values have to be wiped as well.
  if (keys->setCount(count, List::kElementSize) == 0 && count > 0)
    std::memset(keys->getData(), 0, static_cast<size_t>(count) * List::kElementSize);
}

}  // namespace

void igTransformSequence1_5::setDrivenChannels(unsigned int mask) {
  const unsigned int rotation = kRotationChannel | kEulerRotationChannel;
  // The whole request is dropped, translation and scale bits included, because one list cannot
  // hold both rotation forms.
  if ((mask & rotation) == rotation) return;
  const int count = getKeyCount();
  keepSequenceChannel(this, drives(kTranslationChannel), (mask & kTranslationChannel) != 0, _xlateList,
                      _interpolationDataTranslation, count);
  // The two rotation forms are two channels sharing one list: a change of
  // form starts the keys afresh.
  keepSequenceChannel(this, drives(mask & rotation), (mask & rotation) != 0, _quatList, _interpolationDataRotation,
                      count);
  keepSequenceChannel(this, drives(kScaleChannel), (mask & kScaleChannel) != 0, _scaleList, _interpolationDataScale,
                      count);
  // Stored last, because the drives calls above must still see the old mask to tell new channels
  // from kept ones.
  _drivenChannels = static_cast<uint8_t>(mask);
}

void igTransformSequence1_5::setKeyframeTimeOffset(int64_t offset) { _keyframeTimeOffset = offset; }

int64_t igTransformSequence1_5::getKeyframeTimeOffset() { return _keyframeTimeOffset; }

void igTransformSequence1_5::setAnimationDuration(int64_t duration) { _animationDuration = duration; }

int64_t igTransformSequence1_5::getAnimationDuration() { return _animationDuration; }

Math::igQuaternionfList* igTransformSequence1_5::getRotationList() {
  return drives(kRotationChannel | kEulerRotationChannel) ? _quatList : nullptr;
}

Math::igVec3fList* igTransformSequence1_5::getScaleList() { return drives(kScaleChannel) ? _scaleList : nullptr; }

void igTransformSequence1_5::setUniformTimeEnabled(bool enabled) { _uniformTimeEnabled = enabled; }

void igTransformSequence1_5::makeQuaternionsContinuous() {
  if (!drives(kRotationChannel)) return;
  const int count = sequenceCount(_quatList);
  Math::igQuaternionf* keys = count > 0 ? sequenceElements<Math::igQuaternionf>(_quatList) : nullptr;
  // q and -q are the same rotation, so flipping a key changes no pose. Going upward compares each
  // key with a neighbour already corrected: q, -q, -q becomes q, q, q. A dot product of -0.5 is
  // above the limit, and that key stays as it is.
  for (int k = 1; k < count; ++k) {
    const Math::igQuaternionf& a = keys[k - 1];
    Math::igQuaternionf& b = keys[k];
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < -0.99999f) b = {-b.x, -b.y, -b.z, -b.w};
  }
}

void igTransformSequence1_5::removeTranslation() {
  _drivenChannels &= ~kTranslationChannel;
  igObject::releaseIfSet(_xlateList);
  // The slot must be null after the release: setDrivenChannels reuses a list it finds there when
  // the channel is driven again.
  _xlateList = nullptr;
  igObject::releaseIfSet(_interpolationDataTranslation);
  _interpolationDataTranslation = nullptr;
}

void igTransformSequence1_5::removeScale() {
  _drivenChannels &= ~kScaleChannel;
  igObject::releaseIfSet(_scaleList);
  _scaleList = nullptr;
  igObject::releaseIfSet(_interpolationDataScale);
  _interpolationDataScale = nullptr;
}

void igTransformSequence1_5::removeRotation() {
  _drivenChannels &= ~kRotationChannel;
  igObject::releaseIfSet(_quatList);
  _quatList = nullptr;
  igObject::releaseIfSet(_interpolationDataRotation);
  _interpolationDataRotation = nullptr;
}

int igTransformSequence1_5::getRotationKeyCount() {
  return drives(kRotationChannel | kEulerRotationChannel) ? sequenceCount(_quatList) : 0;
}

int igTransformSequence1_5::getScaleKeyCount() { return drives(kScaleChannel) ? sequenceCount(_scaleList) : 0; }

}  // namespace Gap::Sg
