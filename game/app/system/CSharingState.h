// The wireless sharing mode's program-wide state, as far as the ad-hoc
// libraries use it: the error hand-shake, the send notification and the
// notice window that every change of the matching state closes. The
// sharing mode itself arrives with its own scenes.
#pragma once

#include <cstdint>

struct CSharingState {
  // 1 while an ad-hoc error is queued or shown; set by the control
  // library, cleared by the sharing mode once it has dealt with the error.
  int32_t errorPending = 0;
  // 1: the matching library calls SharingOnSendComplete when a send ends.
  int32_t notifyOnSend = 0;
  // The notice window's two fields, cleared when it closes.
  int32_t noticeShown = 0;
  int32_t noticeKind = 0;
};

// The one sharing state.
CSharingState& GetSharingState();

// UI window 0 is the sharing mode's notice: when it exists it is deleted
// and the notice fields are cleared. Returns 1.
int32_t SharingCloseNotice();
// The UI library sits above the ad-hoc libraries, so the program installs
// what closes the notice window at start-up: it answers true when a window
// was there and is now deleted. Until one is installed there is no window to
// close.
using SharingNoticeCloser = bool (*)();
void SetSharingNoticeCloser(SharingNoticeCloser closer);
// Called when a send has completed while notifyOnSend is 1. Records
// nothing yet: the sharing mode's bookkeeping arrives with it.
void SharingOnSendComplete(CSharingState& state);
