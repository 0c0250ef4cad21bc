// Enumerator names of the memory pools' option enums, as option texts name
// them and statistics print them.
#pragma once

namespace Gap::Core {

struct igEnumKeywords {
  const char* const* names;
  const int* values;
  int count;
};

extern const igEnumKeywords kPoolOptionFlagKeywords;
extern const igEnumKeywords kMessageLevelKeywords;
extern const igEnumKeywords kHeapIntegrityCheckLevelKeywords;

}  // namespace Gap::Core
