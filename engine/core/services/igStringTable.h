// A compact table of texts: each text with its zero byte, packed one after
// another into one character list and addressed by the offset of its first
// character, with an optional open-addressing hash index of offsets. Texts
// added through findOrAddString are stored once.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igCharListNoClean;
class igIntListNoClean;

class igStringTable : public igObject {
  IG_DECLARE_META(igStringTable)

 public:
  void setCapacity(int capacity) { _capacity = capacity; }
  void setHashCapacity(int capacity) { _hashCapacity = capacity; }
  // Reserves `_capacity` characters (unless fewer than held) and builds the
  // hash index with `_hashCapacity` slots.
  void initialize();

  // Appends the text and answers its offset; an equal text is not looked
  // for. -1 for no text or when the characters cannot grow.
  int addString(const char* text);
  // The offset of an equal text, or -1.
  int findString(const char* text) const;
  int findOrAddString(const char* text);
  // The text starting at the offset, or null when no text starts there.
  const char* getString(int offset) const;
  // The offset of the text after the one at the offset; -1 after the last
  // text and for offsets outside the characters.
  int getNextString(int offset) const;
  int getStringCount() const;
  // Keeps the first n texts and rebuilds the hash index: 0 done, 1 when
  // there are fewer texts (nothing changes).
  int truncate(int n);
  void removeAll() { truncate(0); }
  // Frees the characters and the hash index's slots.
  void clear();
  int getCharacterCount() const;

  // --- Virtual operations after igObject's ---------------------------------
  // The text's slot in the hash index; 0 for no text or no slots.
  virtual uint32_t hashString(const char* text) const;
  // Enters the offset in the hash index. When the slots probed for it are
  // all taken, the index is rebuilt with twice the slots (which enters every
  // text, this one too) and the answer is false.
  virtual bool addToHash(const char* text, int offset);
  // `_hashCapacity` = n; a new index of n free slots (none for 0) with every
  // text entered.
  virtual void rebuildHash(int n);

  // Reflected fields, in registration order.
  int _capacity;
  int _hashCapacity;
  igCharListNoClean* _strings;
  igIntListNoClean* _hashIndex;

 private:
  int hashSlotCount() const;
  const char* characters() const;
  // True when a whole text equal to `text` starts at the offset.
  bool equalsAt(int offset, const char* text) const;
  // Puts the offset into a free slot within half the slots (at least one)
  // of the text's home.
  bool placeInSlots(const char* text, int offset);
};

static_assert(sizeof(igStringTable) == 24, "header and four fields");

}  // namespace Gap::Core
