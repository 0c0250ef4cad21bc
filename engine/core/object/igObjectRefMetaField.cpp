/*
 * Describes a field that points at another engine object and keeps that object's reference count
 * right while the field is filled, copied, compared, read and released. Changes to a holder's
 * field mostly go through store(), which finds the slot from the holder's address and swaps the
 * pointer, with counts() deciding whether counts move along. Reading a record works on raw slots
 * instead and takes the counts at the end. The descriptor also holds a default object of its own,
 * which is counted whatever the field's flags say.
 */
#include "engine/core/object/igObjectRefMetaField.h"

#include <cstring>

#include "engine/core/io/igDirEntry.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igConstructionPlan.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// Every descriptor's setup passes the check, whichever class it is of, so
// it is in place before the first descriptor is set up.
[[maybe_unused]] const bool kSetupCheckInstalled =
    (igMetaField::_setupCheck = &igObjectRefMetaField::refuseDoubleRelease, true);

}  // namespace

IG_FIELDS(igObjectRefMetaField) = {
    // A copy of a descriptor shares the class it creates.
    IG_FIELD(igObjectRefMetaField, _metaObject)
        .uncounted()
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits),
    IG_FIELD(igBoolMetaField, _refCounted).value(true),
    IG_FIELD(igStringMetaField, _poolName),
};

