// The save-data utility: saves kept as folders on the memory stick,
// "ms0:/PSP/SAVEDATA/<game name><save name>/", each holding the data file
// (tagged with the caller's 16-byte key), a metadata file of ours with the
// texts, and the PNG pictures given.
//
// A save is never partly written: every file is written beside the old one,
// synced and renamed over it, the data file last; so a save needs free room
// for all its files, whatever it replaces. A write that fails or
// comes short (no space, read-only stick, stick pulled) leaves the old save
// as it was and answers its error.
//
// The run goes through the statuses every utility shares (utility_params.h).
// Nobody presses keys here: the utility answers from a preset (list choice,
// cancel) after the preset number of updates headless, and at the first
// update while frames go to a window. The result word of the record is 0,
// 1 (cancelled) or an error 0x8011xxxx whose low byte says what happened
// and whose second byte the kind of run (below).
#pragma once

#include <cstdint>
#include <string>

#include "platform/utility/utility_params.h"

// Modes of a run.
enum : int {
  PSP_UTILITY_SAVEDATA_AUTOLOAD = 0,
  PSP_UTILITY_SAVEDATA_AUTOSAVE = 1,
  PSP_UTILITY_SAVEDATA_LISTLOAD = 4,
  PSP_UTILITY_SAVEDATA_LISTSAVE = 5,
  PSP_UTILITY_SAVEDATA_LISTDELETE = 6,
  PSP_UTILITY_SAVEDATA_LISTALLDELETE = 7,
  PSP_UTILITY_SAVEDATA_SIZES = 8,
  PSP_UTILITY_SAVEDATA_GETSIZE = 22,
};

// Errors: kind of run | condition.
enum : uint32_t {
  SCE_SAVEDATA_KIND_LOAD = 0x80110300,
  SCE_SAVEDATA_KIND_SAVE = 0x80110320,
  SCE_SAVEDATA_KIND_DELETE = 0x80110340,
  SCE_SAVEDATA_KIND_SIZES = 0x80110380,
  SCE_SAVEDATA_KIND_GETSIZE = 0x801103C0,
  SCE_SAVEDATA_NO_MS = 0x01,
  SCE_SAVEDATA_EJECT_MS = 0x02,
  SCE_SAVEDATA_NO_SPACE = 0x03,
  SCE_SAVEDATA_PROTECTED = 0x04,
  SCE_SAVEDATA_ACCESS_ERROR = 0x05,
  SCE_SAVEDATA_BROKEN = 0x06,
  SCE_SAVEDATA_NO_DATA = 0x07,
  SCE_SAVEDATA_PARAM = 0x08,
  SCE_SAVEDATA_NO_FILE = 0x09,
};

// A name of the name list.
using SceUtilitySavedataSaveName = char[20];

struct SceUtilitySavedataSFOParam {
  char title[128];
  char savedataTitle[128];
  char detail[1024];
  uint8_t parentalLevel;
  uint8_t unknown[3];
};

// A picture or sound given to a save (PNG for pictures).
struct SceUtilitySavedataFileData {
  void* buf;
  SceSize bufSize;
  SceSize size;
  int unknown;
};

// The entry "New Data" of a list save.
struct SceUtilitySavedataListSaveNewData {
  SceUtilitySavedataFileData icon0;
  char* title;
};

// Sizes mode answers: the stick's free space, the named save's size, and
// the size the save given would take.
struct SceUtilitySavedataMsFreeInfo {
  int clusterSize;
  int freeClusters;
  int freeSpaceKB;
  char freeSpaceStr[8];
};
struct SceUtilitySavedataMsDataInfo {
  char gameName[13];
  char unknown1[3];
  char saveName[20];
  int usedClusters;
  int usedSpaceKB;
  char usedSpaceStr[8];
  int unknown2[3];
};
struct SceUtilitySavedataUsedDataInfo {
  int usedClusters;
  int usedSpaceKB;
  char usedSpaceStr[8];
  int usedSpace32KB;
  char usedSpace32Str[8];
};

