/*
 * Copies the matrices current in a drawing pass into the storage a compiled display list draws
 * from. Each record function takes its source from the pass (model-view, texture or palette
 * matrices) and writes to the first destination set: an attribute where the class has one, then
 * plain matrices, then command words in a render list. igStaticGraph::configure binds the last
 * two, so it has to run before the draw that records. For command words the console context picks
 * which copy to write, and igStaticGraph::draw moves the list on once its recorders have run.
 */
#include "engine/sg/igStoreTransform.h"

#include <cstring>

#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igConsoleContext.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igCommonTraversalDrawing.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

// The handle has two meanings over time: configure first stores the matrix's ordinal among those
// of its kind, then, on binding to a render list, that list's handle, which writtenCopy passes on.
// -1 means neither is set.
IG_FIELDS(igStoreTransform) = {
    IG_FIELD(igRawRefMetaField, _pMatrix).transient(),
    IG_FIELD(igRawRefMetaField, _pRawMatrix).transient(),
    IG_FIELD(igIntMetaField, _renderListHandle).value(-1).transient(),
};
IG_DEFINE_META(igStoreTransform, igGroup, .fields = &igStoreTransform::_fields, .libraryGuard = &igSgLibraryGuard)

namespace {

// Null for any other traversal, which makes the record functions leave their destinations
// untouched.
igCommonTraversal* drawingPass(igTraversal* traversal) {
  return traversal && traversal->isOfType(igCommonTraversal::getClassMeta())
             ? static_cast<igCommonTraversal*>(traversal)
             : nullptr;
}

// The top texture matrix of unit 0; null while none is pushed.
const Math::igMatrix44f* topTextureMatrix(igTraversal* traversal) {
  igCommonTraversal* pass = drawingPass(traversal);
  igAttrStack* stack = pass && pass->_attrStack
                           ? pass->_attrStack->getAttrStack(Attrs::igTextureMatrixAttr::getClassMeta(), 0)
                           : nullptr;
  if (!stack || stack->getCount() == 0) return nullptr;
  igObject* top = stack->top();
  if (!top || !top->isOfType(Attrs::igTextureMatrixAttr::getClassMeta())) return nullptr;
  return &static_cast<Attrs::igTextureMatrixAttr*>(top)->_m;
}

}  // namespace

void igStoreTransform::writeMatrixWords(uint32_t* words, const Math::igMatrix44f& m, uint32_t command) {
  // Skips elements 3, 7, 11 and 15, the fourth of each row, so word 11 comes from element 14.
  static constexpr int kElements[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
  for (int i = 0; i < 12; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &m.m[kElements[i]], sizeof bits);
    // The command takes the top byte and the float loses its low 8 mantissa bits: 1.0f,
    // 0x3F800000, leaves 0x3F8000 below the command.
    words[i] = command << 24 | bits >> 8;
  }
}

// Finds which copy of the matrix block to write, or -1 for none. Callers use both context calls'
// results as a copy index, despite their names. `decode` is cleared first, so it can be tested
// after any return.
int igStoreTransform::writtenCopy(igTraversal* traversal, int geometryList, bool texture, Math::igMatrix44f** decode) {
  igCommonTraversal* pass = drawingPass(traversal);
  Gfx::igPSPVisualContext* psp = pass ? Attrs::igConsoleContextOf(pass->_vc) : nullptr;
  *decode = nullptr;
  if (!psp) return -1;  // Only a console context binds recorders to a render list.
  return texture ? psp->getRenderListHandle(_renderListHandle, geometryList, decode)
                 : psp->getRenderListAddress(_renderListHandle, geometryList, decode);
}

uint32_t* igStoreTransform::writeRawMatrix(igTraversal* traversal, const Math::igMatrix44f& m, uint32_t command,
                                           int geometryList, bool texture) {
  Math::igMatrix44f* decode = nullptr;
  const int copy = writtenCopy(traversal, geometryList, texture, &decode);
  if (copy < 0) return nullptr;
  Math::igMatrix44f decoded = m;
  // The decode matrix is the left factor, so stored positions are decoded before `m` places them.
  if (decode) Math::igMatrix44f::multiply(decoded, *decode, m);
  // _pRawMatrix stays at the first copy's data; copy 2 starts 2 * kMatrixCopyWords words later.
  uint32_t* words = static_cast<uint32_t*>(_pRawMatrix) + copy * kMatrixCopyWords;
  writeMatrixWords(words, decoded, command);
  return words;
}

void igStoreTransform::record(igTraversal* traversal) {
  igCommonTraversal* pass = drawingPass(traversal);
  const Math::igMatrix44f* modelView = pass ? pass->getCurrentModelViewMatrix() : nullptr;
  if (!modelView) return;
  if (_pMatrix) {
    *static_cast<Math::igMatrix44f*>(_pMatrix) = *modelView;
  } else if (_pRawMatrix) {
    // This class keeps no geometry list handle, hence -1.
    writeRawMatrix(traversal, *modelView, kWorldMatrixCommand, -1);
  }
}

void igModelViewTransformRecorder::record(igTraversal* traversal) {
  igCommonTraversal* pass = drawingPass(traversal);
  const Math::igMatrix44f* modelView = pass ? pass->getCurrentModelViewMatrix() : nullptr;
  if (!modelView) return;
  // The attribute wins while it is held. configure releases it after binding to a compiled list,
  // and from then on the bound memory is written.
  if (_attr) {
    _attr->setMatrix(*modelView);
  } else if (_pMatrix) {
    *static_cast<Math::igMatrix44f*>(_pMatrix) = *modelView;
  } else if (_pRawMatrix) {
    writeRawMatrix(traversal, *modelView, kWorldMatrixCommand, _geometryRenderListHandle);
  }
}

