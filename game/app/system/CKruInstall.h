// The game's install wrapper: its texts and names, and a notice the player
// must accept before the utility runs again.
#pragma once

#include "game/app/system/CTovPspInstall.h"

class CKruDialog;

class CKruInstall : public CTovPspInstall {
 public:
  CKruInstall() = default;
  // Destroys the notice first.
  ~CKruInstall() override;

  void GetTexts(char* title, char* subtitle, char* description) override;
  const char* GetGameName() override { return "KRUA00012"; }
  const char* GetDataName() override { return "INSTALL"; }
  int32_t GetNumber() override { return 5; }
  // The notice: one line, shown again until the player accepts it.
  int32_t Confirm() override;

 private:
  CKruDialog* _notice = nullptr;
};
