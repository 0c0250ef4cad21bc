// One "key = value" line of a settings block of the driver database.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igStringObj;

class Assignment : public igObject {
  IG_DECLARE_META(Assignment)

 public:
  // Reflected fields, in registration order.
  igStringObj* _id;
  igStringObj* _value;
};

static_assert(sizeof(Assignment) == 16, "header and two fields");

}  // namespace Gap::Core
