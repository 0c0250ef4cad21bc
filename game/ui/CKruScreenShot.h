// The game's screenshot wrapper: its texts and pictures, and after each shot
// a menu: take another, delete saved data to make room, or quit.
#pragma once

#include "game/app/system/CTovPspScreenShot.h"

class CKruSystemSave;

class CKruScreenShot : public CTovPspScreenShot {
 public:
  // The menu's window.
  static constexpr int32_t kMenuWindow = 0;
  // Lines of the choice window.
  enum Choice : int32_t { kChoiceAgain = 0, kChoiceDeleteData = 1, kChoiceQuit = 2 };
  // Menu steps.
  enum MenuStep : int32_t {
    kMenuOpenDone = 0,
    kMenuDoneOpening = 1,
    kMenuDoneInput = 2,
    kMenuDoneClosing = 3,
    kMenuOpenChoice = 4,
    kMenuChoiceOpening = 5,
    kMenuChoiceInput = 6,
    kMenuAgain = 10,
    kMenuDeleteClosing = 20,
    kMenuDeleteStart = 21,
    kMenuDeleteRun = 22,
    kMenuQuit = 30,
  };

  CKruScreenShot() : CTovPspScreenShot(1, true) {}
  ~CKruScreenShot() override;

  // Plays sound effect 6 and shows the UI's corner marker while the
  // sequence runs; End removes it.
  void Begin() override;
  void End() override;
  int32_t AfterShot() override;
  void GetTitle(char* title) override;
  const char* GetGameId() override { return "KRUA00012"; }
  const char* GetFileName() override { return "TAMR"; }
  int32_t GetNumber() override { return 5; }
  void GetIcon(char* path, int32_t* length, int32_t* size) override;
  void GetBackground(char* path, int32_t* length, int32_t* size) override;

  int32_t GetMenuStep() const { return _menuStep; }

 private:
  // The delete-data run of the menu's second line (null when none).
  CKruSystemSave* _save = nullptr;
};
