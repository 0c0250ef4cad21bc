// The error-handler singleton: at most one instance, made in the "Static"
// pool when the class registers, given back through the Core's callbacks.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igErrorHandler : public igObject {
  IG_DECLARE_META(igErrorHandler)

 public:
  // The instance, made on first request once the class is registered;
  // null after release, or when it cannot be made.
  static igErrorHandler* getInstance();
  // Releases the instance; no other is made afterwards.
  static void release();

 private:
  static igErrorHandler* _instance;
  static bool _released;
};

static_assert(sizeof(igErrorHandler) == sizeof(igObject), "no field of its own");

}  // namespace Gap::Core
