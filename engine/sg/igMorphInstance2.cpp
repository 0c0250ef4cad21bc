/*
 * Selects the coefficients that matter and passes them to a morphed-geometry attribute, which has
 * a fixed number of target slots. With a sequence, update resets the coefficients, evaluates the
 * sequence into them and calls updateMorphGeometry; without one, values from setCoefficient are
 * passed on as they stand. A second list remembers the values last passed on, so the attribute is
 * marked dirty when something differs. The two lists are meant to have equal lengths, which
 * userResolve and setCoefficientCount establish.
 */
#include "engine/sg/igMorphInstance2.h"

#include <cmath>
#include <limits>

#include "engine/attrs/igMorphedGeometryAttr2.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igMorphSequence.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// Stands for "not passed on yet". Using 0 instead would make a coefficient of 0 look unchanged on
// the first pass.
constexpr float kNeverPassed = std::numeric_limits<float>::max();

float* morphValues(igFloatList* list) { return static_cast<float*>(list->getData()); }

}  // namespace

IG_FIELDS(igMorphInstance2) = {
    IG_FIELD(igObjectRefMetaField, _coefficientList).constructed(),
    IG_FIELD(igObjectRefMetaField, _morphSequence),
    IG_FIELD(igObjectRefMetaField, _morphGeometry),
    IG_FIELD(igBoolMetaField, _normalizeNormalsState),
    IG_FIELD(igBoolMetaField, _initTimeOffset).transient(),
    IG_FIELD(igLongMetaField, _timeOffset).transient(),
    IG_FIELD(igObjectRefMetaField, _oldCoefficientList).constructed().transient(),
};
IG_DEFINE_META(igMorphInstance2, igGeometry, .fields = &igMorphInstance2::_fields, .libraryGuard = &igSgLibraryGuard)

void igMorphInstance2::userResolve() {
  igGeometry::userResolve();
  if (!_coefficientList || !_oldCoefficientList) return;
  const int count = _coefficientList->getCount();
  // The remembered list is transient, so its length is taken from the coefficients here.
  if (_oldCoefficientList->setCount(count, igFloatList::kElementSize) != 0) return;
  for (int i = 0; i < count; ++i) morphValues(_oldCoefficientList)[i] = kNeverPassed;
}

bool igMorphInstance2::canApplyTransform() { return false; }

void igMorphInstance2::setCoefficientCount(int n) {
  if (n < 0 || !_coefficientList || !_oldCoefficientList) return;
  // If only the second resize fails, the lists differ in length; updateMorphGeometry copes by
  // treating entries without a remembered value as changed.
  if (_coefficientList->setCount(n, igFloatList::kElementSize) != 0 ||
      _oldCoefficientList->setCount(n, igFloatList::kElementSize) != 0)
    return;
  // Values set before a resize are lost, even when n equals the old count.
  resetCoefficients();
}

int igMorphInstance2::getCoefficientCount() { return _coefficientList ? _coefficientList->getCount() : 0; }

void igMorphInstance2::resetCoefficients() {
  // Each list is walked by its own count, since either may be missing or shorter.
  for (int i = 0; _coefficientList && i < _coefficientList->getCount(); ++i) morphValues(_coefficientList)[i] = 0.0f;
  for (int i = 0; _oldCoefficientList && i < _oldCoefficientList->getCount(); ++i)
    morphValues(_oldCoefficientList)[i] = kNeverPassed;
}

void igMorphInstance2::setCoefficient(int index, float value) {
  if (index >= 0 && index < getCoefficientCount()) morphValues(_coefficientList)[index] = value;
}

float igMorphInstance2::getCoefficient(int index) {
  return index >= 0 && index < getCoefficientCount() ? morphValues(_coefficientList)[index] : 0.0f;
}

