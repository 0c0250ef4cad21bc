// The drawing pass's functions for attribute sets, geometry, transforms,
// time, selection and lights, and the matrix palettes they read.

#include <cstdint>

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igOtherStateAttrs.h"
#include "engine/attrs/igShaderConstantData.h"
#include "engine/attrs/igShaderParametersAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTimeAttr.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igVolume.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igBillboard.h"
#include "engine/sg/igBlendMatrixSelect.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igCommonTraversalDrawing.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igLod.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igMorphInstance.h"
#include "engine/sg/igMorphInstance2.h"
#include "engine/sg/igShaderParametersAttrSet.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igSwitch.h"
#include "engine/sg/igTimeSwitch.h"
#include "engine/sg/igTimeTransform.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igValueObjectLists.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Sg {

using namespace Core;
using namespace commonDrawing;

// --- Shared steps ------------------------------------------------------------------------

namespace commonDrawing {

namespace {
// Null until blendingOn first makes it. The reference is held across passes and given back by
// releaseSharedAttrs, which nulls the pointer so that a later blendingOn makes a new state.
Attrs::igVertexBlendStateAttr* sharedBlendingOn = nullptr;
}  // namespace

// A kStopSiblings from the children ends at this node: it becomes kContinue, so the node's own
// siblings are still visited. Only an abort travels further up.
int passResult(int childrenResult) {
  return childrenResult == igTraversal::kAbort ? igTraversal::kAbort : igTraversal::kContinue;
}

// A negative bit is refused before the cast to unsigned could turn it into a huge index. With
// `counted` and a bit count of 3, bit 3 is false even if the word holds it.
bool maskHasBit(const igBitMask* mask, int bit, bool counted) {
  if (!mask || bit < 0 || (counted && static_cast<unsigned int>(bit) >= mask->_bitCount)) return false;
  // Bits lie 32 to a word, so bit 40 is in word 1 and needs a mask of at least two words.
  if (bit / 32 >= mask->getCount()) return false;
  return mask->testBit(static_cast<unsigned int>(bit));
}

void pushAttrList(igAttrStackManager* stacks, Attrs::igAttrList* attributes) {
  if (!stacks || !attributes) return;
  for (int i = 0; i < attributes->getCount(); ++i) stacks->pushAttr(static_cast<Attrs::igAttr*>(attributes->get(i)));
}

// The list is read again here, so it must hold the same entries as when pushAttrList ran, or the
// stacks no longer pair up.
void popAttrList(igAttrStackManager* stacks, Attrs::igAttrList* attributes) {
  if (!stacks || !attributes) return;
  for (int i = attributes->getCount() - 1; i >= 0; --i)
    stacks->popAttr(static_cast<Attrs::igAttr*>(attributes->get(i)));
}

// Null when the instance cannot be made, so callers test the result before pushing it. The same
// object is pushed for each geometry that needs it and must stay enabled.
Attrs::igVertexBlendStateAttr* blendingOn() {
  if (!sharedBlendingOn) {
    sharedBlendingOn = static_cast<Attrs::igVertexBlendStateAttr*>(
        igMetaObject::createInstance(Attrs::igVertexBlendStateAttr::getClassMeta()));
    if (sharedBlendingOn) sharedBlendingOn->_enabled = true;
  }
  return sharedBlendingOn;
}

void releaseSharedAttrs() {
  igObject::releaseIfSet(sharedBlendingOn);
  sharedBlendingOn = nullptr;
}

// Returned by value, so the result does not depend on how long the palette lives. With 4 matrices,
// index 3 gives the last one, while 4 and -1 give the identity.
Math::igMatrix44f paletteMatrix(const Math::igMatrix44f* palette, int count, int index) {
  Math::igMatrix44f matrix;
  if (palette && index >= 0 && index < count)
    matrix = palette[index];
  else
    Math::igMatrix44f::makeIdentity(matrix);
  return matrix;
}

}  // namespace commonDrawing

