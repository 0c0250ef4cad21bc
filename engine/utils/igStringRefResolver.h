// String resolvers turn a name into a pooled string when asked. The base
// resolver finds nothing; igTextFileResolver yields the whole text of a file.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Utils {

class igStringRefResolver : public Core::igNamedObject {
  IG_DECLARE_META(igStringRefResolver)

 public:
  // --- Virtual operations after igObject's ---------------------------------
  // True when `_resolvedString` now holds the result; false leaves it as it
  // was. The base finds nothing.
  virtual bool resolve();

  // Reflected fields, in registration order (neither is written to files).
  // Not counted: the resolver does not keep the map alive.
  Core::igObjectStringMap* _loadedSymbols;
  Core::igStringRef _resolvedString;
};

class igTextFileResolver : public igStringRefResolver {
  IG_DECLARE_META(igTextFileResolver)

 public:
  // The text of the file `_filename` (an empty file gives ""). False when
  // the name is empty, the file does not open, its size is unknown or the
  // buffer for it cannot be had.
  bool resolve() override;

  // Reflected field.
  Core::igStringRef _filename;
};

}  // namespace Gap::Utils
