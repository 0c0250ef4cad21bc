// Drawing state derived from the command words before a draw.
#pragma once

#include <cstdint>

namespace platform::ge {

struct Pipeline {
  int placeholder = 0;
};

}  // namespace platform::ge