namespace {

// The matrix count listed for palette `index`; 0 when none is listed.
int listedCount(const igIntList* counts, int index) {
  // A count list shorter than its palette list ends here, and a negative count is read as 0 below,
  // so callers can use the result directly as an upper bound.
  if (!counts || index < 0 || index >= counts->getCount()) return 0;
  const int count = static_cast<const int*>(counts->getData())[index];
  return count > 0 ? count : 0;
}

const Math::igMatrix44f* lastPalette(const igNonRefCountedTransformList* palettes, const igIntList* counts,
                                     int& count) {
  // Cleared first, so that each return without a palette leaves the caller a count of 0.
  count = 0;
  const int n = palettes ? palettes->getCount() : 0;
  if (n == 0) return nullptr;
  auto* palette = reinterpret_cast<const Math::igMatrix44f*>(palettes->get(n - 1));
  // Palettes and counts are parallel lists: entry n - 1 of one belongs to entry n - 1 of the
  // other.
  if (palette) count = listedCount(counts, n - 1);
  return palette;
}

void appendPointer(igDataList* list, void* pointer) {
  // The address of the parameter is passed, so the one element appended is the pointer itself and
  // not the matrices behind it. A null pointer is appended too, which keeps the parallel lists in
  // step.
  if (list) list->appendArray(1, &pointer);
}

void appendCount(igIntList* list, int count) {
  if (list) list->appendArraySized(1, &count, igIntList::kElementSize);
}

void dropLast(igDataList* list) {
  // An empty list is left alone, so the count cannot go below zero.
  if (list && list->getCount() > 0) list->setCount(list->getCount() - 1, 4);
}

}  // namespace

// --- Matrix palettes ---------------------------------------------------------------------

void igCommonTraversal::pushMatrixPalettes(Math::igMatrix44f* bones, int boneCount, Math::igMatrix44f* blends,
                                           int blendCount) {
  // All four lists grow by one entry together, even for a null palette. lastPalette matches a
  // palette to its count by position, and popMatrixPalettes drops one entry from each, so
  // appending to only some of them would pair palettes with the wrong counts.
  appendPointer(_boneMatrixPaletteList, bones);
  appendCount(_boneMatrixPaletteCounts, boneCount);
  appendPointer(_blendMatrixPaletteList, blends);
  appendCount(_blendMatrixPaletteLengths, blendCount);
}

void igCommonTraversal::popMatrixPalettes() {
  dropLast(_boneMatrixPaletteList);
  dropLast(_boneMatrixPaletteCounts);
  dropLast(_blendMatrixPaletteList);
  dropLast(_blendMatrixPaletteLengths);
}

const Math::igMatrix44f* igCommonTraversal::getBonePalette(int& count) const {
  return lastPalette(_boneMatrixPaletteList, _boneMatrixPaletteCounts, count);
}

const Math::igMatrix44f* igCommonTraversal::getBlendPalette(int& count) const {
  return lastPalette(_blendMatrixPaletteList, _blendMatrixPaletteLengths, count);
}

// --- Attribute sets ----------------------------------------------------------------------

namespace {

// The cast is unchecked: the functions below must only be run by a traversal that is an
// igCommonTraversal.
igCommonTraversal* drawingPass(igTraversal* traversal) { return static_cast<igCommonTraversal*>(traversal); }

// The trigger's flush: the changes since the last flush reach the whole
// list at this point of the walk.
void flushTrigger(igCommonTraversal* traversal, igAttrSet* set) {
  igAttrStackManager* stacks = traversal->_attrStack;
  if (!set->_trigger || !stacks || !traversal->_flushedAttrs) return;
  // Collected before the sorter is tested, so the changes are gathered even when there is no
  // display list to receive them.
  stacks->getIncrementalChanges(traversal->_flushedAttrs);
  igSorter* sorter = traversal->_sorter;
  if (!sorter || !sorter->_dlist || !sorter->_dlist->_contents) return;
  const int n = traversal->_flushedAttrs->getCount();
  // One append moves the whole batch in its order, behind what the list already holds.
  if (n > 0) sorter->_dlist->_contents->appendArray(n, traversal->_flushedAttrs->getData());
}

// Shared by the plain and the override attribute sets; `override` must select the same kind of
// call for pushing and popping. Without stacks the count is 0 and the children are still visited.
int drawAttrSet(igCommonTraversal* traversal, igAttrSet* set, bool override) {
  igAttrStackManager* stacks = traversal->_attrStack;
  Attrs::igAttrList* attributes = set->_attributes;
  const int count = stacks && attributes ? attributes->getCount() : 0;
  for (int i = 0; i < count; ++i) {
    auto* attr = static_cast<Attrs::igAttr*>(attributes->get(i));
    if (override)
      stacks->pushOverride(attr);
    else
      stacks->pushAttr(attr);
  }
  // Runs after the pushes and before the children, so the changes it collects can include this
  // set's own attributes and come ahead of what the children draw.
  flushTrigger(traversal, set);
  const int result = igTraversal::traverseChildren(traversal, set);
  // Undoes the pushes from the last to the first: A, B, C are popped as C, B, A. The children's
  // result is only looked at afterwards, so an aborted pass also leaves the stacks balanced.
  for (int i = count - 1; i >= 0; --i) {
    auto* attr = static_cast<Attrs::igAttr*>(attributes->get(i));
    if (override)
      stacks->popOverride(attr);
    else
      stacks->popAttr(attr);
  }
  return passResult(result);
}

}  // namespace

