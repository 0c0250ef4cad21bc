/*
 * Moves 4-byte pointers between memory and their binary and text forms, in which a pointer appears
 * as its index in a directory. Single fields and rows share writeReferences and readReferences:
 * the caller passes the element count and, for reading, the kind of entry it accepts. A target has
 * to be in the directory before its pointer is written; otherwise -1 is stored and the reference
 * reads back as null. Construction, release, comparison and printing take the holding object and
 * find the value through getFieldAddress, while the record and text operations take the address of
 * the value itself.
 */
#include "engine/core/object/igRefMetaField.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

uint32_t swapWord(uint32_t word) { return __builtin_bswap32(word); }

}  // namespace

IG_FIELDS(igRefMetaField) = {
    IG_FIELD(igBoolMetaField, _construct),
    IG_FIELD(igBoolMetaField, _destruct),
};

IG_DEFINE_BOOTSTRAP_META(igRefMetaField, igMetaField, .abstract = true, .fields = &igRefMetaField::_fields,
                         .libraryGuard = &igCoreLibraryGuard)

igRefMetaField* igRefMetaField::_typeInstance = nullptr;

// Unlike getClassTypeInstance, this does not register the class, so it answers null until the
// instance is set.
igMetaField* igRefMetaField::getTypeInstance() { return _typeInstance; }

igRefMetaField* igRefMetaField::getClassTypeInstance() {
  if (!_typeInstance) registerClass();
  return _typeInstance;
}

// Copies exactly 4 bytes, so the code depends on 32-bit pointers; memcpy also puts no alignment
// demand on `memory`.
void* igRefMetaField::pointerAt(const void* memory, int index) {
  void* pointer;
  std::memcpy(&pointer, static_cast<const char*>(memory) + 4 * index, 4);
  return pointer;
}

void igRefMetaField::setPointerAt(void* memory, int index, const void* pointer) {
  std::memcpy(static_cast<char*>(memory) + 4 * index, &pointer, 4);
}

// The largest row is 16383 pointers, or 65532 bytes; 16384 would need 65536, which no longer fits,
// and gives 0.
unsigned short igRefMetaField::referenceRowSize(int num) {
  return num > 0 && num < 65536 / 4 ? static_cast<unsigned short>(4 * num) : 0;
}

unsigned short igRefMetaField::getSize() { return 4; }

int igRefMetaField::getAlignment() { return 4; }

void igRefMetaField::constructField(void* object) { std::memset(getFieldAddress(object), 0, getSize()); }

// Clears the whole row but does nothing to the targets; `_destruct` is not consulted here.
void igRefMetaField::releaseField(void* object) { std::memset(getFieldAddress(object), 0, getSize()); }

void igRefMetaField::printField(void* object, int, const char* prefix) {
  const char* name = getFieldName();
  igStdOutPrintf("%s%s = %p\n", prefix ? prefix : "", name ? name : "", pointerAt(getFieldAddress(object), 0));
  igStdOutFlush();
}

// The subtraction is done unsigned, so it wraps instead of overflowing a signed int. Zero means
// equal, but the sign is no reliable order for addresses more than 2 GB apart. Only the first
// pointer is compared.
int igRefMetaField::differs(void* a, void* b) {
  const auto first = static_cast<int32_t>(reinterpret_cast<uintptr_t>(pointerAt(getFieldAddress(a), 0)));
  const auto second = static_cast<int32_t>(reinterpret_cast<uintptr_t>(pointerAt(getFieldAddress(b), 0)));
  return static_cast<int>(static_cast<uint32_t>(first) - static_cast<uint32_t>(second));
}

// --- Records ------------------------------------------------------------------------

