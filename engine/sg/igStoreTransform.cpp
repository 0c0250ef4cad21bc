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
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igStoreTransform) = {
    IG_FIELD(igRawRefMetaField, _pMatrix).transient(),
    IG_FIELD(igRawRefMetaField, _pRawMatrix).transient(),
    IG_FIELD(igIntMetaField, _renderListHandle).value(-1).transient(),
};
IG_DEFINE_META(igStoreTransform, igGroup, .fields = &igStoreTransform::_fields, .libraryGuard = &igSgLibraryGuard)

namespace {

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
  static constexpr int kElements[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
  for (int i = 0; i < 12; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &m.m[kElements[i]], sizeof bits);
    words[i] = command << 24 | bits >> 8;
  }
}

const Math::igMatrix44f* igStoreTransform::currentModelView(igTraversal* traversal) {
  igCommonTraversal* pass = drawingPass(traversal);
  igAttrStack* stack =
      pass && pass->_attrStack ? pass->_attrStack->getAttrStack(Attrs::igModelViewMatrixAttr::getClassMeta()) : nullptr;
  Attrs::igAttr* current = stack ? stack->getCurrent() : nullptr;
  if (!current || !current->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta())) return nullptr;
  return &static_cast<Attrs::igModelViewMatrixAttr*>(current)->_m;
}

uint32_t* igStoreTransform::writeRawMatrix(igTraversal* traversal, const Math::igMatrix44f& m, uint32_t command,
                                           int geometryList, bool texture) {
  igCommonTraversal* pass = drawingPass(traversal);
  Gfx::igPSPVisualContext* psp = pass ? Attrs::igConsoleContextOf(pass->_vc) : nullptr;
  if (!psp) return nullptr;  // Only a console context binds recorders to a render list.
  Math::igMatrix44f* decode = nullptr;
  const int copy = texture ? psp->getRenderListHandle(_renderListHandle, geometryList, &decode)
                           : psp->getRenderListAddress(_renderListHandle, geometryList, &decode);
  Math::igMatrix44f decoded = m;
  if (decode) Math::igMatrix44f::multiply(decoded, *decode, m);
  uint32_t* words = static_cast<uint32_t*>(_pRawMatrix) + copy * kMatrixCopyWords;
  writeMatrixWords(words, decoded, command);
  return words;
}

void igStoreTransform::record(igTraversal* traversal) {
  const Math::igMatrix44f* modelView = currentModelView(traversal);
  if (!modelView) return;
  if (_pMatrix) {
    *static_cast<Math::igMatrix44f*>(_pMatrix) = *modelView;
  } else if (_pRawMatrix) {
    writeRawMatrix(traversal, *modelView, kWorldMatrixCommand, -1);
  }
}

void igModelViewTransformRecorder::record(igTraversal* traversal) {
  const Math::igMatrix44f* modelView = currentModelView(traversal);
  if (!modelView) return;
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
  if (!texture) return;
  if (_attr) {
    _attr->setMatrix(*texture);
  } else if (_pMatrix) {
    *static_cast<Math::igMatrix44f*>(_pMatrix) = *texture;
  } else if (_pRawMatrix) {
    uint32_t* words = writeRawMatrix(traversal, *texture, kTextureMatrixCommand, _geometryRenderListHandle, true);
    if (words) words[11] = kTextureMatrixCommand << 24 | kForcedOneBits;
  }
}

void igBlendTransformRecorder::record(igTraversal*) {}

void igBlendModelViewTransformRecorder::record(igTraversal*) {}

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
IG_DEFINE_META(igBlendModelViewTransformRecorder, igModelViewTransformRecorder,
               .fields = &igBlendModelViewTransformRecorder::_fields, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
