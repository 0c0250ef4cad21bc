// The generated disc's text conversion tables, registered for a test: game
// texts reach the platform (dialogs, file names) as UTF-8 through them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/app/GameTextTables.h"
#include "tools/discgen/KruTextTables.h"

namespace ui_test {

// Made once a process; ui::SetGameTextTables(nullptr, nullptr) takes them away.
inline void RegisterDiscTextTables() {
  static std::string tableG, tableU;
  if (tableG.empty()) {
    std::string message;
    ASSERT_TRUE(koru2::discgen::WriteGameTextTables(tableG, tableU, message)) << message;
  }
  ui::SetGameTextTables(reinterpret_cast<const uint8_t*>(tableG.data()),
                        reinterpret_cast<const uint8_t*>(tableU.data()));
}

}  // namespace ui_test
