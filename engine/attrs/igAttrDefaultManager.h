// Default managers: supply a default attribute of any attribute class, either
// with the class's defaults or with a rendering context's current state.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {
class igVisualContext;
}

namespace Gap::Attrs {

class igAttr;

class igAttrDefaultManager : public Core::igObject {
  IG_DECLARE_META(igAttrDefaultManager)

 public:
  // Answers the shared default attribute of a class at a unit, with a
  // reference added: the default this manager creates, as the attribute
  // pool holds it (a class never shared gives the new default itself).
  // Null when no default is made or the default is not an attribute.
  virtual igAttr* getDefault(Core::igMetaObject* meta, short unit);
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
