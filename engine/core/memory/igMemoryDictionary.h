// An address-to-pool table: lets a pool claim blocks that another pool holds
// (the alias pool records the blocks it handed out). Open addressing with
// linear probing over pairs of words: key = block address, value = the index
// of the pool. A free pair has key 0; its value -1 means never used (ends
// every probe) and -2 deleted (probes step over it).
#pragma once

#include "engine/core/object/igObject.h"

namespace Gap::Core {

class igMemoryPool;

class igMemoryDictionary : public igObject {
 public:
  static constexpr unsigned int kNeverUsed = 0xFFFFFFFFu;
  static constexpr unsigned int kDeleted = 0xFFFFFFFEu;
  // The value that find and remove take for "any pool".
  static constexpr unsigned int kAnyValue = 0xFFFFFFFFu;
  static constexpr int kDefaultCapacity = 4096;

  igMemoryDictionary();
  explicit igMemoryDictionary(PoolAware);
  igMemoryDictionary(const igMemoryDictionary&) = delete;

  // A dictionary in the pool's memory (one reference for the caller); null
  // when the pool cannot give the memory.
  static igMemoryDictionary* instantiateFromPool(igMemoryPool* pool);

  void destroyWithoutMeta() override;
  void userDestruct() override;
  igMetaObject* getMeta() override;

  // 19-30.
  virtual int getCapacity();
  virtual void setCapacity(int capacity);
  virtual void allocate();
  virtual void empty();
  virtual void clear();
  virtual bool isValid();
  virtual int getCount();
  // 0 found (value -1 on entry: the stored value is returned through it),
  // 1 not found.
  virtual int find(unsigned int key, unsigned int& value);
  // 0 done, 1 table full.
  virtual int insert(unsigned int key, unsigned int value);
  // 0 removed, 1 not found; value -1 removes the key whatever its value.
  virtual int remove(unsigned int key, unsigned int value);
  virtual unsigned int hash(unsigned int key);
  // 0 done, 1 no memory.
  virtual int resize(int capacity);

  // The number of words of the entry table.
  int getEntryWordCount() const { return _entryWordCount; }
  const unsigned int* getEntries() const { return _memoryEntries; }

  static igMetaObject* _Meta;

  // Reflected fields, in registration order.
  int _capacity;
  int _count;
  unsigned int* _memoryEntries;
  int _cachedIndex;

 private:
  int pairCount() const { return _entryWordCount / 2; }
  unsigned int* allocateWords(int words);
  void freeWords(unsigned int* words);
  // Frees pair n of the table, marking it never used when the pair after it
  // was never used, else deleted.
  void freePair(int pair);

  // The words of the entry table; the engine's unsigned-int list takes over
  // table and count once the data lists exist.
  int _entryWordCount;
};

}  // namespace Gap::Core
