// The hub's text table compiled from data/hub/texts.tsv by the generator,
// for tests of what the hub shows. The compile leaves the disc's game-text
// tables registered (ui_test::RegisterDiscTextTables).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/hub/core/HubTexts.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruHub.h"

inline void LoadDataHubTexts() {
  std::string tsv, bytes, message;
  ASSERT_TRUE(koru2::discgen::readHostFile(koru2SourcePath("data/hub/texts.tsv").string(), tsv, message)) << message;
  ui_test::RegisterDiscTextTables();
  ASSERT_TRUE(koru2::discgen::CompileHubTexts(tsv, bytes, message)) << message;
  File::SetProgramTexts(bytes.data(), static_cast<int32_t>(bytes.size()));
}
