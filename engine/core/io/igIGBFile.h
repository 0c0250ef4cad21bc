// The engine's binary object file (IGB): one directory of entries (objects,
// memory blocks, references into other files) with the descriptions of the
// classes and field types it uses. An igIGBFile is itself the directory: it
// is filled by readFile and written by writeFile.
//
// A file is a sequence of sections with no padding between them and no
// stored offsets; each section's size comes from the header or from its own
// first words. Every number is in the writer's byte order; the reader
// recognises the other order by the magic word and converts unit by unit.
//
// File order (version 9): header (48 bytes), string table, meta-field
// section, alignment section, meta-object section, external-directory
// section (kHasExternal), memory-pool-name section (kHasMemoryPoolNames),
// entry section, entry-index section (kSharedEntries), info-list place
// (kHasInfo, one word), object section, memory section.
//
// The writer's operations are in igIGBFileWrite.cpp, the reader's in the
// reader's files; this header is shared by both.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igFile.h"
#include "engine/core/object/igRecordFieldList.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igIntList;
class igIGBMetaInfoList;
class igMemoryPool;
class igMemoryPoolContext;
class igMetaField;
class igMetaFieldList;
class igMetaObjectList;
class igObjectList;
class igStringRefList;

class igIGBFile : public igDirectory {
  IG_DECLARE_META(igIGBFile)

 public:
  // --- Core statistics of reading (numbers 7 to 21, igIGBFileStatistics.cpp) --

  // Process-wide counters, by statistic number less kFirstReadStatistic:
  // 7 reads begun (every call of readFile); for successful reads only, 8 the
  // microseconds spent (when the Core timer exists), 9 the bytes of the
  // header and sections, 10 objects, 11 object bytes, 12 entries, 13 entry
  // bytes, 14 classes, 15 class bytes, 16 field types, 17 field type bytes,
  // 18 memory blocks, 19 memory bytes, 20 string table bytes, 21 entry-index
  // bytes.
  static constexpr int kFirstReadStatistic = 7;
  static constexpr int kReadStatisticCount = 15;
  alignas(8) static int64_t _readStatistics[kReadStatisticCount];
  static int64_t& readStatistic(int number) { return _readStatistics[number - kFirstReadStatistic]; }
  // Counts a read begun; the start time in microseconds, or -1 without the
  // Core timer.
  static int64_t countReadBegun();
  // Adds a successful read's time and the header's sizes and counts.
  void countReadDone(int64_t startTime) const;

  // --- Options (CORE section of the core registry) ----------------------------

  // "blindObjects" (false): a class that a file of version 4 or later names
  // and the program does not know is rebuilt from the file's description
  // instead of failing the read.
  static bool _blindObjects;
  // "overrideCacheMetaInfo" (false): each read sets `_cacheMetaInfo` from
  // "cacheMetaInfo" (true); otherwise a reader keeps its own value.
  static bool _overrideCacheMetaInfo;
  static bool _cacheMetaInfoOption;
  // Reads the three options from the core registry; the class's
  // registration runs it, and the first read when the class registered
  // before the registry existed (the defaults hold until then).
  static void readOptions();
  static bool _optionsRead;

  // --- Format constants ------------------------------------------------------

  static constexpr int32_t kMagicCookie = 0xFADA;
  // The version this system writes; versions from kRefusedVersion on are refused.
  static constexpr int32_t kWrittenVersion = 9;
  static constexpr int32_t kRefusedVersion = 10;
  static constexpr int kHeaderWords = 12;
  static constexpr int kHeaderBytes = 4 * kHeaderWords;
  // Positions of the header words.
  enum HeaderWord : int {
    kEntryBufferSizeWord = 0,
    kEntryCountWord = 1,
    kMetaObjectBufferSizeWord = 2,
    kMetaObjectCountWord = 3,
    kObjectBufferSizeWord = 4,
    kObjectCountWord = 5,
    kMemoryRefBufferSizeWord = 6,
    kMemoryRefCountWord = 7,
    kMetaFieldBufferSizeWord = 8,
    kMetaFieldCountWord = 9,
    kMagicCookieWord = 10,
    kVersionWord = 11,
  };
  // Bits of the version word above the version (bits 0-15).
  static constexpr uint32_t kVersionMask = 0xFFFF;
  static constexpr uint32_t kHasInfo = 1u << 31;
  static constexpr uint32_t kHasExternal = 1u << 30;
  static constexpr uint32_t kSharedEntries = 1u << 29;
  static constexpr uint32_t kHasMemoryPoolNames = 1u << 28;

