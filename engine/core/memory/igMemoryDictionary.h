// An address-to-pool table: lets a pool claim blocks that another pool holds
// (the alias pool records the blocks it handed out). Open addressing with
// linear probing over pairs of words: key = block address, value = the index
// of the pool. A free pair has key 0; its value -1 means never used (ends
// every probe) and -2 deleted (probes step over it).
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igMemoryPool;
class igUnsignedIntListNoClean;

class igMemoryDictionary : public igObject {
  IG_DECLARE_META(igMemoryDictionary)

 public:
  static constexpr unsigned int kNeverUsed = 0xFFFFFFFFu;
  static constexpr unsigned int kDeleted = 0xFFFFFFFEu;
  // The value that find and remove take for "any pool".
  static constexpr unsigned int kAnyValue = 0xFFFFFFFFu;
  static constexpr int kDefaultCapacity = 4096;

  igMemoryDictionary() = default;
  // Built from raw memory before the Core runs: the entry list is made here,
  // as the meta object makes it for a dictionary created through it.
  explicit igMemoryDictionary(PoolAware tag);
  igMemoryDictionary(const igMemoryDictionary&) = delete;

  // Built before the Core runs, the dictionary gives back its entry list.
  void destroyWithoutMeta() override;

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
  int getEntryWordCount() const;
  const unsigned int* getEntries() const { return words(); }

  // Reflected fields, in registration order.
  int _capacity = 0;
  int _count = 0;
  // Counted; created with the dictionary, replaced when it resizes.
  igUnsignedIntListNoClean* _memoryEntries = nullptr;
  int _cachedIndex = 0;

 private:
  unsigned int* words() const;
  int pairCount() const { return getEntryWordCount() / 2; }
  // Frees pair n of the table, marking it never used when the pair after it
  // was never used, else deleted.
  void freePair(int pair);
};

static_assert(sizeof(igMemoryDictionary) == 24, "header and four fields");

}  // namespace Gap::Core
