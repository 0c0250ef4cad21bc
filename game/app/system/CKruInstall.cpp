/*
 * Supplies the install texts as UTF-8 and runs the notice as a small state machine. Confirm takes
 * one step per call and answers 0 until the player has accepted; it then answers 1 once and starts
 * over with the next call.
 */
#include "game/app/system/CKruInstall.h"

#include <cstring>

#include "game/app/GameTextConversion.h"
#include "game/app/system/CTovPspDialog.h"

namespace {

// The fixed texts (game text).
constexpr const char kGameTitle[] = "Koru2";
constexpr const char kSubtitle[] = "Game data";
constexpr const char kDescriptionFirst[] = "Installs the game data to the Memory Stick";
constexpr const char kDescriptionSecond[] = "to shorten the loading times.";
constexpr const char kNoticeLine[] = "Make room on the Memory Stick, then install again.";

enum ConfirmStep : int32_t { kCreate = 0, kPrepare = 1, kShow = 2, kDestroy = 3, kDone = 4 };

}  // namespace

CKruInstall::~CKruInstall() { delete _notice; }

void CKruInstall::GetTexts(char* title, char* subtitle, char* description) {
  std::memset(title, 0, kTitleBytes);
  std::memset(subtitle, 0, kTitleBytes);
  std::memset(description, 0, kDescriptionBytes);
  ui::GameTextToUtf8(title, kTitleBytes, kGameTitle);
  ui::GameTextToUtf8(subtitle, kTitleBytes, kSubtitle);
  const int32_t first = ui::GameTextToUtf8(description, kDescriptionBytes, kDescriptionFirst);
  const size_t used = std::strlen(description);
  // Leaves room for the line break, at least one byte of the second line and the terminator. The
  // line break overwrites the first line's terminator, and the cleared buffer behind it keeps the
  // text terminated.
  if (first > 0 && used + 1 < static_cast<size_t>(kDescriptionBytes - 1)) {
    description[used] = '\n';
    ui::GameTextToUtf8(description + used + 1, static_cast<int32_t>(kDescriptionBytes - used - 1), kDescriptionSecond);
  }
}

int32_t CKruInstall::Confirm() {
  switch (_confirmStep) {
    case kCreate:
      if (!_notice) _notice = new CKruDialog;
      // The dialog's operator new can answer null; the step then stays and the next call tries
      // again.
      if (_notice) _confirmStep = kPrepare;
      return 0;
    case kPrepare:
      _notice->Configure(0);
      _notice->SetMessage(kNoticeLine);
      _confirmStep = kShow;
      return 0;
    case kShow:
      // A run that ended without result 0 goes back to be configured and shown again.
      if (_notice->Run()) _confirmStep = _notice->IsOk() ? kDestroy : kPrepare;
      return 0;
    case kDestroy:
      delete _notice;
      _notice = nullptr;
      _confirmStep = kDone;
      return 0;
    default:
      _confirmStep = kCreate;
      return 1;
  }
}
