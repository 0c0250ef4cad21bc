// The game's file loader: four archives bound through the file-system kit,
// one read at a time by content id. Built on first use by GetInstance; lives
// for the whole run.
//
// Archives: 0 game data, 1 music-video scripts, 2 music streams, 3 one
// extra-content package (its path set at run time).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "game/app/files/CTovPspFile.h"

namespace Gap::Gfx {
class igImage;
}
class CKruDialog;

namespace File {

class CKruFile : public CTovPspFile {
 public:
  static constexpr int32_t kArchiveCount = 4;
  // Path buffer sizes of archives 0 to 3.
  static constexpr int32_t kArchivePathSizes[kArchiveCount] = {48, 50, 49, 36};
  static constexpr const char* kDiscArchivePaths[3] = {"disc0:/PSP_GAME/USRDIR/media/afs/Koru2Data.cpk",
                                                       "disc0:/PSP_GAME/USRDIR/media/afs/Koru2Script.cpk",
                                                       "disc0:/PSP_GAME/USRDIR/media/afs/Koru2Sound.cpk"};

  static CKruFile* GetInstance();

  CKruFile() = default;
  // Releases what the loader holds and ends the kit it started.
  ~CKruFile() override;

  // Also removes the engine memory file registered for the buffer.
  void FreeBuffer() override;
  int32_t GetInstalledBindWorkSize(int32_t index) override;
  void ConfigureFs(CriFsConfig& config) override;
  int32_t OpenArchives() override;
  void CloseArchives() override;
  // Binds 1, 2 and 0 in this order, each whether or not the others bind:
  // 1 when all three are bound, else 0 (those that failed are unbound).
  int32_t BindArchives() override;
  void UnbindAll() override;

  // CTovPspFile::Request with ids of archive 3 decoded first
  // (RemapExtraFileId).
  int32_t Request(int32_t archive, int32_t id);
  // Shorthands for archives 0, 1 and 3: -1 for a negative id.
  int32_t RequestData(int32_t id);
  int32_t RequestScript(int32_t id);
  int32_t RequestAlt(int32_t id);
  // The per-frame step: -1 when the read poll reported an error, else 0.
  // When the installed copy of archive 0 stops being readable while a read
  // runs, it clears the save record's installed-data option, binds archive
  // 0 to the disc again and holds the read while the recovery message is
  // shown; once the player has closed it the read starts over from the disc.
  int32_t Update();
  // The same step from inside blocking waits, which show no message: a read
  // whose installed copy went starts over from the disc at once, the option
  // cleared; the message follows in the next Update, holding the reads
  // started meanwhile.
  int32_t Pump();

  // --- The installed copy of archive 0 ------------------------------------
  // The installed copy's path.
  static constexpr const char* kInstalledFile = "ms0:/PSP/SAVEDATA/KRUA00012INSTALL/DATA1.DNS";
  // Recovery messages.
  enum : int32_t { kRecoveryNone = 0, kRecoveryStickPresent = 1, kRecoveryStickAbsent = 2 };

  // Switches archive 0 between the disc (0) and the installed copy (1): 1
  // on success. A copy that cannot be bound leaves archive 0 on the disc.
  int32_t UseInstalledData(int32_t on);
  // Archive 0 is bound and reads from a readable installed copy.
  bool IsInstalledDataReadable() const;
  bool IsInstalledDataActive() const { return _installedActive != 0; }
  bool IsRecoveryPending() const { return _recoveryPending != 0; }
  int32_t GetRecoveryMessage() const { return _recoveryMessage; }
  // The recovery message's dialog, one step per call: 1 once the player has
  // closed it successfully, else 0 (a run that ends otherwise shows it again).
  int32_t RunRecoveryDialog();

  // A saved choice of the installed copy that cannot be honoured: the
  // option cleared, archive 0 on the disc and the recovery message shown by
  // the following Updates.
  void StartInstalledDataRecovery();
  // From the start of a recovery until its message has been closed.
  bool IsRecoveryRunning() const { return _recoveryRunning != 0; }

