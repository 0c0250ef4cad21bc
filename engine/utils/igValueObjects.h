// Value objects: one int, float or bool wrapped as a reflected object, so the
// value can stand where the engine expects an object (object lists, string
// maps, reference fields, files).
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Utils {

class igIntObject : public Core::igObject {
  IG_DECLARE_META(igIntObject)

 public:
  int32_t _value;
};

class igFloatObject : public Core::igObject {
  IG_DECLARE_META(igFloatObject)

 public:
  float _value;
};

class igBoolObject : public Core::igObject {
  IG_DECLARE_META(igBoolObject)

 public:
  bool _value;
};

}  // namespace Gap::Utils
