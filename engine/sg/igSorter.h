// The sorter: collects the visible geometry of a drawing pass in render
// packages, groups them (drawn first, opaque, transparent), orders them and
// builds the display lists the caller draws.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igIntList;
class igMetaEnum;
}  // namespace Gap::Core
namespace Gap::Math {
struct igVec3f;
}  // namespace Gap::Math
namespace Gap::Attrs {
class igAttr;
class igCullFaceAttr;
class igDepthWriteStateAttr;
class igDisplayListAttr;
class igNonRefCountedAttrList;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igAttrStackManager;
class igGeometry;
class igLightSet;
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

  // `_mode` bits.
  static constexpr int kCollectTransparent = 0x1;
  static constexpr int kCollectOpaque = 0x2;
  static constexpr int kTransparentFarToNear = 0x4;
  static constexpr int kTransparentByKey = 0x8;
  static constexpr int kOpaqueNearToFar = 0x10;
  static constexpr int kOpaqueByKeyCoherent = 0x20;
  static constexpr int kOpaqueByKeyThenNear = 0x40;
  static constexpr int kAllTransparent = 0x80;
  // The three sort kinds of igCommonTraversal::setSortMode: separate lists.
  static constexpr int kSortFirst = 0x100;
  static constexpr int kSortOpaque = 0x200;
  static constexpr int kSortTransparent = 0x400;
  static constexpr int kSortLowBits = 0x3;

  // A fresh sorter: `_dlist` holds `_lightAttrs` then `_dlistInFirst`, the
  // depth-write attribute disables writing, the cull-face pair culls front
  // then back, and the empty package stands in its own list at index 0.
  void userInitialize(bool fromFile) override;

  // --- Virtual operations after igObject's -----------------------------------
  // Builds the pass's lists once (later calls answer the same list until
  // reset): the walk-order output, the opaque group, the transparent group,
  // the closing stream and the default clear attribute; the first group
  // goes into `_dlistInFirst`, and groups with their kind's bit into their
  // separate lists. Answers the whole list.
  virtual Attrs::igDisplayListAttr* sort(igAttrStackManager* manager);
  virtual Attrs::igDisplayListAttr* getFirstDisplayList();
  virtual Attrs::igDisplayListAttr* getOpaqueDisplayList();
  virtual Attrs::igDisplayListAttr* getTransparentDisplayList();
  // Starts a pass: drops an open compound package, gives every package
  // back and empties the output lists. The sort orders stay (coherent key
  // sorting reuses them).
  virtual void reset();

  // Takes a drawable geometry with the stacks' current state: straight into
  // `_dlist` (the state changes since the last flush, then its draws) when
  // nothing collects it, else into a render package of its group. `centre`
  // is its eye-space centre; without one the bound's centre goes through the
  // top model-view matrix.
  void addGeometry(igGeometry* node, igAttrStackManager* manager, const Math::igVec3f* centre = nullptr);
  // Draws one draw attribute with the current state; the caller keeps it
  // alive until the lists have been applied.
  void addDrawAttr(Attrs::igAttr* attr, igAttrStackManager* manager);
  // The top model-view attribute and every light of the set go to the
  // lights at the head of every list.
  void addLightSet(igLightSet* lightSet, igAttrStackManager* manager);
  // Packages made until the matching endCompound are drawn together, in
  // order, as one unit of their group. Calls nest; the outermost counts.
  void beginCompound(bool transparent, bool first);
  void endCompound();
  // The stacks' changes since the last incremental flush go into `_dlist`;
  // nothing once the list is handed out (the changes stay pending).
  void flushPending(igAttrStackManager* manager);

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

 private:
  // The state list written last while a group is written.
  struct EmittedState {
    bool any = false;
    Attrs::igNonRefCountedAttrList* list = nullptr;
  };

  igRenderPackage* takePackage();
  // Writes the packages in the order given as state differences and draws.
  void emitGroup(igRenderPackageList* packages, Core::igIntList* order, Attrs::igDisplayListAttr* out,
                 igAttrStackManager* manager);
  // The first package of a group always writes its state.
  void emitPackage(igRenderPackage* package, EmittedState& emitted, Attrs::igDisplayListAttr* out,
                   igAttrStackManager* manager);
  void emitClosing(Attrs::igDisplayListAttr* out, igAttrStackManager* manager);
  void sortOpaque(igAttrStackManager* manager);
  void sortTransparent(igAttrStackManager* manager);
  void sortFirst(igAttrStackManager* manager);
  // Every transparent draw twice, back faces then front faces.
  void drawTwoSided(igAttrStackManager* manager);
  void setCompoundPackage(igRenderPackage* package);
};

}  // namespace Gap::Sg
