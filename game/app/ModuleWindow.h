// Which module window lists a module: one per singer for the built-in
// ranges, 9 for extra-content modules.
#pragma once

#include <cstdint>

// 0 to 60 window 0, 61 to 68 1, 69 to 74 2, 75 to 82 3, 83 to 89 4, 90 to 96
// 5, 97 to 99 6, 100 to 102 7, 103 to 105 8, 106 to 361 9; anything else 0.
int32_t GetModuleWindow(int32_t module);
