/*
 * Registers the shader functions and implements the one that edits the scene graph, whose effect
 * is the change to the parent group and whose result is null whether or not that change took
 * place.
 */
#include "engine/sg/igShaderFunction.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_DEFINE_META(igShaderFunction, igObject, .abstract = true, .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igReplaceChildShaderFunction) = {
    IG_FIELD(igObjectRefMetaField, _inputNodeList),
    IG_FIELD(igObjectRefMetaField, _replaceNode),
};
IG_DEFINE_META(igReplaceChildShaderFunction, igShaderFunction, .fields = &igReplaceChildShaderFunction::_fields,
               .libraryGuard = &igSgLibraryGuard)

igObject* igReplaceChildShaderFunction::evaluate() {
  if (!_replaceNode || !_inputNodeList || _inputNodeList->getCount() == 0) return nullptr;
  igNode* input = _inputNodeList->getNode(0);
  if (!input || input->getParentCount() == 0) return nullptr;
  igGroup* parent = input->getParent(0);
  if (!parent || !parent->isOfType(igGroup::getClassMeta())) return nullptr;
  // The first child goes, whichever child the input node is, and the replacement joins at the end:
  // children A, B, C become B, C and the new node.
  igNode* removed = parent->removeChildByIndex(0);
  igObject::releaseIfSet(removed);
  parent->appendChild(_replaceNode);
  return nullptr;
}

}  // namespace Gap::Sg
