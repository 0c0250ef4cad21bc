/*
 * Supplies the base behaviour of field descriptors, which work on the bytes found at their offset
 * inside an object. Resets, copies and comparisons are dispatched by a policy number to virtual
 * operations that handle plain bytes here and are overridden by kinds holding references or other
 * special values. File and text calls likewise find the field's address first and pass it to a
 * routine working on memory. All of this relies on _size, which allocateDefault and completeSetup
 * take from getSize, so a descriptor must be set up before its values are touched.
 */
#include "engine/core/object/igMetaField.h"

#include <cstring>

#include "engine/core/io/igFileAlignment.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igConstructionPlan.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// Copies the text with its terminator; answers the terminator's address.
char* appendText(char* end, const char* text) {
  // The caller provides room for every text plus one terminator. Since the answer is the
  // terminator's address, the next append overwrites it and calls can be chained.
  const std::size_t length = std::strlen(text);
  std::memcpy(end, text, length + 1);
  return end + length;
}

}  // namespace

// Where a field lies and what it points at is the class's business, not the
// file's: those fields are transient. Reset, deep copy and exact comparison
// default to method 0.
IG_FIELDS(igMetaField) = {
    IG_FIELD(igIntMetaField, _offset).transient(),
    IG_FIELD(igStringMetaField, _fieldName),
    IG_FIELD(igShortMetaField, _typeIndex).value(-1).transient(),
    IG_FIELD(igShortMetaField, _internalIndex).value(-1).transient(),
    IG_FIELD(igUnsignedShortMetaField, _size).transient(),
    // A copied descriptor shares the class that declares its field.
    IG_FIELD(igObjectRefMetaField, _parentMetaObject)
        .transient()
        .uncounted()
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits),
    IG_FIELD(igRawRefMetaField, _externalEnumStorage).transient().deepCopy(igMetaField::kCopyBits),
    IG_FIELD(igMemoryRefMetaField, _default).transient().destructed().releaseOnCopy(true).releaseOnReset(true),
    IG_FIELD(igCharMetaField, _resetMethod),
    IG_FIELD(igBoolMetaField, _isRunTime),
    IG_FIELD(igBoolMetaField, _persistent).value(true),
    IG_FIELD(igCharMetaField, _shallowCopyMethod).value(int8_t{igMetaField::kCopyBits}),
    IG_FIELD(igCharMetaField, _deepCopyMethod),
    IG_FIELD(igCharMetaField, _isAlikeExactlyMethod),
    IG_FIELD(igCharMetaField, _isAlikeDeepMethod).value(int8_t{igMetaField::kAlikeDeep}),
    IG_FIELD(igCharMetaField, _isAlikeShallowMethod).value(int8_t{igMetaField::kAlikeShallow}),
    IG_FIELD(igRawRefMetaField, _invarianceFunction).transient(),
};

IG_DEFINE_BOOTSTRAP_META(igMetaField, igObject, .abstract = true, .fields = &igMetaField::_fields)

__internalObjectList* igMetaField::_typeInstanceList = nullptr;
// An optional hook that completeSetup calls last, with the finished descriptor; null means no
// check.
igMetaField::SetupCheck igMetaField::_setupCheck = nullptr;

// --- Construction ----------------------------------------------------------------

igMetaField::igMetaField(const igMetaField& source)
    : igObject(source),
      _offset(source._offset),
      _fieldName(source._fieldName),
      _typeIndex(source._typeIndex),
      _internalIndex(source._internalIndex),
      _size(source._size),
      _parentMetaObject(source._parentMetaObject),
      _externalEnumStorage(source._externalEnumStorage),
      _default(nullptr),
      _resetMethod(source._resetMethod),
      _isRunTime(source._isRunTime),
      _persistent(source._persistent),
      _shallowCopyMethod(source._shallowCopyMethod),
      _deepCopyMethod(source._deepCopyMethod),
      _isAlikeExactlyMethod(source._isAlikeExactlyMethod),
      _isAlikeDeepMethod(source._isAlikeDeepMethod),
      _isAlikeShallowMethod(source._isAlikeShallowMethod),
      _invarianceFunction(source._invarianceFunction) {
  // The copy needs a block of its own because each descriptor frees its default when destroyed.
  // Only bytes are copied, so references inside the block are not counted here. If the allocation
  // fails, the copy's default stays null and resets write zeros.
  if (!source._default) return;
  _default = poolMalloc(_size);
  if (_default) std::memcpy(_default, source._default, _size);
}