int igCommonTraversal::traverseAttrSet(igTraversal* traversal, igNode* node) {
  return drawAttrSet(drawingPass(traversal), static_cast<igAttrSet*>(node), false);
}

int igCommonTraversal::traverseOverrideAttrSet(igTraversal* traversal, igNode* node) {
  return drawAttrSet(drawingPass(traversal), static_cast<igAttrSet*>(node), true);
}

int igCommonTraversal::traverseShaderParametersAttrSet(igTraversal* traversal, igNode* node) {
  igCommonTraversal* pass = drawingPass(traversal);
  auto* set = static_cast<igShaderParametersAttrSet*>(node);
  igAttrStackManager* stacks = pass->_attrStack;
  // Pushed before the shader-parameter stack is read, so a shader-parameters attribute in this
  // list is the top entry merged below.
  pushAttrList(stacks, set->_attributes);
  Attrs::igShaderParametersAttr* combined = nullptr;
  // The children should see the inherited constants together with the set's own. Both are gathered
  // in a pooled attribute, which leaves the inherited attribute and the set's attribute unchanged.
  if (set->_shaderParametersAttr && stacks) {
    combined = igTakeFromPool<Attrs::igShaderParametersAttr>(pass->_shaderParametersAttrPool);
    if (combined && !combined->_dataList)
      combined->_dataList = Attrs::igShaderConstantDataList::instantiateFromPool(pass->getMemoryPool());
    if (combined && combined->_dataList) {
      // A pooled attribute can still carry the constants of an earlier use; without this they
      // would be added to the new ones.
      combined->_dataList->setCount(0);
      igAttrStack* stack = stacks->getAttrStack(Attrs::igShaderParametersAttr::getClassMeta());
      auto* top = stack && stack->getCount() > 0 ? static_cast<Attrs::igShaderParametersAttr*>(stack->top()) : nullptr;
      // Inherited constants go first and the set's own after them: 2 inherited and 1 own give a
      // list of 3 with the own one last.
      if (top && top->_dataList) combined->_dataList->appendList(top->_dataList);
      if (set->_shaderParametersAttr->_dataList) combined->_dataList->appendList(set->_shaderParametersAttr->_dataList);
      stacks->pushAttr(combined);
    } else {
      // Nothing was pushed, so the pointer is cleared to keep the pop after the children from
      // running.
      combined = nullptr;
    }
  }
  flushTrigger(pass, set);
  const int result = traverseChildren(traversal, node);
  // The combined attribute was pushed last and so comes off before the set's list.
  if (combined) stacks->popAttr(combined);
  popAttrList(stacks, set->_attributes);
  return passResult(result);
}

