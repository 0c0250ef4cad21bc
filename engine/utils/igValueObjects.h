// Value objects: one int, float, bool, vector or matrix wrapped as a
// reflected object, so the value can stand where the engine expects an object
// (object lists, string maps, reference fields, files).
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"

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

class igVec3fObject : public Core::igObject {
  IG_DECLARE_META(igVec3fObject)

 public:
  Math::igVec3f _value;
};

class igVec4fObject : public Core::igObject {
  IG_DECLARE_META(igVec4fObject)

 public:
  Math::igVec4f _value;
};

// Built by its constructor it holds the identity; created through its meta
// object (the usual way) it holds the all-zero matrix of the field's default.
class igMatrixObject : public Core::igObject {
  IG_DECLARE_META(igMatrixObject)

 public:
  igMatrixObject();

  // On the matrix field kind's alignment.
  alignas(16) Math::igMatrix44f _m;
};

}  // namespace Gap::Utils
