// Readies the kit's audio players as the game does before it creates any:
// the file system rooted at the disc's media folder, the server thread, the
// archive bridge and both player kinds.
#pragma once

#include "platform/kit/cri_adx.h"

namespace kit_test {

inline void startKitAudio() {
  // Static: the set-up calls promise no copy of their records.
  static const ADXPSP_SPRMFS fs{"disc0:/PSP_GAME/USRDIR/media/", 0, "disc0:", 0, 0, 0};
  static const CRIFSADX_CONFIG bridge{"media/"};
  ADXPSP_SetupFileSystem(&fs);
  ADXPSP_SetupThread(nullptr);
  criFsAdx_Initialize(&bridge);
  ADXT_Init();
  AIXP_Init();
}

}  // namespace kit_test