void igMetaField::destroyWithoutMeta() {
  poolFree(_default);
  // The pointer is cleared at once so that the base class's teardown cannot meet a freed block.
  _default = nullptr;
  _fieldName.release();
  igObject::destroyWithoutMeta();
}

void igMetaField::userPostRead() {
  igObject::userPostRead();
  // The size and the default are transient, so a descriptor read from a file gets them rebuilt
  // here: the size from its kind, and a zeroed block when none large enough is held.
  allocateDefault();
}

// --- Value operations ------------------------------------------------------------

igMetaField* igMetaField::getTypeInstance() { return nullptr; }

// The source must hold at least _size bytes. They are copied as they are, without any reference
// counting.
void igMetaField::setValue(void* object, const void* source) { std::memcpy(getFieldAddress(object), source, _size); }

unsigned short igMetaField::getSize() { return 0; }

// The list routines step through memory by this amount, so a kind that packs several values into
// one field has to answer the size of one value.
unsigned short igMetaField::getElementSize() { return getSize(); }

int igMetaField::getComponentCount() { return 1; }

// Any answer up to 1, this one included, makes alignOffset leave the offset unchanged.
int igMetaField::getAlignment() { return -1; }

void igMetaField::resetFromDefault(void* object) {
  // Without a default block (its allocation failed) the field reads as the
  // zero default that a descriptor without a set default has.
  if (_default)
    std::memcpy(getFieldAddress(object), _default, _size);
  else
    std::memset(getFieldAddress(object), 0, _size);
}

void igMetaField::resetNothing(void*) {}

// The call is virtual, so a kind that overrides resetFromDefault is reset its own way under this
// policy too, unless it also overrides this method.
void igMetaField::resetFromDefaultBits(void* object) { resetFromDefault(object); }

void igMetaField::initializeField(void*) {}

void igMetaField::destructField(void*) {}

void igMetaField::constructField(void*) {}

void igMetaField::releaseField(void*) {}

void igMetaField::setDefault(const void* value) {
  // With a null value this only makes sure that a block exists: a default set earlier is kept if
  // its block is large enough, and a new block is zeroed.
  allocateDefault();
  if (value && _default) std::memcpy(_default, value, _size);
}

void igMetaField::copyDeep(void* destination, void* source) {
  std::memcpy(getFieldAddress(destination), getFieldAddress(source), _size);
}

void igMetaField::copyBits(void* destination, void* source) {
  // A pointer copied this way is not counted, which suits a field that does not own its target,
  // such as _parentMetaObject.
  std::memcpy(getFieldAddress(destination), getFieldAddress(source), _size);
}

void igMetaField::copyShallow(void* destination, void* source) {
  std::memcpy(getFieldAddress(destination), getFieldAddress(source), _size);
}

// The source is ignored and the field's own reset policy decides, so with kResetNothing the
// destination keeps its value.
void igMetaField::copyReset(void* destination, void*) { resetField(destination); }

void igMetaField::copyNothing(void*, void*) {}

void igMetaField::printField(void* object, int, const char* prefix) {
  const igStringRef text = toString(getFieldAddress(object), nullptr);
  const char* name = getFieldName();
  const char* value = text.getString();
  // Missing parts are printed as empty texts, since passing null for %s is undefined.
  igStdOutPrintf("%s%s = %s\n", prefix ? prefix : "", name ? name : "", value ? value : "");
  igStdOutFlush();
}

void igMetaField::traverseReferences(void*, igObject::FieldCallback, void*) {}

// Plain values add nothing to the directory; the answer only tells a persistent field (0) from one
// that is not (-1).
int igMetaField::collectReferences(void*, igDirectory*) { return _persistent ? 0 : -1; }

int igMetaField::differs(void* a, void* b) { return isAlikeExactlyField(a, b) ? 0 : 1; }

bool igMetaField::isAlikeExactly(void* a, void* b) {
  // The comparison is by bits: the floats 0.0 and -0.0 differ, and a NaN equals another with the
  // same bits.
  return std::memcmp(getFieldAddress(a), getFieldAddress(b), _size) == 0;
}

// Going through the virtual isAlikeExactly means that a kind overriding only that method changes
// the deep and shallow comparisons with it.
bool igMetaField::isAlikeDeep(void* a, void* b) { return isAlikeExactly(a, b); }

bool igMetaField::isAlikeShallow(void* a, void* b) { return isAlikeExactly(a, b); }

