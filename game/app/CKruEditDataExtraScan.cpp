// The stage loaders' view of the edit's extra-content scan: the file list
// of the item they load, read for the scan index.
#include <algorithm>

#include "game/app/CKruEditData.h"

int32_t CKruEditData::RunExtraScan(int32_t kind) { return LoadExtraItemFiles(extraScan_, kind, scanIndex_); }

bool CKruEditData::TakeExtraScanFailure() {
  const bool failed = extraScan_.missing != 0;
  extraScan_.missing = 0;
  return failed;
}

int32_t CKruEditData::ExtraScanFile(int32_t group, int32_t file) const {
  // The counts came from the stick's catalogue: each is bounded again.
  const int32_t groups = std::min(extraScan_.groupCount, ExtraContentScan::kGroups);
  if (group < 0 || group >= groups) return -1;
  const int32_t files = std::min(extraScan_.fileCounts[group], ExtraContentScan::kFilesPerGroup);
  if (file < 0 || file >= files) return -1;
  return extraScan_.fileIndexes[group][file];
}

void CKruEditData::ResetExtraScan() { ::ResetExtraScan(extraScan_); }
