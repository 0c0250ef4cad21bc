/*
 * Carries out save, load, delete and size requests against folders on the memory stick. Start
 * keeps a pointer to the caller's record, updates count down, and the update that is due builds a
 * Run over the record, whose Carry picks the operation from the mode. List modes first settle on a
 * name, then go through the same load, save or delete steps as a named request. Results go back
 * into the record itself, with errors made by combining the kind of run with a condition. Presets,
 * the injected result and the record pointer share one process-wide object guarded by its mutex.
 */
#include "platform/utility/savedata.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/display/display.h"
#include "platform/io/devices.h"
#include "platform/io/faults.h"
#include "platform/io/memory_stick.h"
#include "platform/utility/savedata_host.h"
#include "platform/utility/savedata_store.h"
#include "platform/utility/utility_lifecycle.h"

namespace platform::utility {
namespace {

// The most names a list run reads from the caller's list.
constexpr int kNameListLimit = 256;

// choice, cancel and updates stay for later runs, while the injected fields serve one run. params
// is the caller's record, borrowed and not owned.
struct Savedata {
  UtilityLifecycle lifecycle;
  std::mutex mutex;
  int choice = -1;
  bool cancel = false;
  int updates = 1;
  bool injected = false;
  int injectedResult = 0;
  int injectedAbort = 0;
  SceUtilitySavedataParam* params = nullptr;
  int updatesLeft = 0;
};

Savedata& savedata() {
  // Allocated once and never deleted, so it stays usable while static objects are being destroyed
  // at exit.
  static auto* instance = new Savedata;
  return *instance;
}

// The error kind of a mode.
uint32_t KindOf(int mode) {
  switch (mode) {
    case PSP_UTILITY_SAVEDATA_AUTOLOAD:
    case PSP_UTILITY_SAVEDATA_LISTLOAD:
      return SCE_SAVEDATA_KIND_LOAD;
    case PSP_UTILITY_SAVEDATA_AUTOSAVE:
    case PSP_UTILITY_SAVEDATA_LISTSAVE:
      return SCE_SAVEDATA_KIND_SAVE;
    case PSP_UTILITY_SAVEDATA_LISTDELETE:
    case PSP_UTILITY_SAVEDATA_LISTALLDELETE:
      return SCE_SAVEDATA_KIND_DELETE;
    case PSP_UTILITY_SAVEDATA_SIZES:
      return SCE_SAVEDATA_KIND_SIZES;
    default:
      // Unknown modes land here too; Carry then refuses them, which gives 0x801103C0 | 0x08 =
      // 0x801103C8.
      return SCE_SAVEDATA_KIND_GETSIZE;
  }
}

// A game or save name the folder can be named after: letters, digits, '_'
// and '-', ending within its field.
template <size_t N>
bool NameOk(const char (&name)[N], bool mayBeEmpty) {
  const size_t length = strnlen(name, N);
  // A length of N means no terminator within the field. A 13-byte game name therefore holds at
  // most 12 characters.
  if (length == N || (length == 0 && !mayBeEmpty)) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = name[i];
    // Neither a slash nor a dot passes, so a name built into a path stays one folder directly
    // under the save root.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string SavedataRoot() { return io::getDeviceRoot("ms0:") + "/PSP/SAVEDATA"; }

// Copies as much of `text` as fits, terminated.
template <size_t N>
void SetText(char (&to)[N], const char* text) {
  const size_t length = std::min(std::strlen(text), N - 1);
  std::memcpy(to, text, length);
  to[length] = '\0';
}

// One run over the record; its result word.
class Run {
 public:
  Run(SceUtilitySavedataParam& params, int choice, bool cancel)
      : _p(params), _kind(KindOf(params.mode)), _choice(choice), _cancel(cancel) {}

  // The stick is checked before the mode and the parameters, so without a stick even a malformed
  // request answers SCE_SAVEDATA_NO_MS.
  int Carry() {
    if (!io::isMemoryStickInserted()) return Fail(SCE_SAVEDATA_NO_MS);
    switch (_p.mode) {
      case PSP_UTILITY_SAVEDATA_AUTOLOAD:
        return NamedOk() ? Load(_p.saveName) : Fail(SCE_SAVEDATA_PARAM);
      case PSP_UTILITY_SAVEDATA_AUTOSAVE:
        return NamedOk() ? Save(_p.saveName) : Fail(SCE_SAVEDATA_PARAM);
      case PSP_UTILITY_SAVEDATA_LISTLOAD:
        return ListLoad();
      case PSP_UTILITY_SAVEDATA_LISTSAVE:
        return ListSave();
      case PSP_UTILITY_SAVEDATA_LISTDELETE:
        return ListDelete();
      case PSP_UTILITY_SAVEDATA_LISTALLDELETE:
        return ListAllDelete();
      case PSP_UTILITY_SAVEDATA_SIZES:
        return Sizes();
      case PSP_UTILITY_SAVEDATA_GETSIZE:
        return GetSize();
      default:
        return Fail(SCE_SAVEDATA_PARAM);
    }
  }

 private:
  // A load that finds no save gives 0x80110300 | 0x07 = 0x80110307.
  int Fail(uint32_t condition) const { return static_cast<int>(_kind | condition); }
  // Host outcomes are used as condition codes unchanged, so the failing values of HostOutcome must
  // stay equal to the SCE_SAVEDATA conditions.
  int Fail(HostOutcome outcome) const { return Fail(static_cast<uint32_t>(outcome)); }
  // After a host call that failed: a stick pulled meanwhile is what counts.
  int FailHost(HostOutcome outcome) const {
    return Fail(io::isMemoryStickInserted() ? outcome : HostOutcome::kEjected);
  }

  bool NamedOk() const { return NameOk(_p.gameName, false) && NameOk(_p.saveName, false); }
  // Game and save name are joined without a separator. Callers check both names first.
  std::string Folder(const char* saveName) const { return SavedataRoot() + "/" + _p.gameName + saveName; }

  // The caller's names, up to the empty one.
  bool Names(std::vector<std::string>& names) const {
    // False means a malformed request. A list whose first name is empty is well formed and leaves
    // `names` empty, which each list mode handles itself.
    if (!_p.saveNameList || !NameOk(_p.gameName, false)) return false;
    for (int i = 0; i < kNameListLimit; ++i) {
      const SceUtilitySavedataSaveName& name = _p.saveNameList[i];
      if (name[0] == '\0') return true;
      if (!NameOk(name, false)) return false;
      names.emplace_back(name);
    }
    // A list with no empty name within the limit is cut there and still accepted.
    return true;
  }

  bool Exists(const std::string& saveName) const { return FolderExists(Folder(saveName.c_str())); }

  // The preset's pick among `names`: its choice when it is one, else the
  // first for which `wanted` holds, else the first; -1 without names.
  template <class Wanted>
  int Pick(const std::vector<std::string>& names, Wanted wanted) const {
    if (names.empty()) return -1;
    // A choice in range wins even when `wanted` does not hold for it. With three names, choice 2
    // takes the last one, while choice 3 or -1 falls through to the search.
    if (_choice >= 0 && _choice < static_cast<int>(names.size())) return _choice;
    for (size_t i = 0; i < names.size(); ++i)
      if (wanted(names[i])) return static_cast<int>(i);
    return 0;
  }

  void Chose(const std::string& saveName) { SetText(_p.saveName, saveName.c_str()); }

  // Reads and checks both files before changing the record, so a load that fails leaves the
  // caller's buffer, size and texts as they were.
  int Load(const char* saveName) {
    if (!_p.dataBuf) return Fail(SCE_SAVEDATA_PARAM);
    const std::string folder = Folder(saveName);
    if (!FolderExists(folder)) return Fail(SCE_SAVEDATA_NO_DATA);
    std::vector<uint8_t> file;
    bool found = false;
    // `found` separates a file that is missing from one that is there but could not be read; the
    // latter also asks whether the stick was pulled.
    if (!ReadBoundedFile(folder + "/" + kSavedataSecureFile, kSecureHeaderBytes + kSecureDataLimit, file, found))
      return found ? FailHost(HostOutcome::kAccess) : Fail(SCE_SAVEDATA_NO_FILE);
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Data larger than the caller's buffer is reported as broken too, so the copy below cannot
    // overrun it.
    if (!DecodeSecureFile(_p.key, file.data(), file.size(), &data, &size) || size > _p.dataBufSize)
      return Fail(SCE_SAVEDATA_BROKEN);
    std::vector<uint8_t> metaBytes;
    SavedataMetadata metadata;
    if (!ReadBoundedFile(folder + "/" + kSavedataMetadataFile, kMetadataBytes, metaBytes, found) ||
        !DecodeMetadata(metaBytes.data(), metaBytes.size(), metadata))
      return Fail(SCE_SAVEDATA_BROKEN);
    // Last look at the stick before the record is touched: a stick pulled during the reads fails
    // the load even if the bytes arrived.
    if (!io::isMemoryStickInserted()) return Fail(SCE_SAVEDATA_EJECT_MS);
    // memcpy must not be given a null pointer even for zero bytes, and an empty save may have no
    // data to point at.
    if (size != 0) std::memcpy(_p.dataBuf, data, size);
    _p.dataSize = static_cast<SceSize>(size);
    std::memcpy(_p.sfoParam.title, metadata.title, sizeof metadata.title);
    std::memcpy(_p.sfoParam.savedataTitle, metadata.savedataTitle, sizeof metadata.savedataTitle);
    std::memcpy(_p.sfoParam.detail, metadata.detail, sizeof metadata.detail);
    _p.sfoParam.parentalLevel = metadata.parentalLevel;
    return 0;
  }

  // The pictures and sound given, as (file name, bytes) to write.
  std::vector<std::pair<const char*, std::vector<uint8_t>>> Files() const {
    // The order of this list is the order in which Save writes, so new kinds of file belong before
    // the data file.
    std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
    const std::pair<const char*, const SceUtilitySavedataFileData*> given[] = {
        {kSavedataIconFile, &_p.icon0FileData},
        {kSavedataAnimatedIconFile, &_p.icon1FileData},
        {kSavedataPictureFile, &_p.pic1FileData},
        {kSavedataSoundFile, &_p.snd0FileData}};
    for (const auto& [name, data] : given) {
      // A picture or sound without a buffer or with size 0 is left out, and Save then writes
      // nothing under that name.
      if (!data->buf || data->size == 0) continue;
      const auto* bytes = static_cast<const uint8_t*>(data->buf);
      // The smaller of the two sizes is copied, so a size beyond the buffer does not read past it.
      files.emplace_back(name, std::vector<uint8_t>(bytes, bytes + std::min(data->size, data->bufSize)));
    }
    SavedataMetadata metadata;
    metadata.dataSize = _p.dataSize;
    metadata.parentalLevel = _p.sfoParam.parentalLevel;
    std::memcpy(metadata.title, _p.sfoParam.title, sizeof metadata.title);
    std::memcpy(metadata.savedataTitle, _p.sfoParam.savedataTitle, sizeof metadata.savedataTitle);
    std::memcpy(metadata.detail, _p.sfoParam.detail, sizeof metadata.detail);
    // The caller's texts may fill their fields without a terminator. The last byte is forced to
    // zero in the copy, leaving the record alone: a 128-byte title keeps at most 127 characters.
    metadata.title[sizeof metadata.title - 1] = '\0';
    metadata.savedataTitle[sizeof metadata.savedataTitle - 1] = '\0';
    metadata.detail[sizeof metadata.detail - 1] = '\0';
    files.emplace_back(kSavedataMetadataFile, EncodeMetadata(metadata));
    // The data file last: until it is renamed in place, loads read the old one.
    files.emplace_back(kSavedataSecureFile, EncodeSecureFile(_p.key, _p.dataBuf, _p.dataSize));
    return files;
  }

  static uint64_t ClusterBytes(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& files) {
    uint64_t total = 0;
    // Rounded file by file, because two files cannot share a cluster; rounding the sum would come
    // out too low.
    for (const auto& file : files) total += RoundToClusters(file.second.size());
    return total;
  }

  int Save(const char* saveName) {
    // Must come before Files, which reads dataSize bytes from dataBuf.
    if (!_p.dataBuf || _p.dataSize > _p.dataBufSize || _p.dataSize > kSecureDataLimit) return Fail(SCE_SAVEDATA_PARAM);
    if (io::detail::isMemoryStickReadOnly()) return Fail(SCE_SAVEDATA_PROTECTED);
    const std::string folder = Folder(saveName);
    const auto files = Files();
    // Each file is written whole beside the old one before that goes: a
    // save needs room for all its files whatever it replaces.
    if (ClusterBytes(files) > StickFreeBytes(io::getDeviceRoot("ms0:"))) return Fail(SCE_SAVEDATA_NO_SPACE);
    // Folders are made only once the room is known to suffice, so a full stick gains no empty save
    // folder.
    if (const HostOutcome made = MakeFolders(folder); made != HostOutcome::kOk) return FailHost(made);
    // Stops at the first failure. As the data file comes last, it is not replaced when an earlier
    // file could not be written.
    for (const auto& [name, bytes] : files)
      if (const HostOutcome wrote = WriteWholeFile(folder + "/" + name, bytes); wrote != HostOutcome::kOk)
        return FailHost(wrote);
    return 0;
  }

  int Delete(const std::string& saveName) {
    if (_cancel) return 1;
    if (!Exists(saveName)) return Fail(SCE_SAVEDATA_NO_DATA);
    if (io::detail::isMemoryStickReadOnly()) return Fail(SCE_SAVEDATA_PROTECTED);
    // Recorded before the removal, so the record names the chosen save even if removing it fails.
    Chose(saveName);
    const HostOutcome removed = RemoveFolder(Folder(saveName.c_str()));
    return removed == HostOutcome::kOk ? 0 : FailHost(removed);
  }

  int ListLoad() {
    std::vector<std::string> names;
    if (!Names(names)) return Fail(SCE_SAVEDATA_PARAM);
    // Cancelling comes after the list check but before any search: a malformed list is still an
    // error, while a cancelled run over missing saves answers 1.
    if (_cancel) return 1;
    // Also turns away an empty list, so Pick below cannot return -1.
    const bool any = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return Exists(n); });
    if (!any) return Fail(SCE_SAVEDATA_NO_DATA);
    const int picked = Pick(names, [&](const std::string& n) { return Exists(n); });
    // Load takes the name from the record, so it has to be stored there first.
    Chose(names[picked]);
    return Load(_p.saveName);
  }

