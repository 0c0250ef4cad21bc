// A predecessor edit, "EDIT00" to "EDIT89" of "KRUA00011" (35,828 bytes),
// loaded for the edit's import. Its three images go into buffers of fixed
// sizes, each taking at most its buffer's bytes.
#pragma once

#include "game/app/save/CTovPspSave.h"

inline constexpr int32_t kKr1EditBytes = 35828;
inline constexpr uint32_t kKr1EditImageBytes[3] = {5476, 5444, 155230};

class CKr1EditSave : public CTovPspSave {
 public:
  CKr1EditSave();

  const Image& GetImage(int32_t n) const { return n == 0 ? _newDataIcon : n == 1 ? _icon : _picture; }

 protected:
  int32_t Begin() override;
  void BeforeRun() override;
  void AfterRun() override;
};
