/*
 * Checks the message dialog's state right after construction, and what allocating one gives when
 * there is no game pool.
 */
#include "game/app/system/CTovPspDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

TEST(CTovPspDialogTest, ConstructedInPlaceWithItsDefaults) {
  alignas(CKruDialog) unsigned char storage[sizeof(CKruDialog)];
  // Filled with a nonzero byte, so that zeros found later were written by the constructor.
  std::memset(storage, 0xAB, sizeof storage);
  CKruDialog* dialog = ::new (storage) CKruDialog;
  const int32_t expected[CTovPspDialog::kOptionCount] = {1, 1, 1, 2, 1, 3};
  for (int i = 0; i < CTovPspDialog::kOptionCount; ++i) EXPECT_EQ(dialog->GetOption(i), expected[i]) << i;
  const auto* record = reinterpret_cast<const unsigned char*>(&dialog->GetParams());
  for (size_t i = 0; i < sizeof(SceUtilityMsgDialogParams); ++i) ASSERT_EQ(record[i], 0) << i;
  EXPECT_EQ(dialog->GetStep(), 0);
  dialog->~CKruDialog();
}

// The new expression itself yields null here instead of throwing, so its result needs a check.
TEST(CTovPspDialogTest, WithoutTheGamePoolNoneIsAllocated) { EXPECT_EQ(new CKruDialog, nullptr); }

}  // namespace
