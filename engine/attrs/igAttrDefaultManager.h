// Default managers: supply a default attribute of any attribute class, either
// with the class's defaults or with a rendering context's current state.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {
class igVisualContext;
}

namespace Gap::Attrs {

class igAttrDefaultManager : public Core::igObject {
  IG_DECLARE_META(igAttrDefaultManager)

 public:
  // Answers a new default attribute of a class (one reference), or null.
  virtual Core::igObject* createDefault(Core::igMetaObject* meta, short unit) = 0;
};

// Defaults carrying their class's field defaults.
class igGenericAttrDefaultManager : public igAttrDefaultManager {
  IG_DECLARE_META(igGenericAttrDefaultManager)

 public:
  // A new instance of the class in the default memory pool; the unit is
  // ignored. Null for a null class.
  Core::igObject* createDefault(Core::igMetaObject* meta, short unit) override;
};

// Defaults carrying the current state of a rendering context.
class igVisualContextAttrDefaultManager : public igAttrDefaultManager {
  IG_DECLARE_META(igVisualContextAttrDefaultManager)

 public:
  // A new attribute in the manager's memory pool, set to the unit and
  // captured from `_visualContext`. Null for a null class, for a manager
  // without context, and for a class not derived from igAttr.
  Core::igObject* createDefault(Core::igMetaObject* meta, short unit) override;

  Gfx::igVisualContext* _visualContext;
};

}  // namespace Gap::Attrs
