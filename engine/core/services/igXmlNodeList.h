// XML nodes in document order (igXmlNode elements, each counted).
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igXmlNode;

class igXmlNodeList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igXmlNodeList)

 public:
  igXmlNode* getNode(int index) const;
  // The last index holding the node, or -1.
  int lastIndexOf(const igXmlNode* node) const;
};

}  // namespace Gap::Core
