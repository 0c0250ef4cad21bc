// Loading the system's modules (codecs, network libraries). Nothing is
// loaded on this host: the call records which modules a program holds, so
// that a double load or an unload of a module never loaded answers as the
// console does.
#pragma once

#include "platform/kernel/errors.h"
#include "platform/psptypes.h"

// The modules programs load.
enum : int {
  PSP_MODULE_NET_COMMON = 0x100,
  PSP_MODULE_NET_ADHOC = 0x101,
  PSP_MODULE_AV_AVCODEC = 0x300,
  PSP_MODULE_AV_SASCORE = 0x301,
  PSP_MODULE_AV_ATRAC3PLUS = 0x302,
  PSP_MODULE_AV_MPEGBASE = 0x303,
  PSP_MODULE_AV_MP3 = 0x304,
  PSP_MODULE_AV_VAUDIO = 0x305,
};

enum : int32_t {
  SCE_UTILITY_MODULE_ERROR_BAD_ID = static_cast<int32_t>(0x80111101),
  SCE_UTILITY_MODULE_ERROR_ALREADY_LOADED = static_cast<int32_t>(0x80111102),
  SCE_UTILITY_MODULE_ERROR_NOT_LOADED = static_cast<int32_t>(0x80111103),
};

// 0, or an error: a module not in the list above, one already loaded, or
// the error a test set for it (failModuleLoad).
int sceUtilityLoadModule(int module);
// 0, or an error: a module not in the list, one not loaded.
int sceUtilityUnloadModule(int module);

namespace platform::utility {
bool isModuleLoaded(int module);
// Unloads everything. For tests.
void unloadAllModules();
// Every later load of `module` answers `error` and loads nothing (a
// missing or broken module); 0 lets it load again. Tests and the command
// line (which fails them with SCE_KERNEL_ERROR_ERROR).
void failModuleLoad(int module, int error);
}  // namespace platform::utility