// Gathers the chosen matrices of the last blend palette, in index order, into a pooled attribute
// that is in force while the node is drawn as an ordinary attribute set.
int igCommonTraversal::traverseBlendMatrixSelect(igTraversal* traversal, igNode* node) {
  igCommonTraversal* pass = drawingPass(traversal);
  auto* select = static_cast<igBlendMatrixSelect*>(node);
  auto* attr = igTakeFromPool<Attrs::igBlendMatricesAttr>(pass->_blendMatricesAttrPool);
  const int n = select->_blendMatrixIndices ? select->_blendMatrixIndices->getCount() : 0;
  // The cache only grows and stays with the pooled attribute for later uses. Its old matrices are
  // not copied over, because the loop below writes each of the n entries.
  if (attr && static_cast<uint32_t>(n) > attr->_matrixCacheCapacity) {
    void* grown =
        igMallocAlignedFromPool(static_cast<unsigned>(n) * sizeof(Math::igMatrix44f), 16, attr->getMemoryPool());
    // The old cache is freed only once the new one exists. If the allocation fails, the capacity
    // still matches the old cache and the test below rejects the attribute.
    if (grown) {
      igFree(attr->_matrixCache);
      attr->_matrixCache = static_cast<Math::igMatrix44f*>(grown);
      attr->_matrixCacheCapacity = static_cast<uint32_t>(n);
    }
  }
  if (attr && static_cast<uint32_t>(n) <= attr->_matrixCacheCapacity) {
    // An index the last blend palette does not hold selects no matrix: the
    // identity stands in its entry.
    int count = 0;
    const Math::igMatrix44f* palette = pass->getBlendPalette(count);
    const int* indices = n > 0 ? static_cast<const int*>(select->_blendMatrixIndices->getData()) : nullptr;
    // With a palette of 4, the indices 2, 0, 7 give matrix 2, matrix 0 and the identity.
    for (int i = 0; i < n; ++i) attr->_matrixCache[i] = paletteMatrix(palette, count, indices[i]);
    attr->_currentMatrixCount = static_cast<uint32_t>(n);
  } else {
    // Without a large enough cache the selection is dropped, but the node's attributes and
    // children are still drawn.
    attr = nullptr;
  }
  if (attr && pass->_attrStack) pass->_attrStack->pushAttr(attr);
  // The selection is already pushed, so it lies beneath the node's own attributes, which
  // traverseAttrSet pushes and pops within this call.
  const int result = traverseAttrSet(traversal, node);
  if (attr && pass->_attrStack) pass->_attrStack->popAttr(attr);
  return passResult(result);
}

// --- Geometry ----------------------------------------------------------------------------

namespace {

// The eye-space centre of the node's bound under the top model-view; false
// without a bound or a top.
bool eyeCentre(igCommonTraversal* traversal, igNode* node, Math::igVec3f& centre) {
  // `centre` is written only when the result is true; callers pass a null centre to the sorter
  // otherwise.
  const Math::igMatrix44f* top = traversal->getCurrentModelViewMatrix();
  if (!node->_bound || !top) return false;
  Math::igVec3f local = {0, 0, 0};
  Math::igVolume::getCenter(node->_bound, local);
  Math::igMatrix44f::transformPoint(*top, local, centre);
  return true;
}

bool drawable(igNode* node) {
  // Both conditions are needed: `_trigger` set and the not-drawn flag clear. The node must be an
  // igGeometry, as the cast is unchecked.
  return static_cast<igGeometry*>(node)->_trigger && !(node->_flags & igCommonTraversal::kNotDrawnFlag);
}

// A copy of the top vertex-blend matrix list, so that what the sorter keeps
// does not follow later changes of the list's matrices; null when the pools
// run dry.
Attrs::igVertexBlendMatrixListAttr* copyBlendList(igCommonTraversal* traversal,
                                                  const Attrs::igVertexBlendMatrixListAttr* top) {
  auto* copy = igTakeFromPool<Attrs::igVertexBlendMatrixListAttr>(traversal->_vertexBlendMatListPool);
  if (!copy || !copy->_matrixList) return nullptr;
  const int n = top->_matrixList ? top->_matrixList->getCount() : 0;
  // Sized before the loop, which then sets each slot by index, so matrix i of the copy stands for
  // matrix i of the source.
  copy->_matrixList->setCount(n);
  copy->setSkeletonTransforms(top->_skeletonTransform, top->_skeletonInverseTransform);
  for (int i = 0; i < n; ++i) {
    auto* matrix = igTakeFromPool<Utils::igMatrixObject>(traversal->_matrixObjectPool);
    auto* source = static_cast<Utils::igMatrixObject*>(top->_matrixList->get(i));
    if (matrix && source) matrix->_m = source->_m;
    // When the matrix pool gives nothing, null is stored, which keeps the later entries at their
    // positions.
    copy->_matrixList->set(i, matrix);
  }
  return copy;
}

// Takes one of three paths: skinned by the bone palette, blended by the matrix list on the stack,
// or plain. An enabled bone palette wins over a matrix list. Whatever a path pushes is popped
// again once the sorter has taken the geometry.
void drawGeometry(igCommonTraversal* traversal, igGeometry* geometry) {
  igAttrStackManager* stacks = traversal->_attrStack;
  igSorter* sorter = traversal->_sorter;
  if (!stacks || !sorter) return;
  // The stacks exist only for registered classes: their metas are read
  // without the registering call.
  igAttrStack* listStack = stacks->getAttrStack(Attrs::igVertexBlendMatrixListAttr::_Meta);
  // Without a bone palette nothing is skinned: the blend state's stack is
  // only read when there is one.
  bool skinned = traversal->_boneMatrixPaletteList && traversal->_boneMatrixPaletteList->getCount() > 0;
  if (skinned) {
    igAttrStack* stateStack = stacks->getAttrStack(Attrs::igVertexBlendStateAttr::_Meta);
    auto* state = stateStack ? static_cast<Attrs::igVertexBlendStateAttr*>(stateStack->getCurrent()) : nullptr;
    skinned = state && state->_enabled;
  }
  Math::igVec3f centre;
  if (skinned) {
    int boneCount = 0;
    const Math::igMatrix44f* bones = traversal->getBonePalette(boneCount);
    // Measured before bones[0] is pushed, because eyeCentre reads the model-view in force; after
    // the push the bound would be placed by the bone matrix instead.
    const bool hasCentre = eyeCentre(traversal, geometry, centre);
    // A palette without a first matrix selects none: the geometry keeps
    // the model-view in force.
    Attrs::igModelViewMatrixAttr* modelView = nullptr;
    // bones[0] replaces the model-view as it stands and is not multiplied with the one in force.
    // When no attribute could be pushed the result is null, and the pop below is skipped.
    if (bones && boneCount > 0) modelView = traversal->pushModelViewMatrix(bones[0]);
    sorter->addGeometry(geometry, stacks, hasCentre ? &centre : nullptr);
    if (modelView) traversal->popModelViewMatrix();
    return;
  }
  if (listStack && listStack->getCount() > 0) {
    auto* top = static_cast<Attrs::igVertexBlendMatrixListAttr*>(listStack->top());
    Attrs::igVertexBlendMatrixListAttr* copy = copyBlendList(traversal, top);
    Attrs::igVertexBlendStateAttr* on = blendingOn();
    const bool hasCentre = eyeCentre(traversal, geometry, centre);
    // Turns blending on for this geometry alone, whatever state the stack held before.
    if (on) stacks->pushAttr(on);
    // If no copy could be made, the original list is still the top entry when the sorter reads the
    // stacks.
    if (copy) stacks->pushAttr(copy);
    sorter->addGeometry(geometry, stacks, hasCentre ? &centre : nullptr);
    if (copy) stacks->popAttr(copy);
    if (on) stacks->popAttr(on);
    return;
  }
  sorter->addGeometry(geometry, stacks);
}

}  // namespace