bool igMetaField::isAlikeAlways(void*, void*) { return true; }

// --- File records -------------------------------------------------------------------

int igMetaField::getFileSize(void*) { return !_persistent || _isRunTime ? 0 : igRoundUp4(_size); }

int igMetaField::readField(void* object, const void* buffer, igDirectory* directory, bool swap) {
  const int bytes = readRawFieldMem(getFieldAddress(object), buffer, directory, swap);
  // The failure is passed on before rounding, because rounding -1 up to a multiple of four would
  // give 0 and hide it. A value of 6 bytes advances the reader by 8.
  return bytes < 0 ? -1 : igRoundUp4(bytes);
}

int igMetaField::writeField(void* object, void* buffer, igDirectory* directory, bool swap) {
  if (!_persistent) return 0;
  return igRoundUp4(writeRawFieldMem(getFieldAddress(object), buffer, directory, swap));
}

int igMetaField::writeRawFieldMem(void* memory, void* buffer, igDirectory*, bool swap) {
  std::memcpy(buffer, memory, _size);
  // The swap is done in the buffer after the copy, so the live value keeps the machine's byte
  // order.
  if (swap) endianSwap(buffer, 1);
  return _size;
}

int igMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory*, bool swap) {
  std::memcpy(memory, buffer, _size);
  if (swap) endianSwap(memory, 1);
  return _size;
}

// Each value is reversed as one number of _size bytes: 12 34 56 78 becomes 78 56 34 12. A kind
// made of several numbers needs its own version, or their order would be reversed as well.
void igMetaField::endianSwap(void* memory, int count) {
  const int n = _size;
  if (n == 1) return;
  auto* bytes = static_cast<unsigned char*>(memory);
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < n / 2; ++j) {
      // For the second value of size 4 (i = 1), j = 0 pairs bytes 4 and 7, and j = 1 pairs 5 and
      // 6. With an odd size the middle byte stays in place.
      unsigned char& low = bytes[i * n + j];
      unsigned char& high = bytes[(i + 1) * n - 1 - j];
      const unsigned char kept = low;
      low = high;
      high = kept;
    }
}

void igMetaField::endianSwapField(void* object) { endianSwap(getFieldAddress(object), 1); }

// --- Text forms ---------------------------------------------------------------------

int igMetaField::setValueFromString(void* object, const char* text, igDirectory* context) {
  void* address = getFieldAddress(object);
  // 0 means that no text was consumed.
  return address ? fromString(address, text, context) : 0;
}

igStringRef igMetaField::getValueAsString(void* object, igDirectory* context) {
  return toString(getFieldAddress(object), context);
}

int igMetaField::fromString(void*, const char* text, igDirectory*) {
  // Nothing is parsed or stored; the whole text is reported as consumed. In fromStringList with
  // two values and the text "ab", the first call uses 2 characters, the second sees an empty text
  // and uses 0, and the list fails.
  return text ? static_cast<int>(std::strlen(text)) : 0;
}

igStringRef igMetaField::toString(void*, igDirectory*) {
  // The base class cannot read the value, so the field's name stands in for it; a missing or empty
  // name gives a null reference.
  const char* name = getFieldName();
  return name && *name ? igPooledString(name) : igStringRef();
}

igStringRef igMetaField::toStringList(void* memory, int count, igDirectory* context, const char*, int) {
  // Each value's text is kept until the texts are joined.
  igStringRef* texts = count > 0 ? static_cast<igStringRef*>(poolMalloc(count * sizeof(igStringRef))) : nullptr;
  // A count of 0 is not a failure: it goes on and joins nothing into an empty text.
  if (count > 0 && !texts) return igStringRef();
  std::size_t length = 0;
  auto* value = static_cast<char*>(memory);
  for (int i = 0; i < count; ++i, value += getElementSize()) {
    // The array is raw memory, so each reference is constructed in place. This pass also adds up
    // the lengths, so that the joined buffer is allocated once at its exact size.
    new (&texts[i]) igStringRef(toString(value, context));
    if (const char* text = texts[i].getString()) length += std::strlen(text);
  }
  igStringRef result;
  if (auto* joined = static_cast<char*>(poolMalloc(static_cast<unsigned int>(length + 1)))) {
    char* end = joined;
    // Texts are joined without a separator, so "ab" and "cd" give "abcd"; null texts are passed
    // over, as they were when measuring.
    for (int i = 0; i < count; ++i)
      if (const char* text = texts[i].getString()) end = appendText(end, text);
    *end = '\0';
    result = igPooledString(joined);
    poolFree(joined);
  }
  // poolFree returns memory without running destructors, so the references must be dropped by hand
  // first or their texts would stay counted.
  for (int i = 0; i < count; ++i) texts[i].~igStringRef();
  poolFree(texts);
  return result;
}

