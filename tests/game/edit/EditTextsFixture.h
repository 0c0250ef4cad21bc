// The program's whole text table (the hub's, edit mode's and the room's
// texts) compiled from data/hub/texts.tsv, data/edit/texts.tsv and
// data/room/texts.tsv by the generator, for
// tests of what edit mode shows. The compile leaves the disc's game-text
// tables registered (ui_test::RegisterDiscTextTables).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/edit/EditTexts.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruHub.h"

inline void LoadDataProgramTexts() {
  std::string hub, edit, room, bytes, message;
  ASSERT_TRUE(koru2::discgen::readHostFile(koru2SourcePath("data/hub/texts.tsv").string(), hub, message)) << message;
  ASSERT_TRUE(koru2::discgen::readHostFile(koru2SourcePath("data/edit/texts.tsv").string(), edit, message)) << message;
  ASSERT_TRUE(koru2::discgen::readHostFile(koru2SourcePath("data/room/texts.tsv").string(), room, message)) << message;
  ui_test::RegisterDiscTextTables();
  ASSERT_TRUE(koru2::discgen::CompileProgramTexts(hub, edit, room, bytes, message)) << message;
  File::SetProgramTexts(bytes.data(), static_cast<int32_t>(bytes.size()));
}
