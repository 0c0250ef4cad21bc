// What must hold of an event list after any sequence of operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/CKruEditEventList.h"

namespace edit_test {

inline void ExpectListInvariants(const CKruEditEventList& list) {
  uint32_t planes[3][kEditPlaneSlots] = {};
  int32_t at = 0;
  int32_t lastTime = -100;
  int32_t lastKind = -1;
  while (at < kEditStreamWords && list.stream[at] != -1) {
    ASSERT_EQ(list.stream[at], 1) << at;
    const int32_t op = list.stream[at + 2];
    const int32_t kind = CKruEditEventList::KindOf(op, list.stream[at + 3], list.stream[at + 4]);
    ASSERT_GE(kind, 0) << at;
    const int32_t time = list.stream[at + 1];
    ASSERT_TRUE(time > lastTime || (time == lastTime && kind > lastKind)) << at;
    const int32_t slot = kind == kEventNote ? time + kEditNoteLead : time;
    planes[CKruEditEventList::PlaneOf(kind)][slot] |= 1u << kind;
    lastTime = time;
    lastKind = kind;
    at += CKruEditEventList::KindLength(kind);
  }
  EXPECT_EQ(list.freeWords, kEditStreamWords - at);
  for (int32_t i = at; i < kEditStreamWords; ++i) ASSERT_EQ(list.stream[i], -1) << i;
  for (int32_t p = 0; p < 3; ++p)
    for (int32_t s = 0; s < kEditPlaneSlots; ++s) ASSERT_EQ(list.planes[p][s], planes[p][s]) << p << " " << s;
}

}  // namespace edit_test