int igCommonTraversal::traverseGeometry(igTraversal* traversal, igNode* node) {
  // Counted before the test, so geometry that is not drawn adds to the statistic as well.
  countStatistic<kStatGeometries>();
  if (drawable(node)) drawGeometry(drawingPass(traversal), static_cast<igGeometry*>(node));
  return kContinue;
}

int igCommonTraversal::traverseStaticGeometry(igTraversal* traversal, igNode* node) {
  countStatistic<kStatGeometries>();
  igCommonTraversal* pass = drawingPass(traversal);
  // Goes straight to the sorter: bone palettes and blend lists are not looked at, and no eye-space
  // centre is passed.
  if (drawable(node) && pass->_sorter && pass->_attrStack)
    pass->_sorter->addGeometry(static_cast<igGeometry*>(node), pass->_attrStack);
  return kContinue;
}

int igCommonTraversal::traverseMorphInstance(igTraversal* traversal, igNode* node) {
  // Tested before the update, so an undrawn morph costs no morphing work and, unlike plain
  // geometry, is not counted either.
  if (node->_flags & kNotDrawnFlag) return kContinue;
  static_cast<igMorphInstance*>(node)->update(traversal->getTime());
  return traverseGeometry(traversal, node);
}

int igCommonTraversal::traverseMorphInstance2(igTraversal* traversal, igNode* node) {
  auto* morph = static_cast<igMorphInstance2*>(node);
  // Runs before the flag is tested, so this kind of morph follows the time even while it is not
  // drawn.
  morph->update(traversal->getTime());
  if (node->_flags & kNotDrawnFlag) return kContinue;
  igCommonTraversal* pass = drawingPass(traversal);
  // Chosen once, so that the push and the pop depend on the same pointer: null when the morph does
  // not ask for normalisation or there are no stacks.
  Attrs::igNormalizeNormalsStateAttr* normalize =
      morph->_normalizeNormalsState && pass->_attrStack ? pass->_normalizeNormalsEnable : nullptr;
  if (normalize) pass->_attrStack->pushAttr(normalize);
  const int result = traverseGeometry(traversal, node);
  if (normalize) pass->_attrStack->popAttr(normalize);
  return result;
}

