// The virtual-table slot of a virtual member function (Itanium C++ ABI: a
// pointer to a virtual member holds 1 + the slot's byte offset), so that
// tests can check that operations sit in the order the engine's tables fix.
#pragma once

#include <cstdint>
#include <cstring>

namespace Gap::Core::testing {

template <typename MemberFunction>
int vtableSlotOf(MemberFunction function) {
  struct {
    uintptr_t pointer;
    intptr_t adjustment;
  } representation;
  static_assert(sizeof function == sizeof representation);
  std::memcpy(&representation, &function, sizeof representation);
  if ((representation.pointer & 1) == 0) return -1;  // not virtual
  return static_cast<int>((representation.pointer - 1) / sizeof(void*));
}

}  // namespace Gap::Core::testing
