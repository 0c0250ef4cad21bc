/*
 * Implements two stacks of object pointers over a growable data list, one that holds a reference
 * to each of its objects and one that leaves ownership elsewhere. Since the block's field is
 * uncounted in both, the counting stack takes references itself on push, resolve and shallow copy,
 * and gives them back on pop and release. The volume, volume list and matrix list stacks are
 * non-counting and add just the registration of their element classes.
 */
#include "engine/utils/igObjectStacks.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igVolume.h"
#include "engine/math/igVolumeLists.h"
#include "engine/utils/igStacks.h"
#include "engine/utils/igValueObjectLists.h"

namespace Gap::Utils {

using namespace Core;

// The stacks count (or do not count) their elements themselves, so the
// block's field holds no references of its own.
IG_FIELDS(igObjectStack) = {
    IG_INHERITED(igMemoryRefMetaField, _data).element<igObjectRefMetaField>().uncounted(),
};
IG_DEFINE_META(igObjectStack, igDataList, .fields = &igObjectStack::_fields)

// Its objects are owned elsewhere, so a deep copy points at the same
// objects (a copy of one would have no owner).
IG_FIELDS(igNonRefCountedObjectStack) = {
    IG_INHERITED(igMemoryRefMetaField, _data)
        .element<igObjectRefMetaField>()
        .uncounted()
        .deepCopy(igMetaField::kCopyShallow),
};
IG_DEFINE_META(igNonRefCountedObjectStack, igDataList, .fields = &igNonRefCountedObjectStack::_fields)

// Each registers the class of what it is made to hold.
namespace {
const igClassFunction kVolumeStackDependencies[] = {&Math::igVolume::registerClass, nullptr};
const igClassFunction kVolumeListStackDependencies[] = {&Math::igVolumeList::registerClass, nullptr};
const igClassFunction kMatrixObjectListStackDependencies[] = {&igNonRefCountedMatrixObjectList::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igVolumeStack, igNonRefCountedObjectStack, .dependencies = kVolumeStackDependencies)
IG_DEFINE_META(igVolumeListStack, igNonRefCountedObjectStack, .dependencies = kVolumeListStackDependencies)
IG_DEFINE_META(igNonRefCountedMatrixObjectListStack, igNonRefCountedObjectStack,
               .dependencies = kMatrixObjectListStackDependencies)

// --- igObjectStack ---------------------------------------------------------------------

void igObjectStack::userRelease() {
  igDataList::userRelease();
  for (int i = 0; i < _count; ++i) igObject::releaseIfSet(element(i));
  // The references have been given back, so the count drops to 0 to keep a later pass from
  // releasing the same elements again.
  _count = 0;
}

void igObjectStack::userResolve() {
  igDataList::userResolve();
  // Pointers that arrive with a loaded block bypass push, so their references are taken here to
  // balance the later releases.
  for (int i = 0; i < _count; ++i) igObject::addRefIfSet(element(i));
}

void igObjectStack::userShallowCopy(igObject* source) {
  igDataList::userShallowCopy(source);
  // The copy now shares its objects with the source, and each stack must hold a reference of its
  // own.
  for (int i = 0; i < _count; ++i) igObject::addRefIfSet(element(i));
}

void igObjectStack::trimMemory() { trimToCount(kElementSize); }

void igObjectStack::push(igObject* object) {
  const int i = detail::igStackGrowByOne(this, kElementSize);
  // Leaving before the object is counted keeps a failed push from holding a reference that no pop
  // would give back.
  if (i < 0) return;
  igObject::addRefIfSet(object);
  element(i) = object;
}

void igObjectStack::pop() {
  if (_count <= 0) return;
  // The entry leaves the stack before its release, so if that destroys the object, code run by the
  // destruction no longer finds it here.
  --_count;
  igObject::releaseIfSet(element(_count));
}

// The stack must not be empty: a count of 0 would address element -1.
igObject* igObjectStack::top() const { return element(_count - 1); }

// --- igNonRefCountedObjectStack ----------------------------------------------------------

void igNonRefCountedObjectStack::trimMemory() { trimToCount(kElementSize); }

void igNonRefCountedObjectStack::push(igObject* object) {
  const int i = detail::igStackGrowByOne(this, kElementSize);
  if (i >= 0) element(i) = object;
}

void igNonRefCountedObjectStack::pop() {
  // Lowering the count is enough, since this stack holds no reference to give back.
  if (_count > 0) --_count;
}

igObject* igNonRefCountedObjectStack::top() const { return element(_count - 1); }

}  // namespace Gap::Utils
