// The selected item: its package, its header of file groups and the
// extra-content ids of its files.
#include <cstring>

#include "game/app/CDlcCatalogue.h"
#include "game/app/files/CKruFile.h"

namespace {

// One poll of LoadItemHeader handles one step, so the reading is spread over several frames.
enum HeaderStep : int32_t { kHeaderBind = 0, kHeaderRequest = 1, kHeaderWait = 2 };

}  // namespace

bool CDlcCatalogue::SelectPackage(int32_t selected, int32_t item) {
  category = selected;
  number = item;
  char path[kPathSize];
  if (!MakeDlcPath(category, number, path, sizeof path)) {
    SetPackagePath("");
    return false;
  }
  SetPackagePath(path);
  // Forgets the previous item's header and starts the polling at the binding; otherwise
  // LoadItemHeader could go on from a step left by that item.
  headerLoaded = 0;
  headerStep = kHeaderBind;
  return true;
}

bool CDlcCatalogue::SelectItem(int32_t selected, int32_t item) {
  // An unknown category has limit -1, so this test refuses every number for it too.
  if (item < 0 || item >= GetNumberLimit(selected)) return false;
  return SelectPackage(selected, item);
}

bool CDlcCatalogue::SelectNumber(int32_t item) { return SelectItem(category, item); }

bool CDlcCatalogue::SelectListItem(int32_t position) {
  if (position < 0 || position >= foundCount) return false;
  return SelectPackage(category, foundList[position]);
}

bool CDlcCatalogue::LoadItemHeader() {
  File::CKruFile& loader = GetKruFile();
  switch (headerStep) {
    case kHeaderBind:
      if (!loader.BindExtraArchive()) {
        headerLoaded = 0;
        return true;
      }
      headerStep = kHeaderRequest;
      return false;
    case kHeaderRequest: {
      // Waits until the loader is free before asking for the header entry.
      if (!loader.IsIdle()) return false;
      const int32_t entry = GetHeaderEntry(category);
      if (entry < 0) {
        loader.UnbindExtraArchive();
        headerLoaded = 0;
        return true;
      }
      loader.Request(3, entry);
      headerStep = kHeaderWait;
      return false;
    }
    default: {
      if (!loader.IsDone()) return false;
      const auto* data = static_cast<const uint8_t*>(loader.GetData());
      // A failed read counts as size 0, so the test below refuses it before touching the data.
      const int32_t size = HasEntryData() ? loader.GetSize() : 0;
      // The group count is taken only with a header that holds it and its
      // file counts, so that it never names a group beyond them.
      if (size >= 1 && data[0] <= kMaxGroups && size >= data[0] + 1) {
        groupCount = data[0];
        std::memset(fileCounts, 0, sizeof fileCounts);
        std::memcpy(fileCounts, data + 1, groupCount);
        headerStep = kHeaderBind;
        headerLoaded = 1;
        return true;
      }
      groupCount = 0;
      loader.UnbindExtraArchive();
      headerLoaded = 0;
      return true;
    }
  }
}

int32_t CDlcCatalogue::GetFileCount(int32_t group) const {
  if (group < 0 || group >= groupCount || group >= kMaxGroups) return -1;
  return fileCounts[group];
}

// The files of all groups lie one after another, so the counts of the earlier groups are added up.
// With first file entry 10 and counts 3 and 2, file 1 of group 1 is entry 10 + 3 + 1 = 14, which
// is then turned into an id.
int32_t CDlcCatalogue::GetFileIndex(int32_t group, int32_t file) const {
  const int32_t firstFile = GetFirstFileEntry(category);
  const int32_t count = GetFileCount(group);
  if (firstFile < 0 || count < 0 || file < 0 || file >= count) return -1;
  int32_t entry = firstFile;
  for (int32_t before = 0; before < group; ++before) {
    // Counts are signed bytes: 200 in the header is held as -56, and adding it would point back
    // into other entries.
    if (fileCounts[before] < 0) return -1;
    entry += fileCounts[before];
  }
  return File::CKruFile::MakeExtraFileId(entry + file);
}
