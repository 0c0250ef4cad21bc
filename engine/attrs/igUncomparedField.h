// Fields that comparisons pass over: a rendering-context handle or the
// context that owns it says where the state lives, not what it is, so two
// attributes of equal state compare alike whatever handles they hold. A row
// opts in with
//   IG_FIELD(igIntMetaField, _texId).value(-1).transient().finish(&igUncomparedFieldRow)
#pragma once

#include "engine/core/object/igMetaField.h"

namespace Gap::Attrs {

// Finish hook of such a row: every comparison of the field answers alike.
inline void igUncomparedFieldRow(Core::igMetaField* field) {
  field->_isAlikeExactlyMethod = Core::igMetaField::kAlikeAlways;
  field->_isAlikeDeepMethod = Core::igMetaField::kAlikeAlways;
  field->_isAlikeShallowMethod = Core::igMetaField::kAlikeAlways;
}

}  // namespace Gap::Attrs
