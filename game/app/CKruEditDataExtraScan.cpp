// The stage loaders' view of the extra-content scan. Until the edit keeps
// a scan of the installed content, every extra item resolves as missing:
// the loaders then end with the load-failure byte set, as for an item
// that is no longer installed.
#include "game/app/CKruEditData.h"

int32_t CKruEditData::RunExtraScan(int32_t /*kind*/) { return 1; }

bool CKruEditData::TakeExtraScanFailure() { return true; }

int32_t CKruEditData::ExtraScanFile(int32_t /*group*/, int32_t /*file*/) const { return -1; }

void CKruEditData::ResetExtraScan() {}
