// The song's text tables (its PV resources): counts, stage pumps, effects,
// props, hand items and lyrics, read one table at a time from the bound
// package. Every count is clamped to its field and every cell is read
// within the table's bytes.
#include <algorithm>
#include <cstring>

#include "game/app/files/CKruFile.h"
#include "game/stage/CExtraContentLoader.h"

namespace stage {
namespace {

// LoadPvResources moves on by adding 1, so these values are also the reading order. The lyrics
// must stay last, since their case ends the whole read.
enum PvStep : int32_t {
  kPvStart = 0,
  kPvStage = 1,
  kPvEffects = 2,
  kPvLists = 3,
  kPvProps = 4,
  kPvHands = 5,
  kPvHud = 6,
  kPvLyrics = 7,
};

// Cells per row of the tables.
constexpr int32_t kPumpCells = 3;
constexpr int32_t kModeCells = 3;
constexpr int32_t kBillboardCells = 2;
constexpr int32_t kTimingCells = 3;
constexpr int32_t kPropCells = 7;
// A billboard mode of 1 is stored as 3.
constexpr int32_t kStoredBillboardMode = 3;
// The first two files of the prop group are its tables, so named file i is file i + 2 of the
// group.
constexpr int32_t kPropFileBase = 2;

// The one read of song tables that runs, and its table read.
int32_t gPvStep = kPvStart;
// 0 while a request has still to be accepted, 1 while its data is awaited.
int32_t gReadStep = 0;

File::CKruFile& Loader() { return GetKruFile(); }

int32_t Int(int32_t cell) {
  int32_t value = 0;
  File::CKruFile::GetCellInt(&Loader(), cell, &value);
  return value;
}

int64_t Int64(int32_t cell) {
  int64_t value = 0;
  File::CKruFile::GetCellInt64(&Loader(), cell, &value);
  return value;
}

uint8_t Flag(int32_t cell) { return Int(cell) != 0 ? 1 : 0; }

int32_t BillboardMode(int32_t cell) {
  const int32_t mode = Int(cell);
  return mode == 1 ? kStoredBillboardMode : mode;
}

// A text cell into a field of `size` bytes, cut so that it stays
// zero-terminated.
template <size_t N>
void Text(int32_t cell, char (&field)[N]) {
  std::memset(field, 0, N);
  File::CKruFile::GetCellText(&Loader(), cell, field, static_cast<int32_t>(N) - 1);
}

int32_t LoopMode(int32_t cell) {
  // Four characters for the keyword and one zero to end it.
  char keyword[5] = {};
  File::CKruFile::GetCellText(&Loader(), cell, keyword, 4);
  return ParseLoopMode(keyword);
}

}  // namespace

// Call it again with the same id until the answer is not 0. After a 1 the caller reads its cells
// and must then free the loader's buffer; after a -1 there is nothing left to free.
int32_t CExtraContentLoader::ReadTable(int32_t fileId) {
  File::CKruFile& loader = Loader();
  if (gReadStep == 0) {
    if (fileId < 0) return -1;
    // The loader is shared, so a read waits for others to finish, and a refused request is simply
    // tried again on the next call.
    if (!loader.IsIdle()) return 0;
    if (loader.RequestAlt(fileId) != 0) return 0;
    gReadStep = 1;
    return 0;
  }
  if (!loader.IsDone()) return 0;
  gReadStep = 0;
  if (!loader.IsLoadOk() || loader.GetData() == nullptr || loader.GetSize() <= 0) {
    loader.FreeBuffer();
    return -1;
  }
  return 1;
}

// Runs one state a call. A state's 0 keeps it for the next call, 1 moves to the next state with
// its table step at 0, and a negative result abandons the read. The result starts at 1 so that the
// states which only copy ids finish in one call.
int32_t CExtraContentLoader::LoadPvResources() {
  int32_t result = 1;
  switch (gPvStep) {
    case kPvStart:
      // Stays on for all the table reads, so both ways out, success and failure, have to switch it
      // off again.
      Loader().SetLoaderExtraArchive(true);
      if (fileIds_[kGroupMusic][0] < 0) {
        result = -1;
        break;
      }
      record_.songFile = fileIds_[kGroupMusic][0];
      tableStep_ = 0;
      gReadStep = 0;
      gPvStep = kPvStage;
      return 0;
    case kPvStage:
      result = ReadStageTables();
      break;
    case kPvEffects:
      result = ReadEffectTables();
      break;
    case kPvLists:
      CopyFileLists();
      break;
    case kPvProps:
      result = ReadPropTables();
      break;
    case kPvHands:
      result = ReadHandItems();
      break;
    case kPvHud: {
      int32_t n = 0;
      for (int32_t j = 0; j < fileCounts_[kGroupHud] && n < kExtraHudFiles; ++j) {
        // Unset files are skipped and the rest closed up: ids 5, unset, 7 are stored as 5, 7.
        if (fileIds_[kGroupHud][j] >= 0) record_.hudFiles[n++] = fileIds_[kGroupHud][j];
      }
      break;
    }
    case kPvLyrics:
      result = ReadLyrics();
      if (result == 1) {
        // The reads that follow set the flag for each file of the package.
        Loader().SetLoaderExtraArchive(false);
        gPvStep = kPvStart;
        return 1;
      }
      break;
    default:
      result = -1;
      break;
  }
  if (result == 0) return 0;
  if (result < 0) {
    Loader().SetLoaderExtraArchive(false);
    gPvStep = kPvStart;
    // All three steps go back to their start, so that a later song does not resume in the middle
    // of this one.
    gReadStep = 0;
    tableStep_ = 0;
    return -1;
  }
  ++gPvStep;
  tableStep_ = 0;
  return 0;
}

// File 0 holds the row count, file 1 the rows and file 2 is the stage file, whose id is only
// noted. Each table takes calls of its own, and the count must be read first because it bounds the
// rows.
int32_t CExtraContentLoader::ReadStageTables() {
  const int32_t* ids = fileIds_[kGroupStage];
  if (tableStep_ < 2) {
    const int32_t read = ReadTable(ids[tableStep_]);
    if (read != 1) return read;
    if (tableStep_ == 0) {
      record_.stageCount = std::clamp(Int(0), 0, kExtraStageRows);
    } else {
      for (int32_t i = 0; i < record_.stageCount; ++i) {
        PumpSelection& pumps = record_.stagePumps[i];
        pumps.first = Int(i * kPumpCells);
        pumps.second = Int(i * kPumpCells + 1);
        // Cells are numbered straight through the table, three to a row, so the end time of row 2
        // is cell 8.
        pumps.endTime = Int64(i * kPumpCells + 2);
      }
    }
    Loader().FreeBuffer();
    ++tableStep_;
    return 0;
  }
  if (ids[2] < 0) return -1;
  record_.stageFile = ids[2];
  return 1;
}

// Files 0 to 3 are the count, the loop modes, the billboards and the timings; file 4 is the effect
// file, whose id is only noted. The later tables rely on the count stored by the first.
int32_t CExtraContentLoader::ReadEffectTables() {
  const int32_t* ids = fileIds_[kGroupEffects];
  if (tableStep_ < 4) {
    const int32_t read = ReadTable(ids[tableStep_]);
    if (read != 1) return read;
    const int32_t count = record_.effectCount;
    switch (tableStep_) {
      case 0:
        record_.effectCount = std::clamp(Int(0), 0, kExtraMaxEffects);
        break;
      case 1:
        // This table has one row more than there are effects: a count of 3 reads rows 0 to 3. The
        // field therefore needs room for kExtraMaxEffects + 1 rows.
        for (int32_t i = 0; i <= count; ++i) {
          record_.effectModes[i] = {LoopMode(i * kModeCells), Flag(i * kModeCells + 1), Flag(i * kModeCells + 2)};
        }
        break;
      case 2:
        for (int32_t i = 0; i < count; ++i) {
          record_.effectBillboards[i] = {Flag(i * kBillboardCells), BillboardMode(i * kBillboardCells + 1)};
        }
        break;
      default:
        for (int32_t i = 0; i < count; ++i) {
          record_.effectTimings[i] = {Int(i * kTimingCells), Int(i * kTimingCells + 1), Int64(i * kTimingCells + 2)};
        }
        break;
    }
    Loader().FreeBuffer();
    ++tableStep_;
    return 0;
  }
  if (ids[4] < 0) return -1;
  record_.effectFile = ids[4];
  return 1;
}

// Each list is closed up over unset files and stops at its field's size, so after a gap a position
// in the record no longer equals the file's number in its group.
void CExtraContentLoader::CopyFileLists() {
  struct List {
    int32_t group;
    int32_t* field;
    int32_t size;
  };
  const List lists[] = {{kGroupMotions, record_.motionFiles, kExtraMotionFiles},
                        {kGroupCameras, record_.cameraFiles, kExtraCameraFiles},
                        {kGroupEyeTargets, record_.eyeTargetFiles, kExtraEyeTargetFiles},
                        {kGroupScripts, record_.scriptFiles, kExtraScriptFiles}};
  for (const List& list : lists) {
    int32_t n = 0;
    for (int32_t j = 0; j < fileCounts_[list.group] && n < list.size; ++j) {
      if (fileIds_[list.group][j] >= 0) list.field[n++] = fileIds_[list.group][j];
    }
  }
}

int32_t CExtraContentLoader::ReadPropTables() {
  const int32_t* ids = fileIds_[kGroupProps];
  const int32_t read = ReadTable(ids[tableStep_]);
  if (read != 1) return read;
  if (tableStep_ == 0) {
    record_.namedCount = std::clamp(Int(0), 0, kExtraNamedFiles);
    record_.propCount = std::clamp(Int(1), 0, kExtraPropRows);
    Loader().FreeBuffer();
    // Without named files or without rows there is nothing to match, so the second table is not
    // read and the state ends.
    if (record_.namedCount == 0 || record_.propCount == 0) return 1;
    tableStep_ = 1;
    return 0;
  }
  for (int32_t i = 0; i < record_.propCount; ++i) {
    ExtraPropRow& row = record_.props[i];
    const int32_t cell = i * kPropCells;
    row.stageSlot = Int(cell);
    // The name goes to the loader, not to the record: it serves only to find the row's file in
    // MatchPropNames. With seven cells a row, row 2 starts at cell 14 and has its name in cell 15.
    Text(cell + 1, propNames_[i]);
    row.cloneSource = Int(cell + 2);
    Text(cell + 3, row.parentNode);
    row.billboard = Flag(cell + 4);
    row.billboardMode = BillboardMode(cell + 5);
    row.randomStart = Flag(cell + 6);
  }
  Loader().FreeBuffer();
  MatchPropNames();
  return 1;
}

// Joins prop rows to files by name. The first loop fetches the name of each file the package
// provides, and the second gives a row the id of the file with the same name.
void CExtraContentLoader::MatchPropNames() {
  File::CKruFile& loader = Loader();
  int32_t named[kExtraNamedFiles] = {};
  for (int32_t i = 0; i < record_.namedCount; ++i) {
    // The named count comes from the table, so the index is checked against the group's size
    // before use; -1 leaves the file out of the matching.
    const int32_t id = i + kPropFileBase < kMaxFilesPerGroup ? fileIds_[kGroupProps][i + kPropFileBase] : -1;
    named[i] = id;
    if (id < 0) continue;
    loader.GetExtraFileName(loader.RemapExtraFileId(id), namedNames_[i], kExtraNameBytes - 1);
  }
  for (int32_t r = 0; r < record_.propCount; ++r) {
    for (int32_t i = 0; i < record_.namedCount; ++i) {
      // The search does not stop at a match, so of two files with the same name the later one
      // wins. Several rows may share a file, and a row without a match keeps the id it had.
      if (named[i] >= 0 && std::strncmp(namedNames_[i], propNames_[r], kExtraNameBytes) == 0) {
        record_.props[r].fileId = named[i];
      }
    }
  }
}

int32_t CExtraContentLoader::ReadHandItems() {
  const int32_t read = ReadTable(fileIds_[kGroupHandItems][0]);
  if (read != 1) return read;
  record_.handItemFlag = Int(0);
  Loader().FreeBuffer();
  if (record_.handItemFlag == 0) return 1;
  int32_t n = 0;
  // Starts at 1 because file 0 is the flag table read above.
  for (int32_t j = 1; j < fileCounts_[kGroupHandItems] && n < kExtraHandItems; ++j) {
    const int32_t id = fileIds_[kGroupHandItems][j];
    // The first unset file ends the list, unlike the other file lists, which skip over gaps.
    if (id == kUnsetFileId) break;
    if (id >= 0) record_.handItemFiles[n++] = id;
  }
  return 1;
}

int32_t CExtraContentLoader::ReadLyrics() {
  const int32_t read = ReadTable(fileIds_[kGroupLyrics][0]);
  if (read != 1) return read;
  // Reads a fixed number of lines, cell n being line n, with no count in the table.
  for (int32_t line = 0; line < kExtraLyricLines; ++line) Text(line, record_.lyrics[line]);
  Loader().FreeBuffer();
  return 1;
}

}  // namespace stage
