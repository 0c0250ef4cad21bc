/*
 * Owns the one sharing state, built on the first call for it, and closes the notice window,
 * resetting the notice fields only when that window exists.
 */
#include "game/hub/cards/CSharingState.h"

#include "game/ui/CUiContext.h"

namespace {
constexpr int32_t kNoticeWindow = 0;
}

CSharingState& GetSharingState() {
  static CSharingState state;
  return state;
}

int32_t SharingCloseNotice() {
  if (ui::CUiContext::WindowExists(kNoticeWindow)) {
    ui::CUiContext::DeleteWindow(kNoticeWindow);
    CSharingState& state = GetSharingState();
    state.noticeShown = 0;
    state.noticeKind = 0;
  }
  return 1;
}

void SharingOnSendComplete(CSharingState&) {}
