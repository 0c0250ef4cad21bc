// The scene that stands in for a destination of the hub that is not built
// yet: it says so on screen for about a second and hands over to the hub.
#pragma once

#include "game/app/ModeSlots.h"

namespace MyRoom {

// Seconds the message stays.
inline constexpr float kPlaceholderSeconds = 1.0f;

// Phase 0 clears the screen fade and hides the loading indicator; phase 1
// prints "<name>: not built yet" each frame, counting the frame time in the
// record's step (milliseconds); after kPlaceholderSeconds it installs
// MyRoomScene in the same record (phase 0, step 0).
void RunPlaceholderScene(ModeRecord& record, const char* name);

template <const char* Name>
void PlaceholderScene(ModeRecord* record) {
  RunPlaceholderScene(*record, Name);
}

inline constexpr char kSharingSceneName[] = "Wireless sharing";

}  // namespace MyRoom