// --- Transforms ----------------------------------------------------------------------------

namespace {

// The matrix of the top entry of the class's stack at a unit; null when the
// stack is empty.
template <class MatrixAttr>
const Math::igMatrix44f* topMatrix(igAttrStackManager* stacks, int unit) {
  igAttrStack* stack = stacks ? stacks->getAttrStack(MatrixAttr::getClassMeta(), unit) : nullptr;
  if (!stack || stack->getCount() == 0) return nullptr;
  // Points into the attribute on the stack, so it must be used before that attribute changes or
  // goes back to its pool.
  return &static_cast<MatrixAttr*>(stack->top())->_m;
}

// Pushes `attr` holding `_m` x the parent matrix (or `_m` alone), visits
// the children and pops it.
template <class MatrixAttr>
int drawTransformed(igTraversal* traversal, igTransform* transform, MatrixAttr* attr, int unit) {
  igCommonTraversal* pass = drawingPass(traversal);
  // Done first, because it can change `_m`, which is read below. The time is the one in force
  // here, including any time transform above.
  if (transform->_transformInput) transform->updateFromInput(traversal->getTime());
  igAttrStackManager* stacks = pass->_attrStack;
  if (attr) {
    // The same unit is used to find the parent, so a transform combines only with transforms of
    // its own unit. The parent must be read before the push, or the attribute would find itself as
    // its parent.
    attr->setUnitID(static_cast<short>(unit));
    Math::igMatrix44f matrix = transform->_m;
    if (const Math::igMatrix44f* parent = topMatrix<MatrixAttr>(stacks, unit))
      Math::igMatrix44f::multiply(matrix, transform->_m, *parent);
    attr->setMatrix(matrix);
    if (stacks) stacks->pushAttr(attr);
  }
  // When the pool gave no attribute, the children are still visited, under the parent's matrix.
  const int result = igTraversal::traverseChildren(traversal, transform);
  if (attr && stacks) stacks->popAttr(attr);
  return passResult(result);
}

}  // namespace

int igCommonTraversal::traverseTransform(igTraversal* traversal, igNode* node) {
  countStatistic<kStatTransforms>();
  // 0 is the model-view, 1 to 8 are blend units 0 to 7, and 9 to 16 are texture units 0 to 7.
  // Target 3 thus reaches blend unit 2 and target 11 texture unit 2. For another target the
  // children are not visited.
  const int target = static_cast<igTransform*>(node)->_target;
  if (target == 0) return traverseModelViewTransform(traversal, node);
  if (target >= 1 && target <= 8) return traverseVertexBlendTransform(traversal, node);
  if (target >= 9 && target <= 16) return traverseTextureTransform(traversal, node);
  return kContinue;
}

int igCommonTraversal::traverseModelViewTransform(igTraversal* traversal, igNode* node) {
  auto* transform = static_cast<igTransform*>(node);
  igCommonTraversal* pass = drawingPass(traversal);
  // Must come before `_m` is multiplied below, or the children would be drawn with the matrix of
  // an earlier update.
  if (transform->_transformInput) transform->updateFromInput(traversal->getTime());
  // Multiplied straight into the pooled attribute, as pushModelViewMatrix
  // would push it, without copying the product on the way. The class is
  // registered with the drawing pass's class.
  auto* attr =
      pass->_matrixPool
          ? static_cast<Attrs::igModelViewMatrixAttr*>(pass->_matrixPool->acquire(Attrs::igModelViewMatrixAttr::_Meta))
          : nullptr;
  igAttrStackManager* stacks = pass->_attrStack;
  if (attr) {
    // getCurrentModelViewMatrix, looked up inline.
    if (Attrs::igAttr* parent = stacks ? stacks->getPushed(Attrs::igModelViewMatrixAttr::_Meta) : nullptr)
      Math::igMatrix44f::multiply(attr->_m, transform->_m, static_cast<Attrs::igModelViewMatrixAttr*>(parent)->_m);
    else
      attr->_m = transform->_m;
    if (stacks) stacks->pushAttr(attr);
  }
  const int result = traverseChildren(traversal, node);
  if (attr) pass->popModelViewMatrix();
  return passResult(result);
}

