// A cache of the symbol information of code addresses: five words per entry
// (address, symbol-name offset, offset into the symbol, source-file offset,
// line) with the names in two string tables, so that it can be written with
// the event tracker and read without the program's symbols.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igUnsignedIntListNoClean;
class igIntListNoClean;
class igStringTable;

class igLocationTable : public igObject {
  IG_DECLARE_META(igLocationTable)

 public:
  // Reflected fields, in registration order.
  // Entries to reserve; 0: the table is not enabled.
  int _capacity = 0;
  // Slots of the hash index, also the modulus of the hash.
  int _hashCapacity = 0;
  // Entry i occupies words 5i to 5i+4.
  igUnsignedIntListNoClean* _locations = nullptr;
  // Slots holding an entry index or -1.
  igIntListNoClean* _hashIndex = nullptr;
  igStringTable* _symbolNames = nullptr;
  igStringTable* _sourceFileNames = nullptr;
};

static_assert(sizeof(igLocationTable) == 32, "header and six fields");

}  // namespace Gap::Core
