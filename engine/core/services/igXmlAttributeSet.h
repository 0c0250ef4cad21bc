// The attributes of an XML node (igXmlAttribute elements, each counted).
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igXmlAttributeSet : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igXmlAttributeSet)
};

}  // namespace Gap::Core
