/*
 * Carries the operations on a record value over to the descriptors of its sub-fields, in list
 * order. Operations on a holder pass its address through unchanged, while endianSwap, the raw
 * transfers and the text conversions get the start of the value itself and add each sub-field's
 * offset. The file form packs the persistent sub-values, whereas the raw form keeps the layout of
 * memory. The tables at the end give each record class its sub-fields; appendSubFields turns a
 * table into descriptors, and until that has happened most operations loop over nothing.
 */
#include "engine/core/object/igCompoundMetaField.h"

#include <cstring>

#include "engine/core/io/igFileAlignment.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

char* at(void* memory, int offset) { return static_cast<char*>(memory) + offset; }
const char* at(const void* memory, int offset) { return static_cast<const char*>(memory) + offset; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// The sub-field list is created with each compound descriptor.
IG_FIELDS(igCompoundMetaField) = {
    IG_FIELD(igObjectRefMetaField, _fieldList).constructed(),
};

IG_DEFINE_META(igCompoundMetaField, igMetaField, .abstract = true, .fields = &igCompoundMetaField::_fields,
               .libraryGuard = &igCoreLibraryGuard)

// --- Sub-fields -------------------------------------------------------------------------

int igCompoundMetaField::getSubFieldCount() const { return _fieldList ? _fieldList->getCount() : 0; }

// Tests neither the list nor the index, so callers stay below getSubFieldCount, which is 0 when
// there is no list.
igMetaField* igCompoundMetaField::getSubField(int index) const {
  return static_cast<igMetaField*>(_fieldList->get(index));
}

void igCompoundMetaField::appendSubFields(const SubField* subFields, int count) {
  if (!_fieldList) return;
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleMetaData);
  for (int i = 0; i < count; ++i) {
    igMetaField* field = subFields[i].create(pool);
    // A sub-field that cannot be created is left out, and the ones after it move down one index.
    if (!field) continue;
    field->setFieldNameText(subFields[i].name);
    field->_offset = subFields[i].offset;
    field->completeSetup();
    _fieldList->append(field);
    // Gives back the creation count; the list holds its own, so the sub-field lives as long as the
    // list keeps it.
    field->release();
  }
}

igCompoundMetaField* igCompoundMetaField::recordType() {
  // Prefers the shared type instance, so a descriptor whose own list is empty can still swap and
  // convert records. The cast requires that a compound kind's type instance is itself a compound.
  auto* type = static_cast<igCompoundMetaField*>(getTypeInstance());
  return type && type->getSubFieldCount() > 0 ? type : this;
}

// --- Sizes ------------------------------------------------------------------------------------

unsigned short igCompoundMetaField::getSize() { return 1; }

unsigned short igCompoundMetaField::getElementSize() { return _size; }

int igCompoundMetaField::getAlignment() {
  // Starting at 0 makes 0 the answer for a descriptor without sub-fields.
  int largest = 0;
  for (int i = 0; i < getSubFieldCount(); ++i)
    if (const int alignment = getSubField(i)->getAlignment(); alignment > largest) largest = alignment;
  return largest;
}

// --- Field by field ---------------------------------------------------------------------------

void igCompoundMetaField::resetFromDefault(void* object) {
  // The holder's address is handed on as it is, because a sub-field's offset is measured from the
  // holder's start; adding an offset here would count it twice. The operations that follow rely on
  // the same rule.
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->resetFromDefault(object);
}

void igCompoundMetaField::resetFromDefaultBits(void* object) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->resetFromDefaultBits(object);
}

void igCompoundMetaField::initializeField(void* object) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->initializeField(object);
}

void igCompoundMetaField::destructField(void* object) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->destructField(object);
}

void igCompoundMetaField::constructField(void* object) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->constructField(object);
}

void igCompoundMetaField::releaseField(void* object) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->releaseField(object);
}

void igCompoundMetaField::copyDeep(void* destination, void* source) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->copyDeep(destination, source);
}

