// The drawing pass's functions for actors, shaders, joints and billboards:
// multi-pass shaders draw their children once per pass and ignore what the
// children answer; the other classes draw through their own operations.

#include <cstdint>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathLists.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igBillboard.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igCommonTraversalDrawing.h"
#include "engine/sg/igEnvironmentMapShader2.h"
#include "engine/sg/igJoint.h"
#include "engine/sg/igMultiTextureShader.h"
#include "engine/sg/igPlanarShadowShader.h"
#include "engine/sg/igProjectiveShadowShader.h"
#include "engine/sg/igShader.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igSorter.h"

namespace Gap::Sg {

using namespace Core;
using namespace commonDrawing;

namespace {

// The cast is unchecked, so the functions that go through it must be handed a traversal that
// really is an igCommonTraversal.
igCommonTraversal* shaderPass(igTraversal* traversal) { return static_cast<igCommonTraversal*>(traversal); }

int64_t drawingClock() {
  int64_t time = 0;
  igStatisticContext::getTime(time);
  return time;
}

// Pass i's model-view attribute, set to its matrix x the model-view in
// force; null when the pass has none.
Attrs::igModelViewMatrixAttr* passModelView(igShader* shader, int pass, const Math::igMatrix44f& modelView) {
  // Both lists are indexed by pass and either may be shorter than the shader's pass count. A pass
  // with an attribute but no matrix still gets the plain model-view, so the attribute never keeps
  // a matrix from an earlier draw.
  Attrs::igModelViewMatrixAttrList* attrs = shader->_mvmList;
  if (!attrs || pass >= attrs->getCount()) return nullptr;
  auto* attr = static_cast<Attrs::igModelViewMatrixAttr*>(attrs->get(pass));
  if (!attr) return nullptr;
  Math::igMatrix44fList* matrices = shader->_transformList;
  if (matrices && pass < matrices->getCount()) {
    Math::igMatrix44f matrix;
    // The pass matrix stands on the left, so it applies to the vertices before the model-view
    // does.
    Math::igMatrix44f::multiply(matrix, static_cast<const Math::igMatrix44f*>(matrices->getData())[pass], modelView);
    attr->setMatrix(matrix);
  } else {
    attr->setMatrix(modelView);
  }
  return attr;
}

Attrs::igAttrList* passList(Attrs::igAttrListList* lists, int pass) {
  return lists && pass < lists->getCount() ? static_cast<Attrs::igAttrList*>(lists->get(pass)) : nullptr;
}

// Undoes one pass of traverseShader in reverse: the attribute list was pushed after the model-view
// attribute, so it comes off first. The model-view attribute is looked up again in the same list,
// so that list must not change between push and pop.
void popPass(igAttrStackManager* stacks, igShader* shader, int pass) {
  popAttrList(stacks, passList(shader->_attrLists, pass));
  Attrs::igModelViewMatrixAttrList* attrs = shader->_mvmList;
  auto* attr = attrs && pass < attrs->getCount() ? static_cast<Attrs::igAttr*>(attrs->get(pass)) : nullptr;
  if (attr && stacks) stacks->popAttr(attr);
}

}  // namespace

// The actor is counted before it is updated, and its own answer goes back to the caller unchanged.
int igCommonTraversal::traverseActor(igTraversal* traversal, igNode* node) {
  countStatistic<kStatActors>();
  return static_cast<igActor*>(node)->updateForTraversal(traversal);
}

int igCommonTraversal::traverseShader(igTraversal* traversal, igNode* node) {
  auto* shader = static_cast<igShader*>(node);
  const int children = shader->getChildCount();
  // Leaving here also keeps the i % children below from dividing by zero.
  if (children == 0) return kContinue;
  igAttrStackManager* stacks = shaderPass(traversal)->_attrStack;
  const Math::igMatrix44f* current = shaderPass(traversal)->getCurrentModelViewMatrix();
  // A copy taken before any pass pushes its own matrix. With _passInherit the earlier passes stay
  // on the stack, and reading the current matrix inside the loop could then combine one pass's
  // matrix with another's.
  const Math::igMatrix44f modelView = current ? *current : Math::kIGIdentityMatrix;
  const int passes = shader->_attrLists ? shader->_attrLists->getCount() : 0;
  for (int i = 0; i < passes; ++i) {
    // A pass whose bit is off pushes and draws nothing. The unwinding loop at the end repeats this
    // test, because popping a skipped pass would unbalance the stack.
    if (!maskHasBit(shader->_passMask, i, false)) continue;
    if (Attrs::igModelViewMatrixAttr* attr = passModelView(shader, i, modelView); attr && stacks)
      stacks->pushAttr(attr);
    pushAttrList(stacks, passList(shader->_attrLists, i));
    // In kChildPerPass mode the children are dealt out by pass number: with 2 children, passes 0,
    // 1 and 2 draw children 0, 1 and 0. Masked passes still use up their number, so masking pass 1
    // leaves child 0 for both others. Any other mode pushes the state but draws no child.
    if (shader->_childMode == igShader::kAllChildren)
      traverseChildren(traversal, node);
    else if (shader->_childMode == igShader::kChildPerPass)
      traversal->traverseNode(shader->getChild(i % children));
    if (!shader->_passInherit) popPass(stacks, shader, i);
  }
  // Inherited passes pile up, pass 2 drawing on top of the state of 0 and 1, so they are popped
  // together from the last pass down to the first.
  if (shader->_passInherit)
    for (int i = passes - 1; i >= 0; --i)
      if (maskHasBit(shader->_passMask, i, false)) popPass(stacks, shader, i);
  return kContinue;
}

int igCommonTraversal::traverseMultiTextureShader(igTraversal* traversal, igNode* node) {
  igCommonTraversal* pass = shaderPass(traversal);
  auto* shader = static_cast<igMultiTextureShader*>(node);
  // Until the shader is marked optimized, its passes are built for the number of texture stages
  // the capability manager reports, or for one stage when there is no manager.
  if (!shader->_isOptimized) {
    const int stages = pass->_capabilityManager
                           ? pass->_capabilityManager->getCapability(Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES)
                           : 1;
    shader->_numTextureStages = static_cast<uint16_t>(stages);
    shader->buildPasses();
  }
  if (pass->_sorter) pass->_sorter->beginCompound(false, false);
  // Read after buildPasses, so a list replaced there is not used stale. Without lists the children
  // are not drawn at all, since this loop is the only place that visits them.
  Attrs::igAttrListList* lists = shader->_platformAttrLists;
  for (int i = 0; lists && i < lists->getCount(); ++i) {
    auto* attributes = static_cast<Attrs::igAttrList*>(lists->get(i));
    pushAttrList(pass->_attrStack, attributes);
    traverseChildren(traversal, node);
    popAttrList(pass->_attrStack, attributes);
  }
  if (pass->_sorter) pass->_sorter->endCompound();
  return kContinue;
}

int igCommonTraversal::traverseShader2(igTraversal* traversal, igNode* node) {
  igCommonTraversal* pass = shaderPass(traversal);
  auto* shader = static_cast<igShader2*>(node);
  // When configuration fails, the children are drawn without the shader's effect, and neither
  // update nor apply runs.
  if (shader->needsConfiguration() && !shader->configure(pass->_capabilityManager))
    return traverseChildren(traversal, node);
  shader->update(traversal);
  // Decided once, after update, and kept, so beginCompound and endCompound stay paired even if
  // apply changes the shader's settings.
  const bool compound = shader->getUseRenderPackage() && pass->_sorter;
  if (compound) pass->_sorter->beginCompound(shader->getIsTransparent(), false);
  const int result = shader->apply(traversal);
  if (compound) pass->_sorter->endCompound();
  return result;
}

// Unlike traverseShader2, this neither configures nor updates the shader and opens no compound on
// the sorter; the answer is kContinue whatever apply does.
int igCommonTraversal::traverseEnvironmentMapShader2(igTraversal* traversal, igNode* node) {
  static_cast<igEnvironmentMapShader2*>(node)->apply(traversal);
  return kContinue;
}

int igCommonTraversal::traversePlanarShadowShader(igTraversal* traversal, igNode* node) {
  static_cast<igPlanarShadowShader*>(node)->drawShadows(traversal);
  return kContinue;
}

int igCommonTraversal::traverseProjectiveShadowShader(igTraversal* traversal, igNode* node) {
  static_cast<igProjectiveShadowShader*>(node)->draw(traversal);
  return kContinue;
}

int igCommonTraversal::traverseJoint(igTraversal* traversal, igNode* node) {
  const int64_t start = drawingClock();
  // The joint gets a copy of the matrix in force, so pushes made while it is evaluated cannot
  // alter its parent matrix. With no matrix in force the parent is the identity.
  Math::igMatrix44f parent;
  if (const Math::igMatrix44f* top = shaderPass(traversal)->getCurrentModelViewMatrix())
    parent = *top;
  else
    Math::igMatrix44f::makeIdentity(parent);
  igJoint::evaluate(static_cast<igJoint*>(node), traversal, parent, traversal->getTime());
  // The time covers all of evaluate, including anything it traverses itself. It is added to the
  // running total only when a counter is available.
  if (int64_t* spent = statisticCounter(kStatJointTime)) *spent += drawingClock() - start;
  return kContinue;
}

int igCommonTraversal::traverseBillboard(igTraversal* traversal, igNode* node) {
  igCommonTraversal* pass = shaderPass(traversal);
  Math::igMatrix44f model;
  // The model-view is model x view, so multiplying by the inverse view on the right leaves the
  // model matrix alone. The billboard's matrix is computed from that, and the view is multiplied
  // back in before the push.
  if (const Math::igMatrix44f* top = pass->getCurrentModelViewMatrix())
    Math::igMatrix44f::multiply(model, *top, pass->_viewMatInv);
  else
    Math::igMatrix44f::makeIdentity(model);
  Math::igMatrix44f world;
  static_cast<igBillboard*>(node)->computeMatrix(world, model, &pass->_viewMatInv);
  Math::igMatrix44f matrix;
  Math::igMatrix44f::multiply(matrix, world, pass->_viewMat);
  Attrs::igModelViewMatrixAttr* attr = pass->pushModelViewMatrix(matrix);
  const int result = traverseChildren(traversal, node);
  // Popped only if the push produced an attribute, and before returning, so the siblings see the
  // earlier matrix again.
  if (attr) pass->popModelViewMatrix();
  return passResult(result);
}

}  // namespace Gap::Sg
