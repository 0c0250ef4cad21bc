// System-dialog tests: the disc's text tables and the application's frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "tests/game/ui/DiscTextTables.h"

namespace system_test {

using ui_test::RegisterDiscTextTables;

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
