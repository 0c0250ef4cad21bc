#include "engine/sg/igNode.h"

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

}  // namespace Gap::Sg
