#include "game/app/files/InitFileSystem.h"

#include "game/app/files/CKruFile.h"
#include "platform/kit/cri_fs.h"

namespace {

void IgnoreKitError(const char*, uint32_t, uint32_t, uint32_t*) {}

}  // namespace

int32_t InitFileSystem() {
  static bool done = false;
  if (done) return 0;
  done = true;
  criErr_SetCallback(&IgnoreKitError);
  File::CKruFile::GetInstance()->Init();
  return 1;
}
