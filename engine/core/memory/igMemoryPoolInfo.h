// One pool definition: the keys of a pool's section of the settings text
// (size, limits, class, arena type and source, scope, option texts), from
// which a pool context builds the pool of a slot.
#pragma once

#include "engine/core/io/igInfo.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igRegistry;

class igMemoryPoolInfo : public igInfo {
  IG_DECLARE_META(igMemoryPoolInfo)

 public:
  // Every field back to its default (empty, 0, false). Not the object
  // model's trimMemory, which runs before copies, dumps and field walks and
  // would empty the definition being copied or shown.
  void reset();

  // --- Virtual operations after igInfo's ----------------------------------

  // Reads the keys of the named section; with an empty name, of the section
  // that "MEMORYPOOLS" names under this definition's name. A missing key
  // keeps the field's value. 1 when the registry or a section is missing.
  virtual int readFromRegistry(igRegistry* registry, const char* sectionName);
  virtual int readFromSection(igRegistry* registry, int section);
  virtual void print();

  // The handle name without a leading "kIGMemoryPool" and then "Handle"
  // (kept when it is the whole rest), for comparing handle names.
  static const char* stripHandleName(const char* name);
  // Copies the fields from `_aliasedTo` to `_eventTrackerCapacity`.
  void copyDefinitionFrom(const igMemoryPoolInfo* source);
  // Clears what an entry of "MEMORYPOOLS" reads afresh: alias, sizes,
  // address, class, arena type, source and scope.
  void clearPlacement();

  const char* getHandleName() const { return _handleName.getString(); }

  // Reflected fields, after igInfo's.
  igStringRef _handleName;
  igStringRef _aliasedTo;
  bool _directAlias = false;
  int _size = 0;
  int _maxSize = 0;
  int _minimumIncrement = 0;
  int _address = 0;
  igStringRef _class;
  igStringRef _arenaType;
  igStringRef _source;
  igStringRef _scope;
  igStringRef _debugOptions;
  igStringRef _releaseOptions;
  igStringRef _debugChecking;
  igStringRef _releaseChecking;
  igStringRef _debugMessages;
  igStringRef _releaseMessages;
  int _eventTrackerCapacity = 0;
};

static_assert(sizeof(igMemoryPoolInfo) == 20 + 18 * 4, "igInfo and eighteen words");

// The text of a pooled string field; "" for none.
inline const char* igTextOf(const igStringRef& ref) { return ref.getString() ? ref.getString() : ""; }

}  // namespace Gap::Core
