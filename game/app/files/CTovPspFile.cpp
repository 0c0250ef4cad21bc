/*
 * Reads archive contents one at a time through the CRI file kit. Init builds the kit and its
 * loader handle; Request then looks the content up, allocates an aligned buffer and starts the
 * load, and Update polls the kit until the state goes from loading to done. A size of 0 or more
 * means a buffer is held, and the release code goes by that sign. The archive hooks bind nothing
 * at this level, and while no archive table is set, a request made after Init ends as a failed
 * one.
 */
#include "game/app/files/CTovPspFile.h"

#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "platform/io/io.h"
#include "platform/power/power.h"

namespace File {

namespace {

constexpr int32_t kArchiveCount = 4;
constexpr uint32_t kBufferAlignment = 32;
constexpr const char* kInstalledFile = "ms0:/PSP/SAVEDATA/KRUA00013INSTALL/DATA1.DNS";

}  // namespace

void* CTovPspFile::AllocGameMemory(uint32_t size) {
  return Gap::Core::igMallocAlignedFromPool(size, kBufferAlignment,
                                            Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleUser0));
}

void CTovPspFile::FreeGameMemory(void* block) {
  if (block) Gap::Core::igFree(block);
}

CTovPspFile::CTovPspFile() = default;

CTovPspFile::~CTovPspFile() {
  if (_size >= 0) FreeGameMemory(_buffer);
}

// Call it only when no read runs: the state goes to idle without stopping the kit, which would
// still be writing into the released block. Before Init the size is -1, so the early return keeps
// the not-initialised state.
void CTovPspFile::FreeBuffer() {
  if (_size < 0) return;
  FreeGameMemory(_buffer);
  _buffer = nullptr;
  _state = kIdle;
  _size = -1;
  _bufferSize = -1;
}

void CTovPspFile::BindSoundArchive() {}

int32_t CTovPspFile::AnalyseBindWorkSize(const char* installedFile, const char* path) {
  int32_t areaSize = 0;
  const CriError sized = installedFile
                             ? criFsBinder_GetWorkSizeForBindCpkInFile(nullptr, installedFile, nullptr, path, &areaSize)
                             : criFsBinder_GetWorkSizeForBindCpk(nullptr, path, &areaSize);
  if (sized != CRIERR_OK) return 0;
  // The kit needs a scratch area to analyse the archive; it is released before the result is
  // looked at, so success and failure both give it back.
  void* area = AllocGameMemory(areaSize);
  if (!area) return 0;
  int32_t needed = 0;
  const CriError analysed =
      installedFile
          ? criFsBinder_AnalyzeWorkSizeForBindCpkInFile(nullptr, installedFile, nullptr, path, area, areaSize, &needed)
          : criFsBinder_AnalyzeWorkSizeForBindCpk(nullptr, path, area, areaSize, &needed);
  FreeGameMemory(area);
  return analysed == CRIERR_OK ? needed : 0;
}

int32_t CTovPspFile::GetInstalledBindWorkSize(int32_t index) {
  if (!_archives || index < 0 || index >= kArchiveCount) return 0;
  return AnalyseBindWorkSize(kInstalledFile, _archives[index].path);
}

void CTovPspFile::ConfigureFs(CriFsConfig&) {}

int32_t CTovPspFile::OpenArchives() {
  _archivesOpen = 1;
  return 1;
}

void CTovPspFile::CloseArchives() { _archivesOpen = 0; }

int32_t CTovPspFile::BindArchives() { return 1; }

void CTovPspFile::UnbindAll() {}

int32_t CTovPspFile::Init() {
  if (_initialised) return 0;
  _buffer = nullptr;
  _state = kNotInitialised;
  _size = -1;
  _bufferSize = -1;
  _requestKind = kPlain;
  _loader = nullptr;
  OpenArchives();
  CriFsConfig config{0, 16, 16, 2, 16, 0, 16, 16, 256};
  ConfigureFs(config);
  int32_t workSize = 0;
  criFs_CalculateWorkSizeForLibrary(&config, &workSize);
  _kitWork = AllocGameMemory(workSize);
  criFs_Initialize(&config, _kitWork, workSize);
  _powerCallbackId = criFsIoPsp_GetPowerCallbackId();
  if (_powerCallbackId >= 1) _powerRegistration = scePowerRegisterCallback(-1, _powerCallbackId);
  BindArchives();
  criFsLoader_Create(&_loader);
  _state = kIdle;
  _initialised = 1;
  return 1;
}

