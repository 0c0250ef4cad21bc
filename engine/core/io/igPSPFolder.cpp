/*
 * Lists a folder's regular files and subfolders through the kernel's directory calls, and holds
 * the choice of device in variables shared by the whole process. The three listing overrides
 * differ only in the mode mask they pass to list(). The device kind has to be settled, by
 * checkMedium() or setDeviceKind(), before activateUmd() runs, since an unknown kind takes the
 * host branch there.
 */
#include "engine/core/io/igPSPFolder.h"

#include "engine/core/io/igPSPFile.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igStringRefPool.h"
#include "platform/io/io.h"
#include "platform/io/umd.h"

namespace Gap::Core {

namespace {

constexpr const char* kDevicePrefixes[igPSPFolder::kDeviceCount] = {"", "", "disc0:/PSP_GAME/USRDIR/", "host0:",
                                                                    "ms0:"};
constexpr int kDeviceDiscGame = 2;
constexpr int kDeviceHostRoot = 3;

int deviceKind = igPSPFolder::kDeviceUnknown;
int currentDevice = 0;
const char* currentPrefix = kDevicePrefixes[0];

constexpr int kListFiles = FIO_S_IFREG;
constexpr int kListFolders = FIO_S_IFDIR;

}  // namespace

IG_DEFINE_META(igPSPFolder, igFolder, .libraryGuard = &igCoreLibraryGuard)

int igPSPFolder::listFiles(igStringRefList*& names) {
  names = list(kListFiles);
  // The answer is 0 even when the folder could not be opened; callers must test names for null.
  return 0;
}

int igPSPFolder::listFolders(igStringRefList*& names) {
  names = list(kListFolders);
  return 0;
}

int igPSPFolder::listAll(igStringRefList*& names) {
  names = list(kListFiles | kListFolders);
  return 0;
}

igStringRefList* igPSPFolder::list(int mask) {
  const std::string path = igPSPFile::completePath(getFolderName() ? getFolderName() : "");
  const SceUID folder = sceIoDopen(path.c_str());
  if (folder < 0) return nullptr;
  igStringRefList* names = igStringRefList::instantiateFromPool(getMemoryPool());
  SceIoDirent entry{};
  // Testing names here rather than returning early lets a failed allocation still reach
  // sceIoDclose().
  while (names && sceIoDread(folder, &entry) > 0) {
    if (!(entry.d_stat.st_mode & mask)) continue;
    igStringRef name;
    name.adopt(igInternShared(entry.d_name));
    names->append(name);
  }
  sceIoDclose(folder);
  return names;
}

void igPSPFolder::checkMedium() {
  // Once the kind is known, later calls leave it alone, including one given through
  // setDeviceKind().
  if (deviceKind == kDeviceUnknown) deviceKind = sceUmdCheckMedium() ? kDeviceDisc : kDeviceHost;
}

int igPSPFolder::activateUmd() {
  if (deviceKind != kDeviceDisc) {
    setDevice(kDeviceHostRoot);
    return deviceKind;
  }
  sceUmdActivate(1, "disc0:");
  const int result = sceUmdWaitDriveStat(PSP_UMD_READY);
  setDevice(kDeviceDiscGame);
  return result;
}

void igPSPFolder::setDevice(int index) {
  if (index < 0 || index >= kDeviceCount) return;
  // After setDevice(3), setDevice(0) leaves device 3 and "host0:" in place; index 1 does select an
  // empty prefix.
  if (index != 0) currentDevice = index;
  currentPrefix = kDevicePrefixes[currentDevice];
}

int igPSPFolder::getDeviceKind() { return deviceKind; }

void igPSPFolder::setDeviceKind(int kind) { deviceKind = kind; }

int igPSPFolder::getDevice() { return currentDevice; }

const char* igPSPFolder::getDevicePrefix() { return currentPrefix; }

}  // namespace Gap::Core
