/*
 * Checks how the edit data turns an id or a table slot into a catalogue row, for stages, motions,
 * hand items and effects alike. Every catalogue is described by one record in kCatalogues, whose
 * callables hide the row type, and most tests loop over those records and compare returned
 * addresses with those of the built-in or user rows. The tests write straight into the user rows
 * and slot table that the edit data hands out. GoogleTest builds a new fixture, and so new edit
 * data, for every test, so nothing carries over.
 */
#include "game/app/CKruEditData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>

#include "game/app/BuiltInCatalogues.h"

namespace {

using stage::kBuiltInHandItemCount;
using stage::kBuiltInStageCount;
using stage::kUserCatalogueRows;

// One catalogue seen through the edit data: its built-in row count, its
// lookups by id and by slot, its slot range in the table, and where its
// built-in and user rows are.
struct Catalogue {
  const char* kind;
  int32_t builtInRows;
  std::function<const void*(CKruEditData&, int32_t id)> find;
  std::function<const void*(CKruEditData&, int32_t slot)> get;
  int32_t firstSlot;
  int32_t slotCount;
  std::function<const void*(int32_t id)> builtIn;
  std::function<void*(EditUserRows&, int32_t index)> userRow;
  std::function<char*(EditUserRows&, int32_t index)> userName;
};

// Row is deduced from the built-in array, the user array member and both lookups together, so
// passing a member of another row type does not compile. The array's length kRows also becomes the
// first id that means a user row.
template <class Row, int32_t kRows>
Catalogue MakeCatalogue(const char* kind, const Row (&builtIn)[kRows], Row (EditUserRows::*user)[kUserCatalogueRows],
                        const Row* (CKruEditData::*find)(int32_t), const Row* (CKruEditData::*get)(int32_t),
                        int32_t firstSlot, int32_t slotCount) {
  // The built-in array is captured by reference and must outlive the record; the member pointers
  // are copied into the lambdas.
  return {kind,
          kRows,
          [find](CKruEditData& edit, int32_t id) -> const void* { return (edit.*find)(id); },
          [get](CKruEditData& edit, int32_t slot) -> const void* { return (edit.*get)(slot); },
          firstSlot,
          slotCount,
          [&builtIn](int32_t id) -> const void* { return &builtIn[id]; },
          [user](EditUserRows& rows, int32_t index) -> void* { return &(rows.*user)[index]; },
          [user](EditUserRows& rows, int32_t index) { return (rows.*user)[index].name; }};
}

const Catalogue kCatalogues[] = {
    MakeCatalogue("stage", stage::kBuiltInStageRows, &EditUserRows::stages, &CKruEditData::FindStageEntry,
                  &CKruEditData::GetStageEntry, kEditStageSlotFirst, kEditStageSlotCount),
    MakeCatalogue("motion", stage::kBuiltInMotionRows, &EditUserRows::motions, &CKruEditData::FindMotionEntry,
                  &CKruEditData::GetMotionEntry, kEditMotionSlotFirst, kEditMotionSlotCount),
    MakeCatalogue("hand item", stage::kBuiltInHandItemRows, &EditUserRows::handItems, &CKruEditData::FindHandItemEntry,
                  &CKruEditData::GetHandItemEntry, kEditHandItemSlotFirst, kEditHandItemSlotCount),
    MakeCatalogue("effect", stage::kBuiltInEffectRows, &EditUserRows::effects, &CKruEditData::FindEffectEntry,
                  &CKruEditData::GetEffectEntry, kEditEffectSlotFirst, kEditEffectSlotCount),
};

class CKruEditDataTest : public ::testing::Test {
 protected:
  // The edit data is large; keep it off the test's stack.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

TEST_F(CKruEditDataTest, EmptyUserRowsAreAbsent) {
  for (const Catalogue& c : kCatalogues) {
    // Index 254 is the last user row: the next test expects n + 254 to be found and n + 255 to be
    // refused.
    for (int32_t index : {0, 1, 254})
      EXPECT_EQ(c.find(*edit, c.builtInRows + index), nullptr) << c.kind << " " << index;
  }
}

TEST_F(CKruEditDataTest, IdsCrossFromBuiltInToUserRowsAtEachCataloguesRowCount) {
  // Every user row of every catalogue is named, so that an id one past a
  // catalogue's user rows would find the next catalogue's first row.
  EditUserRows& rows = edit->GetUserRows();
  for (const Catalogue& c : kCatalogues) {
    // A row without a name counts as absent, so unnamed rows would return null and hide a wrong
    // bound.
    for (int32_t index = 0; index < stage::kUserCatalogueRows; ++index) std::strcpy(c.userName(rows, index), "Row");
  }
  for (const Catalogue& c : kCatalogues) {
    SCOPED_TRACE(c.kind);
    // With n built-in rows, ids 0 to n - 1 give built-in rows and n to n + 254 give user rows 0 to
    // 254. The two extreme ids catch a range check whose arithmetic overflows.
    const int32_t n = c.builtInRows;
    const struct {
      int32_t id;
      const void* row;
    } cases[] = {
        {INT_MIN, nullptr},        {-1, nullptr},           {0, c.builtIn(0)},
        {n - 1, c.builtIn(n - 1)}, {n, c.userRow(rows, 0)}, {n + 254, c.userRow(rows, 254)},
        {n + 255, nullptr},        {INT_MAX, nullptr},
    };
    for (const auto& k : cases) EXPECT_EQ(c.find(*edit, k.id), k.row) << "id " << k.id;
  }
}

TEST_F(CKruEditDataTest, SlotsReadOnlyTheirKindsEntries) {
  int32_t* table = edit->GetSlotTable();
  // Every entry names row 0, so only a slot's own range can refuse it.
  for (int32_t entry = 0; entry < kEditSlotTableSize; ++entry) table[entry] = 0;
  for (const Catalogue& c : kCatalogues) {
    SCOPED_TRACE(c.kind);
    // The last slot names row 1 while its neighbours name row 0, so getting row 1 back proves that
    // exactly this entry was read.
    table[c.firstSlot + c.slotCount - 1] = 1;
    const struct {
      int32_t slot;
      const void* row;
    } cases[] = {
        {INT_MIN, nullptr},     {-1, nullptr},      {0, c.builtIn(0)}, {c.slotCount - 1, c.builtIn(1)},
        {c.slotCount, nullptr}, {INT_MAX, nullptr},
    };
    for (const auto& k : cases) EXPECT_EQ(c.get(*edit, k.slot), k.row) << "slot " << k.slot;
  }
}

TEST_F(CKruEditDataTest, SlotsHoldingNoRowGiveNone) {
  for (const Catalogue& c : kCatalogues) {
    SCOPED_TRACE(c.kind);
    int32_t* slot = &edit->GetSlotTable()[c.firstSlot + 1];
    // Both negative ids and ids past the rows must give null. The id equal to builtInRows is in
    // range but means user row 0, which has no name here.
    for (int32_t id : {-1, -7, c.builtInRows, c.builtInRows + 255, INT_MAX}) {
      *slot = id;
      EXPECT_EQ(c.get(*edit, 1), nullptr) << "id " << id;
    }
  }
}

TEST_F(CKruEditDataTest, ANewEditHoldsMotionZeroAndEmptySlots) {
  EXPECT_EQ(edit->GetMotionEntry(0), &stage::kBuiltInMotionRows[0]);
  EXPECT_EQ(edit->GetSlotTable()[kEditHitSoundSetEntry], 0);
  EXPECT_EQ(edit->GetStageEntry(5), nullptr);
  for (const Catalogue& c : kCatalogues) {
    // Motion slot 0 already holds row 0 in new edit data, so the motion catalogue, recognised by
    // its first slot, starts at 1.
    for (int32_t slot = c.firstSlot == kEditMotionSlotFirst ? 1 : 0; slot < c.slotCount; ++slot)
      EXPECT_EQ(c.get(*edit, slot), nullptr) << c.kind << " slot " << slot;
  }
}

TEST_F(CKruEditDataTest, AUserStageNeverCarriesThePropListWordASavedFileBrought) {
  stage::StageCatalogueRow& row = edit->GetUserRows().stages[3];
  std::strcpy(row.name, "Saved stage");
  row.fileId = 800;
  const uint32_t garbage = 0xDEADBEEFu;
  // Copied as raw bytes because props is a pointer and this word is no valid address.
  std::memcpy(&row.props, &garbage, sizeof garbage);
  // User row 3 has the id built-in count + 3, here put in stage slot 2.
  edit->GetSlotTable()[kEditStageSlotFirst + 2] = kBuiltInStageCount + 3;

  const stage::StageCatalogueRow* found = edit->GetStageEntry(2);
  // The lookup hands out the user row itself, so the null props checked next was written in place,
  // not into a copy.
  ASSERT_EQ(found, &row);
  EXPECT_EQ(found->props, nullptr);
  EXPECT_EQ(found->fileId, 800);
  EXPECT_STREQ(found->name, "Saved stage");
  // Built-in stages keep their lists.
  for (int32_t id = 0; id < kBuiltInStageCount; ++id)
    EXPECT_EQ(edit->FindStageEntry(id)->props, stage::kBuiltInStageRows[id].props) << "id " << id;
}

TEST_F(CKruEditDataTest, AUserRowsNameEndsWithinTheRow) {
  for (const Catalogue& c : kCatalogues) {
    SCOPED_TRACE(c.kind);
    char* name = c.userName(edit->GetUserRows(), 7);
    // The fill also covers the terminator's place. A length of exactly kCatalogueNameLength
    // afterwards shows that the lookup wrote the zero there, which is why it has to run before
    // strlen.
    std::memset(name, 'A', stage::kCatalogueNameLength + 1);
    ASSERT_NE(c.find(*edit, c.builtInRows + 7), nullptr);
    EXPECT_EQ(std::strlen(name), static_cast<size_t>(stage::kCatalogueNameLength));
  }
}

TEST_F(CKruEditDataTest, AHandItemIsNamedByItsThirdField) {
  // A hand item's file ids come first: a row with files but no name is absent.
  stage::HandItemCatalogueRow& row = edit->GetUserRows().handItems[0];
  row.leftFileId = -1;
  row.rightFileId = 1500;
  EXPECT_EQ(edit->FindHandItemEntry(kBuiltInHandItemCount), nullptr);
  std::strcpy(row.name, "Fan");
  EXPECT_EQ(edit->FindHandItemEntry(kBuiltInHandItemCount), &row);
}

}  // namespace