void igCompoundMetaField::copyBits(void* destination, void* source) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->copyBits(destination, source);
}

void igCompoundMetaField::copyReset(void* destination, void* source) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->copyReset(destination, source);
}

void igCompoundMetaField::copyNothing(void* destination, void* source) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->copyNothing(destination, source);
}

void igCompoundMetaField::printField(void* object, int depth, const char* prefix) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->printField(object, depth, prefix);
}

void igCompoundMetaField::traverseReferences(void* object, igObject::FieldCallback callback, void* userData) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->traverseReferences(object, callback, userData);
}

int igCompoundMetaField::collectReferences(void* object, igDirectory* directory) {
  int sum = 0;
  for (int i = 0; i < getSubFieldCount(); ++i) sum += getSubField(i)->collectReferences(object, directory);
  return sum;
}

int igCompoundMetaField::differs(void* a, void* b) {
  // Stops at the first difference. The result only tells equal from different and gives no order;
  // two records without sub-fields count as equal.
  for (int i = 0; i < getSubFieldCount(); ++i)
    if (getSubField(i)->differs(a, b) != 0) return -1;
  return 0;
}

bool igCompoundMetaField::isAlikeExactly(void* a, void* b) {
  // One unlike sub-field settles the answer, and with no sub-fields the values are alike. The
  // other three comparisons have the same shape and differ only in the test they pass on.
  for (int i = 0; i < getSubFieldCount(); ++i)
    if (!getSubField(i)->isAlikeExactly(a, b)) return false;
  return true;
}

bool igCompoundMetaField::isAlikeDeep(void* a, void* b) {
  for (int i = 0; i < getSubFieldCount(); ++i)
    if (!getSubField(i)->isAlikeDeep(a, b)) return false;
  return true;
}

bool igCompoundMetaField::isAlikeShallow(void* a, void* b) {
  for (int i = 0; i < getSubFieldCount(); ++i)
    if (!getSubField(i)->isAlikeShallow(a, b)) return false;
  return true;
}

bool igCompoundMetaField::isAlikeAlways(void* a, void* b) {
  for (int i = 0; i < getSubFieldCount(); ++i)
    if (!getSubField(i)->isAlikeAlways(a, b)) return false;
  return true;
}

// --- Records -------------------------------------------------------------------------------------

int igCompoundMetaField::getFileSize(void* object) {
  int sum = 0;
  for (int i = 0; i < getSubFieldCount(); ++i) sum += getSubField(i)->getFileSize(object);
  return sum;
}

int igCompoundMetaField::readField(void* object, const void* buffer, igDirectory* directory, bool swap) {
  // Serves both as the place of the next value in the buffer and as the number of bytes consumed.
  int used = 0;
  for (int i = 0; i < getSubFieldCount(); ++i) {
    igMetaField* field = getSubField(i);
    // Has to skip the same sub-fields as writeField: the packed values carry no names or offsets,
    // so one skipped on one side only would shift all later ones.
    if (!field->_persistent) continue;
    const int bytes = field->readRawFieldMem(field->getFieldAddress(object), at(buffer, used), directory, swap);
    // Sub-fields read before the failure keep their new values; nothing is rolled back.
    if (bytes < 0) return -1;
    used += bytes;
  }
  // Values of 4 and 1 bytes use 5 and are reported as 8, which keeps what follows on a multiple of
  // 4.
  return igRoundUp4(used);
}

int igCompoundMetaField::writeField(void* object, void* buffer, igDirectory* directory, bool swap) {
  // A compound that is not persistent itself writes nothing, whatever its sub-fields say.
  if (!_persistent) return 0;
  int used = 0;
  for (int i = 0; i < getSubFieldCount(); ++i) {
    igMetaField* field = getSubField(i);
    if (field->_persistent)
      used += field->writeRawFieldMem(field->getFieldAddress(object), at(buffer, used), directory, swap);
  }
  return igRoundUp4(used);
}

