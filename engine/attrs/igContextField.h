// Fields that hold the rendering context an attribute was applied to or
// owns resources in. The row names igVisualContext without registering it:
// the graphics library registers the context (and, without it, the context
// default manager registers it along with itself), so naming it here leaves
// the registration order as it is. Like a handle, the reference says where
// the state lives, not what it is, so comparisons pass over it. A row opts
// in with
//   IG_FIELD(igObjectRefMetaField, _vc).anyTarget().transient().finish(&igContextFieldRow)
#pragma once

#include "engine/attrs/igUncomparedField.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

// Finish hook of such a row.
inline void igContextFieldRow(Core::igMetaField* field) {
  static_cast<Core::igObjectRefMetaField*>(field)->_metaObject = Gfx::igVisualContext::getClassMetaStorage();
  igUncomparedFieldRow(field);
}

}  // namespace Gap::Attrs
