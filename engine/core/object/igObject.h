// Root of every engine class: a virtual table at word 0 and one header word
// that packs the reference count with the index of the object's memory pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/psptypes.h"

namespace Gap::Core {

class igMetaObject;
class igMetaField;
class igConstructionPlan;
class igMemoryPool;
class igDirectory;
class igMetaObjectList;
struct igCallbackList;
struct igRecordFieldList;
struct igFieldRow;
template <typename T>
class igSmartPointer;

class igObject {
 public:
  // Header word layout: count in bits 0-21, a flag in bit 22, the pool
  // index in bits 23-31 (511: look the pool up by the object's address).
  // The flag marks an object that shares its block (kSharedBlockBit).
  static constexpr uint32_t kRefCountMask = 0x003FFFFFu;
  static constexpr uint32_t kFlagBit = 0x00400000u;
  // The object lies in a block it shares with its holder and the holder's
  // other parts (igMetaObject::getInstanceBlock); the block goes back to its
  // pool with the last of them.
  static constexpr uint32_t kSharedBlockBit = kFlagBit;
  static constexpr int kMemPoolIndexShift = 23;
  static constexpr int kMemPoolIndexByAddress = 511;

  // Answered by `forEachField` callbacks to stop the walk at the current item.
  using FieldCallback = int (*)(igObject* object, igMetaField* field, void* userData);

  igObject();
  igObject(const igObject& other);
  igObject& operator=(const igObject&) = delete;

  // Virtual operations 0-18, in table order.
  virtual void destroyWithoutMeta();
  virtual void userConstruct(bool fresh);
  virtual void userDestruct();
  virtual void userDeepCopy(igObject* source);
  virtual void userShallowCopy(igObject* source);
  virtual int userIsAlikeDeep(igObject* other);
  virtual int userIsAlikeShallow(igObject* other);
  virtual void userInitialize(bool fromFile);
  virtual void userRelease();
  virtual void userReset(bool fresh);
  virtual void userPreWrite();
  virtual void userPrepareWrite();
  virtual void userPostRead();
  virtual void userResolve();
  virtual void trimMemory();
  virtual void userSetWriteProxy(igMetaObject* meta);
  virtual void userReadMemory(igMetaObject* meta);
  virtual igObject* createCopy(int mode);
  virtual igMetaObject* getMeta();

  // Reference counting. The count is the low part of the header word, so the
  // whole word moves; no atomics (callers serialise shared objects).
  void addRef() { ++_header; }
  void release() {
    if ((--_header & kRefCountMask) == 0) internalRelease();
  }
  static void addRefIfSet(igObject* object) {
    if (object) object->addRef();
  }
  static void releaseIfSet(igObject* object) {
    if (object) object->release();
  }
  void internalRelease();

  uint32_t getHeader() const { return _header; }
  int getRefCount() const { return static_cast<int>(_header & kRefCountMask); }
  bool getFlag() const { return (_header & kFlagBit) != 0; }
  int getMemPoolIndex() const { return static_cast<int>(_header >> kMemPoolIndexShift); }
  // Stores a pool's index, or 511 when the index does not fit 9 bits.
  void setMemPoolIndex(int poolIndex) {
    const uint32_t index = poolIndex >= 0 && poolIndex < kMemPoolIndexByAddress
                               ? static_cast<uint32_t>(poolIndex)
                               : static_cast<uint32_t>(kMemPoolIndexByAddress);
    _header = (_header & (kRefCountMask | kFlagBit)) | (index << kMemPoolIndexShift);
  }

  // Memory and class services.
  void* getMemoryBase();
  igMemoryPool* getMemoryPool();
  void* poolMalloc(unsigned int size);
  void* poolMallocAligned(unsigned int size, unsigned short alignment);
  void* poolCalloc(unsigned int count, unsigned int size);
  void* poolRealloc(void* block, unsigned int size);
  void* poolReallocAligned(void* block, unsigned int size, unsigned short alignment);
  void poolFree(void* block);
  char* poolStrdup(const char* text);
  const char* getClassName();
  int isOfType(igMetaObject* meta);
  void dump(int depth, const char* indent);
  void forEachField(FieldCallback callback, void* userData);
  void resetFields();
  // Field-by-field copies into this object (whose class drives the walk) and
  // comparisons (0 for objects of different classes): igObjectCopy.cpp. An
  // object of a run-time class copies nothing.
  void shallowCopy(igObject* source);
  void deepCopy(igObject* source);
  // Mode 0 shallow, 1 deep; other modes do nothing.
  void copy(igObject* source, int mode);
  int isAlikeExactly(igObject* other);
  int isAlikeDeep(igObject* other);
  int isAlikeShallow(igObject* other);
  // A new object of this class in the pool (null: the class's pool rules),
  // copied from this one by `mode`; null when it cannot be created.
  igObject* createCopyInPool(igMemoryPool* pool, int mode);
  igSmartPointer<igObject> createCopyInPoolRef(igMemoryPool* pool, int mode);

