#include "engine/core/services/igXmlInOrderNodeIterator.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igXmlNode.h"
#include "engine/core/services/igXmlNodeList.h"

namespace Gap::Core {

namespace {

// True when the `_parent` chain from the node reaches null; false when it
// loops (two pointers, one twice as fast, meet).
bool parentChainEnds(const igXmlNode* node) {
  const igXmlNode* slow = node;
  const igXmlNode* fast = node;
  while (fast && fast->_parent) {
    fast = fast->_parent->_parent;
    slow = slow->_parent;
    if (fast && fast == slow) return false;
  }
  return true;
}

}  // namespace

IG_FIELDS(igXmlInOrderNodeIterator) = {
    IG_FIELD(igObjectRefMetaField, _current),
    IG_FIELD(igObjectRefMetaField, _previous),
    IG_FIELD(igObjectRefMetaField, _last),
    IG_FIELD(igObjectRefMetaField, _sentinel),
};

IG_DEFINE_META(igXmlInOrderNodeIterator, igXmlNodeIterator, .fields = &igXmlInOrderNodeIterator::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igXmlInOrderNodeIterator::assign(igXmlNode*& field, igXmlNode* node) {
  igObject::addRefIfSet(node);
  igXmlNode* old = field;
  field = node;
  igObject::releaseIfSet(old);
}

igXmlNode* igXmlInOrderNodeIterator::moveTo(igXmlNode* node) {
  assign(_previous, _current);
  assign(_current, node);
  return _current;
}

igXmlNode* igXmlInOrderNodeIterator::end() {
  assign(_previous, _current);
  assign(_current, _sentinel);
  return nullptr;
}

igXmlNode* igXmlInOrderNodeIterator::enter(igXmlNode* child) {
  if (!child || child->_parent != _current || !parentChainEnds(child)) return end();
  return moveTo(child);
}

igXmlNode* igXmlInOrderNodeIterator::next() {
  if (!_current || _current == _sentinel) return nullptr;
  igXmlNode* node = _current;
  igXmlNode* previous = _previous;
  igXmlNodeList* children = node->_children;
  const int count = children ? children->getCount() : 0;
  if (count == 0 || previous == children->getNode(count - 1)) {
    // Its children are done: climb, to a parent that lists the node.
    igXmlNode* parent = node->_parent;
    if (parent && (!parent->hasChild(node) || !parentChainEnds(parent))) return end();
    return moveTo(parent);
  }
  if (previous == node->_parent) return enter(children->getNode(0));
  // Back from a child other than the last: on to the child after it.
  const int index = children->lastIndexOf(previous);
  if (index < 0) return end();
  return enter(children->getNode(index + 1));
}

bool igXmlInOrderNodeIterator::isValid() { return _current && _current != _sentinel; }

bool igXmlInOrderNodeIterator::hasNext() { return isValid(); }

int igXmlInOrderNodeIterator::replaceCurrent(igXmlNode* node) {
  igXmlNode* old = _current;
  igXmlNode* parent = old ? old->_parent : nullptr;
  const int index = parent && parent->_children ? parent->_children->lastIndexOf(old) : -1;
  if (index < 0) return 0;
  // The iterator's own reference keeps the old node alive until it moves on.
  parent->_children->set(index, node);
  old->_parent = nullptr;
  assign(_current, node);
  return 1;
}

}  // namespace Gap::Core
