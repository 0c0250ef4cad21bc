// The percentage badges of the module windows: a singer's window shows the
// share of that singer's modules that can be worn; the category window shows
// the share of all 106 built-in modules (CKruSaveData::ModulePercent). The
// extra-content window shows none.
#pragma once

#include <cstdint>

class CKruSaveData;

namespace MyRoom {

// 0 to 100 over the modules of category `category` (0 to 8) whose unlock bit
// is set; 0 for another category.
float GetSingerModulePercent(const CKruSaveData& save, int32_t category);

}  // namespace MyRoom
