/*
 * Loads one predecessor edit, with the memory stick lock held around the run and each image
 * limited to its buffer's size.
 */
#include "game/app/save/CKr1EditSave.h"

#include "game/app/save/CKruEditSave.h"
#include "game/app/save/SaveKeys.h"
#include "platform/kit/cri_fs.h"

namespace {

constexpr int32_t kKr1EditImages[3] = {2331, 2332, 2333};

const SaveClassInfo& Kr1EditInfo() {
  // Built on first use, because EditSaveNames() fills its table at run time.
  static const SaveClassInfo info = {"KRUA00011", EditSaveNames(), 90, kSaveKeyP};
  return info;
}

}  // namespace

CKr1EditSave::CKr1EditSave() {
  _info = &Kr1EditInfo();
  _parentalLevel = kSaveParentalLevel;
}

int32_t CKr1EditSave::Begin() { return LoadImages(kKr1EditImages, kKr1EditImageBytes); }

void CKr1EditSave::BeforeRun() { criFsIoPsp_LockMemoryStick(); }

void CKr1EditSave::AfterRun() { criFsIoPsp_UnlockMemoryStick(); }
