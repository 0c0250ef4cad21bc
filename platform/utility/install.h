// The game-data install utility: copies the game's data archive from the
// disc into the save-data folder "ms0:/PSP/SAVEDATA/<game name><data name>/"
// as "DATA1.DNS", which a program can then read in place of the disc's.
//
// The copy is written beside an existing one and renamed over it, so that a
// failed install leaves the previous copy (or none) whole.
//
// While frames go to a window the utility installs at once, on its first
// update. Headless it answers from a preset (setInstallAnswer) after the
// preset number of updates while visible; without a preset it installs on
// the first update.
//
// Results written into the record's result word:
// - 0: installed;
// - 1: cancelled by the player (nothing written);
// - 2 with a non-zero `needsRetry`: the memory stick is missing, read-only
//   or full; the program asks the player to see to it and runs the utility
//   again (nothing written);
// - an error below 0: the disc's archive cannot be read (nothing written).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/utility/utility_params.h"

// The 1424-byte record.
struct SceUtilityGameDataInstallParams {
  SceUtilityParamBase base;
  int mode;
  char gameName[12];
  int unknown64;
  char dataName[20];
  char title[127];
  char pad215;
  char subtitle[127];
  char pad343;
  char description[1023];
  char pad1367;
  uint8_t number;
  char reserved[47];
  // Written by the utility with result 2: non-zero when the program should
  // run it again once the player has seen to the stick.
  int needsRetry;
  int reserved1420;
};
static_assert(sizeof(SceUtilityGameDataInstallParams) == 1424, "console layout");
static_assert(offsetof(SceUtilityGameDataInstallParams, gameName) == 52, "console layout");
static_assert(offsetof(SceUtilityGameDataInstallParams, dataName) == 68, "console layout");
static_assert(offsetof(SceUtilityGameDataInstallParams, title) == 88, "console layout");
static_assert(offsetof(SceUtilityGameDataInstallParams, subtitle) == 216, "console layout");
static_assert(offsetof(SceUtilityGameDataInstallParams, description) == 344, "console layout");
static_assert(offsetof(SceUtilityGameDataInstallParams, number) == 1368, "console layout");
static_assert(offsetof(SceUtilityGameDataInstallParams, needsRetry) == 1416, "console layout");

// Results of the install utility.
enum : int {
  PSP_UTILITY_INSTALL_RESULT_OK = 0,
  PSP_UTILITY_INSTALL_RESULT_CANCEL = 1,
  PSP_UTILITY_INSTALL_RESULT_RETRY = 2,
};
// The disc's archive cannot be read.
constexpr int32_t SCE_UTILITY_INSTALL_ERROR_SOURCE = static_cast<int32_t>(0x80110901);

// 0, or an error: the utility is running, the record is null or not 1424
// bytes. The record must stay until the utility has shut down.
int sceUtilityGameDataInstallInitStart(SceUtilityGameDataInstallParams* params);
int sceUtilityGameDataInstallGetStatus();
// At status 2: steps the utility; once its answer is due it installs (or
// not), writes the result and moves to 3.
int sceUtilityGameDataInstallUpdate(int vblanks);
int sceUtilityGameDataInstallShutdownStart();

namespace platform::utility {
// The file the utility copies: the disc's data archive, by default
// "disc0:/PSP_GAME/USRDIR/media/afs/Koru2Data.cpk".
void setInstallSource(const std::string& path);
// Every later run answers after `updates` (at least 1) updates while
// visible: `result` 0 installs (and reports how that went), any other
// result is written as it stands with `needsRetry`, nothing copied.
void setInstallAnswer(int result, int updates = 1, int needsRetry = 0);
// The folder and file a record names: "ms0:/PSP/SAVEDATA/<game><data>/DATA1.DNS".
std::string installedPath(const SceUtilityGameDataInstallParams& params);
// Back to no preset, the default source and status 0. For tests.
void resetInstall();
}  // namespace platform::utility
