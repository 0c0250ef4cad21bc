/*
 * Registers the XML node list and adds typed access and a search by pointer.
 */
#include "engine/core/services/igXmlNodeList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igXmlNode.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igXmlNodeList, igObjectList, igXmlNode)

igXmlNode* igXmlNodeList::getNode(int index) const { return static_cast<igXmlNode*>(get(index)); }

// A node listed at 0 and 2 answers 2; an empty list answers -1.
int igXmlNodeList::lastIndexOf(const igXmlNode* node) const {
  for (int i = getCount() - 1; i >= 0; --i)
    if (get(i) == node) return i;
  return -1;
}

}  // namespace Gap::Core
