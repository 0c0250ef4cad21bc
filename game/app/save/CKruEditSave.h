// An edit save: an edit's 295,940-byte chart area as "EDIT00" to "EDIT89"
// of "KRUA00012". The edit owns the data and sets it with SetData.
#pragma once

#include "game/app/save/CTovPspSave.h"

inline constexpr int32_t kEditChartBytes = 295940;

class CKruEditSave : public CTovPspSave {
 public:
  CKruEditSave();

 protected:
  void SetTitles() override;
  int32_t Begin() override;
  void BeforeRun() override;
  void AfterRun() override;
};

// The names of "EDIT00" to "EDIT89" and the empty name after them.
const SceUtilitySavedataSaveName* EditSaveNames();
