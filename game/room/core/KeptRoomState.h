// What a room left with its state kept hands to its next visit: a static
// record that outlives the room object. The tasks' StoreState write their
// parts before the room is left; the tasks' Init of the next visit read
// them; that visit's set-up then clears the record.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace LumisongRoom {

struct KeptRoomState {
  // Set: the room's tasks store their state when the room is left.
  uint8_t keep;
  // The sequence's long-absence flag.
  uint8_t longAbsence;
  // The room script to resume with; -1 none.
  int32_t scriptId;
  // Blocks that room tasks fill with records of their own (KeptRecord).
  alignas(8) uint8_t script[1024];
  alignas(8) uint8_t characters[512];
  alignas(8) uint8_t effects[512];
  alignas(8) uint8_t camera[256];
};

// The kept record of type `Record` in `block`: a task keeps a plain record
// there (copied whole) instead of widening this header.
template <class Record, std::size_t N>
Record& KeptRecord(uint8_t (&block)[N]) {
  static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) <= N && alignof(Record) <= 8,
                "a plain record that fits its block");
  return *reinterpret_cast<Record*>(block);
}

// Keep flag, kept values and blocks cleared; script id -1.
inline void ClearKeptRoomState(KeptRoomState& kept) {
  std::memset(&kept, 0, sizeof kept);
  kept.scriptId = -1;
}

}  // namespace LumisongRoom