  int ListSave() {
    std::vector<std::string> names;
    if (!Names(names) || names.empty()) return Fail(SCE_SAVEDATA_PARAM);
    if (_cancel) return 1;
    // The test is the reverse of loading: a free name is preferred. When all names have saves, the
    // first one is overwritten.
    const int picked = Pick(names, [&](const std::string& n) { return !Exists(n); });
    Chose(names[picked]);
    return Save(_p.saveName);
  }

  int ListDelete() {
    std::vector<std::string> names;
    if (!Names(names)) return Fail(SCE_SAVEDATA_PARAM);
    std::vector<std::string> present;
    for (const std::string& n : names)
      if (Exists(n)) present.push_back(n);
    if (present.empty()) return _cancel ? 1 : Fail(SCE_SAVEDATA_NO_DATA);
    // The choice counts in the caller's full list, while `present` holds just the names with
    // saves, so it is translated. With names A, B, C and saves for B and C, choice 2 becomes index
    // 1, C; choice 0 has no save and falls back to index 0, B.
    const int picked =
        _choice >= 0 && _choice < static_cast<int>(names.size()) && Exists(names[_choice])
            ? static_cast<int>(std::find(present.begin(), present.end(), names[_choice]) - present.begin())
            : 0;
    return Delete(present[picked]);
  }

