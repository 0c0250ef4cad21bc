// Which rows of a module window may be decided. A row whose module cannot
// be worn (locked, or an extra-content item without a module id) never can;
// with two singers dressed, the module the other singer wears cannot either,
// so that the two never wear the same module. The window hands over its
// rows' module ids (an extra-content row: its catalogue item number + 106,
// -1 when it has none) and applies the flags.
#pragma once

#include <cstdint>
#include <span>

class CKruSaveData;

namespace MyRoom {

// Row `rowModule` of category `category`'s window: a built-in module needs
// its unlock bit, an extra-content one only a module id; it must not be
// `otherModule` (-1: no other singer).
bool IsModuleRowDecidable(const CKruSaveData& save, int32_t category, int32_t rowModule, int32_t otherModule);

// The module the singer who is not dressed wears: the saved second module
// when the first is dressed, the saved first when the second is; -1 with
// fewer than two singers.
int32_t GetOtherSingersModule(const CKruSaveData& save, int32_t singerCount, bool dressFirst);

// With two singers: `decidable[row]` for every row of both spans, blocking
// the other singer's module (run again when the dressed singer changes, so
// that the row blocked before becomes decidable). With one singer the flags
// the window set when it was filled stand: nothing is written and false is
// returned.
bool BlockOtherSingersModule(const CKruSaveData& save, int32_t category, int32_t singerCount, bool dressFirst,
                             std::span<const int32_t> rowModules, std::span<uint8_t> decidable);

}  // namespace MyRoom
