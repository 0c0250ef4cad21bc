/*
 * Turns a description of an IGB file into bytes, runs the reader on such bytes, and measures what
 * a read leaves behind. A test fills the vectors of an igIGBBuilder, bytes() lays them out as the
 * chosen version orders its sections, and igReadIGBBytes serves the result to readFile as a memory
 * file. The classes have to be registered before a builder is made, because its constructor copies
 * versions and field counts from the live meta objects. Counts, sizes and indices are written as
 * given, so a test can make them disagree on purpose.
 */
#include "tests/engine/core/io/igIGBReadTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igCoreState.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"

namespace Gap::Core::testing {

namespace {

void putWord(std::string& out, int32_t value, bool swap) {
  char bytes[4];
  igIGBFile::storeWord(bytes, value, swap);
  out.append(bytes, 4);
}

void putShort(std::string& out, int16_t value, bool swap) {
  char bytes[2];
  igIGBFile::storeShort(bytes, value, swap);
  out.append(bytes, 2);
}

// Each record is its class index, its size and its words. The size covers the two leading words,
// so three words give 8 + 4 * 3 = 20. With cruft, four zero bytes follow each record that its own
// size leaves out, although the section size in the header includes them.
std::string records(const std::vector<igIGBBuilder::Record>& list, bool swap, bool cruft) {
  std::string out;
  for (const igIGBBuilder::Record& record : list) {
    putWord(out, record.classIndex, swap);
    const int32_t size = 8 + 4 * static_cast<int32_t>(record.words.size());
    putWord(out, record.sizeOverride >= 0 ? record.sizeOverride : size, swap);
    for (int32_t word : record.words) putWord(out, word, swap);
    if (cruft) out.append(4, '\0');
  }
  return out;
}

// The total counts its own 12-byte head: the single name "ab" has one size word and three text
// bytes, so 12 + 4 + 3 = 19. An empty list is still written, as the words 12, 1, 0.
std::string nameList(const std::vector<std::string>& names, bool swap) {
  std::string sizes;
  std::string texts;
  for (const std::string& name : names) {
    putWord(sizes, static_cast<int32_t>(name.size() + 1), swap);
    texts += name;
    texts += '\0';
  }
  std::string out;
  putWord(out, static_cast<int32_t>(12 + sizes.size() + texts.size()), swap);
  putWord(out, 1, swap);
  putWord(out, static_cast<int32_t>(names.size()), swap);
  return out + sizes + texts;
}

}  // namespace

IG_FIELDS(igIGBMatchBase) = {
    IG_FIELD(igIntMetaField, _a).value(11),
    IG_FIELD(igIntMetaField, _b).value(12),
};
IG_DEFINE_META(igIGBMatchBase, igObject, .fields = &igIGBMatchBase::_fields)

IG_FIELDS(igIGBMatchChild) = {
    IG_FIELD(igIntMetaField, _c).value(13),
    IG_FIELD(igIntMetaField, _d).value(14),
};
IG_DEFINE_META(igIGBMatchChild, igIGBMatchBase, .fields = &igIGBMatchChild::_fields)

void igStartIGBReadModel() {
  igStartIGBWriteModel();
  // The write model is started on each call, but these classes are registered once per process,
  // however many tests ask for them.
  static bool registered = false;
  if (registered) return;
  registered = true;
  igIGBMatchBase::registerClass();
  igIGBMatchChild::registerClass();
  igMemoryFile::registerClass();
  igNamedObjectInfo::registerClass();
}

igIGBBuilder::igIGBBuilder() {
  // The order of these five calls must match kObject to kMemoryDirEntry (0 to 4), which serve both
  // as parent indices here and as the class indices of entry records.
  addProgramClass("igObject", -1);
  addProgramClass("igNamedObject", kObject);
  addProgramClass("igDirEntry", kNamedObject);
  addProgramClass("igObjectDirEntry", kDirEntry);
  addProgramClass("igMemoryDirEntry", kDirEntry);
  // Names are kept in the order of the program's own list, so the position typeIndexOf finds is
  // also the type's index in the written file.
  __internalObjectList* types = igMetaField::getTypeInstanceList();
  for (int i = 0; i < types->getCount(); ++i) typeNames.push_back(types->get(i)->getMeta()->getName());
}

int igIGBBuilder::addProgramClass(const char* name, int parent) {
  igMetaObject* meta = igMetaObject::findMetaObject(name);
  Class added{name, 1, 0, 0, parent, 0};
  // A name the program does not know is still added, as version 1.0 with no fields, which lets a
  // test put an unknown class in a file.
  if (meta) {
    added.major = meta->_majorVersion;
    added.minor = meta->_minorVersion;
    added.stored = igIGBFile::countStoredFields(meta);
    added.fields = meta->getNonRunTimeFieldCount();
  }
  classes.push_back(added);
  return static_cast<int>(classes.size()) - 1;
}

int igIGBBuilder::addString(const std::string& text) {
  strings.push_back(text);
  // bytes() looks up nullStrings by the index of the string, so both vectors must grow together.
  // To store a null string, set its flag afterwards.
  nullStrings.push_back(false);
  return static_cast<int>(strings.size()) - 1;
}

void igIGBBuilder::addObjectEntry(int objectClass, int poolHandle, int name) {
  entries.push_back({kObjectDirEntry, {name, objectClass, poolHandle}});
}

void igIGBBuilder::addMemoryEntry(int size, int typeIndex, bool counted, int alignment, int poolHandle) {
  // The bool takes the first byte of its word.
  int32_t flag = 0;
  const char one = counted ? 1 : 0;
  std::memcpy(&flag, &one, 1);
  entries.push_back({kMemoryDirEntry, {-1, size, typeIndex, flag, alignment, poolHandle}});
  // Only the count is kept here. The block's contents have to be appended to `memory` separately,
  // in the order of the entries.
  ++memoryCount;
}

int igIGBBuilder::typeIndexOf(const char* name) const {
  for (std::size_t i = 0; i < typeNames.size(); ++i)
    if (typeNames[i] == name) return static_cast<int>(i);
  return -1;
}

// The sections are built first and joined last, because the header at the front holds their sizes.
// The version decides the layout: from 3 the field types come before the classes, from 4 classes
// carry field descriptors, from 5 the info place comes before the objects, and from 8 there is a
// string table.
std::string igIGBBuilder::bytes(bool swap) const {
  const bool withFields = version >= 4;
  std::string stringTable;
  if (version >= 8) {
    std::string items;
    for (std::size_t i = 0; i < strings.size(); ++i) {
      if (nullStrings[i]) {
        // A null string is a zero size with no text, while an empty string has size 1 for its
        // terminator.
        putWord(items, 0, swap);
        continue;
      }
      putWord(items, static_cast<int32_t>(strings[i].size() + 1), swap);
      items += strings[i];
      items += '\0';
    }
    putWord(stringTable, static_cast<int32_t>(8 + items.size()), swap);
    putWord(stringTable, static_cast<int32_t>(strings.size()), swap);
    stringTable += items;
  }
  std::string types;
  std::string typeTexts;
  for (const std::string& name : typeNames) {
    putWord(types, static_cast<int32_t>(name.size() + 1), swap);
    putWord(types, 1, swap);
    putWord(types, 0, swap);
    typeTexts += name;
    typeTexts += '\0';
  }
  types += typeTexts;
  std::string metaObjects;
  std::string metaTexts;
  for (const Class& c : classes) {
    const int nameSize = igIGBFile::metaObjectNameSize(c.name.c_str());
    for (int32_t word : {nameSize, c.major, c.minor}) putWord(metaObjects, word, swap);
    if (withFields)
      for (int32_t word : {c.stored, c.parent, c.fields}) putWord(metaObjects, word, swap);
    metaTexts += c.name;
    // The name size comes from metaObjectNameSize and may exceed the text, so zeros fill the rest.
    // It must not be less than the name's length, or the unsigned subtraction would wrap.
    metaTexts.append(nameSize - c.name.size(), '\0');
    // Explicit shorts win over an explicit count, and that wins over `stored`. The made-up
    // descriptors are type 0, internal index j and size 4.
    if (withFields && !c.descriptorShorts.empty())
      for (int16_t half : c.descriptorShorts) putShort(metaTexts, half, swap);
    else if (withFields)
      for (int j = 0; j < (c.descriptors >= 0 ? c.descriptors : c.stored); ++j) {
        putShort(metaTexts, 0, swap);
        putShort(metaTexts, static_cast<int16_t>(j), swap);
        putShort(metaTexts, 4, swap);
      }
  }
  metaObjects += metaTexts;
  const std::string entrySection = records(entries, swap, version == 1);
  const std::string objectSection = records(objects, swap, false);

  // The flags share one word with the version number. Sharing has no switch of its own: a
  // non-empty entryIndex turns it on.
  uint32_t versionWord = static_cast<uint32_t>(version);
  if (info) versionWord |= igIGBFile::kHasInfo;
  if (external) versionWord |= igIGBFile::kHasExternal;
  if (!entryIndex.empty()) versionWord |= igIGBFile::kSharedEntries;
  if (poolNames) versionWord |= igIGBFile::kHasMemoryPoolNames;
  std::string out;
  // Each section has its size before its count. The string table, name lists and entry index are
  // absent here because they carry their own sizes.
  for (int32_t word :
       {static_cast<int32_t>(entrySection.size()), static_cast<int32_t>(entries.size()),
        static_cast<int32_t>(metaObjects.size()), static_cast<int32_t>(classes.size()),
        static_cast<int32_t>(objectSection.size()), static_cast<int32_t>(objects.size()),
        static_cast<int32_t>(memory.size()), memoryCount, static_cast<int32_t>(types.size()),
        static_cast<int32_t>(typeNames.size()), igIGBFile::kMagicCookie, static_cast<int32_t>(versionWord)})
    putWord(out, word, swap);
  out += stringTable;
  std::string late;  // what older versions put after the memory section
  if (version >= 3) {
    out += types;
    out += nameList({}, swap);
  } else {
    late += types;
  }
  out += metaObjects;
  if (external) out += nameList(externals, swap);
  if (poolNames) {
    std::string texts;
    for (const std::string& name : pools) {
      texts += name;
      texts += '\0';
    }
    // Pool names have no size words, only terminators: "a" and "bc" give 8 + 2 + 3 = 13.
    putWord(out, static_cast<int32_t>(8 + texts.size()), swap);
    putWord(out, static_cast<int32_t>(pools.size()), swap);
    out += texts;
  }
  out += entrySection;
  if (!entryIndex.empty()) {
    // Positions are two bytes each, so three of them give 8 + 2 * 3 = 14, with no padding after an
    // odd count.
    putWord(out, static_cast<int32_t>(8 + 2 * entryIndex.size()), swap);
    putWord(out, static_cast<int32_t>(entryIndex.size()), swap);
    for (int16_t position : entryIndex) putShort(out, position, swap);
  }
  std::string place;
  if (info) putWord(place, infoPlace, swap);
  if (version >= 5) out += place;
  out += objectSection;
  out += memory;
  out += late;
  if (version < 5) out += place;
  return out;
}

int32_t igShortWord(int16_t value, bool swap) {
  char bytes[4] = {};
  igIGBFile::storeShort(bytes, value, swap);
  int32_t word;
  std::memcpy(&word, bytes, 4);
  // Loading with the same swap cancels the one putWord applies later, so the two bytes reach the
  // file in front. On a little-endian host 5 becomes the word 5 unswapped and 0x00050000 swapped,
  // which is written as 00 05 00 00.
  return igIGBFile::loadWord(&word, swap);
}

// Records here start with a count of fields, then hold a tag and a value for each, the tag being
// the field's internal index. The tags depend on `swap`, so bytes() must be called with the same
// value.
igIGBBuilder igVersion3File(bool swap) {
  auto tag = [swap](igMetaObject* meta, const char* field) {
    return igShortWord(meta->getMetaFieldByName(field)->_internalIndex, swap);
  };
  igIGBBuilder file;
  file.version = 3;
  const int base = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
  igMetaObject* entryMeta = igObjectDirEntry::getClassMeta();
  file.entries.push_back({igIGBBuilder::kObjectDirEntry,
                          {2, tag(entryMeta, "_typeMetaIndex"), base, tag(entryMeta, "_memoryPoolHandle"), -1}});
  file.objects.push_back({base, {1, tag(igIGBMatchBase::getClassMeta(), "_b"), 22}});
  return file;
}

igIGBFile* igReadIGBBytes(const std::string& bytes, int* result, const char* name) {
  igMemoryFile::registerMemoryFile(name, const_cast<char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
  auto* file = igMemoryFile::instantiateFromPool(nullptr);
  igIGBFile* directory = igIGBFile::instantiateFromPool(nullptr);
  file->setFileName(name);
  if (file->open(igFile::kReadBinary) == 0) {
    // The directory only borrows the file during the read. Its pointer is cleared before the file
    // is released below, so the returned directory does not refer to it.
    directory->_file = file;
    *result = directory->readFile(nullptr);
    directory->_file = nullptr;
    file->close();
  } else {
    *result = -2;
  }
  file->release();
  igMemoryFile::unregisterMemoryFile(name);
  return directory;
}

igFootprint igTakeFootprint() {
  igFootprint now;
  now.objects = igCoreState::_objectsAlive;
  // Several handles may lead to the same pool, so each pool is counted once, at its first handle.
  // That keeps the order stable, and a pool that appears later changes the vector's length and
  // fails the comparison.
  std::set<igMemoryPool*> seen;
  igMemoryPoolContext* context = igGetCurrentMemoryPoolContext();
  for (int handle = 0; context && handle < igMemoryPoolContext::kSlotCount; ++handle) {
    igMemoryPool* pool = context->hasMemoryPool(handle) ? context->getMemoryPool(handle) : nullptr;
    if (pool && seen.insert(pool).second) now.pools.push_back(pool->getNetAllocated());
  }
  return now;
}

void igExpectFootprint(const igFootprint& start) {
  const igFootprint now = igTakeFootprint();
  EXPECT_EQ(now.objects, start.objects) << "live objects";
  EXPECT_EQ(now.pools, start.pools) << "bytes held by each pool";
}

}  // namespace Gap::Core::testing
