// The tempo record of an extra song: its catalogue entry, its header, then
// two text files of ten {start measure, value} pairs each.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CKruEditData.h"
#include "game/app/ExtraContentScan.h"
#include "game/app/files/CKruFile.h"

namespace {

enum SongStep : int32_t {
  kSongStart = 0,
  kSongCategory = 1,
  kSongScan = 2,
  kSongFind = 3,
  kSongSelect = 4,
  kSongHeader = 5,
  kSongTakeHeader = 6,
  kSongRequestTempos = 7,
  kSongReadTempos = 8,
  kSongRequestSignatures = 9,
  kSongReadSignatures = 10,
  kSongDone = 11,
};
constexpr int32_t kPairs = 10;
constexpr int32_t kTempoGroup = 1;
constexpr int32_t kSignatureGroup = 2;

bool IsTempo(int32_t bpm) { return bpm > 0; }
bool IsSignature(int32_t index) { return index >= 0 && index <= 3; }

// Kept pairs start at measure 0, so any kept pair gives the list its start.
bool HasStart(const int32_t (&pairs)[kPairs][2]) {
  return std::any_of(std::begin(pairs), std::end(pairs), [](const int32_t(&pair)[2]) { return pair[0] != -1; });
}

// Ends the read without a record: the loader back to the main archives.
int32_t Missing(ExtraContentScan& scan) {
  scan.state = 0;
  scan.missing = 1;
  GetKruFile().SetLoaderExtraArchive(false);
  return 1;
}

// Starts reading file 0 of `group` once the loader is free; 0 while
// waiting, 1 when requested, -1 when refused.
int32_t RequestGroupFile(const CDlcCatalogue& catalogue, int32_t group) {
  File::CKruFile& loader = GetKruFile();
  if (loader.GetState() == File::CKruFile::kLoading) return 0;
  return loader.RequestAlt(catalogue.GetFileIndex(group, 0)) == 0 ? 1 : -1;
}

// Cells 0..19 of the loaded text as ten pairs (a pair with a cell missing
// is empty), made a well-formed list. False when the text was not read.
bool ReadPairs(int32_t (&pairs)[kPairs][2], bool (*valid)(int32_t)) {
  File::CKruFile& loader = GetKruFile();
  const bool read = loader.IsLoadOk() && loader.GetData() != nullptr;
  for (int32_t i = 0; i < kPairs; ++i) {
    int32_t start = -1;
    int32_t value = 0;
    if (!read || !File::CKruFile::GetCellInt(&loader, 2 * i, &start) ||
        !File::CKruFile::GetCellInt(&loader, 2 * i + 1, &value))
      start = -1;
    pairs[i][0] = start;
    pairs[i][1] = start == -1 ? 0 : value;
  }
  loader.FreeBuffer();
  KeepWellFormedPairs(pairs, valid);
  return read;
}

}  // namespace

int32_t KeepWellFormedPairs(int32_t (&pairs)[kPairs][2], bool (*valid)(int32_t value)) {
  int32_t dropped = 0;
  int32_t last = -1;
  for (auto& pair : pairs) {
    if (pair[0] == -1) {
      pair[1] = 0;
      continue;
    }
    // The first change starts the song; later ones follow in order.
    const bool inOrder = last == -1 ? pair[0] == 0 : pair[0] > last && pair[0] < kEditMeasures;
    if (!inOrder || !valid(pair[1])) {
      pair[0] = -1;
      pair[1] = 0;
      ++dropped;
      continue;
    }
    last = pair[0];
  }
  return dropped;
}

int32_t LoadExtraSongRecord(ExtraContentScan& scan, int32_t number, CKruEditData& data, EditExtraSong& record) {
  if (!scan.catalogue) scan.catalogue = &GetDlcCatalogue();
  CDlcCatalogue& catalogue = *scan.catalogue;
  switch (scan.state) {
    case kSongStart:
      InitExtraScan(scan);
      catalogue.Reset();
      scan.state = kSongCategory;
      return 0;
    case kSongCategory:
      if (catalogue.SetCategory(kExtraSongCategory)) scan.state = kSongScan;
      return 0;
    case kSongScan:
      if (!ScanDlc()) return 0;
      if (!catalogue.IsFoundAny()) return Missing(scan);
      scan.state = kSongFind;
      return 0;
    case kSongFind: {
      scan.entryCount = std::clamp(catalogue.GetCount(), 0, ExtraContentScan::kEntries);
      scan.foundEntry = -1;
      for (int32_t i = 0; i < scan.entryCount; ++i) {
        ExtraScanEntry& entry = scan.entries[i];
        std::memset(entry.name, 0, sizeof entry.name);
        if (const char* name = catalogue.GetItemName(i))
          std::memcpy(entry.name, name, strnlen(name, sizeof entry.name));
        entry.itemNumber = catalogue.GetItemNumber(i);
        if (scan.foundEntry < 0 && entry.itemNumber == number) scan.foundEntry = i;
      }
      if (scan.foundEntry < 0) return Missing(scan);
      scan.state = kSongSelect;
      return 0;
    }
    case kSongSelect:
      // A package that went since the scan cannot be selected: no record.
      if (!catalogue.SelectListItem(scan.foundEntry)) return Missing(scan);
      scan.state = kSongHeader;
      return 0;
    case kSongHeader:
      if (catalogue.LoadItemHeader()) scan.state = kSongTakeHeader;
      return 0;
    case kSongTakeHeader: {
      if (!catalogue.IsHeaderLoaded()) return Missing(scan);
      EditExtraSong& song = data.GetChart().extraSong;
      std::memset(song.name, 0, sizeof song.name);
      std::memcpy(song.name, scan.entries[scan.foundEntry].name, sizeof scan.entries[0].name);
      song.lengthMeasures = static_cast<int32_t>(catalogue.GetItemValue(scan.foundEntry, 2));
      GetKruFile().SetLoaderExtraArchive(true);
      data.SetMusicFileIndex(catalogue.GetFileIndex(0, 0));
      scan.state = kSongRequestTempos;
      return 0;
    }
    case kSongRequestTempos:
    case kSongRequestSignatures: {
      const int32_t requested =
          RequestGroupFile(catalogue, scan.state == kSongRequestTempos ? kTempoGroup : kSignatureGroup);
      if (requested < 0) return Missing(scan);
      if (requested > 0) ++scan.state;
      return 0;
    }
    case kSongReadTempos:
      if (!GetKruFile().IsDone()) return 0;
      if (!ReadPairs(record.tempos, IsTempo) || !HasStart(record.tempos)) return Missing(scan);
      scan.state = kSongRequestSignatures;
      return 0;
    case kSongReadSignatures:
      if (!GetKruFile().IsDone()) return 0;
      if (!ReadPairs(record.signatures, IsSignature) || !HasStart(record.signatures)) return Missing(scan);
      scan.state = kSongDone;
      return 0;
    default:
      scan.state = 0;
      scan.missing = 0;
      return 1;
  }
}
