/*
 * Implements a group node that carries a list of attributes, and edits that list through small
 * forwarding methods. The list is a counted reference that can be swapped whole with
 * setAttributes.
 */
#include "engine/sg/igAttrSet.h"

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igAttrSet) = {
    IG_FIELD(igObjectRefMetaField, _attributes).constructed().shallowCopy(igMetaField::kCopyShallow),
    IG_FIELD(igBoolMetaField, _trigger),
};
IG_DEFINE_META(igAttrSet, igGroup, .fields = &igAttrSet::_fields, .libraryGuard = &igSgLibraryGuard)

void igAttrSet::releaseResources() {
  // A set without a list has nothing to give back, and empty entries are skipped.
  if (!_attributes) return;
  for (int i = 0; i < _attributes->getCount(); ++i)
    if (auto* attribute = static_cast<Attrs::igAttr*>(_attributes->get(i))) attribute->releaseResources();
}

void igAttrSet::setAttributes(Attrs::igAttrList* attributes) {
  // The new list is retained before the old one is released, so passing the current list again
  // cannot destroy it.
  addRefIfSet(attributes);
  releaseIfSet(_attributes);
  _attributes = attributes;
}

// This and the other edit methods use the list without a null check, so they need a non-null one
// to be set.
void igAttrSet::setAttr(int index, Attrs::igAttr* attribute) { _attributes->set(index, attribute); }

void igAttrSet::appendAttr(Attrs::igAttr* attribute) { _attributes->append(attribute); }

int igAttrSet::removeAttr(Attrs::igAttr* attribute) { return _attributes->remove(attribute); }

void igAttrSet::removeAttrByIndex(int index) { _attributes->removeRange(index, 1); }

void igAttrSet::setTrigger(bool trigger) { _trigger = trigger; }

IG_DEFINE_SG_OBJECT_LIST(igNonRefCountedAttrSetList, igNonRefCountedObjectList, igAttrSet)

}  // namespace Gap::Sg
