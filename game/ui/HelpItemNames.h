// The names of the six help items (game text).
#pragma once

#include <cstdint>

inline constexpr int32_t kHelpItemCount = 6;

// The name of help item 0 to 5; "" for any other n.
const char* GetHelpItemName(int32_t n);
