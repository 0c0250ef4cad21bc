// The console's controller manager: its controllers are the built-in
// controller, read by polling.
#pragma once

#include "engine/core/io/igControllerManager.h"

namespace Gap::Core {

class igPSPControllerManager : public igControllerManager {
  IG_DECLARE_META(igPSPControllerManager)

 public:
  igPSPControllerManager() = default;

  // Creates a controller (the class's default pool) attached to the window
  // and appends it; nothing when it cannot be created.
  void addController(igWindow* window) override;
};

static_assert(sizeof(igPSPControllerManager) == sizeof(igControllerManager), "no fields of its own");

}  // namespace Gap::Core
