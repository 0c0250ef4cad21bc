// A reference that could not be made yet: the symbol's name (the object's
// name), the object and field that should receive it, and the element index
// within the field for list and array fields.
#pragma once

#include <cstdint>

#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Utils {

class igUnresolvedSymbol : public Core::igNamedObject {
  IG_DECLARE_META(igUnresolvedSymbol)

 public:
  // Reflected fields, in registration order.
  Core::igObject* _object;
  Core::igMetaField* _field;
  int32_t _index;
};

class igUnresolvedSymbolList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igUnresolvedSymbolList)
};

}  // namespace Gap::Utils
