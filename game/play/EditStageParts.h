// What the edit's stage operations share (game/play/Edit*.cpp).
#pragma once

#include <cstdint>

class CKruEditData;

namespace play::edit {

// The loader reads from the main archives again.
void SetMainArchives();
// The motion variant of singer i's module: the song table's for a built-in
// module, the extra-module row's otherwise; 3 (no extra motion file) for no
// module or a row not found.
int32_t ModuleVariant(const CKruEditData& edit, int32_t i);

}  // namespace play::edit
