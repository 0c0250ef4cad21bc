// Call stacks stored once each, packed one after another (each with its 0
// word) into one word list, so that an event record carries only a stack's
// offset; an optional open-addressing hash index finds equal stacks.
// Tables read from files are not trusted: every walk stays inside the words.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igUnsignedIntListNoClean;
class igIntListNoClean;

class igCallStackTable : public igObject {
  IG_DECLARE_META(igCallStackTable)

 public:
  void setCapacity(int words) { _capacity = words; }
  void setHashCapacity(int slots) { _hashCapacity = slots; }
  // Reserves `_capacity` words (unless fewer than held) and builds the hash
  // index with `_hashCapacity` slots.
  void initialize();
  // Empties and frees the words and the hash index.
  void clear();
  void removeAll() { truncate(0); }

  // --- Virtual operations after igObject's ---------------------------------
  // The number of stored stacks (0 words).
  virtual int getCount();
  // Keeps the first n stacks: 0, or 1 when fewer are stored (nothing changes).
  virtual int truncate(int n);
  // The stored stack starting at the offset, or null when no whole stack
  // starts there.
  virtual const unsigned int* getStack(int offset);
  // Stores a copy and answers its offset (-1 when the words cannot grow).
  virtual int append(const unsigned int* stack);
  // The offset of an equal stored stack, else of a new copy.
  virtual int add(const unsigned int* stack);
  // The offset of an equal stored stack, or -1.
  virtual int find(const unsigned int* stack);
  // The stack's home slot: its words' sum modulo the slot count (0 without
  // slots or stack).
  virtual unsigned int hashStack(const unsigned int* stack);
  // 1 when entered or without an index; 0 when the index was rebuilt with
  // twice the slots instead (which enters every stored stack).
  virtual int insertHash(const unsigned int* stack, int offset);
  // A new index of `size` free slots with every stored stack entered (none
  // for size 0).
  virtual void rebuildHashIndex(int size);

  // Reflected fields, in registration order.
  // Words to reserve.
  int _capacity = 0;
  // Slots of the hash index.
  int _hashCapacity = 0;
  // Every stored stack; a stack is known by the index of its first word.
  igUnsignedIntListNoClean* _callStacks = nullptr;
  // Slots holding a stack offset or -1; made on demand, none without slots.
  igIntListNoClean* _hashIndex = nullptr;

 private:
  int wordCount() const;
  const unsigned int* words() const;
  int slotCount() const;
  // True when the stored stack at the offset equals `stack` (both end
  // together), looking at stored words only.
  bool storedEquals(int offset, const unsigned int* stack) const;
  // Puts the offset into a free slot within half the slots of its home.
  bool placeInSlots(const unsigned int* stack, int offset);
};

static_assert(sizeof(igCallStackTable) == 24, "header and four fields");

}  // namespace Gap::Core
