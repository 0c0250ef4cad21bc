// The platform wrapper of the file-system kit: one read at a time, by archive
// index and content id, into a buffer of its own from the game's engine pool
// ("User0"). File::CKruFile (CKruFile.h) is the game's loader built on it.
#pragma once

#include <cstdint>

#include "platform/kit/cri_fs.h"

namespace File {

// One archive of the loader.
struct ArchiveRecord {
  CriFsBinderHn binder;  // null: none
  CriFsBindId bindId;    // 0: not bound
  void* work;            // bind work area, from the game pool
  int32_t workSize;
  char* path;  // a buffer of its own (kArchivePathSizes)
  uint8_t bound;
  // 1 while the record reads from the installed copy and the kit reports it readable.
  uint8_t installed;
};

class CTovPspFile {
 public:
  enum State : int32_t { kNotInitialised = 0, kIdle = 1, kLoading = 3, kDone = 4 };
  enum RequestKind : int32_t { kPlain = 0, kIgb = 1, kMemoryFile = 2 };

  CTovPspFile();
  CTovPspFile(const CTovPspFile&) = delete;
  CTovPspFile& operator=(const CTovPspFile&) = delete;

  // Releases the last request's buffer: state 1, size and buffer size -1.
  virtual void FreeBuffer();
  virtual void BindSoundArchive();
  // Work size for binding the record's archive from inside the installed
  // file (0 or less: failure).
  virtual int32_t GetInstalledBindWorkSize(int32_t index);
  virtual ~CTovPspFile();
  virtual void ConfigureFs(CriFsConfig& config);
  virtual int32_t OpenArchives();
  virtual void CloseArchives();
  virtual int32_t BindArchives();
  virtual void UnbindAll();
  // Only while loading: 0 (complete or busy), -2 read error, -3 no kit loader.
  virtual int32_t PollRead();

  // Builds the file system once: 1 when it did, 0 when already initialised.
  int32_t Init();
  // Starts reading content `id` (passed as 16 bits) of `archive`: 0 started,
  // -2 while another read runs (nothing changes), -1 before Init. A request
  // that cannot start (no such archive or content, an unbound archive, no
  // memory) ends at once: done, load ok 0.
  int32_t Request(int32_t archive, int32_t id);
  // The per-frame step: the read poll's result when loading, else 0.
  int32_t Update();
  void SetServerThreadPriority(int32_t priority);
  // Byte size of a file by path; -1 for a null path or a failed call.
  static int32_t GetPathFileSize(const char* path);

  // The last request's data: null before Init or when no size is held.
  void* GetData() const;
  int32_t GetSize() const { return _size; }
  int32_t GetState() const { return _state; }
  bool IsIdle() const { return _state == kIdle || _state == kDone; }
  bool IsDone() const { return _state == kDone; }
  bool IsLoadOk() const { return _loadOk != 0; }
  int32_t GetRequestArchive() const { return _archive; }
  int32_t GetRequestId() const { return _id; }
  const CriFsBinderFileInfo& GetFileInfo() const { return _fileInfo; }

  // The game pool's allocation (32-byte aligned) and release; null when the
  // pool is missing or full.
  static void* AllocGameMemory(uint32_t size);
  static void FreeGameMemory(void* block);

 protected:
  uint8_t _initialised = 0;
  uint8_t _archivesOpen = 0;
  uint8_t* _buffer = nullptr;
  int32_t _state = kNotInitialised;
  int32_t _size = -1;
  int32_t _bufferSize = -1;
  int32_t _archive = 0;
  int32_t _id = 0;
  int32_t _requestKind = kPlain;
  uint8_t _loadOk = 0;
  ArchiveRecord* _archives = nullptr;
  CriFsLoaderHn _loader = nullptr;
  CriFsBinderFileInfo _fileInfo{};
  int32_t _powerCallbackId = -1;
  int32_t _powerRegistration = -1;
  int32_t _serverPriority = 24;
  void* _kitWork = nullptr;

 protected:
  // The kit's analysis protocol on the archive at `path`, through a temporary
  // area from the game pool; from inside `installedFile` when not null. The
  // work size a bind needs, 0 on failure.
  static int32_t AnalyseBindWorkSize(const char* installedFile, const char* path);

 private:
  // Ends a request that cannot read: done, load ok 0, no data.
  void EndFailedRequest();
};

}  // namespace File
