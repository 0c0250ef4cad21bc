// Class and field matching of IGB files: which registered class stands for
// each class a file names, and which field of it receives each value of the
// file's records. Fields are matched by position, never by name or type; the
// exact version check is what keeps the writer's and the reader's layouts
// alike. The section comes from the file, so every size, count and index in
// it is checked before anything behind it is read. Classes the program does
// not know are rebuilt in igIGBBlindClass.cpp, the cached field lists built
// in igIGBFileMetaInfo.cpp.
#include <cstring>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igShortListList.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

namespace {

// What the reader keeps of one record of the section.
struct FileClass {
  int stored;  // values its records hold
  int parent;  // class index, -1 for none
  int extra;   // stored fields the program class has beyond them
  int fields;  // the writer's fields that are not run-time, igObject's included
};

// Field numbers are 16-bit in the maps the records are read with.
constexpr int kMaxFieldNumber = 0x7FFF;

}  // namespace

int igIGBFile::countStoredFields(igMetaObject* meta) {
  int count = 0;
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (field->_persistent && !field->_isRunTime) ++count;
  }
  return count;
}

bool igIGBFile::matchMetaObjects() {
  const bool swap = _endianSwap;
  const bool withFields = _magicVersion >= 4;
  const int recordBytes = 4 * (withFields ? kMetaObjectRecordWords : 3);
  const int count = _metaObjectCount;
  const char* const buffer = _metaObjectBuffer;
  const char* const end = buffer + _metaObjectBufferSize;
  if (count < 0 || static_cast<int64_t>(count) * recordBytes > _metaObjectBufferSize)
    return malformed("%d classes do not fit the %d bytes of the class section", count, _metaObjectBufferSize);

  igMemoryPool* pool = getTemporaryMemoryPool();
  _metaObjectListInFile = igMetaObjectList::instantiateFromPool(pool);
  if (!_metaObjectListInFile) return false;
  if (withFields) {
    igObject::releaseIfSet(_metaFieldPerObjectIndices);
    _metaFieldPerObjectIndices = igShortListList::instantiateFromPool(pool);
    _recordFieldLists =
        static_cast<igRecordFieldList*>(igMallocFromPool(sizeof(igRecordFieldList) * (count ? count : 1), pool));
    if (!_metaFieldPerObjectIndices || !_recordFieldLists) return false;
    std::memset(_recordFieldLists, 0, sizeof(igRecordFieldList) * (count ? count : 1));
  }
  FileClass* classes = static_cast<FileClass*>(igMallocFromPool(sizeof(FileClass) * (count ? count : 1), pool));
  if (!classes) return false;

  bool matched = true;
  const char* name = buffer + static_cast<ptrdiff_t>(count) * recordBytes;
  for (int i = 0; i < count && matched; ++i) {
    const char* record = buffer + static_cast<ptrdiff_t>(i) * recordBytes;
    const int nameSize = loadWord(record, swap);
    const int major = loadWord(record + 4, swap);
    const int minor = loadWord(record + 8, swap);
    if (nameSize <= 0 || nameSize > end - name || !std::memchr(name, 0, nameSize)) {
      matched = malformed("the name of class %d does not lie in the class section", i);
      break;
    }
    const char* descriptors = name + nameSize;
    FileClass& fileClass = classes[i];
    fileClass = {0, -1, 0, 0};
    if (withFields) {
      fileClass.stored = loadWord(record + 12, swap);
      fileClass.parent = loadWord(record + 16, swap);
      fileClass.fields = loadWord(record + 20, swap);
      if (fileClass.stored < 0 || fileClass.stored > kMaxFieldNumber ||
          static_cast<int64_t>(fileClass.stored) * 2 * kFieldDescriptorShorts > end - descriptors) {
        matched = malformed("the field list of class %s does not lie in the class section", name);
        break;
      }
      // Parents come first, so every walk up the hierarchy ends.
      if (fileClass.parent < -1 || fileClass.parent >= i) {
        matched = malformed("class %s names parent %d", name, fileClass.parent);
        break;
      }
    }

    // A class unknown here, or registered with another version, cannot be
    // read; silently, as the file is simply not for this program.
    igMetaObject* meta = igMetaObject::findMetaObject(name);
    if (!meta && withFields && _blindObjects) {
      const FileClass* parent = fileClass.parent >= 0 ? &classes[fileClass.parent] : nullptr;
      meta = rebuildClass(name, major, minor, descriptors, fileClass.stored, fileClass.parent,
                          parent ? parent->fields : 0, parent ? parent->extra : 0);
    }
    if (!meta || (major == 0 ? 1 : major) != meta->_majorVersion || minor != meta->_minorVersion) {
      matched = false;
      break;
    }
    _metaObjectListInFile->append(meta);
    if (_metaObjectListInFile->getCount() != i + 1) {
      matched = false;
      break;
    }

    if (withFields) {
      const int stored = fileClass.stored;
      const int program = countStoredFields(meta);
      fileClass.extra = program > stored ? program - stored : 0;
      if (stored + fileClass.extra > kMaxFieldNumber) {
        matched = malformed("class %s has too many fields", name);
        break;
      }
      igShortList* map = igShortList::instantiateFromPool(pool);
      if (!map || map->setCount(stored, igShortList::kElementSize) != 0) {
        igObject::releaseIfSet(map);
        matched = false;
        break;
      }
      auto* numbers = static_cast<int16_t*>(map->getData());
      for (int j = 0; j < stored; ++j) {
        // The value's class is the first ancestor (from the file's hierarchy)
        // holding no more than j values; the values after that ancestor's
        // move by the fields the program's ancestor has in addition.
        int ancestor = fileClass.parent;
        while (ancestor >= 0 && classes[ancestor].stored > j) ancestor = classes[ancestor].parent;
        const int shift = fileClass.extra != 0 && ancestor >= 0 ? classes[ancestor].extra : 0;
        numbers[j] = static_cast<int16_t>(j + shift);
      }
      _metaFieldPerObjectIndices->append(map);
      map->release();
      _recordFieldLists[i] = {numbers, stored};
      name = descriptors + static_cast<ptrdiff_t>(stored) * 2 * kFieldDescriptorShorts;
    } else {
      name = descriptors;
    }
  }
  igFree(classes);
  _readClassCount = matched ? count : 0;
  // The cache needs the field maps, which files before version 4 lack:
  // those read without it.
  if (matched && withFields && _cacheMetaInfo) matched = buildMetaInfo();
  return matched;
}

}  // namespace Gap::Core
