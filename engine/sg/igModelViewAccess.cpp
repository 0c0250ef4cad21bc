/*
 * Gives node operations access to the model-view stack of a drawing traversal. Each entry point
 * first narrows the traversal to the common type, so null or another kind of traversal yields null
 * or does nothing. A push must be matched by a pop that receives the push's result.
 */
#include "engine/sg/igModelViewAccess.h"

#include "engine/attrs/igMatrixAttrs.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"

namespace Gap::Sg {

namespace {

igCommonTraversal* drawingPass(igTraversal* traversal) {
  if (!traversal || !traversal->isOfType(igCommonTraversal::getClassMeta())) return nullptr;
  return static_cast<igCommonTraversal*>(traversal);
}

igAttrStack* modelViewStack(igCommonTraversal* pass) {
  return pass && pass->_attrStack ? pass->_attrStack->getAttrStack(Attrs::igModelViewMatrixAttr::getClassMeta())
                                  : nullptr;
}

}  // namespace

const Math::igMatrix44f* igCurrentModelViewMatrix(igTraversal* traversal) {
  igAttrStack* stack = modelViewStack(drawingPass(traversal));
  // The stack can exist while empty, so the count is checked before asking for the current
  // attribute.
  if (!stack || stack->_count <= 0) return nullptr;
  Attrs::igAttr* current = stack->getCurrent();
  if (!current || !current->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta())) return nullptr;
  // Points into the attribute itself, not to a copy, so it must not be kept beyond that
  // attribute's life.
  return &static_cast<Attrs::igModelViewMatrixAttr*>(current)->_m;
}

Attrs::igModelViewMatrixAttr* igPushModelViewMatrix(igTraversal* traversal, const Math::igMatrix44f& matrix) {
  igCommonTraversal* pass = drawingPass(traversal);
  return pass && modelViewStack(pass) ? pass->pushModelViewMatrix(matrix) : nullptr;
}

void igPopModelViewMatrix(igTraversal* traversal, Attrs::igModelViewMatrixAttr* pushed) {
  igCommonTraversal* pass = drawingPass(traversal);
  // `pushed` is only tested for null and not compared with the top of the stack, so nested pushes
  // must be popped in reverse order.
  if (pass && pushed) pass->popModelViewMatrix();
}

}  // namespace Gap::Sg
