// The record of one extension class known to a context.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igContextExtInfo : public igObject {
  IG_DECLARE_META(igContextExtInfo)

 public:
  const char* getName() const { return _pName.getString(); }

  // Reflected fields, in registration order.
  // The extension class.
  igMetaObject* _pMeta;
  // The class's name, pooled.
  igStringRef _pName;
  // Vendor text (characters); none for the records a context builds.
  char* _pVendorName;
};

static_assert(sizeof(igContextExtInfo) == 20, "header and three fields");

}  // namespace Gap::Core
