// Call stacks stored once each, packed one after another (each with its 0
// word) into one word list, so that an event record carries only a stack's
// offset; an optional open-addressing hash index finds equal stacks.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igUnsignedIntListNoClean;
class igIntListNoClean;

class igCallStackTable : public igObject {
  IG_DECLARE_META(igCallStackTable)

 public:
  // Reflected fields, in registration order.
  // Words to reserve.
  int _capacity = 0;
  // Slots of the hash index.
  int _hashCapacity = 0;
  // Every stored stack; a stack is known by the index of its first word.
  igUnsignedIntListNoClean* _callStacks = nullptr;
  // Slots holding a stack offset or -1; made on demand, none without slots.
  igIntListNoClean* _hashIndex = nullptr;
};

static_assert(sizeof(igCallStackTable) == 24, "header and four fields");

}  // namespace Gap::Core
