#include "engine/sg/igNodeRefResolver.h"

#include <cstring>
#include <vector>

#include "engine/core/io/igResource.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igGroup.h"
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

namespace {

// Deeper graphs are not searched below this level, so a file whose groups
// hold their own ancestors ends the search.
constexpr std::size_t kMaxSearchDepth = 1024;

}  // namespace

bool igNodeRefResolver::resolve() {
  const char* file = _filename.getString();
  igResource* resources = igResource::getInstance();
  if (!file || !*file || !resources) return false;
  igInfo* info = resources->getInfo(file, "igSceneInfo", 0);
  if (!info) return false;
  igNode* found = findNode(static_cast<igSceneInfo*>(info)->_sceneGraph);
  igObject::addRefIfSet(found);
  igObject::releaseIfSet(_resolvedObject);
  _resolvedObject = found;
  return found != nullptr;
}

igNode* igNodeRefResolver::findNode(igNode* root) const {
  if (!root || _nthNode < 1) return nullptr;
  const char* name = _nodeName.getString();
  auto matches = [&](igNode* node) {
    if (_nodeType && (_matchExactType ? node->getMeta() != _nodeType : !node->isOfType(_nodeType))) return false;
    return !name || std::strcmp(name, node->getName() ? node->getName() : "") == 0;
  };
  int wanted = _nthNode;
  // Each entry: a group and the index of its next child to visit.
  std::vector<std::pair<igGroup*, int>> stack;
  igNode* node = root;
  while (true) {
    if (node) {
      if (matches(node) && --wanted == 0) return node;
      if (node->isOfType(igGroup::_Meta) && stack.size() < kMaxSearchDepth)
        stack.emplace_back(static_cast<igGroup*>(node), 0);
    }
    while (!stack.empty() && stack.back().second >= stack.back().first->getChildCount()) stack.pop_back();
    if (stack.empty()) return nullptr;
    node = stack.back().first->getChild(stack.back().second++);
  }
}

}  // namespace Gap::Sg
