// Render packages: one geometry with the attribute state it is drawn with,
// collected by the sorter during a drawing pass and reused from pass to pass.
#pragma once

#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectPool.h"

namespace Gap::Attrs {
class igNonRefCountedAttrList;
}

namespace Gap::Sg {

// Packages owned by a pool: the list never changes their counts.
class igRenderPackageList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_META(igRenderPackageList)

 public:
  // igRenderPackage.
  Core::igMetaObject* getElementMeta() override;
};

class igRenderPackage : public Core::igObject {
  IG_DECLARE_META(igRenderPackage)

 public:
  // The attribute state captured for this package.
  Attrs::igNonRefCountedAttrList* _stateAttrs;
  // The state list the package is drawn with: its own, or the previous
  // package's when the state did not change (not counted).
  Attrs::igNonRefCountedAttrList* _cachedStateAttrs;
  Attrs::igNonRefCountedAttrList* _geomAttrs;
  // Travels with `_cachedStateAttrs`.
  void* _sortingCache;
  // Squared eye-space distance the sort orders by.
  float _distance;
  // The packages gathered under a compound package.
  igRenderPackageList* _theMass;
};

// Handed out by the sorter; grown when every package is in use, all given
// back at the start of a pass.
class igRenderPackagePool : public Core::igObjectPool {
  IG_DECLARE_META(igRenderPackagePool)
};

}  // namespace Gap::Sg
