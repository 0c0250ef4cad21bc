/*
 * Holds the one sharing state and the installed closer; the notice fields are cleared only when
 * the closer reports that a window was deleted.
 */
#include "game/app/system/CSharingState.h"

namespace {
SharingNoticeCloser gNoticeCloser = nullptr;
}

CSharingState& GetSharingState() {
  static CSharingState state;
  return state;
}

int32_t SharingCloseNotice() {
  if (gNoticeCloser != nullptr && gNoticeCloser()) {
    CSharingState& state = GetSharingState();
    state.noticeShown = 0;
    state.noticeKind = 0;
  }
  return 1;
}

void SharingOnSendComplete(CSharingState&) {}

void SetSharingNoticeCloser(SharingNoticeCloser closer) { gNoticeCloser = closer; }
