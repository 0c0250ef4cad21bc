// The predecessor title's system save on the test's memory stick, for the
// import and the scene that offers it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/app/save/CKr1SystemRecord.h"
#include "game/app/save/SaveKeys.h"
#include "platform/utility/savedata.h"

namespace save_test {

// The predecessor's system save "KRUA00011MAIN00" as the predecessor title
// wrote it, with bits `first` to `last` of its item set.
inline void WritePredecessorSave(int32_t first, int32_t last) {
  CKr1SystemRecord image;
  for (int32_t bit = first; bit <= last; ++bit) image.SetFirstSetBit(bit);
  SceUtilitySavedataParam p{};
  p.base.size = sizeof p;
  p.mode = PSP_UTILITY_SAVEDATA_AUTOSAVE;
  std::strcpy(p.gameName, "KRUA00011");
  std::strcpy(p.saveName, "MAIN00");
  std::strcpy(p.fileName, "SECURE.BIN");
  std::memcpy(p.key, kSaveKeyP, sizeof p.key);
  p.dataBuf = &image;
  p.dataBufSize = p.dataSize = sizeof image;
  ASSERT_EQ(sceUtilitySavedataInitStart(&p), 0);
  for (int i = 0; i < 10 && sceUtilitySavedataGetStatus() != PSP_UTILITY_DIALOG_NONE; ++i) {
    sceUtilitySavedataUpdate(1);
    sceUtilitySavedataShutdownStart();
  }
  ASSERT_EQ(p.base.result, 0);
}

}  // namespace save_test
