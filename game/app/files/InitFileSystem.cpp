#include "game/app/files/InitFileSystem.h"

#include <cstdio>

#include "game/app/files/CKruFile.h"
#include "platform/kit/cri_adx.h"
#include "platform/kit/cri_fs.h"

namespace {

void IgnoreKitError(const char*, uint32_t, uint32_t, uint32_t*) {}

// The audio kit's messages only get formatted, as the kit's own reporting wants.
void FormatAudioError(void*, const char* message) {
  static char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%s", message ? message : "");
}

// The audio component's set-up, in the kit's order.
void InitAudioFileKit() {
  static const ADXPSP_SPRMFS fileSystem{"disc0:/PSP_GAME/USRDIR/media/", 0, "disc0:", 0, 0, 0};
  static const CRIFSADX_CONFIG bridge{"media/"};
  ADXPSP_SetupFileSystem(&fileSystem);
  ADXPSP_SetupThread(nullptr);
  criFsAdx_Initialize(&bridge);
  ADXT_Init();
  AIXP_Init();
  ADXT_SetCbErr(&FormatAudioError, nullptr);
}

}  // namespace

int32_t InitFileSystem() {
  static bool done = false;
  if (done) return 0;
  done = true;
  criErr_SetCallback(&IgnoreKitError);
  File::CKruFile::GetInstance()->Init();
  InitAudioFileKit();
  return 1;
}

void PumpFileSystem() { ADXT_ExecServer(); }
