// The loader of an extra-content song (catalogue category "B") and of an
// extra-content singer module (category "C"): reads the item's header
// through the catalogue, turns each file of each group into an
// extra-content file id, and for a song reads its text tables into the
// ExtraSongRecord the play scene loads from. One per play scene; driven
// one step a call from the main thread. The catalogue's selection and the
// package bound as archive 3 are program-wide, so only one loader runs at
// a time.
#pragma once

#include <cstdint>

#include "game/stage/ExtraSongRecord.h"

class CDlcCatalogue;

namespace stage {

class CExtraContentLoader {
 public:
  static constexpr int32_t kMaxGroups = 20;
  static constexpr int32_t kMaxFilesPerGroup = 255;
  // Groups of the song package.
  enum SongGroup : int32_t {
    kGroupMusic = 0,
    kGroupStage = 1,
    kGroupEffects = 2,
    kGroupMotions = 3,
    kGroupCameras = 4,
    kGroupEyeTargets = 5,
    kGroupScripts = 6,
    kGroupProps = 7,
    kGroupHandItems = 8,
    kGroupHud = 9,
    kGroupLyrics = 10,
  };

  // The catalogue taken, the loader part and the record reset.
  CExtraContentLoader();

  // Polled load of song `item`: true when finished; IsFailed tells the
  // outcome.
  bool LoadExtraSong(int32_t item);
  // Polled load of module `item` for singer 0 or 1: true when finished;
  // afterwards that singer's module files hold the item's body and head.
  bool LoadExtraModule(int32_t item, int32_t singer);
  // Polled read of the selected song's text tables: 0 busy, 1 done, -1 a
  // table missing or unreadable. Its step is program-wide.
  int32_t LoadPvResources();
  // The catalogue reset, then the loader part (not the record).
  void ResetAfterError();
  // Load step, counts, file ids, failed flag, names, progress and module
  // files back to their reset values.
  void ResetLoader();

  bool IsFailed() const { return failed_ != 0; }
  const ExtraSongRecord& GetRecord() const { return record_; }
  ExtraSongRecord& GetRecord() { return record_; }
  // The id of file `file` of group `group`; -101010 when not provided.
  int32_t GetFileId(int32_t group, int32_t file) const;
  int32_t GetGroupCount() const { return groupCount_; }
  int32_t GetProgressTotal() const { return progressTotal_; }
  int32_t GetBodyFile(int32_t singer) const { return singer == 0 || singer == 1 ? modules_[singer].body : 0; }
  int32_t GetHeadFile(int32_t singer) const { return singer == 0 || singer == 1 ? modules_[singer].head : 0; }
  const char* GetNamedFileName(int32_t i) const { return i >= 0 && i < kExtraNamedFiles ? namedNames_[i] : nullptr; }

 private:
  // The item header's groups and file ids, from the catalogue's selection.
  void TakeFileIds(bool countProgress);
  // One table read (wait for the loader, request, wait for the data): 0
  // busy, 1 read (the loader holds the bytes), -1 no data.
  static int32_t ReadTable(int32_t fileId);
  // The reading states of LoadPvResources.
  int32_t ReadStageTables();
  int32_t ReadEffectTables();
  void CopyFileLists();
  int32_t ReadPropTables();
  void MatchPropNames();
  int32_t ReadHandItems();
  int32_t ReadLyrics();

  struct ModuleFiles {
    int32_t body;
    int32_t head;
  };

  CDlcCatalogue* catalogue_;
  ExtraSongRecord record_;
  int32_t loadStep_ = 0;
  int32_t groupCount_ = 0;
  int32_t fileCounts_[kMaxGroups] = {};
  int32_t fileIds_[kMaxGroups][kMaxFilesPerGroup];
  uint8_t failed_ = 0;
  char namedNames_[kExtraNamedFiles][kExtraNameBytes] = {};
  char propNames_[kExtraPropRows][kExtraNameBytes] = {};
  int32_t progressTotal_ = 0;
  ModuleFiles modules_[2] = {};
  // Within a reading state: the table of the state being read.
  int32_t tableStep_ = 0;
};

// The keyword of a loop-mode cell by its first four characters: "NONE" 0,
// "ONCE" 1, "STOP" 2, "LOOP" 3, anything else (and null) 0.
int32_t ParseLoopMode(const char* text);

// The failure dialog of an extra song, one step a call with a program-wide
// step: true once the player has closed it (the catalogue and `loader`
// then reset). `playKind` picks the lines of a played song.
bool ShowExtraSongError(CExtraContentLoader& loader, bool playKind);

}  // namespace stage
