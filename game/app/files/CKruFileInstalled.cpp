// The installed copy of archive 0 on the memory stick: binding it in place
// of the disc's data archive, and the recovery when it goes during a read.
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/MemoryStick.h"
#include "game/app/files/CKruFile.h"
#include "game/app/system/CTovPspDialog.h"

namespace File {

namespace {

// The save record's flag byte of the installed-data option.
constexpr int32_t kInstalledDataFlag = 4;

// The recovery messages (game text): table 1 while a stick is inserted,
// table 2 when none is; they differ in their first line.
constexpr const char* kRecoveryLinesStick[] = {"Cannot read the installed data.", "The game data is read",
                                               "from the UMD from now on.", "Installed data: OFF"};
constexpr const char* kRecoveryLinesNoStick[] = {"The Memory Stick was removed.", "The game data is read",
                                                 "from the UMD from now on.", "Installed data: OFF"};

enum RecoveryStep : int32_t { kRecoveryCreate = 0, kRecoveryPrepare = 1, kRecoveryRun = 2 };

}  // namespace

bool CKruFile::IsBoundInstalledReadable(int32_t index) const {
  const ArchiveRecord* record = GetArchive(index);
  if (!record || !record->bindId) return false;
  int32_t state = 0;
  return criFsBinder_GetBindState(record->bindId, &state) == CRIERR_OK && state == 1;
}

bool CKruFile::IsInstalledDataReadable() const {
  const ArchiveRecord* record = GetArchive(0);
  return record && record->bound && IsBoundInstalledReadable(0);
}

int32_t CKruFile::BindInstalledArchive(int32_t index) {
  if (!_archives || index < 0 || index > 2) return 0;
  ArchiveRecord* created = NewBinder(index);
  if (!created) return 0;
  ArchiveRecord& record = *created;
  const int32_t size = GetInstalledBindWorkSize(index);
  if (size <= 0 || !ReserveWork(record, size) ||
      criFsBinder_BindCpkInFile(record.binder, nullptr, kInstalledFile, nullptr, record.path, record.work, size,
                                &record.bindId) != CRIERR_OK) {
    Unbind(index);
    return 0;
  }
  if (!WaitForBind(index)) return 0;
  record.installed = IsBoundInstalledReadable(index) ? 1 : 0;
  return 1;
}

int32_t CKruFile::UseInstalledData(int32_t on) {
  if (_installedActive == on) return 1;
  const ArchiveRecord* data = GetArchive(0);
  if (!data || !data->bound) return 0;
  if (on == 0) {
    const int32_t bound = BindDiscArchive(0);
    _installedActive = 0;
    return bound;
  }
  if (IsBoundInstalledReadable(0)) return 1;
  const int32_t bound = BindInstalledArchive(0);
  _installedActive = IsBoundInstalledReadable(0) ? 1 : 0;
  // A copy that cannot be bound would leave the game without its data:
  // archive 0 goes back to the disc.
  if (!bound) BindDiscArchive(0);
  return bound;
}

int32_t CKruFile::PollRead() {
  if (_recoveryPending && _recoveryAllowed) return 0;
  // A read from an installed copy that has gone fails in the kit; it waits
  // for the recovery, which Update starts.
  const ArchiveRecord* data = GetArchive(0);
  if (_loader && _archive == 0 && data && data->installed && !IsBoundInstalledReadable(0)) {
    CriFsLoaderStatus status = CRIFSLOADER_STATUS_STOP;
    criFsLoader_GetStatus(_loader, &status);
    if (status == CRIFSLOADER_STATUS_ERROR) return 0;
  }
  return CTovPspFile::PollRead();
}

void CKruFile::StartRecovery() {
  GetGameData().GetSaveData().SetFlagByte(kInstalledDataFlag, 0);
  _installedActive = 0;
  _archives[0].installed = 0;
  // The held read starts over from the disc once the message is closed.
  BindDiscArchive(0);
  _recoveryPending = 1;
  _recoveryStep = kRecoveryCreate;
  _recoveryRunning = 1;
}

void CKruFile::RestartHeldRead() {
  if (_state != kLoading) return;
  CriFsLoaderStatus status = CRIFSLOADER_STATUS_STOP;
  criFsLoader_GetStatus(_loader, &status);
  if (status != CRIFSLOADER_STATUS_ERROR) return;
  const ArchiveRecord& record = _archives[_archive];
  if (criFsLoader_LoadById(_loader, record.binder, _id & 0xFFFF, 0, _size, _buffer, _bufferSize) != CRIERR_OK) {
    // The disc no longer has it: the request ends without data.
    _state = kDone;
    _loadOk = 0;
  }
}

int32_t CKruFile::RunRecoveryDialog() {
  switch (_recoveryStep) {
    case kRecoveryCreate:
      if (!_recoveryDialog) _recoveryDialog = new CKruDialog;
      if (!_recoveryDialog) return 0;
      _recoveryStep = kRecoveryPrepare;
      [[fallthrough]];
    case kRecoveryPrepare:
      _recoveryDialog->Configure(0);
      if (_recoveryMessage == kRecoveryStickAbsent)
        _recoveryDialog->SetMessageLines(kRecoveryLinesNoStick, static_cast<int32_t>(std::size(kRecoveryLinesNoStick)));
      else
        _recoveryDialog->SetMessageLines(kRecoveryLinesStick, static_cast<int32_t>(std::size(kRecoveryLinesStick)));
      _recoveryStep = kRecoveryRun;
      [[fallthrough]];
    default:
      if (!_recoveryDialog->Run()) return 0;
      if (!_recoveryDialog->IsOk()) {
        _recoveryStep = kRecoveryPrepare;
        return 0;
      }
      delete _recoveryDialog;
      _recoveryDialog = nullptr;
      _recoveryStep = kRecoveryCreate;
      _recoveryRunning = 0;
      return 1;
  }
}

int32_t CKruFile::Update() {
  const int32_t result = CTovPspFile::Update();
  const ArchiveRecord* data = GetArchive(0);
  if (data && data->installed && !IsBoundInstalledReadable(0)) {
    if (_recoveryMessage == kRecoveryNone)
      _recoveryMessage = IsMemoryStickReady() ? kRecoveryStickPresent : kRecoveryStickAbsent;
    if (_state == kLoading) {
      StartRecovery();
      // A blocking wait shows no message and cannot wait for one: its read
      // starts over from the disc at once, the message follows in a frame.
      if (!_recoveryAllowed) RestartHeldRead();
    }
  }
  if (_recoveryPending && RunRecoveryDialog()) {
    _recoveryPending = 0;
    _recoveryStep = kRecoveryCreate;
    _recoveryMessage = kRecoveryNone;
    RestartHeldRead();
  }
  return result < 0 ? -1 : 0;
}

}  // namespace File
