// The predecessor title's system save, "MAIN00" to "MAIN02" of "KRUA00011"
// (60,696 bytes), loaded for import only.
#pragma once

#include "game/app/save/CTovPspSave.h"

class CKr1SystemSave : public CTovPspSave {
 public:
  CKr1SystemSave();

 protected:
  void BeforeRun() override;
  void AfterRun() override;
};
