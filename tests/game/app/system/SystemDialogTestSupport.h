// System-dialog tests: the disc's text tables and the application's frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/ui/GameTextTables.h"
#include "tools/discgen/KruTextTables.h"

namespace system_test {

// The generated disc's text conversion tables, registered for a test: game
// texts of dialogs reach the platform as UTF-8 through them.
inline void RegisterDiscTextTables() {
  static std::string tableG, tableU;
  if (tableG.empty()) {
    std::string message;
    ASSERT_TRUE(koru2::discgen::WriteGameTextTables(tableG, tableU, message)) << message;
  }
  ui::SetGameTextTables(reinterpret_cast<const uint8_t*>(tableG.data()),
                        reinterpret_cast<const uint8_t*>(tableU.data()));
}

// One frame as the application makes it: the caller's poll in the update,
// the kind from the running flags, the platform step after the drawing.
template <typename Poll>
int32_t Frame(Poll&& poll) {
  const int32_t over = poll();
  CSysDialogState::Update();
  if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
  return over;
}

}  // namespace system_test