int igCompoundMetaField::writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) {
  // Adds up the bytes the sub-fields report, so gaps between them are not part of the result.
  // Unlike in writeField, sub-fields that are not persistent are written too.
  int sum = 0;
  for (int i = 0; i < getSubFieldCount(); ++i) {
    igMetaField* field = getSubField(i);
    sum += field->writeRawFieldMem(at(memory, field->_offset), at(buffer, field->_offset), directory, swap);
  }
  return sum;
}

int igCompoundMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  int sum = 0;
  for (int i = 0; i < getSubFieldCount(); ++i) {
    igMetaField* field = getSubField(i);
    // Reads from the same offset that the value has in memory, the counterpart of
    // writeRawFieldMem.
    const int bytes = field->readRawFieldMem(at(memory, field->_offset), at(buffer, field->_offset), directory, swap);
    if (bytes < 0) return -1;
    sum += bytes;
  }
  return sum;
}

void igCompoundMetaField::endianSwap(void* memory, int count) {
  // The sub-fields come from the record type, but the stride is this descriptor's own _size.
  igCompoundMetaField* type = recordType();
  for (int record = 0; record < count; ++record) {
    // With a _size of 16, record 2 starts at byte 32 and its sub-field at offset 12 is swapped at
    // byte 44.
    char* value = at(memory, record * _size);
    for (int i = 0; i < type->getSubFieldCount(); ++i) {
      igMetaField* field = type->getSubField(i);
      field->endianSwap(value + field->_offset, 1);
    }
  }
}

void igCompoundMetaField::endianSwapField(void* object) {
  for (int i = 0; i < getSubFieldCount(); ++i) getSubField(i)->endianSwapField(object);
}

// --- Text ----------------------------------------------------------------------------------------

int igCompoundMetaField::fromString(void* memory, const char* text, igDirectory* context) {
  if (!text || !*text) return 0;
  // This is the length of the whole text and is returned even when some tokens are left unused.
  const int length = static_cast<int>(std::strlen(text));
  // The tokens are cut out of a copy of the text.
  char* tokens = poolStrdup(text);
  if (!tokens) return 0;
  igCompoundMetaField* type = recordType();
  char* position = tokens;
  bool first = true;
  int next = 0;
  // Ends when the sub-fields or the tokens run out. For two sub-fields, "{ 5 7 }" skips the brace,
  // gives 5 to the first and 7 to the second, and never reaches the closing brace; with too few
  // tokens the remaining sub-fields are not touched.
  while (next < type->getSubFieldCount()) {
    while (isBlank(*position)) ++position;
    if (!*position) break;
    char* token = position;
    while (*position && !isBlank(*position)) ++position;
    // Cuts the token and steps past the cut. At the end of the text the position stays on the
    // terminator, where the next pass stops.
    if (*position) *position++ = '\0';
    // Only a brace standing alone as the first token is skipped; "{5" would go to the first
    // sub-field as it is.
    if (first && std::strcmp(token, "{") == 0) {
      first = false;
      continue;
    }
    first = false;
    igMetaField* field = type->getSubField(next++);
    field->fromString(at(memory, field->_offset), token, context);
  }
  poolFree(tokens);
  return length;
}

