// The eight bytes in front of every pooled text: the container whose data
// block holds it and the count of references to it.
#pragma once

#include <cstdint>

namespace Gap::Core {

class igStringRefPoolContainer;

struct igStringRefHeader {
  igStringRefPoolContainer* container;
  int32_t refCount;

  // The text follows the header directly, with its zero byte.
  char* getText() { return reinterpret_cast<char*>(this + 1); }
};

static_assert(sizeof(igStringRefHeader) == 8, "container pointer and 32-bit count");

}  // namespace Gap::Core
