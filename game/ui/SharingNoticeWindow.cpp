/*
 * Deletes one fixed UI window if it exists and answers whether it did.
 */
#include "game/ui/SharingNoticeWindow.h"

#include <cstdint>

#include "game/ui/CUiContext.h"

namespace {
constexpr int32_t kNoticeWindow = 0;
}

bool CloseSharingNoticeWindow() {
  if (!ui::CUiContext::WindowExists(kNoticeWindow)) return false;
  ui::CUiContext::DeleteWindow(kNoticeWindow);
  return true;
}
