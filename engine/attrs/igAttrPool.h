// The shared-attribute pool: one shared instance per distinct value of each
// attribute class, so that equal render state is one object. Callers hand in
// an attribute and receive the pooled attribute of equal value. Classes that
// own rendering-context resources are never shared.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igMetaObjectList;
}

namespace Gap::Attrs {

class igAttr;
class igAttrList;
class igAttrListList;

class igAttrPool : public Core::igObject {
  IG_DECLARE_META(igAttrPool)

 public:
  // The process-wide pool, created on the first call (Static memory pool).
  static igAttrPool* getInstance();
  // Drops the process-wide reference (at Core shutdown).
  static void releaseInstance();

  // Answers, with a reference added, the pooled attribute alike to the given
  // one by shallow comparison; the first of its value becomes a shallow copy
  // made in the pool's memory pool. An attribute of a class never shared
  // comes back itself. Null for null; the given attribute is never modified.
  igAttr* findOrInsert(igAttr* attr);
  // Marks a class as never shared (once).
  void addNonSharableClass(Core::igMetaObject* meta);

  // After the fields' reset: the classes that own or bind rendering-context
  // resources are marked never shared.
  void userReset(bool fresh) override;

  // Classes that have a pool list, ascending by meta-object address.
  Core::igMetaObjectList* _metaList;
  // Classes never shared, ascending by meta-object address.
  Core::igMetaObjectList* _nonSharableMetaList;
  // Parallel to `_metaList`: entry k holds the pooled attributes of class k.
  igAttrListList* _attributeList;

 private:
  static void setupClass();
};

}  // namespace Gap::Attrs