// Packs the coefficients that count into consecutive slots. From {0, 0.5, 0, -0.25}, slot 0 gets
// target 1 with 0.5, slot 1 gets target 3 with -0.25, and the target count becomes 2.
void igMorphInstance2::updateMorphGeometry() {
  const int count = getCoefficientCount();
  const int remembered = _oldCoefficientList ? _oldCoefficientList->getCount() : 0;
  bool changed = false;
  int targets = 0;
  for (int j = 0; j < count; ++j) {
    const float value = morphValues(_coefficientList)[j];
    // The magnitude is tested, so negative weights are kept. Once the slots are full, later
    // coefficients are still compared and remembered below.
    if (std::fabs(value) > 5e-7f && targets < Attrs::igMorphedGeometryAttr2::kMaxTargets) {
      if (_morphGeometry) {
        _morphGeometry->setTarget(targets, j);
        _morphGeometry->setCoefficient(targets, value);
      }
      ++targets;
    }
    if (j < remembered) {
      // Compared before it is overwritten, and for skipped values too: a coefficient falling from
      // 0.5 to 0 must still mark the attribute.
      float& old = morphValues(_oldCoefficientList)[j];
      if (old != value) changed = true;
      old = value;
    } else {
      changed = true;
    }
  }
  if (!_morphGeometry) return;
  if (changed) _morphGeometry->_isDirty = true;
  _morphGeometry->setTargetCount(targets);
}

void igMorphInstance2::update(int64_t time) {
  auto* sequence = _morphSequence && _morphSequence->isOfType(igMorphSequence::getClassMeta())
                       ? static_cast<igMorphSequence*>(_morphSequence)
                       : nullptr;
  if (sequence) {
    // The first update after the request becomes time zero: if it comes at 5 s, the sequence is
    // evaluated at 0 then and at 1 s when the time is 6 s.
    if (_initTimeOffset) {
      _timeOffset = time;
      _initTimeOffset = false;
    }
    // evaluate leaves entries without track data untouched, so without this reset they would keep
    // old values instead of 0.
    resetCoefficients();
    sequence->evaluate(_coefficientList,
                       static_cast<int64_t>(static_cast<uint64_t>(time) - static_cast<uint64_t>(_timeOffset)));
  }
  updateMorphGeometry();
  if (sequence && _morphGeometry) _morphGeometry->_isDirty = true;
}

void igMorphInstance2::setMorphSequence(igMorphSequenceSource* sequence, bool keepTimeOffset) {
  // Referenced before the old one is released, so setting the same sequence again is harmless.
  if (sequence) sequence->addRef();
  igObject::releaseIfSet(_morphSequence);
  _morphSequence = sequence;
  // True makes the next update with a sequence start it from the beginning; false plays it against
  // the time passed to update, with no offset.
  if (keepTimeOffset) {
    _initTimeOffset = true;
  } else {
    _initTimeOffset = false;
    _timeOffset = 0;
  }
}

IG_DEFINE_SG_OBJECT_LIST(igMorphInstance2List, Core::igObjectList, igMorphInstance2)

IG_FIELDS(igMorphInstance2Info) = {
    IG_FIELD(igObjectRefMetaField, _morphInstance2List).constructed(),
    IG_FIELD(igObjectRefMetaField, _morphSequenceStringMap).constructed(),
};
IG_DEFINE_META(igMorphInstance2Info, Core::igInfo, .fields = &igMorphInstance2Info::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igMorphInstance2Info::addMorphSequence(const char* name, igObject* sequence) {
  if (_morphSequenceStringMap) _morphSequenceStringMap->add(name, sequence);
}

igObject* igMorphInstance2Info::findMorphSequence(const char* name) {
  return _morphSequenceStringMap ? _morphSequenceStringMap->find(name) : nullptr;
}

igObject* igMorphInstance2Info::getMorphSequence(int index) {
  return _morphSequenceStringMap ? _morphSequenceStringMap->getObjectAt(index) : nullptr;
}

int igMorphInstance2Info::getMorphSequenceCount() {
  return _morphSequenceStringMap ? _morphSequenceStringMap->getCount() : 0;
}

}  // namespace Gap::Sg
