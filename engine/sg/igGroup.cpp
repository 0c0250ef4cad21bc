/*
 * Keeps a group's child list and the children's parent lists in step, with one reference and one
 * parent link for each entry. Insertion links the child, retains it, stores it and then passes its
 * flags up; removal undoes the link and the entry before working out which flags no longer hold.
 * Resolving after a read repairs the parent links from the child list, which is taken as correct.
 */
#include "engine/sg/igGroup.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igGroup) = {
    IG_FIELD(igObjectRefMetaField, _childList)
        .constructed()
        .inHolderBlock()
        .reset(igMetaField::kResetNothing)
        .shallowCopy(igMetaField::kCopyShallow),
};
IG_DEFINE_META(igGroup, igNode, .fields = &igGroup::_fields, .libraryGuard = &igSgLibraryGuard)

void igGroup::userRelease() {
  // A group whose file failed its read checks may hold anything there.
  if (_childList && _childList->isOfType(igNodeList::_Meta)) {
    // This goes by entry, so a child that stands in the list twice has two parent links removed.
    for (int i = 0; i < getChildCount(); ++i) {
      igObject* entry = _childList->get(i);
      if (entry && entry->isOfType(igNode::_Meta)) static_cast<igNode*>(entry)->removeParent(this);
    }
  }
  igNode::userRelease();
}

void igGroup::userResolve() {
  igNode::userResolve();
  const int count = getChildCount();
  for (int i = 0; i < count; ++i) {
    igNode* child = getChild(i);
    if (!child) continue;
    int entries = 0;
    // The links are brought to the number of entries: a child listed twice with one link gains
    // one, and with three links loses one. When the outer loop meets the same child again, the
    // counts already agree.
    for (int j = 0; j < count; ++j) entries += getChild(j) == child;
    int links = 0;
    for (int j = 0; j < child->getParentCount(); ++j) links += child->getParent(j) == this;
    for (; links < entries; ++links) child->addParent(this);
    for (; links > entries; --links) child->removeParent(this);
  }
}

bool igGroup::hasChildren() { return getChildCount() > 0; }

bool igGroup::canApplyTransform() {
  // A matrix baked in below a shared group would also show through its other parents.
  if (getParentCount() >= 2) return false;
  for (int i = 0; i < getChildCount(); ++i)
    if (!getChild(i)->canApplyTransform()) return false;
  return true;
}

void igGroup::applyTransform(const Math::igMatrix44f& matrix) {
  for (int i = 0; i < getChildCount(); ++i) getChild(i)->applyTransform(matrix);
}

bool igGroup::insertChild(int index, igNode* child) {
  if (!child || !_childList || index < 0 || index > _childList->getCount()) return false;
  // The parent link comes first because it can be refused, and at that point there is nothing to
  // undo. If the insertion then fails, both the link and the reference are taken back.
  if (!child->addParent(this)) return false;
  child->addRef();
  if (_childList->insertAt(index, 1, &child) != 0) {
    child->removeParent(this);
    child->release();
    return false;
  }
  propagateFlags(this, child->_flags);
  return true;
}

bool igGroup::isSpecialGroup() { return false; }

int igGroup::appendChild(igNode* child) { return insertChild(getChildCount(), child) ? getChildCount() : -1; }

int igGroup::removeChild(igNode* child) {
  const int index = _childList ? _childList->indexOf(child) : -1;
  if (index < 0) return -1;
  releaseIfSet(removeChildByIndex(index));
  return index;
}

igNode* igGroup::removeChildByIndex(int index) {
  if (index < 0 || index >= getChildCount()) return nullptr;
  igNode* child = getChild(index);
  // The list's reference goes to the caller.
  if (child) child->removeParent(this);
  _childList->removeAt(index);
  // The slot just past the new end is cleared: removing from three entries leaves a count of 2 and
  // empties slot 2, so no stale pointer to the child stays behind.
  static_cast<igNode**>(_childList->getData())[_childList->getCount()] = nullptr;
  clearPropagatedFlags(this, child ? child->_flags : 0);
  return child;
}

int igGroup::getChildCount() const { return _childList ? _childList->getCount() : 0; }

igNode* igGroup::getChild(int index) const { return _childList->getNode(index); }

void igGroup::clearPropagatedFlags(igGroup* group, int bits) {
  // Of bits 0b110, one that the class sets by default is dropped here, and one that a remaining
  // child still carries is dropped in the loop. Only what is left is cleared and passed on to the
  // parents.
  int clear = bits & kPropagatingFlags & ~group->getDefaultFlags();
  if (!clear) return;
  for (int i = 0; i < group->getChildCount(); ++i)
    if (igNode* child = group->getChild(i)) clear &= ~child->_flags;
  if (!clear) return;
  group->setFlag(clear, false);
  for (int i = 0; i < group->getParentCount(); ++i) clearPropagatedFlags(group->getParent(i), clear);
}

}  // namespace Gap::Sg
