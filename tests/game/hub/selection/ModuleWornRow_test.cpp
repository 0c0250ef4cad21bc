// The worn modules in a module window: the tick marks, the module-new bits
// they clear and the row the window opens on.
#include "game/hub/selection/ModuleWornRow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/hub/selection/ModuleRows.h"
#include "tests/game/hub/selection/ModuleFixture.h"

namespace MyRoom {
namespace {

// Yex's window: 61, 63, 65, 66, 64, 67, 68, 62.
const std::vector<int32_t> kYexRows = {61, 63, 65, 66, 64, 67, 68, 62};

TEST(MarkWornModules, TicksTheWornRowsAndClearsTheirNewBits) {
  struct Case {
    const char* name;
    int32_t first, second, singers;
    std::vector<uint8_t> ticked;
    std::vector<int32_t> stillNew;
  };
  // Rows are positions in kYexRows: 64 is row 4 and 62 is row 7. In the last case both ids are -1,
  // so the saved 65 and 62 are used and rows 2 and 7 are ticked.
  const Case cases[] = {
      {"one singer: the first's row only", 64, 62, 1, {0, 0, 0, 0, 1, 0, 0, 0}, {0, 62, 65, 66}},
      {"two singers: both rows", 64, 62, 2, {0, 0, 0, 0, 1, 0, 0, 1}, {0, 65, 66}},
      {"a module of another window ticks nothing and stays new", 0, 62, 2, {0, 0, 0, 0, 0, 0, 0, 1}, {0, 64, 65, 66}},
      {"-1 asks for the saved one", -1, -1, 2, {0, 0, 1, 0, 0, 0, 0, 1}, {0, 64, 66}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto save = ModuleSave({}, 65, 62);
    for (int32_t module : {0, 62, 64, 65, 66}) save->SetNewMarkA(UnlockKind::kModules, module, 1);
    const WornModules worn = ResolveWornModules(*save, c.first, c.second, c.singers);
    // The flags start at 1, so a row that is not worn passes only if MarkWornModules writes a 0
    // there.
    std::vector<uint8_t> ticked(kYexRows.size(), 1);
    MarkWornModules(*save, kYexRows, worn, ticked);
    EXPECT_EQ(ticked, c.ticked);
    std::vector<int32_t> stillNew;
    // Module 0 is not in this window, so its bit must survive in each case, even in the one where
    // it is worn.
    for (int32_t module : {0, 62, 64, 65, 66})
      if (save->IsNewA(UnlockKind::kModules, module) != 0) stillNew.push_back(module);
    EXPECT_EQ(stillNew, c.stillNew);
  }
}

TEST(MarkWornModules, ExtraContentRowsTickByItemAndWriteNoBits) {
  auto save = ModuleSave({}, 110, 106);
  // The new-bit set is 112 bits wide: an extra id below 112 must not reach it.
  save->SetNewMarkA(UnlockKind::kModules, 110, 1);
  // The saved modules 110 and 106 are items 4 and 0, which puts them in rows 0 and 1. The -1 row
  // holds no module and must stay unticked.
  const std::vector<int32_t> rows = {ExtraModuleId(4), ExtraModuleId(0), -1};
  std::vector<uint8_t> ticked(rows.size(), 0);
  MarkWornModules(*save, rows, ResolveWornModules(*save, -1, -1, 2), ticked);
  EXPECT_EQ(ticked, (std::vector<uint8_t>{1, 1, 0}));
  EXPECT_NE(save->IsNewA(UnlockKind::kModules, 110), 0);

  // Three rows share a single flag here. Row 1 is worn too, but it has no flag, so the marking has
  // to stop at the shorter of the two lists.
  std::vector<uint8_t> shorter(1, 0);
  MarkWornModules(*save, rows, ResolveWornModules(*save, -1, -1, 2), shorter);
  EXPECT_EQ(shorter, std::vector<uint8_t>{1}) << "nothing is written past the flags";
}

TEST(FindWornRow, TheFirstSingersModuleOrRowZero) {
  struct Case {
    const char* name;
    std::vector<int32_t> values;
    int32_t module;
    int32_t row;
  };
  // Row 0 is both a real match and the fallback, so a caller cannot tell them apart. In the last
  // case 110 differs from the 106 that each row carries, and the result is 0.
  const Case cases[] = {
      {"the row holding the module", kYexRows, 68, 6},
      {"a module of another window", kYexRows, 75, 0},
      {"no module saved", kYexRows, -1, 0},
      {"an empty window", {}, 61, 0},
      {"extra-content rows all carry 106", {106, 106, 106}, 110, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindWornRow(c.values, c.module), c.row);
  }
}

}  // namespace
}  // namespace MyRoom
