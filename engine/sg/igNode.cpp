#include "engine/sg/igNode.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/attrs/igUncomparedField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igVolume.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igNode) = {
    IG_FIELD(igObjectRefMetaField, _bound),
    // The parents hold the node, not the other way round: the list is the
    // node's own, never copied and kept through a reset. Comparisons pass
    // over it: a deep comparison would walk back up to the parents and
    // around the graph without end.
    IG_FIELD(igObjectRefMetaField, _parentList)
        .transient()
        .constructed()
        .inHolderBlock()
        .reset(igMetaField::kResetNothing)
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&Attrs::igUncomparedFieldRow),
    IG_FIELD(igIntMetaField, _flags),
    IG_FIELD(igIntMetaField, _handle).value(-1).transient(),
};
IG_DEFINE_META(igNode, igNamedObject, .fields = &igNode::_fields, .libraryGuard = &igSgLibraryGuard)

void igNode::userInitialize(bool fromFile) {
  igNamedObject::userInitialize(fromFile);
  // A node read from a file keeps the bits it was stored with.
  if (!fromFile) setFlag(getDefaultFlags(), true);
}

void igNode::userReset(bool fresh) {
  igNamedObject::userReset(fresh);
  _handle = getMeta()->_id;
}

void igNode::userResolve() {
  igNamedObject::userResolve();
  _handle = getMeta()->_id;
}

int igNode::getParentCount() { return _parentList ? _parentList->getCount() : 0; }

igGroup* igNode::getParent(int index) { return static_cast<igGroup*>(_parentList->getNode(index)); }

bool igNode::hasChildren() { return false; }

bool igNode::canApplyTransform() { return getParentCount() < 2; }

void igNode::applyTransform(const Math::igMatrix44f&) {}

void igNode::setFlag(int mask, bool on) {
  if (on)
    _flags |= mask;
  else
    _flags &= ~mask;
}

void igNode::setFlags(int flags) { _flags = flags; }

int igNode::getDefaultFlags() { return 0; }

void igNode::releaseResources() {}

void igNode::insertParent(igGroup* group) {
  addRef();
  for (int i = getParentCount() - 1; i >= 0; --i) {
    igGroup* parent = getParent(i);
    parent->insertChild(parent->_childList->indexOf(this), group);
    parent->removeChild(this);
  }
  group->appendChild(this);
  release();
}

bool igNode::addParent(igGroup* group) {
  if (_parentList) _parentList->appendArray(1, &group);
  return true;
}

bool igNode::removeParent(igGroup* group) {
  if (!_parentList) return false;
  for (int i = 0; i < _parentList->getCount(); ++i)
    if (_parentList->getNode(i) == group) return _parentList->removeAt(i) == 0;
  return false;
}

void igNode::propagateFlags(igNode* node, int bits) {
  const int propagating = bits & kPropagatingFlags;
  if ((node->_flags & propagating) == propagating) return;
  node->_flags |= propagating;
  for (int i = 0; i < node->getParentCount(); ++i) propagateFlags(node->getParent(i), node->_flags);
}

IG_DEFINE_SG_OBJECT_LIST(igNodeList, igObjectList, igNode)
IG_DEFINE_SG_OBJECT_LIST(igNodeListList, igObjectList, igNodeList)
IG_DEFINE_SG_OBJECT_LIST(igNonRefCountedNodeList, igNonRefCountedObjectList, igNode)
IG_DEFINE_SG_OBJECT_POOL(igNodeListListPool, igNodeListList)
IG_DEFINE_SG_OBJECT_POOL(igNodeListPool, igNodeList)

// --- Searches ------------------------------------------------------------------------

namespace {

// Deeper graphs are not searched below this level, so a file whose groups
// hold their own ancestors ends the search.
constexpr std::size_t kMaxSearchDepth = 1024;

}  // namespace

int igNode::getMaxParentCount(igNode* node) {
  // Every ancestor once, however often it is reached.
  std::vector<igNode*> seen, pending;
  if (node) pending.push_back(node);
  int most = 0;
  while (!pending.empty()) {
    igNode* next = pending.back();
    pending.pop_back();
    if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
    seen.push_back(next);
    const int parents = next->getParentCount();
    most = std::max(most, parents);
    for (int i = 0; i < parents; ++i)
      if (igNode* parent = next->getParent(i)) pending.push_back(parent);
  }
  return most;
}

igNode* igNode::findNamedNode(igNode* root, const char* name, igMetaObject* nodeClass) {
  if (!name || !*name) return nullptr;
  return findNode(root, nodeClass, name, 0, false);
}

igNode* igNode::findNode(igNode* root, igMetaObject* nodeClass, const char* name, int skip, bool exactType) {
  if (!root || skip < 0) return nullptr;
  auto matches = [&](igNode* node) {
    if (nodeClass && (exactType ? node->getMeta() != nodeClass : !node->isOfType(nodeClass))) return false;
    if (!name) return true;
    const char* own = node->getName();
    return own && *own && std::strcmp(name, own) == 0;
  };
  // Each entry: a group and the index of its next child to visit.
  std::vector<std::pair<igGroup*, int>> stack;
  igNode* node = root;
  while (true) {
    if (node) {
      if (matches(node) && skip-- == 0) return node;
      if (node->isOfType(igGroup::_Meta) && stack.size() < kMaxSearchDepth)
        stack.emplace_back(static_cast<igGroup*>(node), 0);
    }
    while (!stack.empty() && stack.back().second >= stack.back().first->getChildCount()) stack.pop_back();
    if (stack.empty()) return nullptr;
    node = stack.back().first->getChild(stack.back().second++);
  }
}

}  // namespace Gap::Sg
