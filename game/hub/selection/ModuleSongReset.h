// TRIANGLE from a song puts the song's own modules back on its singers: with
// two singers the dressed singer's module, then a switch of the dressed
// singer, then the other's; with one singer only the first singer's. The
// module state walks these modes, one a step, a change or a switch between
// them.
#pragma once

#include <cstdint>

namespace MyRoom {

enum ModuleResetMode : int32_t {
  kModuleResetNone = 0,  // the list gets the focus back
  kModuleResetFirst = 1,
  kModuleResetSwitch = 2,
  kModuleResetLast = 3,
};
// The mode TRIANGLE starts: the first of the three with two singers, else
// the last.
int32_t StartModuleReset(int32_t singerCount);

struct ModuleResetStep {
  uint8_t putsSongModule;  // the song's module goes on the dressed singer
  uint8_t switchesSinger;  // the dressed singer switches as with START
  int32_t next;            // the mode after this step
};
// The step of `mode`; kModuleResetNone's (nothing, stays none) for any other.
const ModuleResetStep& GetModuleResetStep(int32_t mode);

// The song's module for the dressed singer: the song's first module for the
// first singer or a one-singer song, its second for the second singer (-1
// when the song has none). Only a built-in module can be put on without a
// catalogue row, so -1 for any other id, and then no change is made.
int32_t GetSongModuleFor(int32_t songFirst, int32_t songSecond, int32_t singerCount, bool dressFirst);

}  // namespace MyRoom
