/*
 * Stores the keys of a transform sequence as 16-bit codes and checks such data after it is read.
 * Each value track is quantised with one base and one step of its own, while key times become a
 * sign bit and a 15-bit magnitude. The build takes its channels and key count from the source
 * sequence, and the Bezier class runs the plain build before adding control points. From then on
 * the length of the time list is the key count, and the value lists of the driven channels are
 * measured against it.
 */
#include "engine/sg/igCompressedAnimationSequenceQS.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igReadCheck.h"
#include "engine/core/services/igReport.h"
#include "engine/math/igMathEnums.h"
#include "engine/math/igMathLists.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/utils/igCompression.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// True when `list` holds exactly `perKey` values for each of `keys` keys.
bool qsListHolds(const igDataList* list, int keys, int perKey) {
  // Widened before multiplying, so a huge key count from read data cannot overflow. With no keys
  // nothing is needed, and a missing list passes.
  const int64_t needed = static_cast<int64_t>(keys) * perKey;
  return needed == 0 || (list && list->getCount() == needed);
}

// 1/65535 as the single-precision constant the stored steps are made with.
constexpr float kInverseMaxUShort = 1.5259022e-05f;

// Quantises `count` elements of `source` (elements it lacks read as zero)
// into `codes` (made in `owner`'s pool when absent), Work (igVec3fList or
// igVec4fList) holding the elements meanwhile; base and step of the codes.
// Equal values give codes 0 and step 0.
template <class Work>
void quantiseTrackKeys(igObject* owner, igDataList* source, int count, igUnsignedShortList*& codes, float& base,
                       float& step) {
  if (!codes) codes = igUnsignedShortList::instantiateFromPool(owner->getMemoryPool());
  base = 0.0f;
  float range = 0.0f;
  // setCount answers 0 on success. If it fails, base and step both stay 0.
  if (codes->setCount(count * Work::kComponents, sizeof(uint16_t)) == 0 && count > 0) {
    // Cleared first, so that if the work list cannot be sized the codes are all 0, with base and
    // step 0, rather than leftover memory.
    std::memset(codes->getData(), 0, static_cast<size_t>(count) * Work::kComponents * sizeof(uint16_t));
    Work* work = Work::instantiateFromPool(owner->getMemoryPool());
    if (work->setCount(count, Work::kElementSize) == 0) {
      std::memset(work->getData(), 0, static_cast<size_t>(count) * Work::kElementSize);
      // With count 10 and 7 source elements, the last 3 keep the zeros set above and are
      // compressed like the rest; source elements past count are ignored. The copy is by bytes, so
      // the source's elements must have Work's element size.
      const int present = source ? std::min(count, source->getCount()) : 0;
      if (present > 0)
        std::memcpy(work->getData(), source->getData(), static_cast<size_t>(present) * Work::kElementSize);
      uint16_t* out = static_cast<uint16_t*>(codes->getData());
      if constexpr (std::is_same_v<Work, Math::igVec3fList>)
        Utils::igCompression::compressVec3fList(work, out, base, range);
      else
        Utils::igCompression::compressVec4fList(work, out, base, range);
    }
    // The work list is only needed during compression; the codes stay with the owner.
    work->release();
  }
  // A range of 10 gives a step of about 0.00015259, and 65535 such steps span the range again.
  step = range * kInverseMaxUShort;
}

}  // namespace

// An object that was never built or read has the largest possible duration. _lastTime starts at 1,
// the same value buildFromSequence puts back after a rebuild.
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

// Fails the read, with a report naming the class and its key count, when a driven channel's list
// does not match the time list.
bool igCompressedAnimationSequenceQS::checkRead(igObject* object) {
  auto* track = static_cast<igCompressedAnimationSequenceQS*>(object);
  if (track->hasValuesForEveryKey()) return true;
  igReportError("%s: its lists do not hold the values of its %d keys", track->getClassName(), track->getKeyCount());
  return false;
}

// The top bit is the sign and the other 15 bits count units of 2^23, or 8388608. For example
// 0x8002 gives -16777216, and 0x8000 gives plain 0.
int64_t igCompressedAnimationSequenceQS::decodeKeyTime(uint16_t stored) {
  const int64_t magnitude = static_cast<int64_t>(stored & 0x7FFF) << 23;
  return (stored & 0x8000) ? -magnitude : magnitude;
}

// Rounds toward zero: 20000000 is stored as 2 and decodes to 16777216, so keys closer than 8388608
// can end up with the same time. Magnitudes past 0x7FFF units are clamped, which keeps them out of
// the sign bit. Negating as unsigned also handles the smallest int64_t, whose positive value does
// not fit.
uint16_t igCompressedAnimationSequenceQS::encodeKeyTime(int64_t time) {
  const uint64_t magnitude = (time < 0 ? 0 - static_cast<uint64_t>(time) : static_cast<uint64_t>(time)) >> 23;
  return static_cast<uint16_t>((time < 0 ? 0x8000 : 0) | std::min<uint64_t>(magnitude, 0x7FFF));
}