  // Only while loading. A read of archive 0 that fails because its
  // installed copy went is held for the recovery; outside blocking waits a
  // read is held while a recovery is pending.
  int32_t PollRead() override;

  // Archive 3's path: at most 35 characters are kept.
  void SetArchivePath(int32_t index, const char* path);
  int32_t BindExtraArchive();
  void UnbindExtraArchive();
  void SetLoaderExtraArchive(bool on) { _extraArchive = on ? 1 : 0; }
  bool IsAltArchive() const { return _extraArchive != 0; }
  // The extra-content id of entry `index` of the catalogue's selected item:
  // 1,000,000 + category x 255,000 + item number x 1,000 + index; -1 for a
  // negative index.
  static int32_t MakeExtraFileId(int32_t index);
  // The entry an extra-content id names in archive 3, against the
  // catalogue's current selection; ids below 1,000,000, and every id while
  // the extra-archive flag is clear, stay as they are.
  int32_t RemapExtraFileId(int32_t id) const;
  // Makes the volume "Sound" address archive 3 while the extra-archive flag
  // is set, else archive 2, and makes it the default volume.
  void BindSoundArchive() override;
  // The archive bound to "Sound", -1 none.
  int32_t GetSoundArchive() const { return _soundArchive; }
  const ArchiveRecord* GetArchive(int32_t index) const;

  // --- Loaded files handed to the engine ---------------------------------
  static constexpr int32_t kLoadedNameSize = 2048;
  static constexpr int32_t kNameEntries = 5;
  static constexpr int32_t kEntryNameSize = 64;
  // Room for "%s/%s" of a directory and a name of together 256 characters.
  static constexpr int32_t kMemoryFileNameSize = 258;

  // Requests content `id` of archive 0 (archive 3 with the extra-archive
  // flag) to be registered as an engine memory file (RequestMemoryFile) and
  // also loaded as an IGB file (RequestIgb): the request's result, -1 for a
  // negative id.
  int32_t RequestIgb(int32_t id);
  int32_t RequestMemoryFile(int32_t id);
  // Polled after those requests: 1 when finished (successfully or not; see
  // IsLoadOk), 0 while waiting. A content whose memory-file name would not
  // fit finishes with load ok 0, nothing registered or loaded.
  int32_t ProcessLoaded();
  // The last registered request's content name, the directory name the
  // engine's resource manager lists its file under.
  const char* GetLoadedName() const { return _loadedName; }
  // Unloads the directory loaded for `id`; releasing the first listed id
  // empties the whole list. Nothing for an id not listed.
  void ReleaseLoaded(int32_t id);
  // Has the resource manager load the last request's registered file as IGB
  // when no directory of its name is loaded (a memory-file request, or a
  // directory released since), listing it again for ReleaseLoaded, so that
  // a model can be built from it at once. Nothing unless the last request
  // is done and ok.
  void FinishIgbLoad();
  // When the last request is done and ok, its bytes decoded as an image
  // named "Texture.png" (LoadImageFromBuffer, which releases the buffer);
  // otherwise `out` becomes null and the buffer stays.
  void CreateImageFromLoaded(Gap::Core::igSmartPointer<Gap::Gfx::igImage>& out);
  // `loader`'s last data decoded as an image named `name`, by the reader of
  // the name's extension, into a new image of the selected allocation pool;
  // null when no pool is selected, the data cannot be decoded or the
  // memory-file name of `name` does not fit. The loader's buffer is released
  // either way. Answers 0.
  static int32_t LoadImageFromBuffer(Gap::Core::igSmartPointer<Gap::Gfx::igImage>& out, CTovPspFile* loader,
                                     const char* name);
  // The decoding of LoadImageFromBuffer over `size` bytes that the caller
  // keeps: they are read only while the call runs.
  static void DecodeImage(Gap::Core::igSmartPointer<Gap::Gfx::igImage>& out, const void* bytes, size_t size,
                          const char* name);
  // The memory-file name of a content name: the resource manager's search
  // directory and the name joined by '/', or the name alone without a
  // directory. False, `out` untouched, when the two lengths add up to 257
  // or more.
  static bool MakeMemoryFileName(char (&out)[kMemoryFileNameSize], const char* name);
  // The file name of content `id` (16 bits) of archive 3, copied without a
  // terminating zero: 1 when it exists and fits `length`, else 0.
  int32_t GetExtraFileName(int32_t id, char* buffer, int32_t length) const;
  int32_t GetNameEntryCount() const { return _entryCount; }

