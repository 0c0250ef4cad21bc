// A shader factory described by an implementation ini file and an interface
// ini file. The files it loads are kept in its file cache by name.
#pragma once

#include "engine/core/services/igStringRef.h"
#include "engine/sg/igShaderFactory.h"

namespace Gap::Core {
class igMemoryPool;
class igObjectStringMap;
class igRegistry;
}  // namespace Gap::Core

namespace Gap::Sg {

class igInterpretedShaderData;

class igIniShaderFactory : public igShaderFactory {
  IG_DECLARE_META(igIniShaderFactory)

 public:
  // Both drop the cached files unless the factory keeps them
  // (PERSISTENT_CACHE).
  void userResolve() override;
  void trimMemory() override;
  // Empties `_fileCache`.
  void clearFileCache() override;

  // Reflected fields, after igShaderFactory's.
  Core::igStringRef _implementationName;  // the implementation ini file
  Core::igObjectStringMap* _fileCache;    // made with the owner; loaded files by name
  // Run-time.
  Core::igRegistry* _implementation;
  Core::igRegistry* _interface;
  Core::igStringRef _interfaceFileName;
  int _interfaceSection;    // -1: not found yet
  Core::igMemoryPool* _mp;  // the pool the factory's objects are made in
  igInterpretedShaderData* _data;
  Core::igObjectStringMap* _cachedObjects;  // made with the owner
};

}  // namespace Gap::Sg
