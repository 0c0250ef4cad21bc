/*
 * Checks the built-in catalogue rows and the pose presets against the ranges and patterns their
 * values must keep. Each table test walks one array from id 0 up to its count constant and names
 * the failing id or index in its messages. Rules about a table as a whole, such as the lowest and
 * highest stage file id, are gathered during the walk and compared after it. The last test covers
 * the lookup by index, including indexes outside the table.
 */
#include "game/app/BuiltInCatalogues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

namespace stage {
namespace {

// A name ends within its row and is not empty.
void ExpectName(const char (&name)[kCatalogueNameLength + 1], int32_t id) {
  EXPECT_NE(name[0], '\0') << "id " << id;
  // The array is one byte longer than the longest name, which leaves room for the terminator.
  EXPECT_LE(std::strlen(name), static_cast<size_t>(kCatalogueNameLength)) << "id " << id;
}

TEST(BuiltInCataloguesTest, StagesSpanTheirFileIdsAndElevenCarryValidPropLists) {
  // The extremes start at the opposite ends of the range, so the first row replaces both.
  int32_t lowest = INT_MAX, highest = INT_MIN, withProps = 0;
  for (int32_t id = 0; id < kBuiltInStageCount; ++id) {
    const StageCatalogueRow& row = kBuiltInStageRows[id];
    ExpectName(row.name, id);
    lowest = std::min(lowest, row.fileId);
    highest = std::max(highest, row.fileId);
    EXPECT_GE(row.cost, 0) << "id " << id;
    // A null pointer means a stage without props, so the checks of the list below do not apply.
    if (row.props == nullptr) continue;
    ++withProps;
    EXPECT_LT(row.fileId, 937) << "a picture has no props: id " << id;
    int32_t record = 0;
    // A record with file id -1 ends the list. The bound of 92 stops the walk if no such record
    // comes, and `record` then holds the number of props.
    for (; record < 92 && row.props[record].fileId != -1; ++record) {
      const StagePropRecord& prop = row.props[record];
      EXPECT_GE(prop.cloneSource, -1) << "id " << id << " record " << record;
      // A prop can only clone one before it in the list: record 0 allows only -1, which is no
      // clone, and record 2 allows -1, 0 or 1.
      EXPECT_LT(prop.cloneSource, record) << "id " << id << " record " << record;
      // Fatal, because the next check reads through the pointer.
      ASSERT_NE(prop.parentNodeName, nullptr) << "id " << id << " record " << record;
      EXPECT_NE(prop.parentNodeName[0], '\0') << "id " << id << " record " << record;
    }
    EXPECT_GT(record, 0) << "an empty list is no list: id " << id;
    // The walk stops at 92 only when no end record was met, so a valid list has at most 91 props
    // and its end mark.
    EXPECT_LT(record, 92) << "the list ends within the 92 prop handles of a stage slot: id " << id;
  }
  EXPECT_EQ(lowest, 714);
  EXPECT_EQ(highest, 1329);
  EXPECT_EQ(withProps, 11);
}

TEST(BuiltInCataloguesTest, MotionsStepThroughTheirFilesWithKnownHandShapes) {
  const std::set<int32_t> shapes = {0, 1, 2, 6};
  for (int32_t id = 0; id < kBuiltInMotionCount; ++id) {
    const MotionCatalogueRow& row = kBuiltInMotionRows[id];
    ExpectName(row.name, id);
    // The file ids go up by four from one motion to the next: id 0 has 1656, id 1 has 1660 and id
    // 131 has 2180.
    EXPECT_EQ(row.fileId, 1656 + 4 * id);
    EXPECT_TRUE(shapes.count(row.handShapes[0]) && shapes.count(row.handShapes[1])) << "id " << id;
    EXPECT_GE(row.cost, 0) << "id " << id;
    EXPECT_LE(row.cost, 243) << "id " << id;
  }
  EXPECT_EQ(kBuiltInMotionRows[kBuiltInMotionCount - 1].fileId, 2180);
}

TEST(BuiltInCataloguesTest, HandItemsHoldAModelInAtLeastOneHand) {
  bool rightOnly = false;
  for (int32_t id = 0; id < kBuiltInHandItemCount; ++id) {
    const HandItemCatalogueRow& row = kBuiltInHandItemRows[id];
    ExpectName(row.name, id);
    // -1 stands for an empty hand. Together with the two lower bounds below, this allows one hand
    // to be empty but not both.
    EXPECT_TRUE(row.leftFileId >= 0 || row.rightFileId >= 0) << "id " << id;
    EXPECT_GE(row.leftFileId, -1) << "id " << id;
    EXPECT_GE(row.rightFileId, -1) << "id " << id;
    // Remembers whether some row has an empty left hand and a model in the right one, a case the
    // table must contain at least once.
    rightOnly = rightOnly || (row.leftFileId == -1 && row.rightFileId >= 0);
    EXPECT_GE(row.cost, 28) << "id " << id;
    EXPECT_LE(row.cost, 115) << "id " << id;
    EXPECT_GE(row.kind, 1) << "id " << id;
    EXPECT_LE(row.kind, 6) << "id " << id;
  }
  EXPECT_TRUE(rightOnly) << "no item with only a right-hand model";
}

TEST(BuiltInCataloguesTest, EffectsTakeConsecutiveFilesAndCarryTheirValues) {
  for (int32_t id = 0; id < kBuiltInEffectCount; ++id) {
    const EffectCatalogueRow& row = kBuiltInEffectRows[id];
    ExpectName(row.name, id);
    // One file for each effect, without gaps: id 3 has file 2187.
    EXPECT_EQ(row.fileId, 2184 + id);
    EXPECT_GE(row.cost, 4) << "id " << id;
    EXPECT_LE(row.cost, 99) << "id " << id;
    EXPECT_EQ(row.values[0], 0) << "id " << id;
    EXPECT_TRUE(row.values[1] == 2 || row.values[1] == 3) << "id " << id;
    EXPECT_EQ(row.values[2], 1) << "id " << id;
  }
}

TEST(BuiltInCataloguesTest, PosePresetsHoldTheirValueRanges) {
  for (int32_t index = 0; index < kEditPoseCount; ++index) {
    const EditPosePreset& preset = kEditPosePresets[index];
    ASSERT_NE(preset.label, nullptr);
    EXPECT_NE(preset.label[0], '\0') << "index " << index;
    // Preset 1 is the exception: its lower and upper bounds are both -1, so its first two values
    // must be exactly -1. In the other presets they lie between 0 and 8.
    const int32_t low = index == 1 ? -1 : 0;
    for (int32_t value = 0; value < 2; ++value) {
      EXPECT_GE(preset.values[value], low) << "index " << index;
      EXPECT_LE(preset.values[value], index == 1 ? -1 : 8) << "index " << index;
    }
    // The fixed presets hold no span; a change runs over eight slots.
    EXPECT_EQ(preset.values[2], index < 10 ? 0 : 8) << "index " << index;
  }
}

TEST(BuiltInCataloguesTest, PresetEntriesExistOnlyForValidIndexes) {
  const struct {
    int32_t index;
    bool found;
  } cases[] = {{INT_MIN, false}, {-1, false}, {0, true}, {33, true}, {34, false}, {INT_MAX, false}};
  // Covers both sides of each end: 0 and 33 are the first and last valid indexes, -1 and 34 their
  // invalid neighbours. The extreme integers catch index arithmetic done before the range check.
  for (const auto& c : cases) {
    const EditPosePreset* preset = GetEditPresetEntry(c.index);
    // Comparing addresses shows that the entry of the table itself is returned, not a copy.
    if (c.found)
      EXPECT_EQ(preset, &kEditPosePresets[c.index]) << "index " << c.index;
    else
      EXPECT_EQ(preset, nullptr) << "index " << c.index;
  }
}

}  // namespace
}  // namespace stage