int igMetaField::fromStringList(const char* text, void* memory, int count, igDirectory* context) {
  int consumed = 0;
  auto* value = static_cast<char*>(memory);
  for (int i = 0; i < count; ++i, value += getElementSize()) {
    // Each value starts where the one before it stopped. A value that consumes nothing ends the
    // whole call with 0, and the values already parsed stay written.
    const int used = fromString(value, text + consumed, context);
    if (used == 0) return 0;
    consumed += used;
  }
  return consumed;
}

bool igMetaField::skipResetOnCreate() { return false; }

// --- Type instances -------------------------------------------------------------------

__internalObjectList* igMetaField::getTypeInstanceList() {
  // The list is created on first use; if that fails, the variable stays null and the next call
  // tries again.
  if (!_typeInstanceList)
    _typeInstanceList = __internalObjectList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleMetaData));
  return _typeInstanceList;
}

igMetaField* igMetaField::instantiateTypeInstance(igMetaObject* meta) {
  return static_cast<igMetaField*>(igMetaObject::createInstance(meta, igGetMemoryPool(kIGMemoryPoolHandleMetaData)));
}

void igMetaField::enterTypeInstance(igMetaField* instance) {
  __internalObjectList* list = getTypeInstanceList();
  const int index = list ? list->appendRetained(instance) : -1;
  // The list holds the instance from now on; without the list the variable
  // keeps the creation reference.
  if (index >= 0) instance->release();
  // The index must be stored before completeSetup runs, because that takes _typeIndex from the
  // type instance's _internalIndex. It is -1 when the instance could not be entered.
  instance->_internalIndex = static_cast<int16_t>(index);
  instance->completeSetup();
}

// --- Setup ------------------------------------------------------------------------------

void igMetaField::setFieldName(const igStringRef& name) { _fieldName = name; }

void igMetaField::setFieldNameText(const char* text) {
  // Bit 0 marks a static text, so a name at an odd address (string literals
  // have no alignment here) is pooled instead of being kept static.
  if (reinterpret_cast<uintptr_t>(text) & 1u)
    _fieldName = igPooledString(text);
  else
    _fieldName.set(text);
}

// Only places the descriptor and gives it a default block. The storage pointer is kept and written
// later by completeSetup, so it has to stay valid until then.
void igMetaField::setup(const char* name, igMetaField** storage, int offset, igMetaObject* declaringClass) {
  setFieldNameText(name);
  _externalEnumStorage = storage;
  _offset = offset;
  _parentMetaObject = declaringClass;
  allocateDefault();
}

void igMetaField::allocateDefault() {
  // Sizes and defaults are what construction plans are compiled from.
  igConstructionPlan::invalidate();
  // The size is refreshed even when the block is kept, which is why the plans are invalidated
  // before the early return.
  _size = getSize();
  // A block of 16 bytes serves a size of 12 and keeps its contents; a size of 20 replaces it with
  // a zeroed block, and the earlier default is lost.
  if (_default && igGetSize(_default) >= _size) return;
  poolFree(_default);
  _default = poolMalloc(_size);
  if (_default) std::memset(_default, 0, _size);
}

void igMetaField::completeSetup() {
  igMetaField* typeInstance = getTypeInstance();
  _typeIndex = typeInstance ? typeInstance->_internalIndex : -1;
  _size = getSize();
  // Null keeps a default that was set before this call, as long as its block is large enough.
  setDefault(nullptr);
  // The descriptor is published only after its index, size and default are in place, so whoever
  // reads the variable or runs the check sees a complete one.
  if (_externalEnumStorage) *_externalEnumStorage = this;
  if (_setupCheck) _setupCheck(this);
}

int igMetaField::getTypeIndex() {
  // The type instance may have had no index yet when this descriptor was set up, so -1 is looked
  // up again on each call until one is found.
  if (_typeIndex == -1)
    if (igMetaField* typeInstance = getTypeInstance()) _typeIndex = typeInstance->_internalIndex;
  return _typeIndex;
}

// --- Policy dispatch ----------------------------------------------------------------------