int igRefMetaField::writeReferences(void* memory, void* buffer, igDirectory* directory, bool swap, int count) {
  // A null pointer gives -1 silently. A pointer without a directory entry is reported, yet -1 is
  // still written and the loop goes on, so the record keeps its length and the return value does
  // not reveal the failure.
  for (int i = 0; i < count; ++i) {
    void* pointer = pointerAt(memory, i);
    int32_t index = -1;
    if (directory && pointer) {
      igDirEntry* entry = directory->findEntry(pointer);
      index = entry ? entry->_index : -1;
      if (index < 0) {
        void* address = static_cast<char*>(memory) + 4 * i;
        const char* name = getFieldName();
        if (_parentMetaObject)
          igReportError(
              "%s->%s(%s)->writeRawFieldMem()%p[0] = %p,Not in directory\n"
              "Did you modify the object after adding it to the directory ?",
              _parentMetaObject->getName(), name ? name : "", getClassName(), address, pointer);
        else
          igReportError(
              "%s->writeRawFieldMem()%p[0] = %p,Not in directory\n"
              "Did you modify an object after adding it to the directory ?",
              getClassName(), address, pointer);
        index = -1;
      }
    }
    uint32_t word = static_cast<uint32_t>(index);
    // Index 5 becomes 0x05000000, while -1 has all bits set and is the same in both byte orders.
    if (swap) word = swapWord(word);
    std::memcpy(static_cast<char*>(buffer) + 4 * i, &word, 4);
  }
  return 4 * count;
}

int igRefMetaField::readReferences(void* memory, const void* buffer, igDirectory* directory, bool swap, int count,
                                   int wantedType) {
  for (int i = 0; i < count; ++i) {
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(buffer) + 4 * i, 4);
    if (swap) word = swapWord(word);
    const auto index = static_cast<int32_t>(word);
    void* pointer = nullptr;
    // -1 is the stored form of null and needs no lookup. Any other index outside the directory
    // also gives null, without a report.
    if (directory && index != -1) {
      // An index from a file is trusted only inside the directory.
      igDirEntry* entry = index >= 0 && index < directory->getEntryCount() ? directory->getEntry(index) : nullptr;
      if (entry && entry->_refType == wantedType)
        pointer = entry->_ref;
      else if (entry && (wantedType != igDirEntry::kRawRef || entry->_ref))
        // An index inside the directory that names the wrong kind of entry
        // would make the field treat a block as an object or the reverse,
        // or take an object or the file's bytes for a plain address (code,
        // say). An address has no entry a file can fill: a raw entry read
        // from a file holds none.
        igReportError("%s: directory entry %d is not of the kind the field refers to", getClassName(), index);
    }
    // Stored in every case, so a rejected index leaves null rather than the previous contents.
    setPointerAt(memory, i, pointer);
  }
  return 4 * count;
}

int igRefMetaField::writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) {
  return writeReferences(memory, buffer, directory, swap, 1);
}

// Accepts raw entries only; a class that refers to another kind of entry has to override this and
// pass its own kind.
int igRefMetaField::readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) {
  return readReferences(memory, buffer, directory, swap, 1, igDirEntry::kRawRef);
}

void igRefMetaField::endianSwap(void* memory, int count) {
  // `count` counts values, not words: two values of a 12-byte row make 2 * 3 = 6 words.
  const int words = count * (getSize() / 4);
  auto* bytes = static_cast<unsigned char*>(memory);
  for (int i = 0; i < words; ++i) {
    uint32_t word;
    std::memcpy(&word, bytes + 4 * i, 4);
    word = swapWord(word);
    std::memcpy(bytes + 4 * i, &word, 4);
  }
}

// --- Text -----------------------------------------------------------------------------

int igRefMetaField::fromString(void*, const char*, igDirectory*) { return 0; }

igStringRef igRefMetaField::toString(void*, igDirectory*) { return igStringRef(); }

