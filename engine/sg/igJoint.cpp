/*
 * Poses a hierarchy of joints and writes their blend matrices. evaluate recurses through joint
 * children, handing each the matrix it has just computed, and passes other children to the
 * traversal. The traversal is optional; a common traversal additionally supplies the bone palette
 * and the model-view stack.
 */
#include "engine/sg/igJoint.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igJoint) = {
    IG_FIELD(Math::igMatrix44fMetaField, _inverseOriginalTransform),
    IG_FIELD(igObjectRefMetaField, _blendingMatrix),
};
IG_DEFINE_META(igJoint, igTransform, .fields = &igJoint::_fields, .libraryGuard = &igSgLibraryGuard)

igJoint::igJoint() : _inverseOriginalTransform(Math::kIGIdentityMatrix) {}

void igJoint::evaluate(igJoint* joint, igTraversal* traversal, const Math::igMatrix44f& parent, int64_t time) {
  if (!joint) return;
  // Must come before `_m` is read, so that the product uses the matrix for this time.
  joint->updateFromInput(time);
  alignas(16) Math::igMatrix44f combined;
  Math::igMatrix44f::multiply(combined, joint->_m, parent);
  // An actor's palette entry points at its bone matrices; the first is the
  // skeleton's root, which the blend matrices are relative to.
  igCommonTraversal* pass = traversal && traversal->isOfType(igCommonTraversal::getClassMeta())
                                ? static_cast<igCommonTraversal*>(traversal)
                                : nullptr;
  // The last entry is the palette in force. An inversion that does not return 0 leaves the matrix
  // relative to `parent` alone.
  if (pass && pass->_boneMatrixPaletteList && pass->_boneMatrixPaletteList->getCount() > 0) {
    const auto* palette = reinterpret_cast<const Math::igMatrix44f*>(
        pass->_boneMatrixPaletteList->get(pass->_boneMatrixPaletteList->getCount() - 1));
    alignas(16) Math::igMatrix44f inverse;
    if (palette && Math::igMatrix44f::invert(inverse, *palette) == 0)
      Math::igMatrix44f::multiply(combined, combined, inverse);
  }
  if (joint->_blendingMatrix)
    Math::igMatrix44f::multiply(joint->_blendingMatrix->_m, joint->_inverseOriginalTransform, combined);

  for (int i = 0; i < joint->getChildCount(); ++i) {
    igNode* child = joint->getChild(i);
    if (!child) continue;
    // The exact class is compared, so a node of a class derived from igJoint takes the traversal
    // path below.
    if (child->getMeta() == getClassMeta()) {
      evaluate(static_cast<igJoint*>(child), traversal, combined, time);
      continue;
    }
    // Without a traversal, joints are still evaluated and other children are skipped.
    if (!traversal) continue;
    // Only a drawing pass has model-view state to push.
    const bool pushed = pass && pass->pushModelViewMatrix(combined);
    traversal->traverseNode(child);
    // Popping only after a successful push keeps the stack balanced.
    if (pushed) pass->popModelViewMatrix();
  }
}

}  // namespace Gap::Sg
