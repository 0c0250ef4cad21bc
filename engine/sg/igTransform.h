// A group with a local matrix, optionally driven over time by a transform
// source, and the lists and stack of transforms.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igGroup.h"
#include "engine/utils/igObjectStacks.h"

namespace Gap::Sg {

class igTransformSource;

class igTransform : public igGroup {
  IG_DECLARE_META(igTransform)

 public:
  // Objects built in code start with the identity (objects the registry
  // makes take the field default, also the identity).
  igTransform() { Math::igMatrix44f::makeIdentity(_m); }

  // False with two or more parents, and while a source drives the matrix
  // (a source takes no matrix); else true.
  bool canApplyTransform() override;
  // With a source, hands the matrix to it; else `_m` = `_m` x matrix.
  void applyTransform(const Math::igMatrix44f& matrix) override;
  // Bit 2: every ancestor of a linked transform knows a transform lies below.
  int getDefaultFlags() override;
  // With a source: `_m` back to the identity (the source holds no device
  // resources).
  void releaseResources() override;

  // --- Virtual operations after igGroup's ----------------------------------
  // Copies `_m` out.
  virtual void getMatrix(Math::igMatrix44f& out);
  virtual void setTarget(int target);
  // With a source, `_m` becomes the source's matrix at the time (ns).
  virtual void updateFromInput(int64_t time);

  // Reflected fields: the local matrix, which matrix it drives (0
  // model-view, 1 to 8 blend units 0 to 7, 9 to 16 texture units 0 to 7) and
  // the source that computes it.
  alignas(16) Math::igMatrix44f _m;
  int _target;
  igTransformSource* _transformInput = nullptr;
};

// Transforms, counted.
class igTransformList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igTransformList)

 public:
  igTransform* getTransform(int index) const { return static_cast<igTransform*>(get(index)); }
};

// Transform lists, counted.
class igTransformListList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igTransformListList)
};

// Transforms owned elsewhere.
class igNonRefCountedTransformList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedTransformList)

 public:
  igTransform* getTransform(int index) const { return static_cast<igTransform*>(get(index)); }
};

// The traversal's stack of transforms, owned elsewhere.
class igTransformStack : public Utils::igNonRefCountedObjectStack {
  IG_DECLARE_META(igTransformStack)
};

}  // namespace Gap::Sg
