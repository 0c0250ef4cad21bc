// The event producer that stands for the controllers: polling it polls each
// of its controllers in list order. Abstract: creating one through its
// meta object yields the console's class (igPSPControllerManager).
#pragma once

#include <cstdint>

#include "engine/core/io/igEventProducer.h"

namespace Gap::Core {

class igControllerList;
class igWindow;

class igControllerManager : public igEventProducer {
  IG_DECLARE_META(igControllerManager)

 public:
  // Positions in the list whose updates are counted.
  static constexpr int kCountedControllers = 8;

  void update(igInterfaceManager* manager) override;

  // --- Virtual operations after igEventProducer::update -------------------
  // Adds a controller whose events refer to the window.
  virtual void addController(igWindow* window) = 0;
  // Reserved: answers 1 on the console.
  virtual int reservedControllerManagerQuery();

  // Process-wide counters: updates of controller managers, and per list
  // position the updates of the controller there.
  alignas(8) static int64_t _updateCount;
  alignas(8) static int64_t _controllerUpdateCounts[kCountedControllers];

  // Reflected field: the controllers, created with the manager.
  igControllerList* _controllers = nullptr;

 protected:
  igControllerManager() = default;
};

static_assert(sizeof(igControllerManager) == 12, "header and one field");

}  // namespace Gap::Core
