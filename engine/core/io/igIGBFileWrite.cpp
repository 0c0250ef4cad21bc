// The IGB writer: every section is built in memory first (sizing and
// numbering everything), then the header and the sections are written in
// file order, and last the memory blocks stream through one transfer buffer.
//
// Every write is checked: a write that comes up short fails the whole
// writeFile with a report, so that an incomplete file is never reported as
// written.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/io/igDirEntry.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igFileAlignment.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/__internalNonRefCountedObjectList.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"

namespace Gap::Core {

namespace {

// Turns a directory of entries into an IGB file, with writeFile running the steps in a fixed
// order. Entries are first sorted, numbered and measured, because every later section is allocated
// from those counts and the header repeats them. Entries are then stored either one per slot or,
// when sharing is on, as a list of distinct entries plus an index from slots to entries. The
// section buffers, counts and places live in members between the steps, and releaseWriteState
// drops the temporary ones whether or not the write succeeded. Failures while writing are
// remembered in _writeFailed, which stops the steps that follow.
constexpr int kSectionAlignment = 16;
// Used when neither _forceChunkSize nor the file gives a positive chunk size; writeMemoryEntries
// still lowers it to the size of the memory blocks.
constexpr int kDefaultWriteChunkSize = 1048576;

const char* textOf(const char* text) { return text ? text : ""; }
// Counts the closing zero, so "ab" takes 3 bytes and a null text takes 1, the same as an empty
// one.
int sizeWithZero(const char* text) { return static_cast<int>(std::strlen(textOf(text))) + 1; }

// Both passes of buildMetaObjects depend on this rule: the fields measured in the first must be
// the ones described in the second, or the descriptors would not fit the buffer.
bool isStored(igMetaField* field) { return field->_persistent && !field->_isRunTime; }

// Appends `meta` and its registered descendants, each class before its
// children and the children of a class in the order of their names: the
// order in which classes happen to register differs between programs and
// builds, and must not reach the file.
void appendWithDescendants(igMetaObjectList* list, igMetaObject* meta) {
  igMetaObject::getFileMetaIndex(list, meta);
  std::vector<igMetaObject*> children;
  for (int i = 0; i < meta->getChildCount(); ++i)
    if (igMetaObject* child = meta->getChild(i)) children.push_back(child);
  // Names are compared through textOf, so a class without a name sorts first instead of passing a
  // null pointer to strcmp.
  std::sort(children.begin(), children.end(), [](igMetaObject* a, igMetaObject* b) {
    return std::strcmp(textOf(a->getName()), textOf(b->getName())) < 0;
  });
  for (igMetaObject* child : children) appendWithDescendants(list, child);
}

// Writes a name list section {total, 1, count, sizes..., names...} into a
// new buffer of `*size` bytes.
template <class NameAt>
char* buildNameList(igIGBFile* file, int count, NameAt nameAt, bool swap, int* size,
                    char* (*allocate)(igIGBFile*, int)) {
  // The names "ab" and null need 12 bytes of header, 8 bytes of sizes and 3 + 1 bytes of text, so
  // total is 24. The total includes its own word.
  int total = 4 * (igIGBFile::kNameListHeaderWords + count);
  for (int i = 0; i < count; ++i) total += sizeWithZero(nameAt(i));
  char* buffer = allocate(file, total);
  if (!buffer) return nullptr;
  igIGBFile::storeWord(buffer, total, swap);
  igIGBFile::storeWord(buffer + 4, 1, swap);
  igIGBFile::storeWord(buffer + 8, count, swap);
  char* sizes = buffer + 12;
  // The texts start right after the last size word. They are packed without padding, so a reader
  // finds name i only by adding up the sizes before it.
  char* names = sizes + 4 * count;
  for (int i = 0; i < count; ++i) {
    const int length = sizeWithZero(nameAt(i));
    igIGBFile::storeWord(sizes + 4 * i, length, swap);
    std::memcpy(names, textOf(nameAt(i)), static_cast<std::size_t>(length));
    names += length;
  }
  *size = total;
  return buffer;
}

}  // namespace

// --- Buffers ---------------------------------------------------------------------------

char* igIGBFile::allocateSection(int size) {
  // The temporary pool must stay the same until freeSection, which asks for it again to give the
  // block back. A missing pool fails without a report, while a refused allocation is reported.
  igMemoryPool* pool = getTemporaryMemoryPool();
  if (!pool || size < 0) return nullptr;
  // A zero-sized section still gets a block, so that "no buffer" means failure.
  auto* buffer =
      static_cast<char*>(pool->mallocAligned(static_cast<unsigned int>(size > 0 ? size : 4), kSectionAlignment));
  if (!buffer) igReportError("igIGBFile::writeFile(%s) - no memory for a section of %d bytes", textOf(getName()), size);
  return buffer;
}

// Takes the pointer by reference and clears it, so a second call does nothing. writeSections
// relies on this when it frees the external directory names early and releaseWriteState later
// frees them again.
void igIGBFile::freeSection(char*& buffer) {
  if (!buffer) return;
  if (igMemoryPool* pool = getTemporaryMemoryPool()) pool->free(buffer);
  buffer = nullptr;
}

// Sends bytes to the file and compares the count written with the count asked for. An empty piece
// succeeds without touching the file, and a missing file counts as -1 written, hence as a failure.
// Only the first failure is reported; _writeFailed then stays set until the next writeFile clears
// it.
bool igIGBFile::writeBytes(const void* bytes, int size) {
  if (size <= 0) return true;
  const int written = _file ? _file->write(bytes, 1, size) : -1;
  if (written == size) return true;
  if (!_writeFailed)
    igReportError("igIGBFile::writeFile(%s) - wrote %d of %d bytes; the file is incomplete",
                  textOf(_file ? _file->getFileName() : nullptr), written < 0 ? 0 : written, size);
  _writeFailed = true;
  return false;
}

// --- The write ---------------------------------------------------------------------------

int igIGBFile::writeFile(const char* name) {
  // State left by an earlier write must go first: a stale _writeFailed would make
  // writeMemoryEntries skip its entries and writeSections return false even if every write
  // succeeded.
  _writeFailed = false;
  _writeTransfer = nullptr;
  _writeTransferSize = 0;
  if (igCoreState* state = igCoreState::getInstance())
    if (igRegistry* core = state->_registry) {
      // The local starts with the present setting, which is also passed along in the call, and
      // whatever it holds afterwards becomes the setting.
      bool force = _forceWriteMemoryPoolInfoFromMetaState;
      core->getBoolValue(igRegistry::kCoreSection, "forceWriteMemoryPoolInfoFromMetaState", force,
                         _forceWriteMemoryPoolInfoFromMetaState, false);
      _forceWriteMemoryPoolInfoFromMetaState = force;
    }
  if (!openForWrite(name)) return 0;

  // Entries are found by binary search on their addresses (the info list's
  // below, every reference later): a directory read from a file holds them in
  // the file's order, which the new objects' addresses need not follow.
  sortEntriesByAddress();
  // The info list has to become an entry before anything is checked, numbered or measured, so that
  // it passes through the same steps as the other objects.
  collectInfoList();
  // No section has been built at this point, so ending the write only has to close a file that was
  // opened here.
  if (!holdsNoRunTimeObject()) {
    finishWrite();
    return 0;
  }
  setConversionFields();
  bool built = buildMetaObjectList();
  // Numbering comes before the strings are collected, and both come before computeSizes. Each
  // later step runs only while built is true, so no builder works on the missing result of a
  // failed one.
  if (built) {
    prepareEntries();
    addEntryStrings();
    built = buildMemoryPoolNames();
  }
  if (built) {
    computeSizes();
    built = buildMetaObjects() && buildMetaFields() && buildAlignments() && buildExternalDirectories();
  }
  // The shared path depends on its order: shareEntries makes the unique list, buildSharedEntries
  // writes records in that order, and buildEntryIndex stores positions in it.
  if (built) built = _sharingState ? shareEntries() && buildSharedEntries() && buildEntryIndex() : buildEntries();
  if (built) built = buildObjects();
  // The header needs the final sizes and counts of the built sections, so it cannot be written
  // until every builder has succeeded.
  const bool written = built && writeHeader() && writeSections();
  finishWrite();
  releaseWriteState();
  if (!written) return 0;
  // Runs only after a complete write, once the file has been closed if it was opened here and the
  // temporary buffers are gone.
  if (_autoWriteFilePostProcessState) finishLoad();
  return getEntryCount();
}

// Uses a file that is already set, or opens one under the given name. Only in the second case is
// _autoOpened set, which is what later lets finishWrite close and release the file; a file
// supplied from outside stays open. Without a file and without a name there is nothing to write
// to, and the call fails.
bool igIGBFile::openForWrite(const char* name) {
  if (!_file) {
    if (!name) return false;
    _file = igFile::instantiateFromPool(getTemporaryMemoryPool());
    if (!_file) return false;
    _file->setFileName(name);
    if (_file->open(igFile::kWriteBinary) != 0) {
      // A file that did not open is dropped at once, so that the next attempt does not take it for
      // one supplied from outside.
      igObject::releaseIfSet(_file);
      _file = nullptr;
      return false;
    }
    _autoOpened = 1;
  }
  nameAfterFile(name ? name : _file->getFileName());
  _file->setOpenMode(igFile::kWriteBinary);
  return true;
}

// Sets _hasInfo, which decides both the header flag and whether the place is written at all. The
// place is provisional, since prepareEntries looks it up again; -1 stands for no info list.
void igIGBFile::collectInfoList() {
  _hasInfo = _infoList && _infoList->getCount() > 0;
  _infoListPlace = _hasInfo ? addObject(_infoList) : -1;
}

// Looks at the class of each object held by an object entry and refuses the write at the first one
// that is run time only. Other kinds of entry are passed over, because their reference is not an
// igObject and the cast below would be wrong for them. Empty slots and null references are
// accepted.
bool igIGBFile::holdsNoRunTimeObject() {
  const int refs = _refList ? std::min(getCount(), _refList->getCount()) : getCount();
  for (int i = 0; i < refs; ++i) {
    igDirEntry* entry = getEntry(i);
    if (!entry || !entry->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<igObject*>(getRef(i));
    igMetaObject* meta = object ? object->getMeta() : nullptr;
    if (meta && meta->isRunTimeOnly()) {
      igReportError("igIGBFile::writeFile(%s) - entry %d is a %s, which is made at run time only and never stored",
                    textOf(getName()), i, meta->getName());
      return false;
    }
  }
  return true;
}

// Orders the slots by the address each one refers to, with null entries and null references first
// as address 0. Without _refList the address is in the entry itself; with it, the addresses come
// from that list, since shareEntries clears the reference in the entries it merges. Equal
// addresses keep their relative order.
void igIGBFile::sortEntriesByAddress() {
  auto** entries = static_cast<igDirEntry**>(getData());
  if (!_refList) {
    std::stable_sort(entries, entries + getCount(), [](igDirEntry* a, igDirEntry* b) {
      return reinterpret_cast<uintptr_t>(a ? a->_ref : nullptr) < reinterpret_cast<uintptr_t>(b ? b->_ref : nullptr);
    });
    return;
  }
  // A sharing directory keeps each slot's reference in `_refList`; one read
  // from a file has them in the file's order, and findEntry searches them by
  // address: each slot moves with its reference.
  void** refs = static_cast<void**>(_refList->getData());
  // Only slots present in both lists are moved; slots beyond the shorter one stay where they are.
  const int count = std::min(getCount(), _refList->getCount());
  auto address = [refs](int i) { return reinterpret_cast<uintptr_t>(refs[i]); };
  std::vector<int> order(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  // Slot numbers are sorted rather than the slots, so one order can be applied to both lists.
  // References 0x30, 0x10, 0x20 give the order 1, 2, 0: new slot 0 takes the entry and reference
  // of old slot 1.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return address(a) < address(b); });
  // Copies are needed because the loop overwrites slots that later turns still have to read.
  const std::vector<igDirEntry*> oldEntries(entries, entries + count);
  const std::vector<void*> oldRefs(refs, refs + count);
  for (int i = 0; i < count; ++i) {
    entries[i] = oldEntries[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    refs[i] = oldRefs[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
  }
}

bool igIGBFile::buildMetaObjectList() {
  igObject::releaseIfSet(_metaObjectListInFile);
  _metaObjectListInFile = igMetaObjectList::instantiateFromPool(getTemporaryMemoryPool());
  if (!_metaObjectListInFile) return false;
  // Starts the list with the entry classes, so they take its first places whatever else is added
  // before buildMetaObjects writes it out.
  appendWithDescendants(_metaObjectListInFile, igDirEntry::getClassMeta());
  return true;
}

void igIGBFile::prepareEntries() {
  // The count is read again on each turn, so an entry appended while another is being prepared
  // would still get its number and its own prepareWrite.
  for (int i = 0; i < getCount(); ++i)
    if (igDirEntry* entry = getEntry(i)) {
      entry->_index = i;
      entry->prepareWrite();
    }
  // Sorting may have moved the info list from the place addObject gave it.
  if (_hasInfo)
    if (igDirEntry* entry = findEntry(_infoList)) _infoListPlace = entry->_index;
}

// Walks the string fields of the entry objects themselves, not those of the objects they refer to,
// and lets each field hand its text to this directory. It must run before writeStringTable, which
// writes the strings the directory holds at that time.
void igIGBFile::addEntryStrings() {
  igMetaObject* stringType = igStringMetaField::getClassMeta();
  for (int i = 0; i < getCount(); ++i) {
    igDirEntry* entry = getEntry(i);
    igMetaObject* meta = entry ? entry->getMeta() : nullptr;
    if (!meta) continue;
    for (int f = 0; f < meta->getMetaFieldCount(); ++f) {
      igMetaField* field = meta->getMetaField(f);
      if (field->isOfType(stringType)) field->collectReferences(entry, this);
    }
  }
}

// Builds {total, count, names...}. Unlike the other name lists it has no sizes, so a reader must
// walk from one closing zero to the next. Every slot of the context gets a name, an empty one if
// it has none or if there is no context, so that the position of a name is its handle.
bool igIGBFile::buildMemoryPoolNames() {
  if (!_useMemoryPoolAssignmentsState) return true;
  igMemoryPoolContext* context = _memoryPoolContext ? _memoryPoolContext : igGetCurrentMemoryPoolContext();
  const int count = igMemoryPoolContext::kSlotCount;
  auto nameOf = [context](int handle) { return context ? context->getName(handle) : nullptr; };
  int total = 4 * kTwoWordHeader;
  for (int h = 0; h < count; ++h) total += sizeWithZero(nameOf(h));
  igMemoryPool* pool = getTemporaryMemoryPool();
  _memoryPoolNameBuffer = pool ? static_cast<char*>(pool->malloc(static_cast<unsigned int>(total))) : nullptr;
  if (!_memoryPoolNameBuffer) return false;
  storeWord(_memoryPoolNameBuffer, total, _endianSwap);
  storeWord(_memoryPoolNameBuffer + 4, count, _endianSwap);
  char* names = _memoryPoolNameBuffer + 8;
  for (int h = 0; h < count; ++h) {
    const int length = sizeWithZero(nameOf(h));
    std::memcpy(names, textOf(nameOf(h)), static_cast<std::size_t>(length));
    names += length;
  }
  _memoryPoolNameBufferSize = total;
  return true;
}

// Lets each entry count its share of the object and memory sections. The totals are cleared first,
// as they may still hold the values of an earlier read or write. They are binding afterwards:
// buildObjects allocates exactly _objectBufferSize, and writeMemoryEntries compares the bytes it
// copied with _memoryRefBufferSize.
void igIGBFile::computeSizes() {
  _objectCount = 0;
  _memoryRefCount = 0;
  _objectBufferSize = 0;
  _memoryRefBufferSize = 0;
  for (int i = 0; i < getCount(); ++i)
    if (igDirEntry* entry = getEntry(i)) entry->countForWrite(this);
}

// Writes one fixed record per class, followed by a tail with each class's name and the descriptors
// of its stored fields, in the order of the records. A first pass measures the whole section, and
// the second fills it through two places, records and tail, that move forward independently.
bool igIGBFile::buildMetaObjects() {
  igMetaObjectList* list = _metaObjectListInFile;
  const int count = list->getCount();
  const int firstStored = igMetaObject::getObjectFieldCount();
  int total = 4 * kMetaObjectRecordWords * count;
  for (int c = 0; c < count; ++c) {
    auto* meta = static_cast<igMetaObject*>(list->get(c));
    int stored = 0;
    for (int i = firstStored; i < meta->getMetaFieldCount(); ++i) stored += isStored(meta->getMetaField(i)) ? 1 : 0;
    total += metaObjectNameSize(meta->getName()) + 2 * kFieldDescriptorShorts * stored;
  }
  _metaObjectBuffer = allocateSection(total);
  if (!_metaObjectBuffer) return false;
  char* records = _metaObjectBuffer;
  char* tail = _metaObjectBuffer + 4 * kMetaObjectRecordWords * count;
  for (int c = 0; c < count; ++c) {
    auto* meta = static_cast<igMetaObject*>(list->get(c));
    int stored = 0;
    int notRunTime = 0;
    // Counts from field 0, unlike the measuring pass: the last word of the record covers every
    // field that is not run time only, while stored covers just those that get a descriptor.
    // Fields below firstStored therefore count in notRunTime alone.
    for (int i = 0; i < meta->getMetaFieldCount(); ++i) {
      igMetaField* field = meta->getMetaField(i);
      if (field->_isRunTime) continue;
      ++notRunTime;
      if (i >= firstStored && field->_persistent) ++stored;
    }
    const int nameSize = metaObjectNameSize(meta->getName());
    // The parent is given as its position in this same list, or -1 for a class without one, so
    // positions must not change once records are being written.
    const int32_t record[kMetaObjectRecordWords] = {
        nameSize,  meta->_majorVersion, meta->_minorVersion, stored, meta->_parent ? list->indexOf(meta->_parent) : -1,
        notRunTime};
    for (int w = 0; w < kMetaObjectRecordWords; ++w) storeWord(records + 4 * w, record[w], _endianSwap);
    records += 4 * kMetaObjectRecordWords;
    const std::size_t length = std::strlen(textOf(meta->getName()));
    std::memcpy(tail, textOf(meta->getName()), length);
    // The zero and, for an odd length, one padding byte.
    std::memset(tail + length, 0, static_cast<std::size_t>(nameSize) - length);
    tail += nameSize;
    for (int i = firstStored; i < meta->getMetaFieldCount(); ++i) {
      igMetaField* field = meta->getMetaField(i);
      if (!isStored(field)) continue;
      // A descriptor is three shorts: type index at byte 0, internal index at 2 and size at 4. The
      // tail then moves by the same amount per field that the first pass added to total.
      storeShort(tail, static_cast<int16_t>(field->getTypeIndex()), _endianSwap);
      storeShort(tail + 2, field->_internalIndex, _endianSwap);
      storeShort(tail + 4, static_cast<int16_t>(field->_size), _endianSwap);
      tail += 2 * kFieldDescriptorShorts;
    }
  }
  _metaObjectCount = count;
  _metaObjectBufferSize = total;
  return true;
}

// Lists the field types as records of {name length, major version, minor version}, followed by the
// packed names. A type without an instance or class keeps its record, with length 1 and versions
// 0, so the types after it hold their positions; record 2 is at byte 24 in any case.
bool igIGBFile::buildMetaFields() {
  __internalObjectList* types = igMetaField::getTypeInstanceList();
  const int count = types ? types->getCount() : 0;
  auto classOf = [types](int k) { return types->get(k) ? types->get(k)->getMeta() : nullptr; };
  int total = 4 * kMetaFieldRecordWords * count;
  for (int k = 0; k < count; ++k) total += sizeWithZero(classOf(k) ? classOf(k)->getName() : nullptr);
  _mfBuf = allocateSection(total);
  if (!_mfBuf) return false;
  char* names = _mfBuf + 4 * kMetaFieldRecordWords * count;
  for (int k = 0; k < count; ++k) {
    igMetaObject* meta = classOf(k);
    const char* name = meta ? meta->getName() : nullptr;
    const int length = sizeWithZero(name);
    storeWord(_mfBuf + 12 * k, length, _endianSwap);
    storeWord(_mfBuf + 12 * k + 4, meta ? meta->_majorVersion : 0, _endianSwap);
    storeWord(_mfBuf + 12 * k + 8, meta ? meta->_minorVersion : 0, _endianSwap);
    std::memcpy(names, textOf(name), static_cast<std::size_t>(length));
    names += length;
  }
  _metaFieldCount = count;
  _metaFieldBufferSize = total;
  return true;
}

bool igIGBFile::buildAlignments() {
  // The resource manager's alignment names; the reader maps them back to
  // its own values (memory entries hold indices into this list).
  igResource* resource = igResource::getInstance();
  igStringObjList* names = resource ? resource->_alignmentStrings : nullptr;
  // No resource manager or no names gives a count of 0, and the section is still written with just
  // its header. No header flag covers this section, so a reader has to find it there.
  _alignmentCount = names ? names->getCount() : 0;
  _alignmentBuffer = buildNameList(
      this, _alignmentCount,
      [names](int i) -> const char* {
        auto* name = static_cast<igStringObj*>(names->get(i));
        return name ? name->getText() : nullptr;
      },
      _endianSwap, &_alignmentBufferSize, [](igIGBFile* file, int size) { return file->allocateSection(size); });
  return _alignmentBuffer != nullptr;
}

bool igIGBFile::buildExternalDirectories() {
  // An empty list leaves out the whole section, unlike the alignments. _hasExternal must be set
  // before the header is written, as the flag there is how a reader knows whether to expect the
  // names.
  _hasExternal = _externalDirectoryList && _externalDirectoryList->getCount() > 0;
  if (!_hasExternal) return true;
  igDirectoryList* list = _externalDirectoryList;
  _externalDirectoryBuffer = buildNameList(
      this, list->getCount(),
      [list](int i) -> const char* {
        auto* directory = static_cast<igDirectory*>(list->get(i));
        return directory ? directory->getName() : nullptr;
      },
      _endianSwap, &_externalDirectoryBufferSize,
      [](igIGBFile* file, int size) { return file->allocateSection(size); });
  return _externalDirectoryBuffer != nullptr;
}

// --- Entries -----------------------------------------------------------------------------

bool igIGBFile::shareEntries() {
  igMemoryPool* pool = getTemporaryMemoryPool();
  igObject::releaseIfSet(_uniqueEntryList);
  _uniqueEntryList = igDirectory::instantiateFromPool(pool);
  if (!_uniqueEntryList) return false;
  // The unique list is kept in the order of the entry objects' addresses.
  auto addUnique = [this](igDirEntry* entry) {
    auto** unique = static_cast<igDirEntry**>(_uniqueEntryList->getData());
    const int count = _uniqueEntryList->getCount();
    // The binary search finds either the entry itself, already listed, or the place where it
    // belongs. Inserting there keeps the list sorted, which the search in buildEntryIndex also
    // needs.
    const int at = static_cast<int>(std::lower_bound(unique, unique + count, entry) - unique);
    if (at < count && unique[at] == entry) return;
    igObject* element = entry;
    // The list's hold is taken before the insertion, since the element goes in as a bare pointer;
    // if the insertion fails, that hold is given back.
    _uniqueEntryList->retainRange(0, 1, &element);
    if (_uniqueEntryList->insertAt(at, 1, &element) != 0) entry->release();
  };
  if (_refList) {
    // Shared before (by an earlier write, or when the directory was read):
    // the slots already hold the merged entries.
    for (int i = 0; i < getCount(); ++i)
      if (auto* entry = static_cast<igDirEntry*>(get(i))) addUnique(entry);
    _sharedEntries = true;
    return true;
  }
  _refList = igPointerList::instantiateFromPool(pool);
  igObject::releaseIfSet(_entryPool);
  _entryPool = igObjectList::instantiateFromPool(pool);
  if (!_refList || !_entryPool || _refList->setCount(getCount(), 4) != 0) return false;
  void** refs = static_cast<void**>(_refList->getData());
  for (int i = 0; i < getCount(); ++i) {
    auto* entry = static_cast<igDirEntry*>(get(i));
    if (!entry) continue;
    // An entry goes into the unique list only if findSharedEntry answers with the entry itself. A
    // duplicate gets another entry as the answer, and its slot is pointed there at the end of this
    // turn.
    if (entry->findSharedEntry(this) == entry) addUnique(entry);
    void* ref = entry->_ref;
    // The reference is saved in _refList and retained before the entry's own is cleared. In the
    // other order the slot could lose its object, as nothing else here records which one it was.
    refs[i] = ref;
    entry->retainSharedRef(ref);
    entry->setRef(nullptr);
    entry->_index = i;
    set(i, entry->findSharedEntry(this));
  }
  _sharedEntries = true;
  return true;
}

// Writes one record for each distinct entry, in the order of the unique list. That list must not
// change before buildEntryIndex, whose stored positions are the positions of these records. The
// result is false if the records did not take exactly the measured size.
bool igIGBFile::buildSharedEntries() {
  const int count = _uniqueEntryList->getCount();
  int total = 0;
  for (int i = 0; i < count; ++i) total += static_cast<igDirEntry*>(_uniqueEntryList->get(i))->getRecordSize();
  _dirBuf = allocateSection(total);
  if (!_dirBuf) return false;
  int place = 0;
  for (int i = 0; i < count; ++i) {
    auto* entry = static_cast<igDirEntry*>(_uniqueEntryList->get(i));
    place += entry->writeRecord(_dirBuf + place, this, _metaObjectListInFile, _endianSwap);
  }
  _entryCount = count;
  _entryBufferSize = total;
  return place == total;
}

// Stores for each slot the position of its entry in the unique list. With unique entries A, B and
// slots B, A, B the shorts are 1, 0, 1, and the section takes 8 + 2 * 3 = 14 bytes.
bool igIGBFile::buildEntryIndex() {
  const int slots = getCount();
  const int uniqueCount = _uniqueEntryList->getCount();
  // Positions are stored as shorts.
  if (uniqueCount > 0x7FFF) {
    igReportError("igIGBFile::writeFile(%s) - %d distinct entries do not fit the entry index", textOf(getName()),
                  uniqueCount);
    return false;
  }
  _indexBufferSize = 4 * kTwoWordHeader + 2 * slots;
  _indexBuffer = allocateSection(_indexBufferSize);
  if (!_indexBuffer) return false;
  storeWord(_indexBuffer, _indexBufferSize, _endianSwap);
  storeWord(_indexBuffer + 4, slots, _endianSwap);
  auto** unique = static_cast<igDirEntry**>(_uniqueEntryList->getData());
  for (int i = 0; i < slots; ++i) {
    auto* entry = static_cast<igDirEntry*>(get(i));
    const int at = static_cast<int>(std::lower_bound(unique, unique + uniqueCount, entry) - unique);
    // lower_bound gives the first place not below the entry, even if the entry is not there, so
    // the match has to be checked before the position is stored.
    if (at >= uniqueCount || unique[at] != entry) return false;
    storeShort(_indexBuffer + 8 + 2 * i, static_cast<int16_t>(at), _endianSwap);
  }
  return true;
}

bool igIGBFile::buildEntries() {
  const int count = getCount();
  int total = 0;
  for (int i = 0; i < count; ++i) total += getEntry(i)->getRecordSize();
  _dirBuf = allocateSection(total);
  if (!_dirBuf) return false;
  int place = 0;
  for (int i = 0; i < count; ++i)
    place += getEntry(i)->writeRecord(_dirBuf + place, this, _metaObjectListInFile, _endianSwap);
  _entryCount = count;
  _entryBufferSize = total;
  // Without sharing there is no index section; clearing the size removes what an earlier shared
  // read or write left in it.
  _indexBufferSize = 0;
  return place == total;
}

// Each entry appends its object record at _objectBufferPlace and moves it on, so the records
// follow the slot order. The final place must meet the end that computeSizes predicted, because
// the header gives that size to the reader.
bool igIGBFile::buildObjects() {
  _objBuf = allocateSection(_objectBufferSize);
  if (!_objBuf) return false;
  _objectBufferPlace = _objBuf;
  for (int i = 0; i < getCount(); ++i)
    if (igDirEntry* entry = getEntry(i)) entry->writeRefData(this);
  if (_objectBufferPlace == _objBuf + _objectBufferSize) return true;
  // An object whose record changed size between sizing and writing.
  igReportError("igIGBFile::writeFile(%s) - the object records take %d bytes, %d were counted", textOf(getName()),
                static_cast<int>(_objectBufferPlace - _objBuf), _objectBufferSize);
  return false;
}

// --- Writing the sections ------------------------------------------------------------------

bool igIGBFile::writeHeader() {
  // Always the layout this writer produces, also for a directory read from
  // an older file (whose version `_magicVersion` then holds).
  uint32_t version = static_cast<uint32_t>(kWrittenVersion);
  // Each flag announces an optional section, and writeSections tests the same four members. The
  // two must agree, or a reader would take the bytes of one section for another.
  if (_hasInfo) version |= kHasInfo;
  if (_hasExternal) version |= kHasExternal;
  if (_sharingState) version |= kSharedEntries;
  if (_useMemoryPoolAssignmentsState) version |= kHasMemoryPoolNames;
  int32_t words[kHeaderWords];
  words[kEntryBufferSizeWord] = _entryBufferSize;
  words[kEntryCountWord] = _entryCount;
  words[kMetaObjectBufferSizeWord] = _metaObjectBufferSize;
  words[kMetaObjectCountWord] = _metaObjectCount;
  words[kObjectBufferSizeWord] = _objectBufferSize;
  words[kObjectCountWord] = _objectCount;
  words[kMemoryRefBufferSizeWord] = _memoryRefBufferSize;
  words[kMemoryRefCountWord] = _memoryRefCount;
  words[kMetaFieldBufferSizeWord] = _metaFieldBufferSize;
  words[kMetaFieldCountWord] = _metaFieldCount;
  words[kMagicCookieWord] = _magicCookie;
  words[kVersionWord] = static_cast<int32_t>(version);
  char bytes[kHeaderBytes];
  // Every word goes through storeWord, the cookie and version included, so the whole header has
  // one byte order.
  for (int w = 0; w < kHeaderWords; ++w) storeWord(bytes + 4 * w, words[w], _endianSwap);
  return writeBytes(bytes, kHeaderBytes);
}

// Writes {total, count} and then a length and text for each string. A null string has length 0 and
// no bytes, which keeps it apart from an empty one with length 1. The strings "ab" and null take 8
// + (4 + 3) + (4 + 0) = 19 bytes. The table has its own total because the header holds no size for
// it.
bool igIGBFile::writeStringTable() {
  const int count = getStringCount();
  int total = 4 * kTwoWordHeader;
  for (int i = 0; i < count; ++i) {
    const char* text = getString(i).getString();
    total += 4 + (text ? sizeWithZero(text) : 0);
  }
  char* buffer = allocateSection(total);
  if (!buffer) return false;
  storeWord(buffer, total, _endianSwap);
  storeWord(buffer + 4, count, _endianSwap);
  char* place = buffer + 8;
  for (int i = 0; i < count; ++i) {
    const char* text = getString(i).getString();
    const int length = text ? sizeWithZero(text) : 0;
    storeWord(place, length, _endianSwap);
    std::memcpy(place + 4, textOf(text), static_cast<std::size_t>(length));
    place += 4 + length;
  }
  _stringBufferSize = total;
  const bool written = writeBytes(buffer, total);
  freeSection(buffer);
  return written;
}

// The order of these writes is the file format, as no section's position is stored anywhere in the
// header. The first failed write ends the sequence.
bool igIGBFile::writeSections() {
  if (!writeStringTable() || !writeBytes(_mfBuf, _metaFieldBufferSize) ||
      !writeBytes(_alignmentBuffer, _alignmentBufferSize) || !writeBytes(_metaObjectBuffer, _metaObjectBufferSize))
    return false;
  if (_hasExternal) {
    const bool written = writeBytes(_externalDirectoryBuffer, _externalDirectoryBufferSize);
    freeSection(_externalDirectoryBuffer);
    if (!written) return false;
  }
  if (_useMemoryPoolAssignmentsState && !writeBytes(_memoryPoolNameBuffer, _memoryPoolNameBufferSize)) return false;
  if (!writeBytes(_dirBuf, _entryBufferSize)) return false;
  if (_sharingState && !writeBytes(_indexBuffer, _indexBufferSize)) return false;
  if (_hasInfo) {
    char place[4];
    storeWord(place, _infoListPlace, _endianSwap);
    if (!writeBytes(place, 4)) return false;
  }
  if (!writeBytes(_objBuf, _objectBufferSize)) return false;
  // The blocks of tables are in the file's order only while they are written.
  if (_endianSwap) swapTableBlocks();
  // The result is always 1, so success is read from _writeFailed instead. There is no early return
  // between the two swaps: the second must run even after a failed write, to put the blocks in
  // memory back in their own byte order.
  writeMemoryEntries();
  if (_endianSwap) swapTableBlocks();
  return !_writeFailed;
}

// --- The memory section --------------------------------------------------------------------

int igIGBFile::writeMemoryEntries() {
  // A _forceChunkSize of 0 or more overrides the file's preference, and 0 leads to the default.
  // The buffer is never larger than the data: 5000 bytes of blocks with the default chunk get a
  // buffer of 5000 bytes. With no blocks at all, size is 0 and neither a buffer nor an entry is
  // touched.
  int size = _forceChunkSize >= 0 ? _forceChunkSize : (_file ? _file->_optimalWriteChunkSize : 0);
  if (size <= 0) size = kDefaultWriteChunkSize;
  size = std::min(size, _memoryRefBufferSize);
  _memoryBufferPlace = 0;
  _memoryBytesCopied = 0;
  _bytesRemainingInChunk = size;
  _writeTransferSize = size;
  if (size > 0) {
    igMemoryPool* pool = getTemporaryMemoryPool();
    const int page = _file && _file->_pageSize > 0 ? _file->_pageSize : 4096;
    _writeTransfer =
        pool ? static_cast<char*>(pool->mallocAligned(static_cast<unsigned int>(size), static_cast<unsigned int>(page)))
             : nullptr;
    if (!_writeTransfer) {
      igReportError("igIGBFile::writeFile(%s) - no memory for a transfer buffer of %d bytes", textOf(getName()), size);
      _writeFailed = true;
      return 1;
    }
    for (int i = 0; i < getCount() && !_writeFailed; ++i)
      if (igDirEntry* entry = getEntry(i)) entry->writeRefMemory(this);
    // writeMemoryBytes writes the buffer out whenever it fills, so only the last, partly filled
    // piece is left. With a buffer of 1000 bytes and 2500 bytes of blocks, two full pieces have
    // gone out and 500 bytes remain.
    if (!_writeFailed && _memoryBufferPlace > 0) writeBytes(_writeTransfer, _memoryBufferPlace);
    pool->free(_writeTransfer);
    _writeTransfer = nullptr;
  }
  // The header with the counted size is already in the file, so a different number of copied bytes
  // means the two disagree and the write must fail.
  if (!_writeFailed && _memoryBytesCopied != _memoryRefBufferSize) {
    igReportError("igIGBFile::writeFile(%s) - the memory blocks take %d bytes, %d were counted", textOf(getName()),
                  _memoryBytesCopied, _memoryRefBufferSize);
    _writeFailed = true;
  }
  return 1;
}

// Copies a block into the transfer buffer in as many pieces as needed and writes the buffer each
// time it is full. A null pointer stands for that many zero bytes, which padMemoryBlock uses.
bool igIGBFile::writeMemoryBytes(const void* bytes, int size) {
  const char* from = static_cast<const char*>(bytes);
  while (size > 0 && !_writeFailed) {
    if (!_writeTransfer) {
      _writeFailed = true;
      break;
    }
    // With a buffer of 100 bytes filled up to 90, a block of 25 goes in as 10 bytes, a write, and
    // then 15 bytes. A full buffer is emptied in the same turn, so there is room on each turn and
    // the loop always advances.
    const int piece = std::min(size, _writeTransferSize - _memoryBufferPlace);
    if (from)
      std::memcpy(_writeTransfer + _memoryBufferPlace, from, static_cast<std::size_t>(piece));
    else
      std::memset(_writeTransfer + _memoryBufferPlace, 0, static_cast<std::size_t>(piece));
    _memoryBufferPlace += piece;
    _memoryBytesCopied += piece;
    _bytesRemainingInChunk = _writeTransferSize - _memoryBufferPlace;
    size -= piece;
    if (from) from += piece;
    if (_memoryBufferPlace == _writeTransferSize) {
      // The result need not be tested here, because a failure sets _writeFailed, which ends the
      // loop and becomes the return value.
      writeBytes(_writeTransfer, _writeTransferSize);
      _memoryBufferPlace = 0;
      _bytesRemainingInChunk = _writeTransferSize;
    }
  }
  return !_writeFailed;
}

// Fills a block up to a multiple of four bytes: a block of 10 is followed by 2 zero bytes, one of
// 12 by none. The padding counts in _memoryBytesCopied, so the sizing must include it too.
bool igIGBFile::padMemoryBlock(int blockSize) { return writeMemoryBytes(nullptr, igRoundUp4(blockSize) - blockSize); }

// --- Ending --------------------------------------------------------------------------------

void igIGBFile::finishWrite() {
  // A file supplied from outside is left open and in place; only one opened by openForWrite is
  // closed here.
  if (!_autoOpened || !_file) return;
  _file->close();
  igObject::releaseIfSet(_file);
  _file = nullptr;
  _autoOpened = 0;
}

// Gives back what the builders allocated, after a failed write as well as a complete one. Any of
// the buffers may be null, depending on how far the write got. The counts and sizes are left as
// they are, and so is _refList, which sends the next shared write down the short path of
// shareEntries.
void igIGBFile::releaseWriteState() {
  freeSection(_mfBuf);
  freeSection(_alignmentBuffer);
  freeSection(_metaObjectBuffer);
  freeSection(_externalDirectoryBuffer);
  freeSection(_dirBuf);
  freeSection(_indexBuffer);
  freeSection(_objBuf);
  _objectBufferPlace = nullptr;
  if (_memoryPoolNameBuffer) {
    if (igMemoryPool* pool = getTemporaryMemoryPool()) pool->free(_memoryPoolNameBuffer);
    _memoryPoolNameBuffer = nullptr;
  }
  igObject::releaseIfSet(_memoryPoolHandles);
  _memoryPoolHandles = nullptr;
  igObject::releaseIfSet(_metaObjectListInFile);
  _metaObjectListInFile = nullptr;
  // The slots keep the merged entries and `_refList` the objects; the unique
  // list is rebuilt from the slots by the next write.
  igObject::releaseIfSet(_uniqueEntryList);
  _uniqueEntryList = nullptr;
  igObject::releaseIfSet(_entryPool);
  _entryPool = nullptr;
}

}  // namespace Gap::Core
