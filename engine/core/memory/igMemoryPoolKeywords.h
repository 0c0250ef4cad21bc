// Enumerator names of the memory pools' option enums, as option texts name
// them, statistics print them and their meta enums list them.
#pragma once

#include <span>

#include "engine/core/object/igMetaEnumRow.h"

namespace Gap::Core {

// The enumerators of one option enum, one row each, in the order texts are
// searched and printed.
using igEnumKeywords = std::span<const igMetaEnumRow>;

extern const igEnumKeywords kPoolOptionFlagKeywords;
extern const igEnumKeywords kMessageLevelKeywords;
extern const igEnumKeywords kHeapIntegrityCheckLevelKeywords;

}  // namespace Gap::Core
