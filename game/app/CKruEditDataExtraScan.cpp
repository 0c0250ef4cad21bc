// The stage loaders' view of the extra-content scan: the item at the scan
// index is resolved through the edit's scan state (its file list read from
// the item's header).
#include "game/app/CKruEditData.h"

int32_t CKruEditData::RunExtraScan(int32_t kind) { return LoadExtraItemFiles(extraScan_, kind, scanIndex_); }

bool CKruEditData::TakeExtraScanFailure() {
  const bool failed = extraScan_.missing != 0;
  extraScan_.missing = 0;
  return failed;
}

int32_t CKruEditData::ExtraScanFile(int32_t group, int32_t file) const {
  if (group < 0 || group >= extraScan_.groupCount || group >= ExtraContentScan::kGroups) return -1;
  if (file < 0 || file >= extraScan_.fileCounts[group]) return -1;
  return extraScan_.fileIndexes[group][file];
}

void CKruEditData::ResetExtraScan() { ::ResetExtraScan(extraScan_); }
