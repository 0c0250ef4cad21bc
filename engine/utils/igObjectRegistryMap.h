// A map of loaded symbols (name to object) with the options of resolving
// references against it.
#pragma once

#include "engine/core/object/igObjectStringMap.h"

namespace Gap::Utils {

class igObjectRegistryMap : public Core::igObject {
  IG_DECLARE_META(igObjectRegistryMap)

 public:
  // Reflected fields, in registration order.
  // Made with the registry map.
  Core::igObjectStringMap* _loadedSymbols;
  bool _resolveSymbols;  // default true
  bool _forceReload;
  bool _processObjectRefFields;  // default true
  bool _setDefaultValue;
};

}  // namespace Gap::Utils
