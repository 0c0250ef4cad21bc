// The sorter: collects the visible geometry of a drawing pass in render
// packages, groups them (drawn first, opaque, transparent), orders them and
// builds the display lists the caller draws.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igIntList;
class igMetaEnum;
}  // namespace Gap::Core
namespace Gap::Attrs {
class igCullFaceAttr;
class igDepthWriteStateAttr;
class igDisplayListAttr;
class igNonRefCountedAttrList;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igAttrStackManager;
class igGeometry;
class igRenderPackage;
class igRenderPackageList;
class igRenderPackagePool;

// How a package's eye distance is measured.
enum DISTANCE_SORT_MODE : int {
  // x² + y² + z² of the geometry's bound centre in eye space.
  DISTANCE_SORT_DEFAULT = 0,
  // z² only.
  DISTANCE_SORT_Z = 1,
};

class igSorter : public Core::igObject {
  IG_DECLARE_META(igSorter)

 public:
  static Core::igMetaEnum* getDISTANCE_SORT_MODEMetaEnum();

  // `_mode` bits of the three sort kinds (igCommonTraversal::setSortMode).
  static constexpr int kSortFirst = 0x100;
  static constexpr int kSortOpaque = 0x200;
  static constexpr int kSortTransparent = 0x400;
  static constexpr int kSortLowBits = 0x3;

  // A fresh sorter: `_dlist` holds `_lightAttrs` then `_dlistInFirst`, the
  // depth-write attribute disables writing, the cull-face pair culls front
  // then back, and the empty package stands in its own list at index 0.
  void userInitialize(bool fromFile) override;

  // --- Virtual operations after igObject's -----------------------------------
  // Builds and answers the whole display list.
  virtual Attrs::igDisplayListAttr* sort(igAttrStackManager* manager);
  virtual Attrs::igDisplayListAttr* getFirstDisplayList();
  virtual Attrs::igDisplayListAttr* getOpaqueDisplayList();
  virtual Attrs::igDisplayListAttr* getTransparentDisplayList();
  // Empties the package lists and display lists for a new pass.
  virtual void reset();

  Attrs::igDisplayListAttr* _dlist;
  Attrs::igDisplayListAttr* _dlistInFirst;
  Attrs::igDisplayListAttr* _dlistFirst;
  Attrs::igDisplayListAttr* _dlistOpaque;
  Attrs::igDisplayListAttr* _dlistTransp;
  int _mode;
  igRenderPackagePool* _renderPackagePool;
  Attrs::igNonRefCountedAttrList* _tmpAttrs;
  igRenderPackageList* _transpPackages;
  igRenderPackageList* _opaquePackages;
  igRenderPackageList* _firstPackages;
  Attrs::igDisplayListAttr* _lightAttrs;
  Attrs::igDisplayListAttr* _firstAttrs;
  Attrs::igDisplayListAttr* _transpAttrs;
  Attrs::igDisplayListAttr* _opaqueAttrs;
  Core::igIntList* _firstPackageIndices;
  Core::igIntList* _transpPackageIndices;
  Core::igIntList* _opaquePackageIndices;
  Attrs::igDepthWriteStateAttr* _depthWriteDisable;
  Attrs::igCullFaceAttr* _cullFaceFront;
  Attrs::igCullFaceAttr* _cullFaceBack;
  int _transparencyDrawMode;
  igRenderPackage* _emptyRenderPackage;
  igRenderPackageList* _emptyRenderPackageList;
  Core::igIntList* _emptyRenderPackageIndices;
  Attrs::igDisplayListAttr* _lastEmptyRenderPackageAttrs;
  Attrs::igDisplayListAttr* _firstEmptyRenderPackageAttrs;
  Attrs::igDisplayListAttr* _transpEmptyRenderPackageAttrs;
  Attrs::igDisplayListAttr* _opaqueEmptyRenderPackageAttrs;
  igGeometry* _emptyGeometry;
  Core::igIntList* _curList;
  Core::igIntList* _prevList;
  bool _isCompoundPackageOpen;
  bool _isCompoundPackageTransparent;
  bool _isCompoundPackageFirst;
  igRenderPackage* _compoundPackage;
  int _compoundPackageNestCount;
  // Not counted.
  igRenderPackage* _cachedPackage;
  bool _outputCreated;
  DISTANCE_SORT_MODE _distanceMode;
  bool _printOutputState;
};

}  // namespace Gap::Sg