  // Object records of IGB files (igObjectRecord.cpp). Records are 8 header
  // bytes (class index, record size) and the stored fields, each padded to
  // 4 bytes; `swap` reverses every value's byte order (the file's byte order
  // differs from the machine's).
  //
  // Bytes of this object's record; 0 when its class (after the write proxy)
  // writes no record.
  int getRecordSize();
  // Writes the record at `out` (getRecordSize bytes; padding is zero) under
  // the class after the write proxy, whose index in `metaList` (entered
  // with its missing ancestors) is the record's class index, 0 without a
  // list. Answers the record size, 0 when nothing is written.
  int writeRecord(void* out, igDirectory* directory, igMetaObjectList* metaList, bool swap);
  // Fills the fields of an object created for reading from the record at
  // `record`, of which `available` bytes are present: the fields that the
  // file's field list for the record's class index names are read, every
  // other field gets its initial value. Answers the record size, 0 when the
  // class writes no records, -1 when the record is malformed (its header,
  // class index or a field reaches past the bytes present): every field not
  // read then has its initial value.
  int readRecord(const void* record, int available, igDirectory* file, const igRecordFieldList* fieldLists,
                 int classCount, bool swap);
  // The same through a field list cached for the record's class (the IGB
  // reader's meta information): the first `persistentCount` of `fields`
  // are read from the record in order, the next `constructCount` and
  // `resetCount` get their initial values. The fields are this object's
  // class's; the counts stay within the list.
  int readRecordCached(const void* record, int available, igDirectory* file, igMetaField* const* fields,
                       int persistentCount, int constructCount, int resetCount, bool swap);
  // The same for the old record form (files of version 3 and below): a
  // stored-field count after the header, and a field number before each
  // field's data.
  int readRecordWithFieldHeaders(const void* record, int available, igDirectory* file, bool swap);
  // Called by a userPostRead that finds the data just read unusable: the
  // record being read fails (the read answers -1 and marks its directory
  // failed).
  static void failRecordRead();

  static void operator delete(void* block);

  // The class's meta object; null until the class is registered.
  static igMetaObject* _Meta;

  // Registration block (every class has one; see igRegistration.h). These
  // and the operations below that work through the class's meta object are
  // in igObjectMeta.cpp.
  static igCallbackList* registerCallback();
  static void registerClass();
  static igMetaObject* getClassMeta();
  static igMetaObject* getClassMetaStorage();
  static igObject* instantiateFromPool(igMemoryPool* pool);
  // The class's fields: `_refCount` and `_memPoolIndex`, both on the header
  // word, never written to files and never reset.
  using ThisClass = igObject;
  static const std::initializer_list<igFieldRow> _fields;

  // Creation through a meta object (igMetaObject::createInstance) in raw
  // memory: stores the class's virtual table and the header, builds the
  // fields, runs the user hooks and counts the instance. `from`, when
  // given, is the pool that just handed out the object's block.
  // `headerBits` (kSharedBlockBit) go into the header with the count.
  // `poolIndex`, when not -1, is the header index of the pool that owns the
  // block (known to the caller: a part's holder's), else it is looked up.
  static void initializeInstance(igObject* object, igMetaObject* meta, igMemoryPool* from = nullptr,
                                 uint32_t headerBits = 0, int poolIndex = -1);
  // The first part of that for objects a file reader fills: virtual table,
  // header and field construction only.
  static void constructInstance(igObject* object, igMetaObject* meta, igMemoryPool* from = nullptr);
  // Completes an object read from a file; `namedClass` is the class the
  // file named (may be null).
  void initializeReadInstance(igMetaObject* namedClass);

 protected:
  // Pool-aware construction, for classes built before the Core runs (memory
  // pools, meta objects, internal lists): once the Core runs, the header takes
  // the index of the pool that owns the object's memory.
  struct PoolAware {};
  explicit igObject(PoolAware);

  // The header index of the pool that owns the memory at `base`, or 0.
  static int findPoolIndexForMemory(void* base);

  uint32_t _header;

 private:
  // Construction as constructInstance does it, with the class's plan (null
  // for the field walk) found once by the caller.
  static void constructWithPlan(igObject* object, igMetaObject* meta, const igConstructionPlan* plan,
                                igMemoryPool* from, uint32_t headerBits = 0, int poolIndex = -1);
  // The index of the pool that owns a block `from` just handed out (`from`
  // may be null): igFindPoolOfPointer's answer, or 0 when no pool owns it.
  static int findPoolIndexOfNewBlock(void* base, igMemoryPool* from);
};

static_assert(sizeof(igObject) == 8, "vtable pointer and header word");

// Object memory with room for a run-time prefix in front: from the pool, else
// the Bootstrap pool, else (no pool yet) the C library. Answers the address
// after the prefix, or null.
void* igMallocObjectMemory(unsigned int size, unsigned int prefix, igMemoryPool* pool);
void* igMallocObjectMemory(unsigned int size, unsigned int prefix);
// Gives object memory back: to the pool that owns the block, else (memory
// taken before any pool existed) to the C library.
void igFreeObjectMemory(void* block);

}  // namespace Gap::Core