  // Every save of every game on the stick is offered; the choice indexes
  // them in name order.
  int ListAllDelete() {
    // The record's names play no part here: folder names come straight from the stick, and
    // saveName is not updated with the one removed.
    const std::vector<std::string> folders = ListFolders(SavedataRoot());
    if (folders.empty()) return _cancel ? 1 : Fail(SCE_SAVEDATA_NO_DATA);
    if (_cancel) return 1;
    const int picked = _choice >= 0 && _choice < static_cast<int>(folders.size()) ? _choice : 0;
    if (io::detail::isMemoryStickReadOnly()) return Fail(SCE_SAVEDATA_PROTECTED);
    const HostOutcome removed = RemoveFolder(SavedataRoot() + "/" + folders[picked]);
    return removed == HostOutcome::kOk ? 0 : FailHost(removed);
  }

  // Rounds up: 1 and 1024 bytes give 1, 1025 bytes give 2.
  static int Kilobytes(uint64_t bytes) { return static_cast<int>((bytes + 1023) / 1024); }

  // "123 KB", or in megabytes from 10,000 KB, as fits the 8-byte field.
  static void KilobyteText(char (&to)[8], int kilobytes) {
    char text[32];
    // "9999 KB" is seven characters, which with the terminator fills the field. 10,000 becomes "9
    // MB", as the division drops the remainder, and the cap of 9999 keeps megabytes to the same
    // width.
    if (kilobytes < 10000)
      std::snprintf(text, sizeof text, "%d KB", kilobytes);
    else
      std::snprintf(text, sizeof text, "%d MB", std::min(kilobytes / 1024, 9999));
    SetText(to, text);
  }

