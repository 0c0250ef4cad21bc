#include <gtest/gtest.h>

#include <vector>

#include "game/app/CKruEditData.h"
#include "tests/game/app/ChangeList.h"

namespace {

TEST(CKruEditDataChangeValueAt, AnswersTheValueInEffectAtEachMeasure) {
  const std::vector<int32_t> tempos = edit_test::ChangeList({{0, 120}, {3, 90}, {8, 150}});
  const struct {
    int32_t measure;
    int32_t value;
  } cases[] = {{0, 120}, {2, 120}, {3, 90}, {7, 90}, {8, 150}, {599, 150}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(CKruEditData::ChangeValueAt(tempos.data(), c.measure), c.value) << c.measure;
  // An empty list, and one whose first change comes later.
  EXPECT_EQ(CKruEditData::ChangeValueAt(edit_test::ChangeList({}).data(), 5), 0);
  EXPECT_EQ(CKruEditData::ChangeValueAt(edit_test::ChangeList({{4, 60}}).data(), 3), 0);
  // A full list of 600 changes, each measure its own.
  std::vector<int32_t> full(1200);
  for (int32_t i = 0; i < 600; ++i) {
    full[i] = i;
    full[600 + i] = 1000 + i;
  }
  EXPECT_EQ(CKruEditData::ChangeValueAt(full.data(), 599), 1599);
  EXPECT_EQ(CKruEditData::ChangeValueAt(full.data(), 700), 1599);
}

}  // namespace
