// One element of an XML document: its name, attributes, content block,
// parent and children. Building a tree is done with the object model: set
// the fields, append children to `_children` and set their `_parent`.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igXmlAttributeSet;
class igXmlNodeList;

class igXmlNode : public igObject {
  IG_DECLARE_META(igXmlNode)

 public:
  // True when the node's `_children` holds the child.
  bool hasChild(const igXmlNode* child) const;

  // Reflected fields, in registration order.
  igXmlAttributeSet* _attributes;
  // The node's content.
  char* _data;
  // Not counted, so that parent and child do not keep each other alive; a
  // deep copy leaves the copy's parent unset.
  igXmlNode* _parent;
  igXmlNodeList* _children;
  igStringRef _name;
};

static_assert(sizeof(igXmlNode) == 28, "header and five fields");

}  // namespace Gap::Core
