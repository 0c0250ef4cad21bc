/*
 * Moves vertex blending state between attribute objects and a visual context: apply sends the
 * fields out, and the captures that do anything read the context back into them. Single matrices
 * go to a numbered matrix stack, while a matrix list is first gathered into one contiguous cache
 * that the attribute owns. That cache is made or enlarged during apply and lives until
 * userRelease. The skeleton transform is classified as identity or not once, so that apply can
 * copy matrices instead of multiplying them. The blending switch can also be written to a display
 * list.
 */
#include "engine/attrs/igVertexBlendAttrs.h"

#include <cmath>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/attrs/igUncomparedField.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/utils/igValueObjectLists.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;
using Math::igMatrix44f;

namespace {

// Blend matrix slot k is matrix stack kFirstVertexBlendStack + k.
constexpr int kFirstVertexBlendStack = 10;
// Largest difference per element, not a sum over the matrix: 1.0000005 on the diagonal still
// counts as identity, 1.00001 does not.
constexpr float kSkeletonIdentityTolerance = 1e-6f;

}  // namespace

// --- One blend matrix --------------------------------------------------------------

IG_FIELDS(igVertexBlendMatrixAttr) = {
    IG_FIELD(Math::igMatrix44fMetaField, _m).finish(&igIdentityMatrixDefault),
    IG_FIELD(igUnsignedShortMetaField, _blendMatID)
        .finish(&igUnitFieldRow<igVertexBlendMatrixAttr, &igVertexBlendMatrixAttr::_blendMatID>),
};
IG_DEFINE_META(igVertexBlendMatrixAttr, igVisualAttribute, .fields = &igVertexBlendMatrixAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igVertexBlendMatrixAttr::apply(igVisualContext* context) {
  // Slot 3, for example, loads matrix stack 13.
  context->setMatrix(kFirstVertexBlendStack + _blendMatID, _m);
}

void igVertexBlendMatrixAttr::capture(igVisualContext* context) {
  // Starts as identity because getMatrix may leave its output unwritten; without this, setMatrix
  // would store indeterminate values.
  igMatrix44f m = Math::kIGIdentityMatrix;
  context->getMatrix(kFirstVertexBlendStack + _blendMatID, m);
  setMatrix(m);
}

// Keeps the slot in two places, the saved field and the base attribute's unit, which must agree.
// Code that writes _blendMatID directly leaves the base behind until userResolve runs.
void igVertexBlendMatrixAttr::setUnitID(short unit) {
  _blendMatID = static_cast<uint16_t>(unit);
  igVisualAttribute::setUnitID(unit);
}

int igVertexBlendMatrixAttr::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_VERTEX_BLEND_MATRICES);
}

void igVertexBlendMatrixAttr::setMatrix(const igMatrix44f& m) { _m = m; }

// A file read fills _blendMatID without going through setUnitID, so the slot is passed through it
// here to bring the base's unit into line.
void igVertexBlendMatrixAttr::userResolve() {
  igVisualAttribute::userResolve();
  setUnitID(static_cast<short>(_blendMatID));
}

// --- Blend matrix palette from a list ----------------------------------------------

