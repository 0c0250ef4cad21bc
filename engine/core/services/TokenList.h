// The rule nodes of one level of the driver database's rule tree, in text
// order.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class Token;

class TokenList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(TokenList)

 public:
  Token* getToken(int index) const;
};

}  // namespace Gap::Core