  int Sizes() {
    if (!_p.msFree || !_p.msData || !_p.utilityData || !NameOk(_p.gameName, false)) return Fail(SCE_SAVEDATA_PARAM);
    const uint64_t free = StickFreeBytes(io::getDeviceRoot("ms0:"));
    _p.msFree->clusterSize = static_cast<int>(kSavedataClusterBytes);
    _p.msFree->freeClusters = static_cast<int>(free / kSavedataClusterBytes);
    _p.msFree->freeSpaceKB = Kilobytes(free);
    KilobyteText(_p.msFree->freeSpaceStr, _p.msFree->freeSpaceKB);
    SceUtilitySavedataMsDataInfo& data = *_p.msData;
    // Terminated in the caller's own query, so an overlong name is cut short instead of refused.
    data.gameName[sizeof data.gameName - 1] = '\0';
    data.saveName[sizeof data.saveName - 1] = '\0';
    // An empty save name is allowed and measures the folder named by the game name alone. A name
    // that does not pass gives zero sizes, not an error.
    const uint64_t used = NameOk(data.gameName, false) && NameOk(data.saveName, true)
                              ? FolderClusterBytes(SavedataRoot() + "/" + data.gameName + data.saveName)
                              : 0;
    data.usedClusters = static_cast<int>(used / kSavedataClusterBytes);
    data.usedSpaceKB = Kilobytes(used);
    KilobyteText(data.usedSpaceStr, data.usedSpaceKB);
    // Builds the very contents Save would write, so the figure covers headers, metadata and
    // pictures. Without a data buffer it is 0.
    const uint64_t needed = _p.dataBuf ? ClusterBytes(Files()) : 0;
    _p.utilityData->usedClusters = static_cast<int>(needed / kSavedataClusterBytes);
    _p.utilityData->usedSpaceKB = Kilobytes(needed);
    KilobyteText(_p.utilityData->usedSpaceStr, _p.utilityData->usedSpaceKB);
    _p.utilityData->usedSpace32KB = _p.utilityData->usedSpaceKB;
    KilobyteText(_p.utilityData->usedSpace32Str, _p.utilityData->usedSpace32KB);
    return 0;
  }

