// The hub's shared operations without a hub: the second singer's module
// choice, the singer files of built-in and extra modules (extra values out
// of range refused), the module windows, the singer layouts and the top
// menu's entries.
#include "game/hub/core/HubSharedOps.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/ModuleWindow.h"
#include "game/app/save/SaveRecords.h"
#include "game/hub/core/HubRoomView.h"

namespace MyRoom {
namespace {

TEST(HubSharedOps, ChooseSecondModuleChangesOnlyEqualModules) {
  struct Case {
    int32_t first, second;
    bool firstKeeps, secondKeeps;
    int32_t expectFirst, expectSecond;
    bool changed;
  };
  // Each row gives the pair, the two flags, the expected pair and the return value. Only a clash
  // changes anything, and then only one side moves: the first when both flags are set, else the
  // second. The first tries 0 before 75 and the second 75 before 0, so with 75 kept in the first
  // place the second lands on 0 and the pair ends up different.
  const Case cases[] = {
      {3, 4, true, true, 3, 4, false},     // different: nothing
      {0, 75, false, true, 0, 75, false},  // the set-up's usual case
      {5, 5, true, true, 0, 5, true},      // both flags: the first moves
      {0, 0, true, true, 75, 0, true},     // ... to 75 when the second is 0
      {5, 5, false, true, 5, 75, true},    // otherwise the second moves
      {75, 75, true, false, 75, 0, true},  // ... to 0 when the first is 75
      {0, 0, false, true, 0, 75, true},    // the set-up's reset with a clash
  };
  for (const Case& c : cases) {
    // The call edits both modules in place through its arguments, so it works on copies and the
    // case table stays as written.
    int32_t first = c.first;
    int32_t second = c.second;
    EXPECT_EQ(ChooseSecondModule(first, second, c.firstKeeps, c.secondKeeps), c.changed) << c.first << " " << c.second;
    EXPECT_EQ(first, c.expectFirst) << c.first << " " << c.second;
    EXPECT_EQ(second, c.expectSecond) << c.first << " " << c.second;
  }
}

TEST(HubSharedOps, SingerMotionsFollowCharacterAndVariant) {
  struct Case {
    int32_t character, variant;
    bool ok;
    int32_t bodyMotion, headMotion;
  };
  // In the accepted rows the body motion is 263 plus the character, and the head motion fits 670 +
  // 3 * character + variant: character 8 with variant 2 gives 670 + 24 + 2 = 696. Variant 3 is
  // still accepted but has no head motion, hence the -1.
  const Case cases[] = {
      {0, 0, true, 263, 670}, {2, 1, true, 265, 677}, {8, 2, true, 271, 696},
      {4, 3, true, 267, -1},  {-1, 0, false, 0, 0},   {9, 0, false, 0, 0},
      {0, -1, false, 0, 0},   {0, 4, false, 0, 0},    {40, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    // The fill value has to be one that no accepted row expects. -1 would not do, as it is the
    // real answer for a variant 3 head motion.
    SingerFiles files{-7, -7, -7, -7, -7, -7};
    EXPECT_EQ(GetSingerMotions(c.character, c.variant, files), c.ok) << c.character << " " << c.variant;
    if (!c.ok) {
      EXPECT_EQ(files.bodyMotion, -7) << "nothing written";
      continue;
    }
    EXPECT_EQ(files.bodyMotion, c.bodyMotion);
    EXPECT_EQ(files.headMotion, c.headMotion);
  }
}

TEST(HubSharedOps, BuiltInModulesTakeTheirFileIds) {
  // The lowest id, one from the middle and the highest; 106 and -1 below are the first ids
  // outside. Module 75, for example, takes body file 232 and head file 639.
  for (int32_t module : {0, 75, 105}) {
    SingerFiles files{};
    ASSERT_TRUE(GetBuiltInSingerFiles(module, files)) << module;
    EXPECT_EQ(files.body, module + 157);
    EXPECT_EQ(files.head, module + 564);
    EXPECT_EQ(files.bodyMotion, 263 + files.character);
    EXPECT_GE(files.character, 0);
    EXPECT_LE(files.character, 8);
    EXPECT_EQ(GetModuleCharacter(module, SaveEntry{}), files.character) << "the module table's, not an entry's";
  }
  SingerFiles files{};
  EXPECT_FALSE(GetBuiltInSingerFiles(106, files));
  EXPECT_FALSE(GetBuiltInSingerFiles(-1, files));
  EXPECT_EQ(GetModuleCharacter(-1, SaveEntry{}), -1);
}

// An extra module's values come from the save or a package: out-of-range
// ones count as missing content, never as table indices.
TEST(HubSharedOps, ExtraModuleValuesOutOfRangeAreRefused) {
  struct Case {
    int32_t character, variant;
    bool ok;
  };
  // The accepted ranges are 0 to 8 for the character and 0 to 3 for the variant. Both upper ends
  // appear together in {8, 3}, and 9 and 4 are the first values past them.
  const Case cases[] = {{3, 0, true}, {8, 3, true}, {9, 0, false}, {-1, 0, false}, {3, 4, false}, {3, -2, false}};
  for (const Case& c : cases) {
    SaveEntry entry{};
    entry.Reset();
    entry.values[1] = c.character;
    entry.values[2] = c.variant;
    SingerFiles files{};
    // The body and head files of an extra module are the caller's own ids, passed through without
    // the offsets of the built-in modules; only the motion is worked out from the character.
    EXPECT_EQ(GetExtraSingerFiles(entry, 900, 901, files), c.ok) << c.character << " " << c.variant;
    // The id kBuiltInModules makes the lookup use the entry instead of the module table. A bad
    // variant refuses the whole entry: {3, 4} gives -1 although character 3 is in range.
    EXPECT_EQ(GetModuleCharacter(kBuiltInModules, entry), c.ok ? c.character : -1);
    if (c.ok) {
      EXPECT_EQ(files.body, 900);
      EXPECT_EQ(files.head, 901);
      EXPECT_EQ(files.bodyMotion, 263 + c.character);
    }
  }
}

TEST(HubSharedOps, ModuleWindowsAtTheirRangeEdges) {
  // Pairs of module id and window, with both sides of each boundary. Ids below 0 or above 361 fall
  // back to window 0, the same answer as for ids 0 to 60, so a result of 0 does not prove that the
  // id was valid.
  const int32_t cases[][2] = {{-1, 0},  {0, 0},   {60, 0},  {61, 1},  {68, 1},  {69, 2}, {74, 2}, {75, 3},
                              {82, 3},  {83, 4},  {89, 4},  {90, 5},  {96, 5},  {97, 6}, {99, 6}, {100, 7},
                              {102, 7}, {103, 8}, {105, 8}, {106, 9}, {361, 9}, {362, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetModuleWindow(c[0]), c[1]) << c[0];
}

TEST(HubSharedOps, LayoutZeroThenOneReturnsBothSingers) {
  CRoomView view;
  // A different x for each place lets a single matrix element tell which place a singer ended at.
  view.base.m[12] = 1.0f;
  view.main.m[12] = 2.0f;
  view.sub.m[12] = 3.0f;
  SingerMove move{};
  StartSingerMove(move, 0, view);
  EXPECT_FLOAT_EQ(move.duration, 0.2f);
  // The result is the elapsed share of the duration: 0.1 of 0.2 is 0.5, and the next step runs
  // past the end.
  EXPECT_FLOAT_EQ(AdvanceSingerMove(move, 0.1f), 0.5f);
  EXPECT_FLOAT_EQ(AdvanceSingerMove(move, 0.5f), 1.0f) << "clamped";
  Gap::Math::igMatrix44f first;
  Gap::Math::igMatrix44f second;
  // The progress is passed in explicitly, so 1.0 checks where the move ends whatever time has been
  // advanced.
  SingerMoveTransform(move, true, 1.0f, first);
  SingerMoveTransform(move, false, 1.0f, second);
  EXPECT_FLOAT_EQ(first.m[12], 2.0f) << "first at main";
  EXPECT_FLOAT_EQ(second.m[12], 1.0f) << "second at base";

  StartSingerMove(move, 1, view);
  SingerMoveTransform(move, true, 1.0f, first);
  SingerMoveTransform(move, false, 1.0f, second);
  EXPECT_FLOAT_EQ(first.m[12], 1.0f) << "first back at base";
  EXPECT_FLOAT_EQ(second.m[12], 3.0f) << "second back at sub";

  // Dividing 0 by 0 would give NaN, which fails this comparison, so a move without a duration must
  // count as finished.
  move.duration = 0.0f;
  EXPECT_FLOAT_EQ(AdvanceSingerMove(move, 0.0f), 1.0f) << "no duration: done";
}

TEST(HubSharedOps, MenuTableHasTenEntriesWithTheirTargets) {
  struct Case {
    int32_t icon, lines, target, alt;
    bool leaves;
    int32_t width, rows;
  };
  // Rows are in entry order, but icon and target are numbered separately: entry 3 has icon 8 and
  // target 9. Entries that leave the hub have a confirmation size, and the others have zeros
  // there.
  const Case expected[kMenuEntryCount] = {
      {0, 2, 15, 0, false, 0, 0},  {1, 2, 16, 0, false, 0, 0}, {2, 3, 6, 0, false, 0, 0},  {8, 2, 9, 0, true, 11, 1},
      {6, 3, 8, 0, true, 14, 1},   {3, 3, 2, 0, true, 15, 1},  {7, 4, 10, 0, true, 12, 1}, {5, 3, 13, 0, false, 0, 0},
      {4, 3, 11, 12, false, 0, 0}, {9, 2, 14, 0, true, 17, 3},
  };
  for (int32_t entry = 0; entry < kMenuEntryCount; ++entry) {
    const MenuEntryRow* row = GetMenuEntry(entry);
    ASSERT_NE(row, nullptr);
    const Case& c = expected[entry];
    EXPECT_EQ(row->icon, c.icon) << entry;
    EXPECT_EQ(row->lineCount, c.lines) << entry;
    EXPECT_EQ(GetMenuTarget(entry, false), c.target) << entry;
    EXPECT_EQ(GetMenuTarget(entry, true), c.alt) << entry << ": TRIANGLE only on entry 8";
    EXPECT_EQ(row->leaves != 0, c.leaves) << entry;
    EXPECT_EQ(row->confirmWidth, c.width) << entry;
    EXPECT_EQ(row->confirmRows, c.rows) << entry;
  }
  EXPECT_EQ(GetMenuEntry(-1), nullptr);
  EXPECT_EQ(GetMenuEntry(10), nullptr);
  // Target 0 stands for no target, both for an entry outside the table and for TRIANGLE on an
  // entry without an alternative.
  EXPECT_EQ(GetMenuTarget(10, false), 0);
}

}  // namespace
}  // namespace MyRoom
