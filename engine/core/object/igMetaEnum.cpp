/*
 * Builds the name and value tables of enumerated types and searches them. Creation fills two
 * parallel lists, in which one index belongs to one row, and then passes the enum to the Core's
 * list. Lookups translate a name or value to an index and read the other list at that index. Each
 * list is checked against its own count, because a failed allocation can leave either one missing.
 */
#include "engine/core/object/igMetaEnum.h"

#include <cstring>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

IG_FIELDS(igMetaEnum) = {
    IG_FIELD(igStringMetaField, _name),
    IG_FIELD(igObjectRefMetaField, _names),
    IG_FIELD(igObjectRefMetaField, _values),
};

IG_DEFINE_META(igMetaEnum, igObject, .fields = &igMetaEnum::_fields, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igMetaEnum::create(const char* name, std::span<const igMetaEnumRow> rows) {
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleMetaData);
  igMetaEnum* metaEnum = instantiateFromPool(pool);
  if (!metaEnum) return nullptr;
  const int count = static_cast<int>(rows.size());
  metaEnum->_name = igPooledString(name);
  // The members take over the lists' creation references.
  metaEnum->_names = igStringRefList::instantiateFromPool(pool);
  // When the list is missing or cannot be sized, the fill is skipped and the enum is still
  // returned, without usable names.
  if (metaEnum->_names && metaEnum->_names->setCount(count, 4) == 0) {
    auto* slots = static_cast<igStringRef*>(metaEnum->_names->getData());
    for (int i = 0; i < count; ++i) {
      // The slots are raw memory, so each reference is constructed as null first; assigning
      // straight away would treat leftover bytes as a text already held.
      new (&slots[i]) igStringRef();
      slots[i] = igPooledString(rows[i].name);
    }
  }
  metaEnum->_values = igIntList::instantiateFromPool(pool);
  if (metaEnum->_values && metaEnum->_values->setCount(count, 4) == 0) {
    auto* slots = static_cast<int*>(metaEnum->_values->getData());
    for (int i = 0; i < count; ++i) slots[i] = rows[i].value;
  }
  // The Core's list is the enum's only owner; without it the creation
  // reference is kept, so that the enum is never freed under its users.
  igCoreState* state = igCoreState::getInstance();
  // The list takes its own reference before the creation reference is dropped; the other order
  // could free the enum in between. A negative index means that nothing was appended.
  if (state && state->_metaEnums && state->_metaEnums->appendRetained(metaEnum) >= 0) metaEnum->release();
  return metaEnum;
}

// --- Lookups ------------------------------------------------------------------------

const igStringRef* igMetaEnum::names() const {
  return _names ? static_cast<const igStringRef*>(_names->getData()) : nullptr;
}

const int* igMetaEnum::values() const { return _values ? static_cast<const int*>(_values->getData()) : nullptr; }

int igMetaEnum::getCount() const { return _names ? _names->getCount() : 0; }

int igMetaEnum::valueCount() const { return _values ? _values->getCount() : 0; }

int igMetaEnum::indexOfName(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < getCount(); ++i) {
    const char* text = names()[i].getString();
    // A row with a null name keeps its index but can never match.
    if (text && std::strcmp(text, name) == 0) return i;
  }
  return -1;
}

int igMetaEnum::indexOfValue(int value) const {
  // Only enumerators that have a name count.
  const int count = getCount() < valueCount() ? getCount() : valueCount();
  // With 3 names and 2 values, only indexes 0 and 1 are searched.
  for (int i = 0; i < count; ++i)
    if (values()[i] == value) return i;
  return -1;
}

int igMetaEnum::getValue(const char* name, int* value) const {
  const int index = indexOfName(name);
  // A name whose index has no value is reported like an unknown name.
  if (index < 0 || index >= valueCount()) return 1;
  *value = values()[index];
  return 0;
}

// An unknown value becomes index -1, which getNameByIndex answers with a null reference.
igStringRef igMetaEnum::getName(int value) const { return getNameByIndex(indexOfValue(value)); }

igStringRef igMetaEnum::getNameByIndex(int index) const {
  if (index < 0 || index >= getCount()) return igStringRef();
  return names()[index];
}

// An enumerator may itself have the value 0, so the result alone does not tell whether the index
// was valid.
int igMetaEnum::getValueByIndex(int index) const { return index >= 0 && index < valueCount() ? values()[index] : 0; }

}  // namespace Gap::Core
