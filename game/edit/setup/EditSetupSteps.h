// The steps of the edit setup screen (CKruEditSession::EditSetupScreen, in
// the session's screenStep) and the entries of its top menu.
#pragma once

#include <cstdint>

namespace edit {

enum SetupStep : int32_t {
  kSetupFirstVisit = -1,  // the first-visit notice, then the top menu
  kSetupUnload = 0,       // the edit's resources and the play scene let go
  kSetupNewEdit = 1,      // the play scene ready, a new empty edit, fade to white
  kSetupFadeIn = 2,       // back from white
  kSetupTopMenu = 3,
  kSetupQuit = 4,
  kSetupImport = 5,
  kSetupWizard = 6,
  kSetupSongAfterLoad = 7,
  kSetupLoadPage = 8,
  kSetupCheckPage = 9,
};

enum TopMenuEntry : int32_t {
  kTopNewEdit = 0,
  kTopEditSaved = 1,
  kTopPlaySaved = 2,
  kTopWatchSaved = 3,
  kTopImport = 4,
  kTopCheck = 5,
  kTopQuit = 6,
};
inline constexpr int32_t kTopMenuEntries = 7;

}  // namespace edit
