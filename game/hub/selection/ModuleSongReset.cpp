/*
 * Runs the reset as a table in which each step names its successor. With two singers the modes go
 * 1, 2, 3, 0, so the switch gets a step of its own between the two modules; otherwise they go 3,
 * 0.
 */
#include "game/hub/selection/ModuleSongReset.h"

#include <iterator>

#include "game/app/save/ContentTables.h"

namespace MyRoom {
namespace {

// Modes 0 to 3.
constexpr ModuleResetStep kResetSteps[] = {
    {0, 0, kModuleResetNone},
    {1, 0, kModuleResetSwitch},
    {0, 1, kModuleResetLast},
    {1, 0, kModuleResetNone},
};
static_assert(std::size(kResetSteps) == 4, "modes 0 to 3");

}  // namespace

int32_t StartModuleReset(int32_t singerCount) { return singerCount == 2 ? kModuleResetFirst : kModuleResetLast; }

const ModuleResetStep& GetModuleResetStep(int32_t mode) {
  if (mode < 0 || mode >= static_cast<int32_t>(std::size(kResetSteps))) return kResetSteps[kModuleResetNone];
  return kResetSteps[mode];
}

int32_t GetSongModuleFor(int32_t songFirst, int32_t songSecond, int32_t singerCount, bool dressFirst) {
  // Once the switch has flipped dressFirst, the same call gives the other singer's module.
  const int32_t module = singerCount == 2 && !dressFirst ? songSecond : songFirst;
  return module >= 0 && module < kBuiltInModules ? module : -1;
}

}  // namespace MyRoom
