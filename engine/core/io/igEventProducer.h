// A source of input events that an interface manager polls once per frame:
// a window or a controller manager with its controllers.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igInterfaceManager;

class igEventProducer : public igObject {
  IG_DECLARE_META(igEventProducer)

 public:
  // --- Virtual operation after igObject's --------------------------------
  // Polls the device and hands its events to the manager; with a null
  // manager the device is polled and its events are lost.
  virtual void update(igInterfaceManager* manager) = 0;
};

static_assert(sizeof(igEventProducer) == 8, "no fields");

}  // namespace Gap::Core