void igTextureTransformRecorder::record(igTraversal* traversal) {
  const Math::igMatrix44f* texture = topTextureMatrix(traversal);
  // With no texture matrix pushed, the destination keeps its last contents instead of becoming
  // identity.
  if (!texture) return;
  if (_attr) {
    _attr->setMatrix(*texture);
  } else if (_pMatrix) {
    *static_cast<Math::igMatrix44f*>(_pMatrix) = *texture;
  } else if (_pRawMatrix) {
    uint32_t* words = writeRawMatrix(traversal, *texture, kTextureMatrixCommand, _geometryRenderListHandle, true);
    // Must follow the full write, which fills word 11 from element 14 of the decoded matrix.
    if (words) words[11] = kTextureMatrixCommand << 24 | kForcedOneBits;
  }
}

// Writes one matrix per entry of the index list, in list order: indices {4, 0} put palette matrix
// 4 in slot 0 and matrix 0 in slot 1.
void igBlendTransformRecorder::record(igTraversal* traversal) {
  igCommonTraversal* pass = drawingPass(traversal);
  int count = 0;
  const Math::igMatrix44f* palette = pass ? pass->getBlendPalette(count) : nullptr;
  const int n = _blendMatrixIndices ? _blendMatrixIndices->getCount() : 0;
  if (!palette || n == 0) return;
  const int* indices = static_cast<const int*>(_blendMatrixIndices->getData());
  if (_attr) {
    // Only this branch limits the count itself. The bound branches rely on configure, which
    // refuses to bind a recorder with more indices than its destination holds, so the index list
    // must not grow afterwards.
    const int room = static_cast<int>(_attr->_matrixCacheCapacity);
    for (int i = 0; i < n && i < room; ++i)
      _attr->_matrixCache[i] = commonDrawing::paletteMatrix(palette, count, indices[i]);
  } else if (_pMatrix) {
    auto* out = static_cast<Math::igMatrix44f*>(_pMatrix);
    for (int i = 0; i < n; ++i) out[i] = commonDrawing::paletteMatrix(palette, count, indices[i]);
  } else if (_pRawMatrix) {
    Math::igMatrix44f* decode = nullptr;
    const int copy = writtenCopy(traversal, _geometryRenderListHandle, false, &decode);
    if (copy < 0) return;
    uint32_t* words = static_cast<uint32_t*>(_pRawMatrix) + copy * blendCopyWords(n);
    // Matrices lie back to back within a copy, 12 words each: slot 2 starts 24 words in.
    for (int i = 0; i < n; ++i, words += 12) {
      const Math::igMatrix44f bone = commonDrawing::paletteMatrix(palette, count, indices[i]);
      Math::igMatrix44f decoded = bone;
      if (decode) Math::igMatrix44f::multiply(decoded, *decode, bone);
      writeMatrixWords(words, decoded, kBoneMatrixCommand);
    }
  }
}

void igBlendModelViewTransformRecorder::record(igTraversal* traversal) {
  igCommonTraversal* pass = drawingPass(traversal);
  int count = 0;
  const Math::igMatrix44f* palette = pass ? pass->getBonePalette(count) : nullptr;
  if (!palette || count < 1) return;
  // Bone k placed by the actor's model-view (bone 0); an index the palette
  // does not hold selects no bone, leaving the actor's model-view.
  const int k = _blendMatrixIndices;
  Math::igMatrix44f m = palette[0];
  // With count 3, k = 2 gives palette[2] times palette[0]. k = 0 skips the product, which would
  // apply the actor's matrix twice, and k = 3 is past the end.
  if (k >= 1 && k < count) Math::igMatrix44f::multiply(m, palette[k], palette[0]);
  if (_attr) {
    _attr->setMatrix(m);
  } else if (_pMatrix) {
    *static_cast<Math::igMatrix44f*>(_pMatrix) = m;
  } else if (_pRawMatrix) {
    writeRawMatrix(traversal, m, kWorldMatrixCommand, _geometryRenderListHandle);
  }
}

// The geometry list handle also stays -1 after binding when configure finds no list called with
// the matrix block.
IG_FIELDS(igModelViewTransformRecorder) = {
    IG_FIELD(igObjectRefMetaField, _attr),
    IG_FIELD(igIntMetaField, _geometryRenderListHandle).value(-1).transient(),
};
IG_DEFINE_META(igModelViewTransformRecorder, igStoreTransform, .fields = &igModelViewTransformRecorder::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igTextureTransformRecorder) = {
    IG_FIELD(igObjectRefMetaField, _attr),
    IG_FIELD(igIntMetaField, _geometryRenderListHandle).value(-1).transient(),
};
IG_DEFINE_META(igTextureTransformRecorder, igStoreTransform, .fields = &igTextureTransformRecorder::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igBlendTransformRecorder) = {
    IG_FIELD(igObjectRefMetaField, _blendMatrixIndices).constructed(),
    IG_FIELD(igObjectRefMetaField, _attr),
    IG_FIELD(igIntMetaField, _geometryRenderListHandle).value(-1).transient(),
};
IG_DEFINE_META(igBlendTransformRecorder, igStoreTransform, .fields = &igBlendTransformRecorder::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igBlendModelViewTransformRecorder) = {
    IG_FIELD(igIntMetaField, _blendMatrixIndices),
};
// Here _blendMatrixIndices is a single bone number, not a list as in igBlendTransformRecorder; the
// destinations are inherited.
IG_DEFINE_META(igBlendModelViewTransformRecorder, igModelViewTransformRecorder,
               .fields = &igBlendModelViewTransformRecorder::_fields, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
