/*
 * Keeps a group's visibility mask as long as its child list.
 */
#include "engine/sg/igSwitch.h"

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igSwitch) = {
    IG_FIELD(igObjectRefMetaField, _childMask).constructed(),
};
IG_DEFINE_META(igSwitch, igGroup, .fields = &igSwitch::_fields, .libraryGuard = &igSgLibraryGuard)

bool igSwitch::insertChild(int index, igNode* child) {
  const bool inserted = igGroup::insertChild(index, child);
  // Done after the base call, so the count is the one the insertion left; the mask is resized
  // whether or not the child was inserted.
  if (_childMask) _childMask->setBitCount(static_cast<unsigned int>(getChildCount()));
  return inserted;
}

bool igSwitch::isSpecialGroup() { return true; }

}  // namespace Gap::Sg
