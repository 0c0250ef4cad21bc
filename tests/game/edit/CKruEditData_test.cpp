/*
 * Checks how the edit data turns an id, or a slot holding an id, into a catalogue row, for stages,
 * motions, hand items and effects alike. Ids below a catalogue's built-in count name built-in
 * rows, and the ids after them name the edit's own user rows, which count as present only once
 * they have a name. A slot lookup reads the id from the kind's range of one shared slot table and
 * resolves it the same way. Most tests loop over kCatalogues, which puts the four kinds behind one
 * set of function pointers; the rest cover stage prop lists, hand item names and a new edit's
 * contents.
 */
#include "game/edit/CKruEditData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "game/stage/BuiltInCatalogues.h"

namespace {

using stage::kBuiltInEffectCount;
using stage::kBuiltInHandItemCount;
using stage::kBuiltInMotionCount;
using stage::kBuiltInStageCount;

// One catalogue seen through the edit data: its built-in row count, its
// lookup by id and by slot, its slot range in the table, and where its
// built-in and user rows are.
struct Catalogue {
  const char* kind;
  int32_t builtInRows;
  // Rows come back as untyped pointers because the four kinds have different row types; the tests
  // only compare addresses or look for null.
  const void* (*find)(CKruEditData&, int32_t id);
  const void* (*get)(CKruEditData&, int32_t slot);
  int32_t firstSlot;
  int32_t slotCount;
  const void* (*builtIn)(int32_t id);
  char* (*userName)(EditUserRows&, int32_t index);  // the user row's name; the row is its object
  const void* (*userRow)(EditUserRows&, int32_t index);
};

// The lambdas capture nothing, so they convert to the plain function pointers above; the edit data
// or its user rows are passed in on each call.
const Catalogue kCatalogues[] = {
    {"stage", kBuiltInStageCount, [](CKruEditData& e, int32_t id) -> const void* { return e.FindStageEntry(id); },
     [](CKruEditData& e, int32_t slot) -> const void* { return e.GetStageEntry(slot); }, kEditStageSlotFirst,
     kEditStageSlotCount, [](int32_t id) -> const void* { return &stage::kBuiltInStageRows[id]; },
     [](EditUserRows& rows, int32_t i) { return rows.stages[i].name; },
     [](EditUserRows& rows, int32_t i) -> const void* { return &rows.stages[i]; }},
    {"motion", kBuiltInMotionCount, [](CKruEditData& e, int32_t id) -> const void* { return e.FindMotionEntry(id); },
     [](CKruEditData& e, int32_t slot) -> const void* { return e.GetMotionEntry(slot); }, kEditMotionSlotFirst,
     kEditMotionSlotCount, [](int32_t id) -> const void* { return &stage::kBuiltInMotionRows[id]; },
     [](EditUserRows& rows, int32_t i) { return rows.motions[i].name; },
     [](EditUserRows& rows, int32_t i) -> const void* { return &rows.motions[i]; }},
    {"hand item", kBuiltInHandItemCount,
     [](CKruEditData& e, int32_t id) -> const void* { return e.FindHandItemEntry(id); },
     [](CKruEditData& e, int32_t slot) -> const void* { return e.GetHandItemEntry(slot); }, kEditHandItemSlotFirst,
     kEditHandItemSlotCount, [](int32_t id) -> const void* { return &stage::kBuiltInHandItemRows[id]; },
     [](EditUserRows& rows, int32_t i) { return rows.handItems[i].name; },
     [](EditUserRows& rows, int32_t i) -> const void* { return &rows.handItems[i]; }},
    {"effect", kBuiltInEffectCount, [](CKruEditData& e, int32_t id) -> const void* { return e.FindEffectEntry(id); },
     [](CKruEditData& e, int32_t slot) -> const void* { return e.GetEffectEntry(slot); }, kEditEffectSlotFirst,
     kEditEffectSlotCount, [](int32_t id) -> const void* { return &stage::kBuiltInEffectRows[id]; },
     [](EditUserRows& rows, int32_t i) { return rows.effects[i].name; },
     [](EditUserRows& rows, int32_t i) -> const void* { return &rows.effects[i]; }},
};

class CKruEditDataTest : public ::testing::Test {
 protected:
  // The edit data is large; keep it off the test's stack.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

TEST_F(CKruEditDataTest, EmptyUserRowsAreAbsent) {
  for (const Catalogue& c : kCatalogues) {
    // The first, second and last user rows: with n built-in rows these are ids n, n + 1 and n +
    // 254.
    for (int32_t index : {0, 1, 254})
      EXPECT_EQ(c.find(*edit, c.builtInRows + index), nullptr) << c.kind << " " << index;
  }
}

TEST_F(CKruEditDataTest, IdsCrossFromBuiltInToUserRowsAtEachCataloguesRowCount) {
  // Every user row of every catalogue is named, so that an id one past a
  // catalogue's user rows would find the next catalogue's first row.
  EditUserRows& rows = edit->GetUserRows();
  // Naming has to be finished for all catalogues before any lookup, or a neighbouring catalogue's
  // row could be refused for having no name and hide an id that ran too far.
  for (const Catalogue& c : kCatalogues) {
    for (int32_t index = 0; index < stage::kUserCatalogueRows; ++index) std::strcpy(c.userName(rows, index), "Row");
  }
  for (const Catalogue& c : kCatalogues) {
    SCOPED_TRACE(c.kind);
    // The boundaries follow from n: n - 1 is the last built-in row, n is user row 0, n + 254 is
    // user row 254 and n + 255 is past the end. INT_MIN and INT_MAX check that no arithmetic on
    // the id brings it back into range.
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
    // The kind's last slot gets id 1 while the others hold 0, so finding built-in row 1 there
    // proves that the lookup adds the slot to the kind's own first entry.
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
    // Two negative ids, the first user row, which is in range but has no name, the id just past
    // the user rows, and the largest id.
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
    // Motion slot 0 is skipped because a new edit already holds row 0 there, as checked above; the
    // other kinds start from slot 0.
    for (int32_t slot = c.firstSlot == kEditMotionSlotFirst ? 1 : 0; slot < c.slotCount; ++slot)
      EXPECT_EQ(c.get(*edit, slot), nullptr) << c.kind << " slot " << slot;
  }
}

TEST_F(CKruEditDataTest, AUserStageNeverCarriesThePropListWordASavedFileBrought) {
  stage::StageCatalogueRow& row = edit->GetUserRows().stages[3];
  std::strcpy(row.name, "Saved stage");
  row.fileId = 800;
  // Stands for a pointer value that came in with a saved file and means nothing in this run;
  // following it would read an arbitrary address.
  const uint32_t garbage = 0xDEADBEEFu;
  std::memcpy(&row.props, &garbage, sizeof garbage);
  // Slot 2 names user row 3, as user ids begin right after the built-in ones.
  edit->GetSlotTable()[kEditStageSlotFirst + 2] = kBuiltInStageCount + 3;

  // The lookup returns the edit's own row, not a copy, so the prop pointer is cleared in place
  // while the file id and name stay.
  const stage::StageCatalogueRow* found = edit->GetStageEntry(2);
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
    // Fills the name and the byte for its terminator, leaving no end inside the field.
    std::memset(name, 'A', stage::kCatalogueNameLength + 1);
    // The lookup is what puts the terminator back, so it must come before strlen; the assertion
    // also stops the test before strlen could run past an unterminated name.
    ASSERT_NE(c.find(*edit, c.builtInRows + 7), nullptr);
    EXPECT_EQ(std::strlen(name), static_cast<size_t>(stage::kCatalogueNameLength));
  }
}

TEST_F(CKruEditDataTest, AHandItemIsNamedByItsThirdField) {
  // A hand item's file ids come first: a row with files but no name is absent.
  stage::HandItemCatalogueRow& row = edit->GetUserRows().handItems[0];
  // The first user row gets file ids only, and its id is exactly the built-in count. It stays
  // absent until the name is written, so presence cannot be judged from the row's first bytes.
  row.leftFileId = -1;
  row.rightFileId = 1500;
  EXPECT_EQ(edit->FindHandItemEntry(kBuiltInHandItemCount), nullptr);
  std::strcpy(row.name, "Fan");
  EXPECT_EQ(edit->FindHandItemEntry(kBuiltInHandItemCount), &row);
}

}  // namespace
