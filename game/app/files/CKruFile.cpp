/*
 * Opens, binds and releases the archive records that the loader reads from, and translates
 * extra-content ids into entries of archive 3. OpenArchives allocates the records and path texts;
 * the bind methods then go through NewBinder, which clears the old state, measure and reserve a
 * work area, start the bind and end in WaitForBind. A failure on that path goes back through
 * Unbind, so the record is left without a binder. The records are shared state: they must exist
 * before binding, and UnbindAll has to run before CloseArchives frees them.
 */
#include "game/app/files/CKruFile.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "game/app/CDlcCatalogue.h"
#include "game/app/system/CTovPspDialog.h"
#include "platform/kernel/thread.h"
#include "platform/kit/cri_adx.h"

namespace File {

namespace {

constexpr int32_t kExtraIdBase = 1000000;
constexpr int32_t kExtraIdPerCategory = 255000;
constexpr int32_t kExtraIdPerItem = 1000;

// The part of an extra-content id the selected item contributes. Wrapping
// arithmetic: the selection and the index come from outside.
uint32_t ExtraIdOffset() {
  // Category 2 and item 3 give 1,000,000 + 510,000 + 3,000 = 1,513,000. A category spans 255 items
  // of 1,000 entries, so item 255 of category 0 would yield the same offset as item 0 of category
  // 1.
  const CDlcCatalogue& catalogue = GetDlcCatalogue();
  return static_cast<uint32_t>(kExtraIdBase) +
         static_cast<uint32_t>(catalogue.category) * static_cast<uint32_t>(kExtraIdPerCategory) +
         static_cast<uint32_t>(catalogue.number) * static_cast<uint32_t>(kExtraIdPerItem);
}

}  // namespace

CKruFile* CKruFile::GetInstance() {
  static CKruFile* instance = new CKruFile;
  return instance;
}

CKruFile::~CKruFile() {
  delete _recoveryDialog;
  // The archives are unbound while their records and the kit still exist; the kit's work memory
  // goes last, once the kit has been finished.
  if (!_initialised) return;
  FreeBuffer();
  UnbindAll();
  CloseArchives();
  platform::kit::finishFileSystemKit();
  FreeGameMemory(_kitWork);
}

void CKruFile::ConfigureFs(CriFsConfig& config) {
  config.num_binders = 4;
  config.num_loaders = 3;
  config.num_group_loaders = 0;
  config.num_stdio_handles = 1;
  config.num_installers = 0;
  config.max_binds = 4;
  config.max_files = 7;
}

int32_t CKruFile::OpenArchives() {
  if (_archivesOpen) return 1;
  _archives = static_cast<ArchiveRecord*>(AllocGameMemory(sizeof(ArchiveRecord) * kArchiveCount));
  char* paths[kArchiveCount] = {};
  bool allocated = _archives != nullptr;
  for (int32_t i = 0; i < kArchiveCount; ++i) {
    paths[i] = static_cast<char*>(AllocGameMemory(kArchivePathSizes[i]));
    allocated = allocated && paths[i];
  }
  if (!allocated) {
    for (char* path : paths) FreeGameMemory(path);
    FreeGameMemory(_archives);
    _archives = nullptr;
    return 0;
  }
  for (int32_t i = 0; i < kArchiveCount; ++i) {
    _archives[i] = ArchiveRecord{};
    std::memset(paths[i], 0, kArchivePathSizes[i]);
    // Archive 3 starts with an empty path until SetArchivePath fills it. The disc paths fit their
    // buffers: the first has 46 characters and its zero in 48 bytes.
    if (i < 3) std::strcpy(paths[i], kDiscArchivePaths[i]);
    _archives[i].path = paths[i];
  }
  _archivesOpen = 1;
  return 1;
}

void CKruFile::CloseArchives() {
  if (_archives) {
    for (int32_t i = 0; i < kArchiveCount; ++i) FreeGameMemory(_archives[i].path);
    FreeGameMemory(_archives);
  }
  _archives = nullptr;
  _archivesOpen = 0;
}

const ArchiveRecord* CKruFile::GetArchive(int32_t index) const {
  return _archives && index >= 0 && index < kArchiveCount ? &_archives[index] : nullptr;
}

int32_t CKruFile::GetInstalledBindWorkSize(int32_t index) {
  if (!_archives || index < 0 || index >= kArchiveCount) return 0;
  return AnalyseBindWorkSize(kInstalledFile, _archives[index].path);
}

void CKruFile::Unbind(int32_t index) {
  if (!_archives || index < 0 || index >= kArchiveCount) return;
  ArchiveRecord& record = _archives[index];
  // The bind is released before the binder it belongs to, and the work area after both. The
  // cleared id and pointer make a repeated call skip the kit calls.
  if (record.bindId) criFsBinder_Unbind(record.bindId);
  record.bindId = 0;
  if (record.binder) criFsBinder_Destroy(record.binder);
  record.binder = nullptr;
  // Archives 0 to 2 keep their work area for ReserveWork to reuse on the next bind; that of
  // archive 3 is sized for one package and is allocated anew by BindExtraArchive.
  if (index == 3) {
    FreeGameMemory(record.work);
    record.work = nullptr;
    record.workSize = 0;
  }
  record.bound = 0;
  record.installed = 0;
}

void CKruFile::UnbindAll() {
  for (int32_t i = 0; i < kArchiveCount; ++i) Unbind(i);
}

int32_t CKruFile::WaitForBind(int32_t index) {
  ArchiveRecord& record = _archives[index];
  for (int32_t poll = 0;; ++poll) {
    // A stick locked by a save run holds a bind of its archives until the
    // run ends, which may wait on this thread: the bind fails as one the
    // stick refuses.
    if (poll == kBindPolls) {
      Unbind(index);
      return 0;
    }
    CriFsBinderStatus status = CRIFSBINDER_STATUS_NONE;
    criFsBinder_GetStatus(record.bindId, &status);
    if (status == CRIFSBINDER_STATUS_COMPLETE) {
      record.bound = 1;
      record.installed = 0;
      return 1;
    }
    if (status == CRIFSBINDER_STATUS_ERROR) {
      Unbind(index);
      return 0;
    }
    criFs_ExecuteMain();
    sceKernelDelayThreadCB(10000);
  }
}

ArchiveRecord* CKruFile::NewBinder(int32_t index) {
  Unbind(index);
  ArchiveRecord& record = _archives[index];
  if (criFsBinder_Create(&record.binder) == CRIERR_OK) return &record;
  if (record.binder) criFsBinder_Destroy(record.binder);
  record.binder = nullptr;
  return nullptr;
}

int32_t CKruFile::BindDiscArchive(int32_t index) {
  if (!_archives || index < 0 || index > 2) return 0;
  ArchiveRecord* created = NewBinder(index);
  if (!created) return 0;
  ArchiveRecord& record = *created;
  const int32_t discSize = AnalyseBindWorkSize(nullptr, record.path);
  const int32_t installedSize = GetInstalledBindWorkSize(index);
  if (discSize <= 0 || installedSize <= 0) {
    Unbind(index);
    return 0;
  }
  // The area is made large enough for both sources, so a later switch to the installed copy can
  // reuse it. With 6,000 bytes for the disc and 8,000 for the copy, 8,000 are reserved and the kit
  // is told 6,000.
  if (!ReserveWork(record, std::max(discSize, installedSize)) ||
      criFsBinder_BindCpk(record.binder, nullptr, record.path, record.work, discSize, &record.bindId) != CRIERR_OK) {
    Unbind(index);
    return 0;
  }
  return WaitForBind(index);
}

bool CKruFile::ReserveWork(ArchiveRecord& record, int32_t needed) {
  // One area serves both bindings, kept across rebinds; an archive that
  // needs more than the area holds gets a new one.
  if (record.work && record.workSize < needed) {
    FreeGameMemory(record.work);
    record.work = nullptr;
  }
  if (!record.work) {
    record.work = AllocGameMemory(needed);
    record.workSize = needed;
  }
  return record.work != nullptr;
}

int32_t CKruFile::BindArchives() {
  // Each archive binds on its own: one that fails leaves the others readable.
  int32_t bound = 1;
  for (int32_t index : {1, 2, 0}) {
    if (!BindDiscArchive(index)) bound = 0;
  }
  return bound;
}

void CKruFile::SetArchivePath(int32_t index, const char* path) {
  if (!_archives || index < 0 || index >= kArchiveCount || !path) return;
  // The record keeps its buffer and its current bind; the new path is used from the next bind on.
  char* buffer = _archives[index].path;
  std::memset(buffer, 0, kArchivePathSizes[index]);
  std::strncpy(buffer, path, kArchivePathSizes[index] - 1);
}

int32_t CKruFile::BindExtraArchive() {
  if (!_archives) return 0;
  ArchiveRecord* created = NewBinder(3);
  if (!created) return 0;
  ArchiveRecord& record = *created;
  const int32_t size = AnalyseBindWorkSize(nullptr, record.path);
  record.work = size > 0 ? AllocGameMemory(size) : nullptr;
  record.workSize = size;
  if (!record.work ||
      criFsBinder_BindCpk(record.binder, nullptr, record.path, record.work, size, &record.bindId) != CRIERR_OK) {
    Unbind(3);
    return 0;
  }
  return WaitForBind(3);
}

void CKruFile::UnbindExtraArchive() { Unbind(3); }

int32_t CKruFile::Request(int32_t archive, int32_t id) {
  return CTovPspFile::Request(archive, archive == 3 ? RemapExtraFileId(id) : id);
}

int32_t CKruFile::RequestData(int32_t id) { return id < 0 ? -1 : Request(0, id); }
int32_t CKruFile::RequestScript(int32_t id) { return id < 0 ? -1 : Request(1, id); }
int32_t CKruFile::RequestAlt(int32_t id) { return id < 0 ? -1 : Request(3, id); }

int32_t CKruFile::MakeExtraFileId(int32_t index) {
  if (index < 0) return -1;
  // With category 1, item 2 and index 7 the id is 1,257,007. RemapExtraFileId turns it back into 7
  // as long as the catalogue's selection is unchanged.
  return static_cast<int32_t>(ExtraIdOffset() + static_cast<uint32_t>(index));
}

int32_t CKruFile::RemapExtraFileId(int32_t id) const {
  if (!IsAltArchive() || id < kExtraIdBase) return id;
  return static_cast<int32_t>(static_cast<uint32_t>(id) - ExtraIdOffset());
}

int32_t CKruFile::Pump() {
  // While the flag is 0, PollRead does not hold reads for a pending recovery, and Update restarts
  // an interrupted read at once. It goes back to 1 before the result is returned, also when that
  // is -1.
  _recoveryAllowed = 0;
  const int32_t result = Update();
  _recoveryAllowed = 1;
  return result;
}

void CKruFile::BindSoundArchive() {
  const int32_t index = _extraArchive ? 3 : 2;
  // The volume exists once an earlier call has recorded an archive. A rebind gives the record a
  // new binder, so this has to run again before "Sound" addresses it.
  if (_soundArchive >= 0) criFsAdx_RemoveVolume("Sound");
  criFsAdx_AddVolume("Sound", _archives ? _archives[index].binder : nullptr);
  criFsAdx_SetDefaultVolume("Sound");
  _soundArchive = index;
}

}  // namespace File
