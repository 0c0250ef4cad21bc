/*
 * Computes a billboard's model-view matrix for the current pass and writes it into the matrix
 * attribute the processor refers to. Each update recovers the model matrix from the pass, has the
 * function shared with the billboard node build a world-space frame, and takes that frame back to
 * eye space. The pass's view matrix and its inverse must therefore match when update runs.
 */
#include "engine/sg/igBillboardProcessor.h"

#include "engine/attrs/igMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igBillboard.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

igMetaEnum* getBillboardModeMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(ABOUT_UP),
      IG_ENUMERATOR(ABOUT_AXIS),
      IG_ENUMERATOR(ABOUT_POINT_WORLD_UP),
      IG_ENUMERATOR(ABOUT_POINT_EYE_UP),
  };
  // Created on the first call; later calls return the same enum object.
  if (!kept) kept = igMetaEnum::create("BillboardMode", rows);
  return kept;
}

IG_FIELDS(igBillboardProcessor) = {
    IG_FIELD(igEnumMetaField, _mode).metaEnum(&getBillboardModeMetaEnum, ABOUT_POINT_EYE_UP),
    IG_FIELD(Math::igVec3fMetaField, _axis).finish(&igYAxisDefault),
    IG_FIELD(Math::igVec3fMetaField, _origin),
    IG_FIELD(igObjectRefMetaField, _modelViewMatrix),
};
IG_DEFINE_META(igBillboardProcessor, igShaderProcessor, .fields = &igBillboardProcessor::_fields,
               .libraryGuard = &igSgLibraryGuard)

bool igBillboardProcessor::configure(igSimpleShader*, Gfx::igCapabilityManager*) { return true; }

void igBillboardProcessor::computeMatrix(Math::igMatrix44f& out, const Math::igMatrix44f& model,
                                         const Math::igMatrix44f* eye) const {
  igComputeBillboardMatrix(out, _mode, _axis, _origin, model, eye);
}

void igBillboardProcessor::update(igSimpleShader*, igTraversal* traversal) {
  // The type check guards the static cast below; without a target matrix or a drawing pass,
  // nothing is written.
  if (!_modelViewMatrix || !traversal || !traversal->isOfType(igCommonTraversal::getClassMeta())) return;
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  Math::igMatrix44f model;
  // The model-view is model times view, so multiplying by the inverse view on the right leaves the
  // model matrix.
  if (const Math::igMatrix44f* modelView = pass->getCurrentModelViewMatrix())
    Math::igMatrix44f::multiply(model, *modelView, pass->_viewMatInv);
  else
    Math::igMatrix44f::makeIdentity(model);
  Math::igMatrix44f frame;
  computeMatrix(frame, model, &pass->_viewMatInv);
  // The frame already contains the model transform, so only the view is applied here.
  Math::igMatrix44f::multiply(_modelViewMatrix->_m, frame, pass->_viewMat);
}

}  // namespace Gap::Sg