void igCompressedAnimationSequenceQS::buildFromSequence(igTransformSequence1_5* sequence) {
  const int n = sequence->getKeyCount();
  const unsigned int channels = sequence->getDrivenChannels();
  _animationDuration = static_cast<uint64_t>(sequence->_animationDuration);
  _playMode = sequence->_playMode;
  _channels = static_cast<uint8_t>(channels);
  // Slot 0 of _interpolationMethod belongs to translation and slot 1 to rotation. A channel the
  // sequence does not drive keeps its old list and method, but its bit in _channels is off, so the
  // key check passes over it.
  if (channels & kTranslationChannel) {
    _interpolationMethod[0] = sequence->_interpolationMethod[0];
    quantiseTrackKeys<Math::igVec3fList>(this, sequence->_xlateList, n, _compressedTranslationList, _translationBase,
                                         _translationRangeOverMaxUShort);
  }
  if (channels & kRotationChannel) {
    _interpolationMethod[1] = sequence->_interpolationMethod[1];
    quantiseTrackKeys<Math::igVec4fList>(this, sequence->_quatList, n, _compressedQuaternionList, _quaternionBase,
                                         _quaternionRangeOverMaxUShort);
  }
  if (!_compressedTimeList) _compressedTimeList = igUnsignedShortList::instantiateFromPool(getMemoryPool());
  // After a failed resize nothing may be written through the list's data, so the build stops here.
  if (_compressedTimeList->setCount(n, sizeof(uint16_t)) != 0) return;
  uint16_t* times = static_cast<uint16_t*>(_compressedTimeList->getData());
  for (int k = 0; k < n; ++k) times[k] = encodeKeyTime(sequence->getKeyTime(k));
  _lastTime = 1;
}

int igCompressedAnimationSequenceQS::getMatrixAt(Math::igMatrix44f& out, int64_t time) { return getMatrix(out, time); }

unsigned int igCompressedAnimationSequenceQS::getDrivenChannels() { return _channels; }

void igCompressedAnimationSequenceQS::removeTranslation() {
  // With the bit cleared, hasValuesForEveryKey no longer asks for the list released below, nor for
  // the derived class's control points. Rotation and key times are untouched.
  _channels &= ~kTranslationChannel;
  igObject::releaseIfSet(_compressedTranslationList);
  _compressedTranslationList = nullptr;
}

uint64_t igCompressedAnimationSequenceQS::getAnimationDuration() { return _animationDuration; }

void igCompressedAnimationSequenceQS::setAnimationDuration(uint64_t duration) { _animationDuration = duration; }

int igCompressedAnimationSequenceQS::getKeyCount() const {
  return _compressedTimeList ? _compressedTimeList->getCount() : 0;
}

// Only driven channels are checked, each against the length of the time list, so a list left over
// from an undriven channel cannot fail the object.
bool igCompressedAnimationSequenceQS::hasValuesForEveryKey() const {
  const int keys = getKeyCount();
  if ((_channels & kTranslationChannel) && !qsListHolds(_compressedTranslationList, keys, kTranslationValuesPerKey))
    return false;
  return !(_channels & kRotationChannel) || qsListHolds(_compressedQuaternionList, keys, kQuaternionValuesPerKey);
}

// Control points are quantised apart from the key translations, so they need a base and step of
// their own.
IG_FIELDS(igCompressedBezierAnimationSequenceQS) = {
    IG_FIELD(igObjectRefMetaField, _compressedBezierTranslationData),
    IG_FIELD(igFloatMetaField, _bezierTranslationBase),
    IG_FIELD(igFloatMetaField, _bezierTranslationRangeOverMaxUShort),
};
IG_DEFINE_META(igCompressedBezierAnimationSequenceQS, igCompressedAnimationSequenceQS,
               .fields = &igCompressedBezierAnimationSequenceQS::_fields, .libraryGuard = &igSgLibraryGuard)

void igCompressedBezierAnimationSequenceQS::buildFromSequence(igTransformSequence1_5* sequence) {
  // The plain build goes first because it sets the channels and interpolation method that
  // hasValuesForEveryKey later consults.
  igCompressedAnimationSequenceQS::buildFromSequence(sequence);
  if (!(sequence->getDrivenChannels() & kTranslationChannel) ||
      sequence->_interpolationMethod[0] != Math::IG_MATH_INTERPOLATION_BEZIER)
    return;
  // Two control points are stored per key, so 5 keys give 10 vectors; those the source lacks
  // become zero before compression.
  quantiseTrackKeys<Math::igVec3fList>(this, sequence->_interpolationDataTranslation, 2 * sequence->getKeyCount(),
                                       _compressedBezierTranslationData, _bezierTranslationBase,
                                       _bezierTranslationRangeOverMaxUShort);
}

bool igCompressedBezierAnimationSequenceQS::hasValuesForEveryKey() const {
  if (!igCompressedAnimationSequenceQS::hasValuesForEveryKey()) return false;
  // Control points are read only for Bezier translation, between keys.
  const int intervals = getKeyCount() - 1;
  // One key or none leaves no interval to interpolate, so control points may then be missing.
  if (!(_channels & kTranslationChannel) || _interpolationMethod[0] != Math::IG_MATH_INTERPOLATION_BEZIER ||
      intervals <= 0)
    return true;
  // At least, not exactly: the build also stores two points for the last key, which starts no
  // interval. With 5 keys only 4 intervals are required.
  return _compressedBezierTranslationData &&
         _compressedBezierTranslationData->getCount() >= static_cast<int64_t>(intervals) * kControlValuesPerInterval;
}

}  // namespace Gap::Sg