igStringRef igCompoundMetaField::toString(void* memory, igDirectory* context) {
  static const char kOpen[] = " {  ";
  static const char kClose[] = " } ";
  igCompoundMetaField* type = recordType();
  // With no sub-fields one slot is still requested below, so that null can only mean a failed
  // allocation.
  const int count = type->getSubFieldCount();
  // The sub-values' texts are kept until they are joined.
  auto* texts =
      static_cast<igStringRef*>(poolCalloc(static_cast<unsigned int>(count > 0 ? count : 1), sizeof(igStringRef)));
  if (!texts) return igStringRef();
  // Both sizeof values include a terminator, so the final one has its room. The texts "5" and "7"
  // give 5 + 4 + 2 + 2 = 13 bytes, and the joined text with its terminator needs 12.
  std::size_t length = sizeof kOpen + sizeof kClose;
  for (int i = 0; i < count; ++i) {
    igMetaField* field = type->getSubField(i);
    texts[i] = field->toString(at(memory, field->_offset), context);
    // Counts a missing text as empty plus one blank, exactly what the joining loop appends; the
    // two have to stay in step or the buffer overflows.
    length += (texts[i].getString() ? std::strlen(texts[i].getString()) : 0) + 1;
  }
  // Stays empty when the joined buffer cannot be allocated; the kept texts are released in either
  // case.
  igStringRef result;
  if (auto* joined = static_cast<char*>(poolMalloc(static_cast<unsigned int>(length)))) {
    std::strcpy(joined, kOpen);
    for (int i = 0; i < count; ++i) {
      if (const char* text = texts[i].getString()) std::strcat(joined, text);
      std::strcat(joined, " ");
    }
    std::strcat(joined, kClose);
    result.adopt(igInternShared(joined));
    poolFree(joined);
  }
  // The slots are plain pool memory for which no destructor runs, so each reference is released by
  // hand before the array is freed.
  for (int i = 0; i < count; ++i) texts[i].release();
  poolFree(texts);
  return result;
}

// --- Record classes -------------------------------------------------------------------------------

#define IG_DEFINE_RECORD_META(Class)                                                    \
  IG_DEFINE_META(Class, igCompoundMetaField, .initializer = &Class::createTypeInstance, \
                 .libraryGuard = &igCoreLibraryGuard)

// The macro registers createTypeInstance as the class initializer, so registration supplies the
// shared instance that recordType looks for. Offsets here are fixed for 4-byte pointers: 0 and 4
// fill the 8 bytes the class declares.
IG_DEFINE_RECORD_META(igDependencyMetaField)
const igCompoundMetaField::SubField igDependencyMetaField::kSubFields[2] = {
    {&igCreateMetaField<igRawRefMetaField>, "_before", 0},
    {&igCreateMetaField<igRawRefMetaField>, "_after", 4},
};

// Three integers and one object reference of 4 bytes each fill the declared 16 bytes.
IG_DEFINE_RECORD_META(igIGBMetaInfoStructMetaField)
const igCompoundMetaField::SubField igIGBMetaInfoStructMetaField::kSubFields[4] = {
    {&igCreateMetaField<igIntMetaField>, "_persistentCount", 0},
    {&igCreateMetaField<igIntMetaField>, "_constructCount", 4},
    {&igCreateMetaField<igIntMetaField>, "_resetCount", 8},
    {&igCreateMetaField<igObjectRefMetaField>, "_mfList", 12},
};

IG_DEFINE_RECORD_META(igMemoryDescriptorMetaField)
const igCompoundMetaField::SubField igMemoryDescriptorMetaField::kSubFields[1] = {
    {&igCreateMetaField<igUnsignedIntMetaField>, "_sizeAndStatus", 0},
};

// The last bool sits at byte 22, so the sub-fields end at 23 and one byte of padding completes the
// declared 24. A changed offset has to match the record's layout, and the array length here has to
// match the class declaration.
IG_DEFINE_RECORD_META(igStatisticDataMetaField)
const igCompoundMetaField::SubField igStatisticDataMetaField::kSubFields[7] = {
    {&igCreateMetaField<igLongMetaField>, "_initValue", 0},  {&igCreateMetaField<igRawRefMetaField>, "_value", 8},
    {&igCreateMetaField<igEnumMetaField>, "_group", 12},     {&igCreateMetaField<igIntMetaField>, "_enum", 16},
    {&igCreateMetaField<igBoolMetaField>, "_bPerFrame", 20}, {&igCreateMetaField<igBoolMetaField>, "_bMsecs", 21},
    {&igCreateMetaField<igBoolMetaField>, "_bAdditive", 22},
};

#undef IG_DEFINE_RECORD_META

}  // namespace Gap::Core
