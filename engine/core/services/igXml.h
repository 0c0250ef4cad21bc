// An XML document: where it came from and its root node. The engine reads
// and writes no XML text; documents are built, copied and stored as objects.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igXmlNode;

class igXml : public igObject {
  IG_DECLARE_META(igXml)

 public:
  // Reflected fields, in registration order.
  igStringRef _deviceID;
  igStringRef _filename;
  igXmlNode* _root;
};

static_assert(sizeof(igXml) == 20, "header and three fields");

}  // namespace Gap::Core
