// Object records of IGB files: the record framing around the fields, which
// the field descriptors write and read one by one. Records come from files,
// so every size, count and index they hold is checked against the bytes
// present before anything is read behind it.
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igFileAlignment.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igRecordFieldList.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/object/igWriteAsDefault.h"

namespace Gap::Core {

namespace {

// Set by igObject::failRecordRead while a record's userPostRead runs; reads
// happen on one thread per directory, but two directories may be read on
// two threads.
thread_local bool recordReadFailed = false;

// The record's post-read step; false when it found the data unusable, and
// then the directory being read is marked failed.
bool finishRead(igObject* object, igDirectory* file) {
  recordReadFailed = false;
  object->userPostRead();
  if (!recordReadFailed) return true;
  recordReadFailed = false;
  if (file) file->markReadFailed();
  return false;
}

constexpr int kHeaderBytes = 8;
constexpr int kOldHeaderBytes = 12;
constexpr int kFieldHeaderBytes = 4;

int32_t readWord(const void* at, bool swap) {
  uint32_t word;
  std::memcpy(&word, at, 4);
  return static_cast<int32_t>(swap ? __builtin_bswap32(word) : word);
}

void writeWord(void* at, int32_t value, bool swap) {
  const auto word = static_cast<uint32_t>(value);
  const uint32_t stored = swap ? __builtin_bswap32(word) : word;
  std::memcpy(at, &stored, 4);
}

int16_t readHalf(const void* at, bool swap) {
  uint16_t half;
  std::memcpy(&half, at, 2);
  return static_cast<int16_t>(swap ? __builtin_bswap16(half) : half);
}

// The class whose fields are written: the object's own, or the one its
// class's write proxy names (applied to the object's memory).
igMetaObject* writeMetaOf(igObject* object) {
  igMetaObject* meta = object->getMeta();
  if (meta && meta->_writeProxy)
    if (igMetaObject* proxy = meta->_writeProxy()) return proxy;
  return meta;
}

bool isStored(igMetaField* field) { return field->_persistent && !field->_isRunTime; }

// The classes' write rules, by their meta-object variables: those outlive
// every Core start, so an entry never names a meta object that has gone.
std::vector<std::pair<igMetaObject**, igWriteAsDefaultRule>>& writeAsDefaultRules() {
  static std::vector<std::pair<igMetaObject**, igWriteAsDefaultRule>> rules;
  return rules;
}

// Writes the field's default in place of its value: from a copy of the
// object's bytes holding the default, so the object itself never changes.
int writeDefaultField(igObject* object, igMetaField* field, void* buffer, igDirectory* directory, bool swap) {
  const std::size_t end = static_cast<std::size_t>(field->_offset) + field->_size;
  std::vector<char> copy(end);
  std::memcpy(copy.data(), object, end);
  if (field->_default)
    std::memcpy(copy.data() + field->_offset, field->_default, field->_size);
  else
    std::memset(copy.data() + field->_offset, 0, field->_size);
  return field->writeField(copy.data(), buffer, directory, swap);
}

// A field the record does not hold gets the value it has at creation. A
// reference created with its holder keeps what initialisation made.
void giveInitialValue(igObject* object, igMetaField* field) {
  field->initializeField(object);
  auto* reference = igFieldAs<igRefMetaField>(field);
  if (!reference || !reference->_construct) field->resetField(object);
}

// The record's header words, checked: a size that covers the header and
// lies within the bytes present.
bool readHeader(const void* record, int available, int headerBytes, bool swap, int32_t* classIndex, int32_t* size) {
  if (!record || available < headerBytes) return false;
  *classIndex = readWord(record, swap);
  *size = readWord(static_cast<const char*>(record) + 4, swap);
  return *size >= headerBytes && *size <= available;
}

// Reads one field with `read` when `need` bytes are left, and answers
// whether it consumed a sane number of them; `position` moves past it. A
// field not read gets its initial value; a field whose own read failed is
// left as its descriptor left it.
template <class Read>
bool readOneField(igObject* object, igMetaField* field, int need, int size, int* position, Read read) {
  const int left = size - *position;
  if (need > left) {
    giveInitialValue(object, field);
    return false;
  }
  const int used = read();
  if (used < 0 || used > left) return false;
  *position += used;
  return true;
}

}  // namespace

// --- Writing -------------------------------------------------------------------------------

void igSetWriteAsDefaultRule(igMetaObject** variable, igWriteAsDefaultRule rule) {
  for (auto& entry : writeAsDefaultRules()) {
    if (entry.first == variable) {
      entry.second = rule;
      return;
    }
  }
  writeAsDefaultRules().emplace_back(variable, rule);
}

bool igIsWrittenAsDefault(igObject* object, igMetaField* field) {
  const auto& rules = writeAsDefaultRules();
  if (rules.empty() || !object || !field) return false;
  for (igMetaObject* meta = object->getMeta(); meta; meta = meta->_parent)
    for (const auto& entry : rules)
      if (*entry.first == meta) return entry.second(object, field);
  return false;
}

int igMetaObject::getFileMetaIndex(igMetaObjectList* list, igMetaObject* meta) {
  if (!list || !meta) return -1;
  const int found = list->indexOf(meta);
  if (found >= 0) return found;
  // Missing ancestors go first, so that each class follows its parent.
  if (meta->_parent && getFileMetaIndex(list, meta->_parent) < 0) return -1;
  const int index = list->getCount();
  list->append(meta);
  return list->getCount() > index ? index : -1;
}

int igObject::getRecordSize() {
  igMetaObject* meta = writeMetaOf(this);
  if (!meta || !meta->_persistent) return 0;
  int size = kHeaderBytes;
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i)
    size += meta->getMetaField(i)->getFileSize(this);
  return size;
}