IG_FIELDS(igVertexBlendMatrixListAttr) = {
    IG_FIELD(igObjectRefMetaField, _matrixList).constructed(),
    IG_FIELD(Math::igMatrix44fMetaField, _skeletonTransform).finish(&igIdentityMatrixDefault),
    IG_FIELD(Math::igMatrix44fMetaField, _skeletonInverseTransform).finish(&igIdentityMatrixDefault),
    // The cache and its count belong to one object: a copy that took the
    // block would free it a second time.
    IG_FIELD(igRawRefMetaField, _matrixCache)
        .transient()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&igUncomparedFieldRow),
    IG_FIELD(igBoolMetaField, _isSkeletonTransformIdentity).transient(),
    IG_FIELD(igBoolMetaField, _isSkeletonTransformSet).transient(),
    IG_FIELD(igIntMetaField, _currentMatrixCount)
        .value(-1)
        .transient()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&igUncomparedFieldRow),
};
IG_DEFINE_META(igVertexBlendMatrixListAttr, igVisualAttribute, .fields = &igVertexBlendMatrixListAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igVertexBlendMatrixListAttr::setSkeletonTransforms(const igMatrix44f& transform, const igMatrix44f& inverse) {
  bool identity = true;
  // Written as a negated <= so that a NaN element, for which every comparison is false, makes the
  // transform count as not identity.
  for (int i = 0; i < 16; ++i)
    if (!(std::fabs(transform.m[i] - Math::kIGIdentityMatrix.m[i]) <= kSkeletonIdentityTolerance)) identity = false;
  _isSkeletonTransformIdentity = identity;
  // Either argument may be the field itself.
  const igMatrix44f keptTransform = transform, keptInverse = inverse;
  // Both arguments were copied first: if inverse referred to _skeletonTransform, this assignment
  // would otherwise overwrite it before the next line read it.
  _skeletonTransform = keptTransform;
  _skeletonInverseTransform = keptInverse;
  _isSkeletonTransformSet = true;
}

// Builds the palette anew on each call, so changes to the matrix objects show up at the next
// apply. Palette index i always comes from list element i, and a missing list counts as empty.
void igVertexBlendMatrixListAttr::apply(igVisualContext* context) {
  int n = _matrixList ? _matrixList->getCount() : 0;
  // The identity flag is transient, so after a file read it says nothing about the loaded
  // transform. Passing the fields through their own setter computes it once.
  if (!_isSkeletonTransformSet) setSkeletonTransforms(_skeletonTransform, _skeletonInverseTransform);
  // The list may have grown since the cache was made: a cache too small
  // for it is replaced.
  if (n > 0 && (!_matrixCache || n > _currentMatrixCount)) {
    // Allocated before the old block is freed, so a failure leaves the old cache and its count
    // usable. Nothing is carried over, since the loop below rewrites all n entries.
    void* grown = igMallocAlignedFromPool(static_cast<unsigned>(n) * sizeof(igMatrix44f), 16, getMemoryPool());
    if (grown) {
      igFree(_matrixCache);
      _matrixCache = static_cast<igMatrix44f*>(grown);
      _currentMatrixCount = n;
    }
  }
  // Without the memory for a longer list, only what the cache holds goes.
  if (!_matrixCache)
    n = 0;
  else if (n > _currentMatrixCount)
    n = _currentMatrixCount;
  for (int i = 0; i < n; ++i) {
    auto* element = static_cast<Utils::igMatrixObject*>(_matrixList->get(i));
    // An empty list element still takes up its palette index, so later matrices don't shift. It
    // yields identity, or the skeleton transform itself when that is multiplied in.
    const igMatrix44f& m = element ? element->_m : Math::kIGIdentityMatrix;
    // The flag describes _skeletonTransform as last given to setSkeletonTransforms; writing the
    // field directly afterwards would leave the flag stale. The inverse takes no part here.
    if (_isSkeletonTransformIdentity)
      _matrixCache[i] = m;
    else
      igMatrix44f::multiply(_matrixCache[i], _skeletonTransform, m);
  }
  context->setBlendMatrices(n, n > 0 ? _matrixCache : nullptr);
}

void igVertexBlendMatrixListAttr::userRelease() {
  igFree(_matrixCache);
  // The count keeps its old value, but apply tests the pointer first and makes a new cache
  // whenever it is null.
  _matrixCache = nullptr;
  igVisualAttribute::userRelease();
}

// --- Blending switch and pipeline mode ---------------------------------------------

IG_FIELDS(igVertexBlendStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
};
IG_DEFINE_META(igVertexBlendStateAttr, igVisualAttribute, .fields = &igVertexBlendStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igVertexBlendStateAttr::apply(igVisualContext* context) { context->setVertexBlendState(_enabled); }

void igVertexBlendStateAttr::capture(igVisualContext* context) { setEnabled(context->getVertexBlendState()); }

bool igVertexBlendStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // writeRecord receives only the opcode, so the value must be staged in the writer before the
  // call.
  writer->_stagedUByte = _enabled ? 1 : 0;
  return writer->writeRecord(kDLOpVertexBlendState);
}

void igVertexBlendStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

IG_FIELDS(igVertexPipelineModeAttr) = {
    IG_FIELD(igEnumMetaField, _mode)
        .metaEnum(&getMetaEnum_IG_GFX_VERTEX_PIPELINE_MODE, IG_GFX_VERTEX_PIPELINE_MODE_DEFAULT),
};
IG_DEFINE_META(igVertexPipelineModeAttr, igVisualAttribute, .fields = &igVertexPipelineModeAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igVertexPipelineModeAttr::apply(igVisualContext* context) { context->setVertexPipelineMode(_mode); }

void igVertexPipelineModeAttr::capture(igVisualContext* context) { _mode = context->getVertexPipelineMode(); }

}  // namespace Gap::Attrs
