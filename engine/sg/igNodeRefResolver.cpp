/*
 * Resolves a reference to a scene node by looking up the file's scene info and searching its graph
 * with igNode::findNode. The result is held as a counted reference in `_resolvedObject`, which a
 * failed lookup of the file leaves as it was.
 */
#include "engine/sg/igNodeRefResolver.h"

#include "engine/core/io/igResource.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igNodeRefResolver) = {
    IG_FIELD(igStringMetaField, _filename),      IG_FIELD(igStringMetaField, _nodeName),
    IG_FIELD(igObjectRefMetaField, _nodeType),   IG_FIELD(igBoolMetaField, _matchExactType),
    IG_FIELD(igIntMetaField, _nthNode).value(1),
};
IG_DEFINE_META(igNodeRefResolver, Utils::igObjectRefResolver, .fields = &igNodeRefResolver::_fields,
               .libraryGuard = &igSgLibraryGuard)

bool igNodeRefResolver::resolve() {
  const char* file = _filename.getString();
  if (!file || !*file) {
    // No file: no node.
    igObject::releaseIfSet(_resolvedObject);
    _resolvedObject = nullptr;
    return false;
  }
  igResource* resources = igResource::getInstance();
  if (!resources) return false;
  igInfo* info = resources->getInfo(file, "igSceneInfo", 0);
  if (!info) return false;
  // `_nthNode` counts from 1 and findNode() takes the matches to skip, so 1 skips none; 0 gives
  // -1, which finds nothing.
  igNode* found = igNode::findNode(static_cast<igSceneInfo*>(info)->_sceneGraph, _nodeType, _nodeName.getString(),
                                   _nthNode - 1, _matchExactType);
  // The new reference is taken before the old one is dropped, because both may be the same node.
  igObject::addRefIfSet(found);
  igObject::releaseIfSet(_resolvedObject);
  _resolvedObject = found;
  return found != nullptr;
}

}  // namespace Gap::Sg
