#include "game/app/main/ProgramStart.h"

#include "game/app/EngineStart.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/main/FrameLoop.h"
#include "platform/power/signals.h"
#include "platform/utility/impose.h"

bool startProgram(const CommandLine& line) {
  platform::power::endOnSignals();
  mapDeviceRoots(line);
  if (!startHost(line)) return false;
  // After the host's start, whose headless run fixes a MAC address of its
  // own for repeatable runs.
  applyAdhocOptions(line);
  RegisterExitCallback();
  RegisterPowerCallback();
  RegisterUmdCallback();
  sceImposeSetLanguageMode(0, 0);
  if (!startEngineCore()) return false;
  bindGamePools();
  return true;
}
