#include "engine/sg/igModelViewAccess.h"

#include "engine/attrs/igMatrixAttrs.h"
#include "engine/sg/igAttrObjectPools.h"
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
  if (!stack || stack->_count <= 0) return nullptr;
  // An override entry stays in force above later pushes.
  const int index = stack->_cachedOverride >= 0 && stack->_cachedOverride < stack->_count ? stack->_cachedOverride
                                                                                          : stack->_count - 1;
  Core::igObject* current = static_cast<Core::igObject**>(stack->getData())[index];
  if (!current || !current->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta())) return nullptr;
  return &static_cast<Attrs::igModelViewMatrixAttr*>(current)->_m;
}

Attrs::igModelViewMatrixAttr* igPushModelViewMatrix(igTraversal* traversal, const Math::igMatrix44f& matrix) {
  igCommonTraversal* pass = drawingPass(traversal);
  igAttrStack* stack = modelViewStack(pass);
  if (!stack || !pass->_matrixPool) return nullptr;
  auto* attribute = static_cast<Attrs::igModelViewMatrixAttr*>(
      pass->_matrixPool->acquire(Attrs::igModelViewMatrixAttr::getClassMeta()));
  if (!attribute) return nullptr;
  attribute->_m = matrix;
  stack->push(attribute);
  return attribute;
}

void igPopModelViewMatrix(igTraversal* traversal, Attrs::igModelViewMatrixAttr* pushed) {
  igAttrStack* stack = modelViewStack(drawingPass(traversal));
  if (stack && pushed && stack->_count > 0) stack->pop();
}

}  // namespace Gap::Sg
