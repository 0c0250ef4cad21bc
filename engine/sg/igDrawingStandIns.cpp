// Stand-ins for the node operations the drawing pass calls whose own
// definitions come with the billboard, joint and multi-texture services;
// this file goes when they arrive.

#include "engine/sg/igBillboard.h"
#include "engine/sg/igJoint.h"
#include "engine/sg/igMultiTextureShader.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Sg {

// No turn: the children keep the model frame.
void igBillboard::computeMatrix(Math::igMatrix44f& out, const Math::igMatrix44f& model,
                                const Math::igMatrix44f*) const {
  out = model;
}

// No blending matrices: the children are visited under the model-view in
// force.
void igJoint::evaluate(igJoint* joint, igTraversal* traversal, const Math::igMatrix44f&, int64_t) {
  igTraversal::traverseChildren(traversal, joint);
}

// No passes.
void igMultiTextureShader::buildPasses() { _isOptimized = true; }

}  // namespace Gap::Sg