// A file of the get-size query.
struct SceUtilitySavedataFileListEntry {
  SceSize size;
  int zero;
  char name[13];
  char unknown[3];
};

// The get-size query: the files the save would hold, and the answer.
struct SceUtilitySavedataSizeInfo {
  int numSecureFiles;
  int numNormalFiles;
  SceUtilitySavedataFileListEntry* secureFiles;
  SceUtilitySavedataFileListEntry* normalFiles;
  int sectorSize;
  int freeSectors;
  int freeKB;
  char freeString[8];
  int neededKB;
  char neededString[8];
  // Kilobytes the stick lacks to write the save (0: it fits).
  int missingKB;
  char missingString[8];
};

// The 1,536-byte record.
struct SceUtilitySavedataParam {
  SceUtilityParamBase base;
  int mode;
  int bind;
  int overwrite;
  char gameName[13];
  char reserved[3];
  char saveName[20];
  // The names a list mode offers, ended by an empty name.
  SceUtilitySavedataSaveName* saveNameList;
  char fileName[13];
  char reserved1[3];
  void* dataBuf;
  SceSize dataBufSize;
  // Bytes to save; after a load, the bytes loaded.
  SceSize dataSize;
  SceUtilitySavedataSFOParam sfoParam;
  SceUtilitySavedataFileData icon0FileData;
  SceUtilitySavedataFileData icon1FileData;
  SceUtilitySavedataFileData pic1FileData;
  SceUtilitySavedataFileData snd0FileData;
  SceUtilitySavedataListSaveNewData* newData;
  int focus;
  int abortStatus;
  SceUtilitySavedataMsFreeInfo* msFree;
  SceUtilitySavedataMsDataInfo* msData;
  SceUtilitySavedataUsedDataInfo* utilityData;
  uint8_t key[16];
  uint32_t secureVersion;
  int multiStatus;
  void* idList;
  void* fileList;
  SceUtilitySavedataSizeInfo* sizeInfo;
};
static_assert(sizeof(SceUtilitySavedataMsFreeInfo) == 20 && sizeof(SceUtilitySavedataMsDataInfo) == 64 &&
                  sizeof(SceUtilitySavedataUsedDataInfo) == 28 && sizeof(SceUtilitySavedataFileListEntry) == 24,
              "console layout");
static_assert(sizeof(void*) != 4 ||
                  (sizeof(SceUtilitySavedataParam) == 1536 && sizeof(SceUtilitySavedataSizeInfo) == 60 &&
                   sizeof(SceUtilitySavedataListSaveNewData) == 20),
              "console layout");

// 0, or an error: the utility is running, the record is null or its size
// is not 1,536 bytes. The record and everything it points at must stay
// until the utility has shut down.
int sceUtilitySavedataInitStart(SceUtilitySavedataParam* params);
int sceUtilitySavedataGetStatus();
// At status 2: once the answer is due, carries out the run, writes its
// result into base.result and moves to 3.
int sceUtilitySavedataUpdate(int vblanks);
int sceUtilitySavedataShutdownStart();

namespace platform::utility {

// Every later list run picks `choice` (an index into the run's name list;
// -1: for loads and deletes the first name that has a save, for saves the
// first that has none, else the first) or is cancelled (`cancel`: result 1),
// after `updates` (at least 1) updates headless.
void setSavedataAnswer(int choice, bool cancel = false, int updates = 1);
// The next run ends with `result` (and `abortStatus` in the record) instead
// of doing anything.
void injectSavedataResult(int result, int abortStatus = 0);
// The host folder that holds the save of `gameName` + `saveName`.
std::string savedataFolder(const char* gameName, const char* saveName);
// Back to no preset, no injected result and status 0. For tests.
void resetSavedata();

}  // namespace platform::utility