IG_DEFINE_BOOTSTRAP_META(igObjectRefMetaField, igRefMetaField, .fields = &igObjectRefMetaField::_fields,
                         .initializer = &igObjectRefMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

igObjectRefMetaField::igObjectRefMetaField(const igObjectRefMetaField& source)
    : igRefMetaField(source), _metaObject(source._metaObject), _refCounted(source._refCounted) {
  // Without this count, the original and the copy would both give back the same single count on
  // the default object.
  igObject::addRefIfSet(getDefaultObject());
}

// --- Lifetime of the descriptor ------------------------------------------------------

void igObjectRefMetaField::userInitialize(bool fromFile) {
  igRefMetaField::userInitialize(fromFile);
  setDefault(nullptr);
}

void igObjectRefMetaField::userRelease() {
  // The test matters because setDefaultObject() allocates default storage when there is none,
  // which would be pointless in a descriptor being released.
  if (_default) setDefaultObject(nullptr);
  igRefMetaField::userRelease();
}

void igObjectRefMetaField::userDeepCopy(igObject* source) {
  igRefMetaField::userDeepCopy(source);
  // Must follow the base copy, so that getDefaultObject() reads the default this descriptor ends
  // up with.
  igObject::addRefIfSet(getDefaultObject());
}

void igObjectRefMetaField::userShallowCopy(igObject* source) {
  igRefMetaField::userShallowCopy(source);
  igObject::addRefIfSet(getDefaultObject());
}

void igObjectRefMetaField::userPostRead() {
  igRefMetaField::userPostRead();
  refuseDoubleRelease(this);
}

// Runs for descriptors of other classes too, which the cast filters out. With both flags set, a
// target would hold one count from store() while destructField() and releaseField() each gave one
// back. Clearing `_destruct` leaves counts() true, so stores go on counting as before.
void igObjectRefMetaField::refuseDoubleRelease(igMetaField* field) {
  auto* reference = igFieldAs<igObjectRefMetaField>(field);
  if (!reference || !reference->_refCounted || !reference->_destruct) return;
  const char* className = reference->_parentMetaObject ? reference->_parentMetaObject->getName() : nullptr;
  const char* fieldName = reference->getFieldName();
  igReportError(
      "%s::%s: an object reference cannot be both counted and destructed (it would be released twice); "
      "_destruct is cleared",
      className ? className : "", fieldName ? fieldName : "");
  reference->_destruct = false;
}

void igObjectRefMetaField::destroyWithoutMeta() {
  _poolName.release();
  igRefMetaField::destroyWithoutMeta();
}

// --- Storing ---------------------------------------------------------------------------

void igObjectRefMetaField::store(void* object, int index, igObject* target, bool counted) {
  void* address = getFieldAddress(object);
  igObject* old = objectAt(address, index);
  // The new target is retained before the old one is released because they may be the same object:
  // a sole count goes 1, 2, 1, whereas releasing first would destroy the object just stored.
  if (counted) igObject::addRefIfSet(target);
  setPointerAt(address, index, target);
  if (counted) igObject::releaseIfSet(old);
}

void igObjectRefMetaField::assign(void* object, igObject* target) { store(object, 0, target, counts()); }

void igObjectRefMetaField::dropTargets(void* object) {
  for (int i = 0; i < elementCount(); ++i) store(object, i, nullptr, counts());
}

// Counts the target regardless of `_refCounted`, and sets element 0 only. If default storage
// cannot be allocated, it returns before taking a count, so the caller's object is untouched.
void igObjectRefMetaField::setDefaultObject(igObject* target) {
  igConstructionPlan::invalidate();
  if (!_default) allocateDefault();
  if (!_default) return;
  igObject* old = objectAt(_default, 0);
  igObject::addRefIfSet(target);
  setPointerAt(_default, 0, target);
  igObject::releaseIfSet(old);
}

void igObjectRefMetaField::setPoolName(const char* text) { _poolName.adopt(igInternShared(text)); }

void igObjectRefMetaField::setValue(void* object, const void* source) { assign(object, objectAt(source, 0)); }

// --- Holder lifetime -------------------------------------------------------------------

igMemoryPool* igObjectRefMetaField::constructionPool(void* object) {
  const char* name = getPoolName();
  if (name && *name)
    if (igMemoryPool* named = igGetMemoryPoolByName(name)) return named;
  // The holder's address is taken as an igObject, so this may only be called for fields of engine
  // objects.
  return static_cast<igObject*>(object)->getMemoryPool();
}

void igObjectRefMetaField::initializeField(void* object) {
  if (!_construct) return;
  holdConstructed(object, igMetaObject::createInstance(_metaObject, constructionPool(object)));
}

// Expects a target that still has its creation count: for a counting field assign() raises it from
// 1 to 2 and the release brings it back to 1. A null target just clears the field.
void igObjectRefMetaField::holdConstructed(void* object, igObject* target) {
  assign(object, target);
  // The field holds the only count once it counts its own.
  if (target && counts()) target->release();
}

// Works on the targets in place and leaves the pointers alone, so other holders of the same object
// see the reset too.
void igObjectRefMetaField::resetFromDefault(void* object) {
  for (int i = 0; i < elementCount(); ++i)
    if (igObject* target = getTarget(object, i)) target->resetFields();
}

void igObjectRefMetaField::resetFromDefaultBits(void* object) { assign(object, getDefaultObject()); }

// Gives back the counts but leaves the pointers in the slots, unlike dropTargets(), so it must not
// run twice on one holder.
void igObjectRefMetaField::destructField(void* object) {
  if (!_destruct) return;
  for (int i = 0; i < elementCount(); ++i) igObject::releaseIfSet(getTarget(object, i));
}

void igObjectRefMetaField::releaseField(void* object) {
  // Tests `_refCounted` and not counts(): what a `_destruct` field holds is given back by
  // destructField().
  if (_refCounted)
    for (int i = 0; i < elementCount(); ++i) igObject::releaseIfSet(getTarget(object, i));
  igRefMetaField::releaseField(object);
}

// --- Copies ------------------------------------------------------------------------------

void igObjectRefMetaField::copyElement(void* destination, void* source, int index, bool deep, bool counted) {
  igObject* to = getTarget(destination, index);
  igObject* from = getTarget(source, index);
  // The same object on both sides (or none) is already a copy of itself.
  if (to == from) return;
  // Class descriptions are shared, neither copied nor copied into. A
  // reference that counts nothing points at an object owned elsewhere: with
  // nothing to copy into, the copy shares it (a new copy would have no owner).
  if (igMetaObject::isClassDescription(from) || igMetaObject::isClassDescription(to) || (!to && !counted)) {
    store(destination, index, from, counted);
    return;
  }
  // With an object on both sides, the contents are copied into the existing one. The slot and its
  // count stay as they are, and whoever else holds that object sees the new contents.
  if (to && from) {
    if (deep)
      to->deepCopy(from);
    else
      to->shallowCopy(from);
  } else if (from) {
    // If no copy could be made, the store below puts null in the slot and drops nothing else.
    igObject* copy = from->createCopy(deep ? 1 : 0);
    store(destination, index, copy, counted);
    // A counting field holds the copy by its own count; an uncounted one
    // keeps the creation count.
    if (copy && counted) copy->release();
  } else {
    // Only a destination with a target and a source without one gets here; a counting field gives
    // back its old target.
    store(destination, index, nullptr, counted);
  }
}

void igObjectRefMetaField::copyDeep(void* destination, void* source) {
  copyElement(destination, source, 0, true, counts());
}

void igObjectRefMetaField::copyShallow(void* destination, void* source) {
  copyElement(destination, source, 0, false, counts());
}

void igObjectRefMetaField::copyBits(void* destination, void* source) { assign(destination, getTarget(source)); }

// The source plays no part: the destination's own targets are reset.
void igObjectRefMetaField::copyReset(void* destination, void*) { resetFromDefault(destination); }

// --- Printing, walks, comparison -------------------------------------------------------------

void igObjectRefMetaField::printField(void* object, int depth, const char* prefix) {
  igRefMetaField::printField(object, depth, prefix);
  igObject* target = getTarget(object);
  if (depth != 0 && target) target->dump(depth, prefix);
}

// The callback is handed to each target for that target's fields; it is not called here with the
// target itself.
void igObjectRefMetaField::traverseReferences(void* object, igObject::FieldCallback callback, void* userData) {
  for (int i = 0; i < elementCount(); ++i)
    if (igObject* target = getTarget(object, i)) target->forEachField(callback, userData);
}

bool igObjectRefMetaField::isAlikeElement(void* a, void* b, int index, int method) {
  igObject* first = getTarget(a, index);
  igObject* second = getTarget(b, index);
  if (first == second) return true;
  if (!first || !second) return false;
  // Both objects exist from here on. A method other than deep or shallow compares exactly.
  switch (method) {
    case kAlikeDeep:
      return first->isAlikeDeep(second) != 0;
    case kAlikeShallow:
      return first->isAlikeShallow(second) != 0;
    default:
      return first->isAlikeExactly(second) != 0;
  }
}

bool igObjectRefMetaField::isAlikeExactly(void* a, void* b) { return isAlikeElement(a, b, 0, kAlikeExactly); }

bool igObjectRefMetaField::isAlikeDeep(void* a, void* b) { return isAlikeElement(a, b, 0, kAlikeDeep); }

bool igObjectRefMetaField::isAlikeShallow(void* a, void* b) { return isAlikeElement(a, b, 0, kAlikeShallow); }

// --- Records and clones ----------------------------------------------------------------------

int igObjectRefMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  // `memory` is the address of the slots themselves, not of the holder. The order is to fill the
  // slots, check the classes, then count, so a rejected object never receives a count.
  const int count = elementCount();
  int bytes = readReferences(memory, buffer, directory, swap, count, igDirEntry::kObjectRef);
  // Every user of the field calls its class's operations on the target: an
  // object of another class fails the record (and so the read).
  for (int i = 0; i < count; ++i) {
    igObject* target = objectAt(memory, i);
    // Null references pass, and without a `_metaObject` there is no class to check against.
    if (!target || !_metaObject || target->isOfType(_metaObject)) continue;
    const char* holder = _parentMetaObject ? _parentMetaObject->getName() : nullptr;
    const char* name = getFieldName();
    igReportError("%s::%s: the file gives a %s where a %s belongs", holder ? holder : "", name ? name : "",
                  target->getMeta()->getName(), _metaObject->getName());
    // Written directly because no count has been taken yet; store() would release one the field
    // does not hold.
    setPointerAt(memory, i, nullptr);
    // The loop goes on, so one bad element fails the record while the others are still checked and
    // kept.
    bytes = -1;
  }
  // Runs after a failure as well, since the holder will later release whatever targets remain in
  // the slots.
  if (counts())
    for (int i = 0; i < count; ++i) igObject::addRefIfSet(objectAt(memory, i));
  return bytes;
}

void igObjectRefMetaField::retainReference(void* object) {
  if (_refCounted) igObject::addRefIfSet(getTarget(object));
}

// Gives back one count, as taken by retainReference(). At a count of 2 the object survives and the
// slot still points at it; at 1 the slot is nulled first, and the release works from the pointer
// read beforehand.
void igObjectRefMetaField::releaseReference(void* object) {
  igObject* target = getTarget(object);
  if (!_refCounted || !target) return;
  // The last count destroys the object: the field lets go of it first.
  if (target->getRefCount() <= 1) setPointerAt(getFieldAddress(object), 0, nullptr);
  target->release();
}

}  // namespace Gap::Core
