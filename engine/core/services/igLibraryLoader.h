// Loads and unloads plug-in libraries. Abstract, and without an
// implementation on this console: no plug-in is ever loaded.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igLibrary;

class igLibraryLoader : public igObject {
  IG_DECLARE_META(igLibraryLoader)

 public:
  // --- Virtual operation after igObject's; 0 success, 1 failure ----------
  virtual int unload(igLibrary* library) = 0;

 protected:
  igLibraryLoader() = default;
};

static_assert(sizeof(igLibraryLoader) == 8, "no fields");

}  // namespace Gap::Core
