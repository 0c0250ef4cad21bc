// Putting a module on the dressed singer, without the window and the singer:
// which module is worn, whether the new one belongs to another character
// (the singer then reacts with other motions and sounds), and the pair of
// module ids the save record keeps, never the same module twice. Also the
// built-in module a singer falls back to when its extra content is missing.
#pragma once

#include <cstdint>

class CKruSaveData;

namespace MyRoom {

// The module the dressed singer wears: the saved first module, or with two
// singers and the second dressed the saved second one.
int32_t GetWornModule(const CKruSaveData& save, int32_t singerCount, bool dressFirst);
// The character of a worn module: the module table's singer for a built-in
// one, else the character word of the first singer's selected entry.
int32_t GetWornModuleCharacter(const CKruSaveData& save, int32_t module);

struct ModuleChange {
  int32_t module;  // the module put on
  int32_t first;   // the pair the save record keeps afterwards
  int32_t second;
  uint8_t started;           // 0: `module` is already worn; nothing changes
  uint8_t characterChanges;  // `module`'s character differs from the worn one's
};
// The change to `module` (of character `character`) on the dressed singer:
// the saved pair with the dressed singer's module replaced, kept apart by
// ChooseSecondModule with the duet flag and the dressed singer, so that the
// singer who is not dressed gives way (75, or 0 when the dressed one takes
// 75). Nothing is written.
ModuleChange PlanModuleChange(const CKruSaveData& save, int32_t singerCount, bool dressFirst, int32_t module,
                              int32_t character);
// Stores the pair's module ids; the selected entries stay (a built-in
// module ignores its entry, an extra one gets its entry with its files).
void StoreModulePair(CKruSaveData& save, int32_t first, int32_t second);

// The dressed singer's extra-content module failed to load: it takes the
// built-in default (0 for the first singer, 75 for the second). When the
// other singer wears that one, the dressed singer takes the other default so
// that the singer in the room who is not reloaded keeps its module; with one
// singer the saved second module gives way instead. The pair is stored;
// returns the dressed singer's module.
int32_t FallBackDressedModule(CKruSaveData& save, int32_t singerCount, bool dressFirst);
// The second singer's saved extra-content module is missing: it becomes 75,
// or 0 when the first singer wears 75; stored; returns it.
int32_t FallBackSecondModule(CKruSaveData& save);

}  // namespace MyRoom