  int GetSize() {
    SceUtilitySavedataSizeInfo* info = _p.sizeInfo;
    // The file array may be null only when the count is 0.
    if (!info || !NamedOk() || info->numSecureFiles < 0 || info->numSecureFiles > 99 ||
        (info->numSecureFiles > 0 && !info->secureFiles))
      return Fail(SCE_SAVEDATA_PARAM);
    // The metadata file is counted even when no other file is given, since each save writes one.
    uint64_t needed = RoundToClusters(kMetadataBytes);
    for (int i = 0; i < info->numSecureFiles; ++i)
      needed += RoundToClusters(kSecureHeaderBytes + info->secureFiles[i].size);
    for (const SceUtilitySavedataFileData* data :
         {&_p.icon0FileData, &_p.icon1FileData, &_p.pic1FileData, &_p.snd0FileData})
      if (data->buf && data->size) needed += RoundToClusters(std::min(data->size, data->bufSize));
    const uint64_t free = StickFreeBytes(io::getDeviceRoot("ms0:"));
    info->sectorSize = static_cast<int>(kSavedataClusterBytes);
    // Clamped in 64 bits before the cast, so a very large host disk does not overflow the int.
    info->freeSectors = static_cast<int>(std::min<uint64_t>(free / kSavedataClusterBytes, INT32_MAX));
    // The cap of 2^40 bytes is 2^30 KB, which still fits an int.
    info->freeKB = Kilobytes(std::min<uint64_t>(free, 1ull << 40));
    KilobyteText(info->freeString, info->freeKB);
    info->neededKB = Kilobytes(needed);
    KilobyteText(info->neededString, info->neededKB);
    // Compared first because the subtraction is unsigned and would wrap when the save fits.
    // Needing 96 KB with 64 KB free gives 32.
    info->missingKB = needed > free ? Kilobytes(needed - free) : 0;
    KilobyteText(info->missingString, info->missingKB);
    return 0;
  }

