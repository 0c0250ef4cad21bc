// Pad-script fragments that whole-program runs share: the way from power on
// into the hub (a new game, or LOAD of the system save) and the hub's room
// entry. Their frames follow the generated disc's boot; a run that needs
// other timings writes its own presses.
#pragma once

#include <string>

#include "tests/whole_program.h"

namespace koru2::testing {

// A new game straight from the title (no attract): the boot's two CIRCLEs,
// START, UP to NEW GAME, CIRCLE; the hub stands by frame 1030, on FREE
// PLAY. CIRCLE every 50 frames from 550 up to `lastCircle` answers the new
// game's notices, and any after frame 1030 go on into free play.
inline std::string NewGameToHub(unsigned int lastCircle = 1000) {
  std::string script = padPress(35, "CIRCLE", 2) + padPress(250, "CIRCLE", 2) + padPress(400, "START", 2) +
                       padPress(430, "UP") + padPress(460, "CIRCLE", 2);
  for (unsigned int frame = 550; frame <= lastCircle; frame += 50) script += padPress(frame, "CIRCLE", 2);
  return script;
}

// The boot's two CIRCLEs, START at the title and CIRCLE on LOAD: the hub
// stands by frame 580, its menu on its first entry.
inline std::string LoadToHub() {
  return padPress(35, "CIRCLE", 2) + padPress(250, "CIRCLE", 2) + padPress(400, "START", 2) +
         padPress(440, "CIRCLE", 2);
}

// The hub's room entry `entry` frames after the hub's menu stands on its
// first entry: DOWN twice, CIRCLE on the room entry, on singer 0 and on
// the confirmation. The room seeds its script choice from the clock's
// second as it starts, some 75 frames after the last CIRCLE.
inline std::string RoomEntry(unsigned int entry) {
  return padPress(entry, "DOWN") + padPress(entry + 10, "DOWN") + padPress(entry + 100, "CIRCLE", 2) +
         padPress(entry + 200, "CIRCLE", 2) + padPress(entry + 300, "CIRCLE", 2);
}

// LOAD at the title, then the hub's room entry at frame 650: singer 0's
// room stands from about frame 1030.
inline std::string LoadAndEnterRoom() { return LoadToHub() + RoomEntry(650); }

}  // namespace koru2::testing