int igCommonTraversal::traverseTextureTransform(igTraversal* traversal, igNode* node) {
  auto* transform = static_cast<igTransform*>(node);
  auto* attr = igTakeFromPool<Attrs::igTextureMatrixAttr>(drawingPass(traversal)->_texMatPool);
  // Set on each use, since a pooled attribute may keep the value from an earlier one.
  if (attr) attr->_isProjective = false;
  return drawTransformed(traversal, transform, attr, transform->_target - 9);
}

int igCommonTraversal::traverseVertexBlendTransform(igTraversal* traversal, igNode* node) {
  auto* transform = static_cast<igTransform*>(node);
  auto* attr = igTakeFromPool<Attrs::igVertexBlendMatrixAttr>(drawingPass(traversal)->_blendMatrixPool);
  return drawTransformed(traversal, transform, attr, transform->_target - 1);
}

int igCommonTraversal::traverseModelViewMatrixBoneSelect(igTraversal* traversal, igNode* node) {
  igCommonTraversal* pass = drawingPass(traversal);
  const int index = static_cast<igModelViewMatrixBoneSelect*>(node)->_matrixIndex;
  int count = 0;
  const Math::igMatrix44f* palette = pass->getBonePalette(count);
  // An index the palette does not hold selects no matrix: the children keep
  // the model-view in force.
  Attrs::igModelViewMatrixAttr* attr = nullptr;
  if (palette && index >= 0 && index < count) {
    Math::igMatrix44f matrix;
    // The second factor is matrix 0 of the palette, the actor's model-view, and not the model-view
    // in force at this node.
    Math::igMatrix44f::multiply(matrix, palette[index], palette[0]);
    attr = pass->pushModelViewMatrix(matrix);
  }
  const int result = traverseChildren(traversal, node);
  if (attr) pass->popModelViewMatrix();
  return passResult(result);
}

// --- Time ----------------------------------------------------------------------------------

int igCommonTraversal::traverseTimeTransform(igTraversal* traversal, igNode* node) {
  igCommonTraversal* pass = drawingPass(traversal);
  auto* attr = igTakeFromPool<Attrs::igTimeAttr>(pass->_timePool);
  // Read before the push, so the node transforms the time of its surroundings and nested time
  // transforms build on each other.
  const int64_t time = static_cast<igTimeTransform*>(node)->transformTime(traversal->getTime());
  // The new time goes to two places: the time stack, which getTime answers from, and the attribute
  // stack. The first does not depend on the pool, so the children get the right time even without
  // an attribute.
  pass->pushTime(time);
  if (attr) {
    attr->_time = time;
    if (pass->_attrStack) pass->_attrStack->pushAttr(attr);
  }
  const int result = traverseChildren(traversal, node);
  if (attr && pass->_attrStack) pass->_attrStack->popAttr(attr);
  pass->popTime();
  return passResult(result);
}

int igCommonTraversal::traverseTimeSwitch(igTraversal* traversal, igNode* node) {
  constexpr int64_t kNanoseconds = 1000000000;
  const int64_t time = traversal->getTime();
  // Whole seconds and the remainder are converted apart, which keeps the fraction precise for
  // large times. 2500000000 ns gives 2 + 0.5 = 2.5 seconds.
  const double seconds = static_cast<double>(time / kNanoseconds) + static_cast<double>(time % kNanoseconds) / 1e9;
  igNode* child = static_cast<igTimeSwitch*>(node)->getChildAtTime(seconds);
  if (!child) return kContinue;
  // Holds the child for the length of its visit, so it stays alive even if the switch lets go of
  // it meanwhile.
  child->addRef();
  const int result = traversal->traverseNode(child);
  child->release();
  return result;
}

// --- Selection -----------------------------------------------------------------------------

int igCommonTraversal::traverseSwitch(igTraversal* traversal, igNode* node) {
  auto* group = static_cast<igSwitch*>(node);
  const int count = group->getChildCount();
  for (int i = 0; i < count; ++i) {
    // With three children and bits 0 and 2 set, children 0 and 2 are visited. Children at or
    // beyond the mask's bit count are off, and without a mask none is visited.
    if (!maskHasBit(group->_childMask, i, true)) continue;
    const int result = traversal->traverseNode(group->getChild(i));
    // Ends only this switch's loop; the switch itself then answers kContinue, so its own siblings
    // go on.
    if (result == kStopSiblings) break;
    if (result == kAbort) return kAbort;
  }
  return kContinue;
}

