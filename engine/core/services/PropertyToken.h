// A condition of the driver database: a property (or one of its named
// sub-properties) compared with a value; its children apply when it holds.
#pragma once

#include "engine/core/services/Token.h"
#include "engine/core/services/igDriverDatabase.h"

namespace Gap::Core {

class igStringObj;

class PropertyToken : public Token {
  IG_DECLARE_META(PropertyToken)

 public:
  // Reflected fields, in registration order.
  igDriverDatabase::DRIVER_PROPERTY_TYPE _propertyType;
  // The value compared with.
  igStringObj* _property;
  TokenList* _children;
  igDriverDatabase::OPERATOR _operator;
  // Null unless the condition names a sub-property.
  igStringObj* _subType;
};

static_assert(sizeof(PropertyToken) == 28, "header and five fields");

}  // namespace Gap::Core
