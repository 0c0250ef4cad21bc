/*
 * Sets up the import of the predecessor's system save and holds the memory stick lock around each
 * run.
 */
#include "game/app/save/CKr1SystemSave.h"

#include "game/app/save/SaveKeys.h"
#include "platform/kit/cri_fs.h"

namespace {

// The count of 3 below leaves out the closing empty name.
SceUtilitySavedataSaveName kKr1SystemNames[] = {"MAIN00", "MAIN01", "MAIN02", ""};
constexpr SaveClassInfo kKr1SystemInfo = {"KRUA00011", kKr1SystemNames, 3, kSaveKeyP};

}  // namespace

CKr1SystemSave::CKr1SystemSave() {
  _info = &kKr1SystemInfo;
  _parentalLevel = kSaveParentalLevel;
}

void CKr1SystemSave::BeforeRun() { criFsIoPsp_LockMemoryStick(); }

void CKr1SystemSave::AfterRun() { criFsIoPsp_UnlockMemoryStick(); }