int igCommonTraversal::traverseLod(igTraversal* traversal, igNode* node) {
  auto* lod = static_cast<igLod*>(node);
  const Math::igMatrix44f* current = drawingPass(traversal)->getCurrentModelViewMatrix();
  // With no model-view pushed, the centre is taken as already being in eye space.
  const Math::igMatrix44f modelView = current ? *current : Math::kIGIdentityMatrix;
  Math::igVec3f eye;
  Math::igMatrix44f::transformPoint(modelView, lod->_center, eye);
  // The eye is the origin of this space, so the sum is the squared distance: a centre at (3, 0, 4)
  // passes 25, not 5. selectChild must compare against squared ranges.
  igNode* child = lod->selectChild(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z);
  if (!child) return kContinue;
  return passResult(traversal->traverseNode(child));
}

int igCommonTraversal::traverseSegment(igTraversal* traversal, igNode* node) {
  igCommonTraversal* pass = drawingPass(traversal);
  const char* name = node->getName();
  if (!name) name = "";
  // An unnamed segment looks up the empty name, which never has an override, so it draws its own
  // children.
  igNode* graph = pass->getSegmentOverride(name);
  if (!graph) return traverseChildren(traversal, node);
  // Hides the override while its graph is drawn. A segment of the same name inside the graph then
  // finds null and draws its own children; without this it would enter the same graph again
  // without end.
  pass->pushSegmentOverride(name, nullptr);
  const int result = traversal->traverseNode(graph);
  // Takes off the null entry, which brings the override back for the next segment of this name.
  pass->popSegmentOverride(name);
  return result;
}

// --- Lights ----------------------------------------------------------------------------------

int igCommonTraversal::traverseLightSet(igTraversal* traversal, igNode* node) {
  igCommonTraversal* pass = drawingPass(traversal);
  auto* lightSet = static_cast<igLightSet*>(node);
  if (pass->_sorter && pass->_attrStack) pass->_sorter->addLightSet(lightSet, pass->_attrStack);
  const Math::igMatrix44f* current = pass->getCurrentModelViewMatrix();
  Math::igMatrix44f world = current ? *current : Math::kIGIdentityMatrix;
  // The model-view includes the view, and multiplying by the inverse view takes it out again. What
  // remains carries the light set's local space to world space, so the cached values do not depend
  // on the camera.
  Math::igMatrix44f::multiply(world, world, pass->_viewMatInv);
  Attrs::igLightList* lights = lightSet->_lights;
  for (int i = 0; lights && i < lights->getCount(); ++i) {
    // The results are stored in the light itself, so a light listed in several sets keeps the
    // values of the set visited last.
    auto* light = static_cast<Attrs::igLightAttr*>(lights->get(i));
    if (!light) continue;
    // A directional light has no position to place and a point light no direction to turn; other
    // types get both. Under a translation of 5 along x, a light at (1, 0, 0) is cached at (6, 0,
    // 0), while its direction is unchanged.
    if (light->_lightType != Gfx::IG_GFX_LIGHT_TYPE_DIRECTIONAL)
      Math::igMatrix44f::transformPoint(world, light->_position, light->_cachedPosition);
    if (light->_lightType != Gfx::IG_GFX_LIGHT_TYPE_POINT)
      Math::igMatrix44f::transformVectorArray(world, &light->_direction, &light->_cachedDirection, 1);
  }
  return kContinue;
}

int igCommonTraversal::traverseLightStateSet(igTraversal* traversal, igNode* node) {
  igAttrStackManager* stacks = drawingPass(traversal)->_attrStack;
  Attrs::igLightStateAttrList* states = static_cast<igLightStateSet*>(node)->_lightEnables;
  // Zero without stacks or states, which skips both loops and leaves just the visit of the
  // children.
  const int count = stacks && states ? states->getCount() : 0;
  for (int i = 0; i < count; ++i) stacks->pushLightState(static_cast<Attrs::igLightStateAttr*>(states->get(i)), false);
  traverseChildren(traversal, node);
  // Walks the same list backwards with the same flag as the pushes, so the list must not change
  // while the children are visited.
  for (int i = count - 1; i >= 0; --i)
    stacks->popLightState(static_cast<Attrs::igLightStateAttr*>(states->get(i)), false);
  return kContinue;
}

}  // namespace Gap::Sg
