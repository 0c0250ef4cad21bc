/*
 * Reports the named mode, frees its record and requests the program's exit.
 */
#include "game/app/PendingMode.h"

#include <cstdio>

#include "platform/power/exit.h"

void EndWithPendingMode(ModeRecord& record, const char* name) {
  std::fprintf(stderr, "koru2: %s is not there yet; the program ends\n", name);
  // RunModeSlots skips the record from now on.
  record.active = 0;
  record.phase = kModeEnter;
  record.step = 0;
  platform::power::requestExit();
}
