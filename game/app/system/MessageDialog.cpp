/*
 * Shows one fixed message at a time through a single shared sequence that creates, configures,
 * runs and destroys a dialog object, one step per call. The message type is read when the dialog
 * is configured, and the media error kind picks the wording for the two sound messages.
 */
#include "game/app/system/MessageDialog.h"

#include <iterator>

#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CTovPspDialog.h"

const char kMessageDialogDefaultText[] = "An error.";

namespace {

// The fixed lines (game text).
constexpr const char* kEditLines[] = {"Cannot edit now", "Return to the", "menu and wait.", "Try later"};
constexpr const char kStreamStopped[] = "Music stopped";
constexpr const char kStickMissing[] = "Insert the MS";
constexpr const char kFileUnreadable[] = "Cannot read music.";
constexpr const char kReturning[] = "Returning";
constexpr const char* kStreamLinesStick[] = {kStreamStopped, kFileUnreadable, kReturning};
constexpr const char* kStreamLinesNoStick[] = {kStreamStopped, kStickMissing, kReturning};
constexpr const char* kSoundLinesStick[] = {kStreamStopped, kFileUnreadable};
constexpr const char* kSoundLinesNoStick[] = {kStreamStopped, kStickMissing};

// Media error kinds.
constexpr int32_t kStickPresent = 1;
constexpr int32_t kStickAbsent = 2;

enum ShowStep : int32_t { kShowCreate = 0, kShowConfigure = 1, kShowRun = 2, kShowDestroy = 3, kShowDone = 4 };

struct Sequence {
  int32_t step = kShowCreate;
  CKruDialog* dialog = nullptr;
};

// There is one sequence for all callers, so a call with another type continues the current message
// instead of opening a second one.
Sequence gSequence;

template <size_t N>
void SetLines(CTovPspDialog& dialog, const char* const (&lines)[N]) {
  dialog.SetMessageLines(lines, static_cast<int32_t>(N));
}

}  // namespace

void SetMessageDialogText(int32_t type) {
  CKruDialog* dialog = gSequence.dialog;
  if (!dialog || type < 0 || type > 2) return;
  if (type == kMessageEditUnavailable) {
    SetLines(*dialog, kEditLines);
    return;
  }
  const int32_t kind = GetMediaErrorKind();
  // For other kinds the text that Configure has just set stays in place.
  if (kind != kStickPresent && kind != kStickAbsent) return;
  const bool stick = kind == kStickPresent;
  if (type == kMessageStreamStopped)
    SetLines(*dialog, stick ? kStreamLinesStick : kStreamLinesNoStick);
  else
    SetLines(*dialog, stick ? kSoundLinesStick : kSoundLinesNoStick);
}

int32_t ShowMessageDialog(int32_t type) {
  Sequence& s = gSequence;
  switch (s.step) {
    case kShowCreate:
      // Without an object the step does not advance, so the next call tries to create it again.
      if (!s.dialog) s.dialog = new CKruDialog;
      if (s.dialog) s.step = kShowConfigure;
      return 0;
    case kShowConfigure:
      // Configure writes the default text, so it must come before the lines of the type are set.
      s.dialog->Configure(0);
      SetMessageDialogText(type);
      s.step = kShowRun;
      return 0;
    case kShowRun:
      // A run that did not end well returns to configuring, which asks for the media kind again
      // and may change the wording.
      if (s.dialog->Run()) s.step = s.dialog->IsOk() ? kShowDestroy : kShowConfigure;
      return 0;
    case kShowDestroy:
      delete s.dialog;
      s.dialog = nullptr;
      s.step = kShowDone;
      return 0;
    default:
      s.step = kShowCreate;
      return 1;
  }
}

void UpdateMessageDialog(int32_t count) {
  if (sceUtilityMsgDialogGetStatus() == PSP_UTILITY_DIALOG_VISIBLE) sceUtilityMsgDialogUpdate(count);
}