  SceUtilitySavedataParam& _p;
  uint32_t _kind;
  int _choice;
  bool _cancel;
};

// An update: true once the run is done. Utility mutex held.
bool Step(Savedata& s) {
  // With a window the countdown is skipped altogether. Headless with 3 updates, two calls return
  // false and the third carries out the run.
  if (!display::hasWindow() && --s.updatesLeft > 0) return false;
  SceUtilitySavedataParam& p = *s.params;
  if (s.injected) {
    // Cleared on use, so the following run works on the stick again.
    s.injected = false;
    p.base.result = s.injectedResult;
    p.abortStatus = s.injectedAbort;
    return true;
  }
  p.abortStatus = 0;
  p.base.result = Run(p, s.choice, s.cancel).Carry();
  return true;
}

}  // namespace

void setSavedataAnswer(int choice, bool cancel, int updates) {
  Savedata& s = savedata();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.choice = choice;
  s.cancel = cancel;
  // At least 1, because the run is carried out within an update.
  s.updates = std::max(updates, 1);
}

void injectSavedataResult(int result, int abortStatus) {
  Savedata& s = savedata();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Picked up when a run falls due, so a run already started but not yet answered takes it too.
  s.injected = true;
  s.injectedResult = result;
  s.injectedAbort = abortStatus;
}

std::string savedataFolder(const char* gameName, const char* saveName) {
  // Must build the same path as Run::Folder. The names are joined as given, without the checks a
  // run makes.
  return SavedataRoot() + "/" + gameName + saveName;
}

void resetSavedata() {
  Savedata& s = savedata();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.choice = -1;
  s.cancel = false;
  s.updates = 1;
  s.injected = false;
  // Drops the pointer to the caller's record, which may be gone by the next run.
  s.params = nullptr;
  s.lifecycle.reset();
}

}  // namespace platform::utility

using platform::utility::savedata;

int sceUtilitySavedataInitStart(SceUtilitySavedataParam* params) {
  if (!params || params->base.size != sizeof(SceUtilitySavedataParam)) return SCE_UTILITY_ERROR_INVALID_PARAM;
  auto& s = savedata();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Must succeed before params is replaced, or a refused second start would redirect the run in
  // progress to another record.
  if (const int error = s.lifecycle.start()) return error;
  s.params = params;
  // The countdown is fixed here, whereas choice and cancel are read when the run is carried out,
  // so setSavedataAnswer can still change those during a run.
  s.updatesLeft = s.updates;
  return 0;
}

int sceUtilitySavedataGetStatus() { return savedata().lifecycle.status(); }

int sceUtilitySavedataUpdate(int) {
  auto& s = savedata();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The whole run, file work included, happens inside one call with the mutex held; presetting or
  // resetting from another thread waits until it ends.
  return s.lifecycle.update([&] { return platform::utility::Step(s); });
}

int sceUtilitySavedataShutdownStart() { return savedata().lifecycle.shutdown(); }
