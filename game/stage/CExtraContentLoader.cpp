// The item loads of songs and modules: the catalogue's selection and
// header, and the file ids of every group.
#include "game/stage/CExtraContentLoader.h"

#include <algorithm>
#include <cstring>

#include "game/app/CDlcCatalogue.h"

namespace stage {
namespace {

constexpr int32_t kSongCategory = 1;
constexpr int32_t kModuleCategory = 2;
// Groups 0 to 6 count toward the progress, and 12 steps of tables more.
constexpr int32_t kProgressGroups = 7;
constexpr int32_t kProgressTables = 12;

// Both loads keep their place in loadStep_ with these values. The module load has no tables to
// read, so its default case takes kItemTables as the end.
enum ItemStep : int32_t { kItemStart = 0, kItemSelect = 1, kItemHeader = 2, kItemTables = 3, kItemDone = 4 };

}  // namespace

CExtraContentLoader::CExtraContentLoader() : catalogue_(&GetDlcCatalogue()) {
  ResetLoader();
  ResetExtraSongRecord(record_);
}

void CExtraContentLoader::ResetLoader() {
  loadStep_ = 0;
  groupCount_ = 0;
  std::fill(std::begin(fileCounts_), std::end(fileCounts_), 0);
  for (auto& group : fileIds_) std::fill(std::begin(group), std::end(group), kUnsetFileId);
  failed_ = 0;
  std::memset(namedNames_, 0, sizeof(namedNames_));
  std::memset(propNames_, 0, sizeof(propNames_));
  progressTotal_ = 0;
  modules_[0] = {};
  modules_[1] = {};
  tableStep_ = 0;
}

void CExtraContentLoader::ResetAfterError() {
  catalogue_->Reset();
  ResetLoader();
}

int32_t CExtraContentLoader::GetFileId(int32_t group, int32_t file) const {
  if (group < 0 || group >= kMaxGroups || file < 0 || file >= kMaxFilesPerGroup) return kUnsetFileId;
  return fileIds_[group][file];
}

// Adds to the progress total instead of restarting it, and counts unset files too. From a total of
// 0, seven groups of two files give 14, and LoadExtraSong's table steps make it 26.
void CExtraContentLoader::TakeFileIds(bool countProgress) {
  groupCount_ = std::min<int32_t>(catalogue_->GetGroupCount(), kMaxGroups);
  for (int32_t g = 0; g < groupCount_; ++g) {
    fileCounts_[g] = std::clamp<int32_t>(catalogue_->GetFileCount(g), 0, kMaxFilesPerGroup);
    for (int32_t j = 0; j < fileCounts_[g]; ++j) {
      // A file the catalogue cannot address stays unset.
      const int32_t id = catalogue_->GetFileIndex(g, j);
      fileIds_[g][j] = id >= 0 ? id : kUnsetFileId;
      if (countProgress && g < kProgressGroups) ++progressTotal_;
    }
  }
}

bool CExtraContentLoader::LoadExtraSong(int32_t item) {
  switch (loadStep_) {
    case kItemStart:
      // Ends before the catalogue is touched, with the step still at the start.
      if (item < 0) {
        failed_ = 1;
        progressTotal_ = 0;
        return true;
      }
      loadStep_ = kItemSelect;
      return false;
    case kItemSelect:
      // A missing package shows as a header that cannot be read.
      catalogue_->SelectItem(kSongCategory, item);
      loadStep_ = kItemHeader;
      return false;
    case kItemHeader:
      // False means that the header is still being read; only after that does IsHeaderLoaded tell
      // success from failure.
      if (!catalogue_->LoadItemHeader()) return false;
      if (!catalogue_->IsHeaderLoaded()) {
        failed_ = 1;
        progressTotal_ = 0;
        loadStep_ = kItemStart;
        return true;
      }
      failed_ = 0;
      TakeFileIds(true);
      progressTotal_ += kProgressTables;
      loadStep_ = kItemTables;
      return false;
    case kItemTables: {
      const int32_t result = LoadPvResources();
      if (result == 0) return false;
      // A failed table does not end the load here: the flag is set, and the next call answers true
      // by way of the done step, which also readies the loader for another item.
      if (result < 0) failed_ = 1;
      loadStep_ = kItemDone;
      return false;
    }
    default:
      loadStep_ = kItemStart;
      return true;
  }
}

bool CExtraContentLoader::LoadExtraModule(int32_t item, int32_t singer) {
  switch (loadStep_) {
    case kItemStart:
      if (item < 0) {
        failed_ = 1;
        return true;
      }
      loadStep_ = kItemSelect;
      // The module's selection happens in the first call, where a song takes a call of its own for
      // it.
      [[fallthrough]];
    case kItemSelect:
      catalogue_->SelectItem(kModuleCategory, item);
      loadStep_ = kItemHeader;
      return false;
    case kItemHeader:
      if (!catalogue_->LoadItemHeader()) return false;
      if (!catalogue_->IsHeaderLoaded()) {
        failed_ = 1;
        loadStep_ = kItemStart;
        return true;
      }
      failed_ = 0;
      TakeFileIds(false);
      // The first file of group 0 is the body and the first of group 1 the head. Another singer
      // number stores nothing, though the load still finishes.
      if (singer == 0 || singer == 1) modules_[singer] = {fileIds_[0][0], fileIds_[1][0]};
      loadStep_ = kItemTables;
      return false;
    default:
      failed_ = 0;
      loadStep_ = kItemStart;
      return true;
  }
}

int32_t ParseLoopMode(const char* text) {
  static constexpr const char* kKeywords[] = {"NONE", "ONCE", "STOP", "LOOP"};
  if (text == nullptr) return 0;
  for (int32_t mode = 0; mode < 4; ++mode) {
    // The position in the list is the mode. Only four characters count and case matters: "LOOPING"
    // gives 3, "LO" and "loop" give 0.
    if (std::strncmp(text, kKeywords[mode], 4) == 0) return mode;
  }
  return 0;
}

}  // namespace stage