  // Record layouts of the descriptive sections.
  static constexpr int kMetaFieldRecordWords = 3;   // name size, major, minor
  static constexpr int kMetaObjectRecordWords = 6;  // name size, major, minor, stored, parent, fields
  static constexpr int kFieldDescriptorShorts = 3;  // type index, internal index, size
  static constexpr int kNameListHeaderWords = 3;    // total, 1, count (alignments, external directories)
  static constexpr int kTwoWordHeader = 2;          // total, count (strings, pool names, entry index)
  static constexpr int kObjectRecordHeaderBytes = 8;

  // Byte-order helpers: a value as the file holds it when `swap` is set.
  static uint32_t swapWord(uint32_t word, bool swap) { return swap ? __builtin_bswap32(word) : word; }
  static uint16_t swapShort(uint16_t half, bool swap) { return swap ? __builtin_bswap16(half) : half; }
  static int32_t loadWord(const void* at, bool swap) {
    uint32_t word;
    std::memcpy(&word, at, 4);
    return static_cast<int32_t>(swapWord(word, swap));
  }
  static void storeWord(void* at, int32_t value, bool swap) {
    const uint32_t word = swapWord(static_cast<uint32_t>(value), swap);
    std::memcpy(at, &word, 4);
  }
  static int16_t loadShort(const void* at, bool swap) {
    uint16_t half;
    std::memcpy(&half, at, 2);
    return static_cast<int16_t>(swapShort(half, swap));
  }
  static void storeShort(void* at, int16_t value, bool swap) {
    const uint16_t half = swapShort(static_cast<uint16_t>(value), swap);
    std::memcpy(at, &half, 2);
  }
  // A meta-object name's size in the file: text and zero, made even.
  static int metaObjectNameSize(const char* name) {
    const int size = static_cast<int>(std::strlen(name ? name : "")) + 1;
    return (size + 1) & ~1;
  }

  // --- Object lifecycle --------------------------------------------------------

  // Gives each shared slot's object its count back and drops the sharing
  // lists, then the directory's own release.
  void userRelease() override;

  // --- Virtual operations after igDirectory's, in table order ------------------

  // The object-record cursor: in the chunk while reading, in the object
  // buffer while writing.
  virtual void setRecordPosition(void* position);
  virtual void* getRecordPosition();
  // Writes the directory as one IGB file; the number of entries written, or
  // 0 on failure (nothing or a partial file written: see igIGBFileWrite.cpp).
  // A directory that holds run-time machinery (a rendering context, a file,
  // a pool, a thread) is not written: the reader would refuse the file.
  virtual int writeFile(const char* name);

  // ===== Reader: declarations owned by the reader (igIGBFileRead*.cpp, igIGBMatch.cpp) =====
  // Reads one IGB file into this directory; the entry count, or -1. Every
  // size, count and index of the file is checked against the bytes present
  // and the tables read; a file that fails leaves the directory empty. So
  // does a file that holds run-time machinery, or an object reference or a
  // typed list element of another class than the field's or the list's.
  virtual int readFile(const char* name);
  // Resolves every entry once; 0.
  virtual int readFilePostProcess();
  // The external directories' post-processing, then this file's; 1 when any failed.
  virtual int readFilePostProcessAll();
  virtual int finishLoad();
  // Copies the memory section into the blocks of the memory entries; 0, or
  // 1 when the section is shorter than the blocks or the file ends.
  virtual int readMemoryEntries();
  // Moves the read cursor to `position` in the chunk; setRecordPosition
  // calls it while the file is read.
  void moveReadPosition(char* position);

  // Persistent, non-run-time fields of a class after igObject's: the values
  // its records hold.
  static int countStoredFields(igMetaObject* meta);
  // The program class of each of the file's classes, by name and exact
  // version, and (version 4 on) the field map of each: which stored field of
  // the program class receives each value of the file's records. False when
  // a class cannot be matched or the section is malformed.
  bool matchMetaObjects();

