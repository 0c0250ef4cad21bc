// One key/value attribute of an XML node.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igXmlAttribute : public igObject {
  IG_DECLARE_META(igXmlAttribute)

 public:
  // Reflected fields, in registration order.
  igStringRef _key;
  igStringRef _value;
};

static_assert(sizeof(igXmlAttribute) == 16, "header and two fields");

}  // namespace Gap::Core
