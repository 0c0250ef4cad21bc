#include "engine/sg/igStaticGraph.h"

#include <algorithm>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igConsoleContext.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSgSettings.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igStoreTransform.h"

namespace Gap::Sg {

using namespace Core;

namespace {

int staticGraphTransformBufferCount = 1;

// Runs once, when the class registers.
void readStaticGraphSettings() {
  staticGraphTransformBufferCount = 1;
  igReadSgSetting("staticGraphTransformBufferCount", staticGraphTransformBufferCount, true);
}

}  // namespace

IG_FIELDS(igStaticGraph) = {
    IG_FIELD(igObjectRefMetaField, _displayListAttr),
    IG_FIELD(igObjectRefMetaField, _dirtyAttrList).constructed(),
    IG_FIELD(igObjectRefMetaField, _transformGraph),
    IG_FIELD(igObjectRefMetaField, _cachedDirtyAttrIdList).transient().constructed(),
    IG_FIELD(igBoolMetaField, _configured).transient(),
    IG_FIELD(igIntMetaField, _instanceBufferCount).value(1),
};
IG_DEFINE_META(igStaticGraph, igAttrSet, .fields = &igStaticGraph::_fields, .initializer = &readStaticGraphSettings,
               .libraryGuard = &igSgLibraryGuard)

namespace {

// Matrix channels of a display list, as its matrix search numbers them.
constexpr int kWorldChannel = 1;
constexpr int kTextureChannel = 2;
constexpr int kBlendChannel = 10;

// The recorder kinds a compiled list's matrices bind; -1 for other nodes.
int recorderChannel(igNode* node) {
  if (node->isOfType(igModelViewTransformRecorder::getClassMeta())) return kWorldChannel;
  if (node->isOfType(igTextureTransformRecorder::getClassMeta())) return kTextureChannel;
  if (node->isOfType(igBlendTransformRecorder::getClassMeta())) return kBlendChannel;
  return -1;
}

Attrs::igAttr* recorderAttr(igNode* node) {
  switch (recorderChannel(node)) {
    case kWorldChannel:
      return static_cast<igModelViewTransformRecorder*>(node)->_attr;
    case kTextureChannel:
      return static_cast<igTextureTransformRecorder*>(node)->_attr;
    case kBlendChannel:
      return static_cast<igBlendTransformRecorder*>(node)->_attr;
    default:
      return nullptr;
  }
}

void releaseRecorderAttr(igNode* node) {
  switch (recorderChannel(node)) {
    case kWorldChannel:
      igObject::releaseIfSet(static_cast<igModelViewTransformRecorder*>(node)->_attr);
      static_cast<igModelViewTransformRecorder*>(node)->_attr = nullptr;
      break;
    case kTextureChannel:
      igObject::releaseIfSet(static_cast<igTextureTransformRecorder*>(node)->_attr);
      static_cast<igTextureTransformRecorder*>(node)->_attr = nullptr;
      break;
    case kBlendChannel:
      igObject::releaseIfSet(static_cast<igBlendTransformRecorder*>(node)->_attr);
      static_cast<igBlendTransformRecorder*>(node)->_attr = nullptr;
      break;
    default:
      break;
  }
}

void setGeometryList(igNode* node, int handle) {
  switch (recorderChannel(node)) {
    case kWorldChannel:
      static_cast<igModelViewTransformRecorder*>(node)->_geometryRenderListHandle = handle;
      break;
    case kTextureChannel:
      static_cast<igTextureTransformRecorder*>(node)->_geometryRenderListHandle = handle;
      break;
    case kBlendChannel:
      static_cast<igBlendTransformRecorder*>(node)->_geometryRenderListHandle = handle;
      break;
    default:
      break;
  }
}

// Every node below `node` (itself first), depth first through groups.
template <class Visit>
void forEachNode(igNode* node, Visit&& visit) {
  if (!node) return;
  visit(node);
  if (!node->isOfType(igGroup::getClassMeta())) return;
  igNodeList* children = static_cast<igGroup*>(node)->_childList;
  for (int i = 0; children && i < children->getCount(); ++i) forEachNode(children->getNode(i), visit);
}

// The channel of a matrix attribute a recorder can stand for; -1 otherwise.
int attrChannel(igObject* attr) {
  if (!attr) return -1;
  igMetaObject* meta = attr->getMeta();
  if (meta == Attrs::igModelViewMatrixAttr::getClassMeta()) return kWorldChannel;
  if (meta == Attrs::igTextureMatrixAttr::getClassMeta()) return kTextureChannel;
  if (meta == Attrs::igBlendMatricesAttr::getClassMeta()) return kBlendChannel;
  return -1;
}

// The map entry of the render list's matrix block whose first copy's data
// starts at `data` (findMatrixData's answer), and its index in the map; null
// when no block of the list starts there.
const Gfx::RenderListPatch* matrixBlockAt(Gfx::igPSPVisualContext* psp, int handle, const void* data, int& index,
                                          int& count) {
  Gfx::RenderListRecord* record = psp ? psp->renderListRecord(handle) : nullptr;
  Gfx::igRenderListMapList* map = record ? record->map : nullptr;
  if (!map) return nullptr;
  const Gfx::RenderListPatch* patches = Gfx::igPSPVisualContext::renderListPatches(map);
  count = map->getCount();
  const uint32_t address = Gfx::geAddress(data) & 0x0FFFFFFFu;
  for (index = 0; index < count; ++index) {
    const Gfx::RenderListPatch& patch = patches[index];
    const bool matrix = patch.type == Gfx::RenderListPatch::kWorldMatrix ||
                        patch.type == Gfx::RenderListPatch::kBoneMatrices ||
                        patch.type == Gfx::RenderListPatch::kTextureMatrix;
    // The data words follow the block's select word.
    if (matrix && (patch.addr & 0x0FFFFFFFu) + 4 == address) return patches;
  }
  return nullptr;
}

// The geometry render list drawn with the matrix block at `data`: the list
// called first after the block, with no world or bone block between (for a
// texture block, with no texture block between); -1 when none.
int geometryListOf(Gfx::igPSPVisualContext* psp, int handle, const void* data) {
  int index = 0, count = 0;
  const Gfx::RenderListPatch* patches = matrixBlockAt(psp, handle, data, index, count);
  if (!patches) return -1;
  const bool texture = patches[index].type == Gfx::RenderListPatch::kTextureMatrix;
  for (int i = index + 1; i < count; ++i) {
    const uint8_t type = patches[i].type;
    if (type == Gfx::RenderListPatch::kCall) return patches[i].handle;
    const bool ends = texture
                          ? type == Gfx::RenderListPatch::kTextureMatrix
                          : type == Gfx::RenderListPatch::kWorldMatrix || type == Gfx::RenderListPatch::kBoneMatrices;
    if (ends) return -1;
  }
  return -1;
}

// Bone matrices one copy of the bone block at `data` holds; -1 when no bone
// block of the list starts there.
int boneBlockMatrices(Gfx::igPSPVisualContext* psp, int handle, const void* data) {
  int index = 0, count = 0;
  const Gfx::RenderListPatch* patches = matrixBlockAt(psp, handle, data, index, count);
  if (!patches || patches[index].type != Gfx::RenderListPatch::kBoneMatrices) return -1;
  return static_cast<int>((Gfx::igPSPVisualContext::renderListCopySize(patches[index]) - 12) / 48);
}

// The matrices a recorder writes at once: its index count for a blend
// recorder, else 1.
int recordedMatrices(igNode* node) {
  if (recorderChannel(node) != kBlendChannel) return 1;
  Core::igIntList* indices = static_cast<igBlendTransformRecorder*>(node)->_blendMatrixIndices;
  return indices ? indices->getCount() : 0;
}

// Whether the block at `data` is the list's first world block, whose
// culling points the context maps into a geometry's quantised space.
bool isFirstWorldBlock(Gfx::igPSPVisualContext* psp, int handle, const void* data) {
  int index = 0, count = 0;
  const Gfx::RenderListPatch* patches = matrixBlockAt(psp, handle, data, index, count);
  return patches && patches[index].type == Gfx::RenderListPatch::kWorldMatrix &&
         Gfx::igPSPVisualContext::firstRenderListPatch(patches, count, Gfx::RenderListPatch::kWorldMatrix) == index;
}

// Matrices a blend recorder's attribute holds (and a compiled stream with
// it); 0 without one.
int blendAttrMatrices(igNode* node) {
  Attrs::igBlendMatricesAttr* attr = static_cast<igBlendTransformRecorder*>(node)->_attr;
  return attr ? attr->usableMatrixCount() : 0;
}

// The stack at a cached index; null for an index the manager does not have.
igAttrStack* stackByIndex(igAttrStackManager* stacks, igIntList* indices, int i) {
  const int index = static_cast<int*>(indices->_data)[i];
  igAttrStackList* all = stacks ? stacks->_attrStacks : nullptr;
  return all && index >= 0 && index < all->getCount() ? all->getStack(index) : nullptr;
}

}  // namespace

void igStaticGraph::configure(igTraversal* traversal) {
  igCommonTraversal* pass = traversal && traversal->isOfType(igCommonTraversal::getClassMeta())
                                ? static_cast<igCommonTraversal*>(traversal)
                                : nullptr;
  igAttrStackManager* stacks = pass ? pass->_attrStack : nullptr;
  Gfx::igVisualContext* context = pass ? pass->_vc : nullptr;

  const int dirtyCount = _dirtyAttrList ? _dirtyAttrList->getCount() : 0;
  if (_cachedDirtyAttrIdList && stacks && _cachedDirtyAttrIdList->getCount() != dirtyCount) {
    _cachedDirtyAttrIdList->setCount(dirtyCount, igIntList::kElementSize);
    for (int i = 0; i < _cachedDirtyAttrIdList->getCount(); ++i)
      static_cast<int*>(_cachedDirtyAttrIdList->_data)[i] =
          stacks->getStackIndex(static_cast<Attrs::igAttr*>(_dirtyAttrList->get(i)));
  }

  if (_displayListAttr) {
    // Each copy a frame in flight may still read, for every instance drawn.
    const int copies = std::max({igNode::getMaxParentCount(this), _instanceBufferCount, getTransformBufferCount()});
    Gfx::igPSPVisualContext* psp = Attrs::igConsoleContextOf(context);
    const bool setCopies = _transformGraph && psp;
    const unsigned savedCopies = psp ? psp->getTransformBufferCount() : 0;
    if (setCopies) psp->setTransformBufferCount(copies > 0 ? 2u * static_cast<unsigned>(copies) : 2u);

    const bool lowLevel = _displayListAttr->_compileState == Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL;
    if (lowLevel) splitMatrices();
    const bool lighting = lowLevel && context ? context->getLightingState() : false;
    if (lowLevel && context && stacks) {
      igAttrStack* lightingStack = stacks->getAttrStack(Attrs::igLightingStateAttr::getClassMeta());
      if (lightingStack && lightingStack->getCount() > 0)
        static_cast<Attrs::igAttr*>(lightingStack->top())->apply(context);
    }

    // Recorders still unbound take the ordinals of their attributes among
    // the list's matrices of their kind.
    int ordinals[kBlendChannel + 1] = {};
    Attrs::igNonRefCountedAttrList* contents = _displayListAttr->_contents;
    for (int i = 0; contents && i < contents->getCount(); ++i) {
      igObject* attr = contents->get(i);
      const int channel = attrChannel(attr);
      if (channel < 0) continue;
      const int ordinal = ordinals[channel]++;
      bool numbered = false;
      forEachNode(_transformGraph, [&](igNode* node) {
        if (numbered || recorderChannel(node) != channel) return;
        auto* recorder = static_cast<igStoreTransform*>(node);
        if (recorder->_renderListHandle != -1 || recorderAttr(node) != attr) return;
        recorder->_renderListHandle = ordinal;
        numbered = true;
      });
    }

    _displayListAttr->configure(context);

    if (setCopies) psp->setTransformBufferCount(savedCopies);
    if (lowLevel && context) {
      // The compile went through the context's state: put the pass's back.
      context->setLightingState(lighting);
      for (int i = 0; _cachedDirtyAttrIdList && i < _cachedDirtyAttrIdList->getCount(); ++i) {
        igAttrStack* stack = stackByIndex(stacks, _cachedDirtyAttrIdList, i);
        if (Attrs::igAttr* current = stack ? stack->getCurrent() : nullptr) current->apply(context);
      }
    }

    const int listHandle = _displayListAttr->_renderListHandle;
    const bool compiled = _displayListAttr->_compileState != Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_NONE;
    Gfx::igPSPVisualContext* lists = Attrs::igConsoleContextOf(_displayListAttr->_vc);
    forEachNode(_transformGraph, [&](igNode* node) {
      const int channel = recorderChannel(node);
      if (channel < 0) return;
      auto* recorder = static_cast<igStoreTransform*>(node);
      // Bound once: a render list's recorder holds the list's handle now.
      if (recorder->_pRawMatrix) return;
      char* location = recorder->_renderListHandle >= 0
                           ? _displayListAttr->findMatrix(channel, recorder->_renderListHandle)
                           : nullptr;
      if (!location) return;
      // A blend recorder writes its index count of matrices: never more
      // than the block it is bound to holds.
      const int written = recordedMatrices(node);
      if (listHandle != -1) {
        if (channel == kBlendChannel && written > boneBlockMatrices(lists, listHandle, location)) return;
        recorder->_pRawMatrix = location;
        recorder->_renderListHandle = listHandle;
        const int geometry = geometryListOf(lists, listHandle, location);
        setGeometryList(node, geometry);
        // The geometry's decode matrix goes into the world matrix: the list's
        // culling points move into the geometry's quantised space with it.
        if (geometry != -1 && channel == kWorldChannel && isFirstWorldBlock(lists, listHandle, location))
          lists->dequantiseCullingPoints(listHandle, geometry);
      } else {
        if (channel == kBlendChannel && written > blendAttrMatrices(node)) return;
        recorder->_pMatrix = location;
      }
      if (compiled) releaseRecorderAttr(node);
    });
  }
  _configured = true;
}

int igStaticGraph::draw(igTraversal* traversal) {
  igCommonTraversal* pass = traversal && traversal->isOfType(igCommonTraversal::getClassMeta())
                                ? static_cast<igCommonTraversal*>(traversal)
                                : nullptr;
  if (_transformGraph) {
    // The recorders write with the drawing functions, whatever pass runs.
    igTraversalFunctionList* own = traversal->_travProcs;
    traversal->_travProcs = igCommonTraversal::getClassFunctionList();
    igTraversal::traverseChildren(traversal, _transformGraph);
    traversal->_travProcs = own;
    if (_displayListAttr && _displayListAttr->_renderListHandle != -1) {
      if (Gfx::igPSPVisualContext* psp = Attrs::igConsoleContextOf(_displayListAttr->_vc))
        psp->advanceRenderListBuffer(_displayListAttr->_renderListHandle);
    }
  }

  igSorter* sorter = pass ? pass->_sorter : nullptr;
  Attrs::igNonRefCountedAttrList* whole = sorter && sorter->_dlist ? sorter->_dlist->_contents : nullptr;
  if (whole) {
    sorter->flushPending(pass->_attrStack);
    appendDrawnList(whole, false);
  }

  const int result = igTraversal::traverseChildren(traversal, this);
  if (result == igTraversal::kAbort) return result;
  if (whole && pass->_attrStack) {
    for (int i = 0; _cachedDirtyAttrIdList && i < _cachedDirtyAttrIdList->getCount(); ++i) {
      igAttrStack* stack = stackByIndex(pass->_attrStack, _cachedDirtyAttrIdList, i);
      if (Attrs::igAttr* current = stack ? stack->getCurrent() : nullptr) whole->appendArray(1, &current);
    }
  }
  return igTraversal::kContinue;
}

void igStaticGraph::setInstanceBufferCount(int count) { _instanceBufferCount = count; }

void igStaticGraph::appendDrawnList(Attrs::igNonRefCountedAttrList* list, bool skipLowLevel) {
  if (!_displayListAttr) {
    for (int i = 0; _attributes && i < _attributes->getCount(); ++i) {
      igObject* attr = _attributes->get(i);
      list->appendArray(1, &attr);
    }
  } else if (!skipLowLevel || _displayListAttr->_compileState != Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL) {
    list->appendArray(1, &_displayListAttr);
  }
}

int igStaticGraph::getTransformBufferCount() { return staticGraphTransformBufferCount; }

}  // namespace Gap::Sg
