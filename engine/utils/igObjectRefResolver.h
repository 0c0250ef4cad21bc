// Resolvers turn a name into an object when asked, against a map of loaded
// symbols (name to object) that their user supplies. The base resolver finds
// nothing; igFieldRefResolver yields the object held in a named field of a
// named symbol.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Utils {

class igObjectRefResolver : public Core::igNamedObject {
  IG_DECLARE_META(igObjectRefResolver)

 public:
  // --- Virtual operations after igObject's ---------------------------------
  // True when `_resolvedObject` now holds the result; false leaves it as it
  // was. The base finds nothing.
  virtual bool resolve();

  // Reflected fields, in registration order (neither is written to files).
  // Not counted: the resolver does not keep the map alive.
  Core::igObjectStringMap* _loadedSymbols;
  Core::igObject* _resolvedObject;
};

class igFieldRefResolver : public igObjectRefResolver {
  IG_DECLARE_META(igFieldRefResolver)

 public:
  // The object held in the object-reference field `_key` ("value" and
  // "_value" both name `_value`) of the symbol `_symbol`; null is a result
  // too. False when a name is empty, the symbol or field is absent, or the
  // field does not hold an object reference.
  bool resolve() override;

  // Reflected fields, in registration order.
  Core::igStringRef _symbol;
  Core::igStringRef _key;
};

}  // namespace Gap::Utils