void igMetaField::resetField(void* object) {
  switch (_resetMethod) {
    case kResetFromDefault:
      resetFromDefault(object);
      break;
    case kResetFromDefaultBits:
      resetFromDefaultBits(object);
      break;
    case kResetNothing:
      resetNothing(object);
      break;
    // The policy is a stored field that files can carry, so an unknown number is tolerated and
    // leaves the object unchanged.
    default:
      break;
  }
}

void igMetaField::copyField(void* destination, void* source, int method) {
  // The method comes from the caller instead of being read here, so one descriptor can serve both
  // its shallow and its deep copy policy.
  switch (method) {
    case kCopyDeep:
      copyDeep(destination, source);
      break;
    case kCopyBits:
      copyBits(destination, source);
      break;
    case kCopyShallow:
      copyShallow(destination, source);
      break;
    case kCopyReset:
      copyReset(destination, source);
      break;
    case kCopyNothing:
      copyNothing(destination, source);
      break;
    default:
      break;
  }
}

bool igMetaField::isAlikeField(void* a, void* b, int method) {
  switch (method) {
    case kAlikeExactly:
      return isAlikeExactly(a, b);
    case kAlikeDeep:
      return isAlikeDeep(a, b);
    case kAlikeShallow:
      return isAlikeShallow(a, b);
    case kAlikeAlways:
      return isAlikeAlways(a, b);
    default:
      // An unknown method answers not alike, so that values nobody compared are not taken for
      // equal.
      return false;
  }
}

// --- Helpers ---------------------------------------------------------------------------------

int igMetaField::alignOffset(int offset) {
  const int alignment = getAlignment();
  if (alignment <= 1) return offset;
  // Rounds up to the next multiple: offset 10 with alignment 4 gives 13 / 4 * 4 = 12, and 12 stays
  // 12. The division also works for alignments that are not powers of two.
  return (offset + alignment - 1) / alignment * alignment;
}

int igMetaField::readFieldWithHeader(void* object, const void* entry, igDirectory* directory, bool swap) {
  const int bytes = readRawFieldMem(getFieldAddress(object), static_cast<const char*>(entry) + 4, directory, swap);
  // The 4 bytes skipped before the value count towards the entry: a 6-byte value makes 10, rounded
  // up to 12.
  return bytes < 0 ? -1 : igRoundUp4(bytes + 4);
}

void igMetaField::copyValueFrom(void* object, igMetaField* sourceField, void* sourceObject) {
  // The number of bytes is this field's _size, so the source field's value must be at least that
  // large.
  setValue(object, sourceField->getFieldAddress(sourceObject));
}

void igMetaField::callInvarianceFunction(void* userData) {
  // The offset, not the descriptor, is kept: it outlives a restart of the
  // Core. An unregistered class is looked up again on the next call.
  static int offset = -1;
  if (offset < 0) {
    igMetaObject* meta = getClassMeta();
    igMetaField* field = meta ? meta->getMetaFieldByName("_invarianceFunction") : nullptr;
    if (!field) return;
    offset = field->_offset;
  }
  void (*function)(void*);
  // The pointer is fetched from this descriptor's bytes at the registered offset; memcpy avoids
  // reading them through a pointer of another type.
  std::memcpy(&function, reinterpret_cast<const char*>(this) + offset, sizeof function);
  if (function) function(userData);
}

// The text belongs to the caller and lies in the given pool. A field _count at offset 16 of igFoo
// gives __MF_igFoo::_count; at offset 0 it gives __MF__count.
char* igMetaField::getUniqueName(igMemoryPool* pool) {
  if (!pool) return nullptr;
  static const char kPrefix[] = "__MF_";
  const char* name = getFieldName();
  if (!name) name = "";
  const char* className = nullptr;
  if (_offset > 0) {
    className = _parentMetaObject ? _parentMetaObject->getName() : nullptr;
    // A positive offset without a known class still gets the "::", with nothing before it.
    if (!className) className = "";
  }
  std::size_t length = std::strlen(kPrefix) + std::strlen(name);
  // The 2 is for the "::" and must match what is appended below, as the buffer has no spare room.
  if (className) length += std::strlen(className) + 2;
  auto* text = static_cast<char*>(pool->malloc(static_cast<unsigned int>(length + 1)));
  if (!text) return nullptr;
  char* end = appendText(text, kPrefix);
  if (className) end = appendText(appendText(end, className), "::");
  appendText(end, name);
  return text;
}

}  // namespace Gap::Core
