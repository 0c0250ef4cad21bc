// The import offer of a new game: the predecessor title's system data is
// read from the memory stick and its bonus carried into the save record.
// Entered from the title's new game (then the new system save follows) or
// from the hub's options (then the hub follows, fading in white).
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/app/save/CKr1SystemRecord.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"

class CKr1SystemSave;

namespace hub {

class CSystemDataScene : public CSaveScene<CSystemDataScene> {
 public:
  enum WindowStep : int32_t {
    kOfferOpen = 0,
    kOfferWait = 1,
    kBonusWait = 2,
    kImportStart = 3,
    kDeclineClose = 4,
    kImportPoll = 5,
    kLeaveAfterDecline = 6,
    kImportDone = 7,
    kGoOnClose = 8,
    kLeaveAfterImport = 9,
    kFailureOpen = 10,
    kFailureWait = 11,
    kRetryClose = 12,
  };

  CSystemDataScene();
  ~CSystemDataScene();

  // Step 0 loads the picture's set, step 1 sets the fade-in, the clear
  // colour and the print settings and starts the window steps: true.
  bool Load();
  // The picture sprite and its set freed; a wrapper still held destroyed.
  void Destroy();

 private:
  void UpdateWindow();
  void OpenOffer();
  // The bonus window (second window of the offer), shown at once.
  void OpenBonus();
  void OpenFailure();
  void StartImport();
  // The fade to black, or the loading indicator when returning to options.
  void StartLeaving();
  void Leave();
  void DestroyWrapper();

  CKr1SystemSave* _wrapper = nullptr;
  CKr1SystemRecord _image;
  char _formats[2][kSceneLineBytes] = {};
};

// The running scene object (null outside the scene).
const CSystemDataScene* GetSystemDataScene();

}  // namespace hub
