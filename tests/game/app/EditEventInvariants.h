// What must hold of an event list after any sequence of operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/CKruEditEventList.h"
#include "tests/game/app/EditListFault.h"

namespace edit_test {

inline void ExpectListInvariants(const CKruEditEventList& list) { EXPECT_EQ(FindListFault(list), ""); }

}  // namespace edit_test
