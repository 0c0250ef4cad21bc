/*
 * Defines a list class for Token elements and a getter that casts the untyped element back to
 * Token.
 */
#include "engine/core/services/TokenList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/Token.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(TokenList, igObjectList, Token)

Token* TokenList::getToken(int index) const { return static_cast<Token*>(get(index)); }

}  // namespace Gap::Core