// Builds the text in a temporary block sized beforehand, then interns it. An empty reference is
// the answer when the pool or the block is not available.
igStringRef igRefMetaField::toStringList(void* memory, int count, igDirectory* context, const char* prefix, int width) {
  if (!prefix) prefix = "";
  if (width == -1) width = static_cast<int>(std::strlen(prefix)) + 5;
  if (width < 0) width = 0;
  // Each element: the padded prefix, "{{ " or "{ ", and "Reference[ <index> ]".
  const std::size_t prefixLength = std::strlen(prefix);
  const std::size_t paddedLength =
      static_cast<std::size_t>(width) > prefixLength ? static_cast<std::size_t>(width) : prefixLength;
  // Per element, 3 covers "{{ " and 24 covers "Reference[ ", up to 10 digits and " ]", which is 23
  // at most; the final 1 is the terminator. With prefix "ab" and the default width of 7, two
  // elements take (7 + 3 + 24) * 2 + 1 = 69 bytes. The 64-bit product lets the check below catch
  // sizes an unsigned int cannot hold.
  const uint64_t size = (paddedLength + 3 + 24) * static_cast<uint64_t>(count > 0 ? count : 0) + 1;
  igMemoryPool* scratchPool = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  if (!scratchPool || size > 0xFFFFFFFFu) return igStringRef();
  auto* scratch = static_cast<char*>(scratchPool->malloc(static_cast<unsigned int>(size)));
  if (!scratch) return igStringRef();
  std::size_t used = 0;
  scratch[0] = '\0';
  for (int i = 0; i < count; ++i) {
    // A pointer without an entry, or a call without a directory, prints as index -1.
    igDirEntry* entry = context ? context->findEntry(pointerAt(memory, i)) : nullptr;
    const int index = entry ? entry->_index : -1;
    // The prefix left-aligned in `width` columns.
    used += std::snprintf(scratch + used, size - used, "%-*s", width, prefix);
    used += std::snprintf(scratch + used, size - used, i == 0 && count >= 2 ? "{{ " : "{ ");
    used += std::snprintf(scratch + used, size - used, "Reference[ %d ]", index < 0 ? -1 : index);
  }
  igStringRef result;
  // Interning reads the scratch text, so it has to come before the free.
  result.adopt(igInternShared(scratch));
  scratchPool->free(scratch);
  return result;
}

// For "{{ Reference[ 4 ]" the first search stops after the first brace, the second passes the
// other brace and stops after "[", and strtol reads 4. The next element's search starts right
// behind the digits. The result is the number of characters consumed up to there.
int igRefMetaField::fromStringList(const char* text, void* memory, int count, igDirectory* context) {
  const char* position = text;
  for (int i = 0; i < count; ++i) {
    void* pointer = nullptr;
    // Once a search fails, `position` stays null, so the remaining elements are set to null and
    // the function answers 0.
    position = position ? skipPast(position, '{') : nullptr;
    if (position && context) {
      position = skipPast(position, '[');
      if (position) {
        char* after;
        const long value = std::strtol(position, &after, 10);
        // strtol leaves `after` at the start when it finds no digits; that counts as -1 and gives
        // a null pointer without ending the parse.
        const int index = after == position ? -1 : static_cast<int>(value);
        position = after;
        if (index >= 0 && index < context->getEntryCount())
          if (igDirEntry* entry = context->getEntry(index)) pointer = entry->_ref;
      }
    }
    setPointerAt(memory, i, pointer);
  }
  return position ? static_cast<int>(position - text) : 0;
}

bool igRefMetaField::skipResetOnCreate() { return _construct; }

// Does nothing here, since a plain pointer holds no count; descriptors of counted targets override
// the pair.
void igRefMetaField::retainReference(void*) {}

void igRefMetaField::releaseReference(void*) {}

// The text must not be null. The stop bytes are tested before `c`, so searching for NUL itself
// answers null.
const char* igRefMetaField::skipPast(const char* text, char c) {
  for (const char* p = text;; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == 0 || byte == 0xFF) return nullptr;
    if (*p == c) return p + 1;
  }
}

}  // namespace Gap::Core
