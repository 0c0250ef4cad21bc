// Hands every event SDL has queued (game controllers polled first) to a
// window's input, as the window's event loop does.
#pragma once

#include <SDL.h>

#include "platform/ctrl/host_input.h"

inline void DrainEvents(platform::ctrl::HostInput& input) {
  SDL_GameControllerUpdate();
  SDL_Event event;
  while (SDL_PollEvent(&event)) input.handle(event);
}