void CTovPspFile::EndFailedRequest() {
  _state = kDone;
  _loadOk = 0;
}

int32_t CTovPspFile::Request(int32_t archive, int32_t id) {
  if (_state == kLoading) return -2;
  if (_state == kNotInitialised) return -1;
  _archive = archive;
  _id = id;
  _fileInfo = {};
  const bool known = _archives && archive >= 0 && archive < kArchiveCount &&
                     criFsBinder_GetFileInfoById(_archives[archive].binder, id & 0xFFFF, &_fileInfo) == CRIERR_OK;
  // The old buffer goes before the lookup is judged, so a request for an unknown content also
  // drops the previous data.
  if (_size >= 0) FreeBuffer();
  int64_t size = 0;
  // The size limit leaves room for rounding up to 32 without passing int32_t.
  if (!known || criFsBinder_GetFileSizeById(_archives[archive].binder, id & 0xFFFF, &size) != CRIERR_OK ||
      size > INT32_MAX - kBufferAlignment) {
    EndFailedRequest();
    return 0;
  }
  // Rounds up to whole 32-byte blocks: 100 bytes give 131 / 32 = 4 blocks, 128 bytes. A size of 0
  // stays 0 here, though 32 bytes are allocated.
  const int32_t bufferSize = static_cast<int32_t>((size + kBufferAlignment - 1) / kBufferAlignment * kBufferAlignment);
  // A content of no bytes still gets a buffer of its own.
  _buffer = static_cast<uint8_t*>(AllocGameMemory(bufferSize > 0 ? bufferSize : kBufferAlignment));
  if (!_buffer) {
    EndFailedRequest();
    return 0;
  }
  _size = static_cast<int32_t>(size);
  _bufferSize = bufferSize;
  std::memset(_buffer, 0, 4);
  _state = kLoading;
  _loadOk = 0;
  // The state is already loading here, so a refused load can turn it to done. Buffer and size are
  // kept, so callers check IsLoadOk before they use GetData.
  if (criFsLoader_LoadById(_loader, _archives[archive].binder, id & 0xFFFF, 0, size, _buffer, bufferSize) != CRIERR_OK)
    EndFailedRequest();
  return 0;
}

int32_t CTovPspFile::PollRead() {
  if (!_loader) return -3;
  CriFsLoaderStatus status = CRIFSLOADER_STATUS_STOP;
  criFsLoader_GetStatus(_loader, &status);
  if (status == CRIFSLOADER_STATUS_COMPLETE) {
    _state = kDone;
    _loadOk = 1;
    return 0;
  }
  if (status == CRIFSLOADER_STATUS_ERROR) {
    // A read that fails ends the request: waiting would never end.
    EndFailedRequest();
    return -2;
  }
  return 0;
}

int32_t CTovPspFile::Update() { return _state == kLoading ? PollRead() : 0; }

void CTovPspFile::SetServerThreadPriority(int32_t priority) {
  // The stored priority starts at 24, so asking for 24 first makes no kit call; values outside 16
  // to 111 are ignored.
  if (priority == _serverPriority || priority < 16 || priority > 111) return;
  _serverPriority = priority;
  criFs_SetServerThreadPriority(priority);
}

int32_t CTovPspFile::GetPathFileSize(const char* path) {
  if (!path) return -1;
  SceIoStat stat{};
  if (sceIoGetstat(path, &stat) < 0) return -1;
  return static_cast<int32_t>(stat.st_size);
}

void* CTovPspFile::GetData() const { return _state != kNotInitialised && _size >= 0 ? _buffer : nullptr; }

}  // namespace File