  // Text-table cells of `loader`'s last request (TextCells.h). The readers
  // answer 1 when the cell exists, else 0 (value untouched). Numbers are the
  // cell's first 32 characters read as a decimal ("0x10" reads 0); text is
  // copied, at most `length` characters, without a terminating zero.
  static const char* FindCell(const CTovPspFile* loader, int32_t n, int32_t* length);
  static int32_t GetCellInt(const CTovPspFile* loader, int32_t n, int32_t* value);
  static int32_t GetCellInt64(const CTovPspFile* loader, int32_t n, int64_t* value);
  static int32_t GetCellText(const CTovPspFile* loader, int32_t n, char* buffer, int32_t length);

 protected:
  // Binding of a disc archive (0 to 2): 1 when bound.
  int32_t BindDiscArchive(int32_t index);
  // Binding of archive `index` (0 to 2) from inside the installed copy: 1
  // when bound (installed is 1 only when the kit reports it readable).
  int32_t BindInstalledArchive(int32_t index);
  // The kit reports archive `index` bound from a readable installed copy.
  bool IsBoundInstalledReadable(int32_t index) const;
  // Allocates the record's work area for `needed` bytes unless it holds
  // as many already; false without memory.
  bool ReserveWork(ArchiveRecord& record, int32_t needed);
  // Starts the recovery of a read whose installed copy went.
  void StartRecovery();
  // Reads the held request again, from archive 0 as now bound.
  void RestartHeldRead();
  void Unbind(int32_t index);
  // Unbinds archive `index` and gives its record a new binder: the record,
  // or null (and no binder) when the kit cannot make one.
  ArchiveRecord* NewBinder(int32_t index);
  // Polls a bind every 10 ms, running the kit's server before each sleep:
  // 1 when bound, else 0 (the index is unbound), also when it is still not
  // bound after kBindPolls polls (the memory stick locked meanwhile).
  int32_t WaitForBind(int32_t index);
  static constexpr int32_t kBindPolls = 300;

  struct NameEntry {
    int32_t id;
    char name[kEntryNameSize];
  };

  // Registers the loaded buffer under its memory-file name and, for an IGB
  // request, has the resource manager load it; false when the name does not fit.
  bool HandLoadedToEngine();
  // Lists the last request's id under the loaded name (the last entry is
  // overwritten when the list is full).
  void AddNameEntry();
  int32_t RequestRegistered(int32_t id, int32_t kind);
  static void LoadIgbFromMemory(const char* name);
  static void TrimTemporaryPool();

  int32_t _igbStep = 0;
  int32_t _entryCount = 0;
  int32_t _firstEntryId = -1;
  char _loadedName[kLoadedNameSize] = {};
  NameEntry _entries[kNameEntries] = {{-1, {}}, {-1, {}}, {-1, {}}, {-1, {}}, {-1, {}}};
  uint8_t _extraArchive = 0;
  int32_t _soundArchive = -1;
  uint8_t _installedActive = 0;
  uint8_t _recoveryPending = 0;
  int32_t _recoveryMessage = kRecoveryNone;
  int32_t _recoveryStep = 0;
  CKruDialog* _recoveryDialog = nullptr;
  uint8_t _recoveryAllowed = 1;
  uint8_t _recoveryRunning = 0;
};

}  // namespace File

// The program's loader (File::CKruFile::GetInstance).
inline File::CKruFile& GetKruFile() { return *File::CKruFile::GetInstance(); }