  // Used by the entries' read operations (igDirEntry::allocateRef,
  // readRefData, readRefMemory), which record a failure in
  // `_hasCriticalFailure`.
  //
  // The pool for an entry's pool handle: -1 and "Default" give `filePool`,
  // another handle its pool of the current context, else `filePool`, else
  // the "Default" pool.
  igMemoryPool* poolForHandle(int handle, igMemoryPool* filePool);
  // Fills the object from the next record at the record cursor (the form of
  // the file's version) and moves the cursor past it; false when the record
  // is malformed or lies past the object section, or its class index is not
  // `classIndex` (when that is 0 or more). With `cached`, through the cached
  // field list of the record's class when there is one for the object's
  // class (the same values either way).
  bool readObjectRecord(igObject* object, int classIndex, bool cached = false);
  // Direct reads of the file, bounded by its size when known.
  bool readExact(void* buffer, int size);
  bool skipBytes(int size);
  // Reports the malformed part at level ERROR and answers false.
  bool malformed(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Who frees the blocks of the file's memory entries (a memory entry never
  // frees its block): when the read hands the objects their blocks (after
  // the memory section is read and converted, before the objects' read
  // hooks run), every block that a memory-reference field of an object
  // holds, directly or as an inner block of a table that such a field holds
  // (a field whose elements are blocks), belongs to that object from then
  // on; the object may keep, free, replace or resize it, and the reader
  // never touches it again. Every other block is the reader's. Before the
  // handing over an object must not free a block of the file (its bytes are
  // still to come): it lets go of it by clearing its field, and the block
  // stays the reader's. A read that fails before the handing over clears
  // every field of its objects that names a block of the file, owning or
  // not, and frees each block once itself.
  //
  // Gives back the reader's blocks of a successful read (igFree, after
  // releasing the objects of a block that counts them,
  // igMemoryDirEntry::countsObjects) and clears their slots: whoever read
  // the file calls it once it is done with the blocks of memory entries no
  // object holds (a file of memory blocks only, or one whose fields name
  // other entries).
  void freeReaderBlocks();

 private:
  // Reader steps, in the order readFile runs them (igIGBFileRead*.cpp).
  bool openForRead(const char* name);
  bool readHeader();
  bool readStringTable();
  bool readMetaFields();
  bool readAlignments();
  bool readMetaObjects();
  bool readExternalDirectories();
  bool readMemoryPoolNames();
  bool readEntries();
  bool readSharedEntries();
  bool readEntryIndex();
  bool instantiateSharedEntries();
  bool readInfoListPlace();
  bool readObjects();
  bool readOtherEntries();
  void initializeEntries();
  void releaseReadState();
  int failRead();
  void discardPartialRead();
  // What the objects of the file hold must be what they give back when they
  // go: a file that gives a memory block two owners, counts a block's
  // references otherwise than its owner, or makes objects hold themselves
  // through counted references (kept for ever) is refused
  // (igIGBFileHolders.cpp).
  bool checkHolders();
  // A block that a field takes for references of a kind (objects, blocks,
  // strings, plain addresses) holds references of that kind in the file: a
  // file whose block stores values there (which would become the field's
  // objects or addresses, code among them) is refused.
  bool checkBlockKinds();
  // Files store the blocks of a table of blocks as bytes: each such block
  // (its entry's type of one byte) whose table field names its element type
  // (`_memTypeRef`) is reversed in place by that type, over the whole
  // elements of its entry's size, once however often it is named. Serves the reading of a file of the
  // other byte order (after checkHolders) and the writing of one (before
  // the memory section, and again after it to restore the blocks).
  void swapTableBlocks();
  // Every object read passes the read checks of its class (igReadCheck.h).
  bool checkReadObjects();
  // The blocks the objects hold, directly or through a table (sorted).
  std::vector<void*> getBlocksHeldByObjects();
  // The memory-entry slots whose blocks no object holds, ascending: the
  // record taken when the blocks were handed over, else found now.
  std::vector<int> getReaderBlockSlots();
  // Records the reader's blocks and hands the others to the objects (see
  // freeReaderBlocks); false without memory for the record.
  bool handOverBlocks();
  void forgetReaderBlocks();
  // Gives back the counted references the objects of a failed read hold,
  // so that objects which hold each other are released too.
  void releaseReadReferences();
  // One entry record of the entry section, created in the temporary pool
  // (count 1 for the caller), its pool handle mapped; null on failure.
  igDirEntry* readEntryRecord();
  // The entry's object or block; 0, or 1 when the read must stop.
  int allocateEntry(igDirEntry* entry);
  // A class the program does not know, rebuilt as a child of the file's
  // class `parentIndex` from the `count` field descriptors at `descriptors`
  // and registered (igIGBBlindClass.cpp); null, with a report, when the
  // parent is abstract or a descriptor names a type the program does not
  // know or a size that does not fit its type.
  igMetaObject* rebuildClass(const char* name, int major, int minor, const char* descriptors, int count,
                             int parentIndex, int parentFileFields, int parentExtra);
  // The cached field lists of every class of the file (`_metaObjectInfoList`,
  // igIGBFileMetaInfo.cpp); false without memory.
  bool buildMetaInfo();
  void releaseMetaInfo();

  bool fitsInFile(int64_t size) const;
  // The chunk and a section read through it: `_bufferSize` bytes, of which
  // `_bufferPlace` are consumed; `_bytesRemainingInChunk` unread bytes lie
  // at `_chunkPlace`.
  bool ensureChunk(int size);
  void beginSection(int size);
  bool needInChunk(int size);
  void consumeChunk(int size) { moveReadPosition(_chunk + _chunkPlace + size); }
  bool finishSection();
  // The next record of the section, whole in the chunk; false when its size
  // is impossible or the file ends inside it.
  bool takeRecord(int trailingBytes, const char** record, int* size);

  // Not reflected: the reader's own bookkeeping. The field maps, one per
  // class index (version 4 on), as igObject::readRecord takes them.
  igRecordFieldList* _recordFieldLists = nullptr;
  int _readClassCount = 0;
  // Bytes of the file not read yet; -1 when the file cannot tell its size.
  int64_t _fileBytesLeft = -1;
  // Memory entries before this slot have their references converted.
  int _blocksFinishedBefore = 0;

 public:
  // ===== End of the reader's block =========================================

  // The memory-section step of writing; 1.
  virtual int writeMemoryEntries();

  // --- Shared by reader and writer -------------------------------------------

  // `_temporaryMemoryPool`, else the "Temporary" pool of `_memoryPoolContext`,
  // else the pool this file lives in.
  igMemoryPool* getTemporaryMemoryPool();
  // The shared int and short field type instances into imf and smf.
  void setConversionFields();
  // The directory's name from the file name when it has none (the text after
  // the last slash or backslash).
  void nameAfterFile(const char* fileName);
  // The entries of one entry class met so far while sharing (`_entryPool`,
  // indexed by the class's `_index`), made on first use; null without memory.
  igObjectList* getSharedEntryList(igMetaObject* entryClass);

  // --- Writer steps (igIGBFileWrite*.cpp) ------------------------------------

  // Appends `bytes` to the transfer buffer of the memory section, writing it
  // whenever it is full; false when a write came up short.
  bool writeMemoryBytes(const void* bytes, int size);
  // Pads the memory section to the next multiple of 4 after a block.
  bool padMemoryBlock(int blockSize);
  // Set when a write of the file came up short (the file is then incomplete).
  bool writeFailed() const { return _writeFailed; }

  // Reflected fields, after igDirectory's, in registration order.
  int32_t _magicCookie;
  int32_t _magicVersion;
  // Not persistent.
  igFile* _file;
  int32_t _majorVersion;
  int32_t _minorVersion;
  bool _hasTemplates;
  int32_t _entryCount;
  int32_t _indexBufferSize;
  char* _indexBuffer;
  int32_t _stringBufferSize;
  char* _stringBuffer;
  int32_t _entryBufferSize;
  int32_t _metaObjectCount;
  int32_t _metaObjectBufferSize;
  int32_t _metaFieldCount;
  int32_t _metaFieldBufferSize;
  int32_t _objectCount;
  int32_t _objectBufferSize;
  int32_t _memoryRefCount;
  int32_t _memoryRefBufferSize;
  // Not persistent.
  void* _userLoadFunction;
  int32_t _forceChunkSize;
  bool _endianSwap;
  char* _metaObjectBuffer;
  char* _dirBuf;
  char* _objBuf;
  char* _mfBuf;
  igMetaFieldList* _metaFieldListInFile;
  igStringRefList* _metaFieldNamesInFile;
  igMetaObjectList* _metaObjectListInFile;
  int32_t _autoOpened;
  char* _basePath;
  igMetaField* imf;
  igMetaField* smf;
  bool _hasInfo;
  bool _hasExternal;
  bool _sharedEntries;
  bool _hasVersion1Cruft;
  int32_t _version1CruftMultiply;
  int32_t _infoListPlace;
  char* _externalDirectoryBuffer;
  int32_t _externalDirectoryBufferSize;
  igStringRef _previousResourceFilePath;
  char* _alignmentBuffer;
  int32_t _alignmentBufferSize;
  igIntList* _alignmentListInFile;
  int32_t _alignmentCount;
  char* _objectBufferPlace;
  int32_t _memoryBufferPlace;
  int32_t _chunkSize;
  char* _chunk;
  int32_t _chunkPlace;
  int32_t _bufferPlace;
  int32_t _bufferSize;
  int32_t _memoryBytesCopied;
  int32_t _bytesRemainingInChunk;
  bool _hasCriticalFailure;
  bool _autoReadFilePostProcessState;
  bool _autoWriteFilePostProcessState;
  bool _readFilePostProcessedState;
  igMemoryPool* _temporaryMemoryPool;
  igMemoryPool* _dataMemoryPool;
  igMemoryPool* _objectMemoryPool;
  igObjectList* _entryPool;
  igObjectList* _metaObjectPersistentFieldList;
  igObjectList* _metaObjectConstructFieldList;
  igObjectList* _metaObjectResetFieldList;
  igIGBMetaInfoList* _metaObjectInfoList;
  bool _cacheMetaInfo;
  bool _hasMemoryPoolNames;
  int32_t _memoryPoolNameBufferSize;
  char* _memoryPoolNameBuffer;
  igIntList* _memoryPoolHandles;
  igMemoryPoolContext* _memoryPoolContext;

 private:
  // Not reflected: the writer's own bookkeeping.
  bool _writeFailed = false;
  int _writeTransferSize = 0;
  char* _writeTransfer = nullptr;
  // Not reflected: per class index of the file being read, the class whose
  // objects the cached field list serves (null: none is cached for it).
  igMetaObject** _metaInfoClasses = nullptr;
  // Not reflected: null until a read hands the objects their blocks; then
  // the count of the blocks left to the reader and their slots, ascending
  // (a block of the file's own pool, see freeReaderBlocks).
  int32_t* _readerBlocks = nullptr;

  // Writer steps, in the order writeFile runs them (igIGBFileWrite*.cpp).
  bool openForWrite(const char* name);
  void collectInfoList();
  // False, with a report, when an object of the directory is run-time
  // machinery (igMetaObject::isRunTimeOnly): no file holds one, so that
  // every file written can be read.
  bool holdsNoRunTimeObject();
  void sortEntriesByAddress();
  bool buildMetaObjectList();
  void prepareEntries();
  void addEntryStrings();
  bool buildMemoryPoolNames();
  void computeSizes();
  bool buildMetaObjects();
  bool buildMetaFields();
  bool buildAlignments();
  bool buildExternalDirectories();
  bool shareEntries();
  bool buildSharedEntries();
  bool buildEntryIndex();
  bool buildEntries();
  bool buildObjects();
  bool writeHeader();
  bool writeSections();
  bool writeStringTable();
  void finishWrite();
  void releaseWriteState();
  // One write of `size` bytes; false (and `_writeFailed`) when it is short.
  bool writeBytes(const void* bytes, int size);
  // A buffer of the temporary pool, aligned to 16, or null.
  char* allocateSection(int size);
  void freeSection(char*& buffer);
};

}  // namespace Gap::Core
