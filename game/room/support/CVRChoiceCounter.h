// The left/right choice of the room's time-entry screens: an index over the
// caller's entries, stepped by the pad's back (button 4) and forward
// (button 2) buttons with auto-repeat, held at both ends. Main thread only.
#pragma once

#include <cstdint>

class CPadState;

namespace LumisongRoom {

class CVRChoiceCounter {
 public:
  static constexpr int32_t kBackButton = 4;
  static constexpr int32_t kForwardButton = 2;
  static constexpr int32_t kCursorSound = 2;

  // Index 0 over `count` entries of `data` (the caller's; not owned).
  void SetUp(const void* data, int32_t count);
  // One frame of the pad: after a move the cursor sound plays and the
  // answer is 0; without one it is -1 at the first index, 1 at the last, 0
  // between. A move the ends clamp counts as none.
  int32_t Step(const CPadState& pad);

  int32_t GetIndex() const { return index_; }
  int32_t GetCount() const { return count_; }
  const void* GetData() const { return data_; }
  uint8_t MovedForward() const { return movedForward_; }
  uint8_t MovedBack() const { return movedBack_; }

 private:
  const void* data_ = nullptr;
  int32_t count_ = 0;
  int32_t index_ = 0;
  uint8_t movedForward_ = 0;
  uint8_t movedBack_ = 0;
};

}  // namespace LumisongRoom