int igObject::writeRecord(void* out, igDirectory* directory, igMetaObjectList* metaList, bool swap) {
  igMetaObject* own = getMeta();
  if (!own || !own->_persistent) return 0;
  userPreWrite();
  igMetaObject* meta = writeMetaOf(this);
  // A write class without records has a size of 0: the caller made no room.
  const int size = getRecordSize();
  if (size == 0) return 0;
  auto* bytes = static_cast<char*>(out);
  // Padding behind the fields is not left to whatever the buffer held.
  std::memset(bytes, 0, size);
  writeWord(bytes, metaList ? igMetaObject::getFileMetaIndex(metaList, meta) : 0, swap);
  writeWord(bytes + 4, size, swap);
  int position = kHeaderBytes;
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (!isStored(field)) continue;
    if (igIsWrittenAsDefault(this, field))
      position += writeDefaultField(this, field, bytes + position, directory, swap);
    else
      position += field->writeField(this, bytes + position, directory, swap);
  }
  return size;
}

// --- Reading -------------------------------------------------------------------------------

void igObject::failRecordRead() { recordReadFailed = true; }

int igObject::readRecord(const void* record, int available, igDirectory* file, const igRecordFieldList* fieldLists,
                         int classCount, bool swap) {
  igMetaObject* meta = getMeta();
  if (!meta || !meta->_persistent) return 0;
  const int first = igMetaObject::getObjectFieldCount();
  const int fieldCount = meta->getMetaFieldCount();
  int32_t classIndex = 0;
  int32_t size = 0;
  bool sound = readHeader(record, available, kHeaderBytes, swap, &classIndex, &size) && fieldLists && classIndex >= 0 &&
               classIndex < classCount;
  const igRecordFieldList* wanted = sound ? &fieldLists[classIndex] : nullptr;
  // -1: a number that no field reaches (the first field is number 0).
  auto wantedAt = [wanted](int n) { return wanted && wanted->numbers && n < wanted->count ? wanted->numbers[n] : -1; };
  const char* bytes = static_cast<const char*>(record);
  int next = 0;
  int number = -1;
  int position = kHeaderBytes;
  for (int i = first; i < fieldCount; ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (isStored(field)) ++number;
    if (!sound || !isStored(field) || number != wantedAt(next)) {
      giveInitialValue(this, field);
      continue;
    }
    sound = readOneField(this, field, field->getFileSize(this), size, &position,
                         [&] { return field->readField(this, bytes + position, file, swap); });
    ++next;
  }
  if (!sound) return -1;
  return finishRead(this, file) ? size : -1;
}

int igObject::readRecordCached(const void* record, int available, igDirectory* file, igMetaField* const* fields,
                               int persistentCount, int constructCount, int resetCount, bool swap) {
  igMetaObject* meta = getMeta();
  if (!meta || !meta->_persistent) return 0;
  int32_t classIndex = 0;
  int32_t size = 0;
  bool sound = readHeader(record, available, kHeaderBytes, swap, &classIndex, &size);
  const char* bytes = static_cast<const char*>(record);
  int position = kHeaderBytes;
  for (int k = 0; k < persistentCount; ++k) {
    igMetaField* field = fields[k];
    if (!sound) {
      giveInitialValue(this, field);
      continue;
    }
    sound = readOneField(this, field, field->getFileSize(this), size, &position,
                         [&] { return field->readField(this, bytes + position, file, swap); });
  }
  // The fields created with their object keep what that made; the others
  // are reset (both as a record without them gives them).
  for (int k = persistentCount; k < persistentCount + constructCount + resetCount; ++k)
    giveInitialValue(this, fields[k]);
  if (!sound) return -1;
  return finishRead(this, file) ? size : -1;
}

int igObject::readRecordWithFieldHeaders(const void* record, int available, igDirectory* file, bool swap) {
  igMetaObject* meta = getMeta();
  if (!meta || !meta->_persistent) return 0;
  const int first = igMetaObject::getObjectFieldCount();
  const int fieldCount = meta->getMetaFieldCount();
  int32_t classIndex = 0;
  int32_t size = 0;
  int32_t storedCount = 0;
  bool sound = readHeader(record, available, kOldHeaderBytes, swap, &classIndex, &size);
  if (sound) {
    storedCount = readWord(static_cast<const char*>(record) + 8, swap);
    // Each stored field takes at least its 4-byte header.
    sound = storedCount >= 0 && storedCount <= (size - kOldHeaderBytes) / kFieldHeaderBytes;
  }
  const char* bytes = static_cast<const char*>(record);
  int runTimeSeen = 0;
  int consumed = 0;
  int position = kOldHeaderBytes;
  for (int i = first; i < fieldCount; ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (field->_isRunTime) ++runTimeSeen;
    if (!sound || field->_isRunTime || consumed >= storedCount) {
      giveInitialValue(this, field);
      continue;
    }
    if (size - position < kFieldHeaderBytes) {
      sound = false;
      giveInitialValue(this, field);
      continue;
    }
    const int16_t storedNumber = readHalf(bytes + position, swap);
    if (i - runTimeSeen < storedNumber) {
      giveInitialValue(this, field);
      continue;
    }
    sound = readOneField(this, field, igRoundUp4(kFieldHeaderBytes + field->_size), size, &position,
                         [&] { return field->readFieldWithHeader(this, bytes + position, file, swap); });
    ++consumed;
  }
  if (!sound) return -1;
  return finishRead(this, file) ? size : -1;
}

}  // namespace Gap::Core
