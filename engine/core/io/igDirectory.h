// The in-memory table of contents of an object file: an ordered list of
// directory entries (each one object, memory block or raw address), the
// file's info objects, the directories it depends on, a table of pooled
// strings and the bookkeeping of loading.
//
// A directory built for writing keeps its entries sorted by the address they
// hold (unsigned, ascending; each address once), so that the entry of an
// object is found by a halving search. A directory read from a file keeps
// the file's slot order. A sharing directory may hold one entry object at
// several indices; `_refList` then holds the reference of each index.
#pragma once

#include "engine/core/io/igDirEntry.h"
#include "engine/core/object/igObjectList.h"
#include <cstdint>

#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igDirectoryList;
class igExternalInfoEntry;
class igInfo;
class igInfoList;
class igMemoryRefMetaField;
class igPointerList;
class igResource;
class igSemaphore;
class igShortListList;
class igStringRefList;

class igDirectory : public igObjectList {
  IG_DECLARE_META(igDirectory)

 public:
  // Unloads the external directories through the managing resource
  // manager, forgets the infos' directory and destroys the load gate.
  void userRelease() override;
  // The list's reset, and no load references.
  void userReset(bool fresh) override;
  igMetaObject* getElementMeta() override;

  // --- Virtual operations after igObjectList's ----------------------------

  // Points the external entry at the entry of this directory it names (by
  // entry name, or by index when the name is empty): 1 resolved, 0 not.
  virtual int resolveEntryRef(igDirEntry* external);
  virtual void dump();

  // --- Entries ------------------------------------------------------------

  int getEntryCount() const { return getCount(); }
  // The entry at a valid index; with `_refList`, the entry is first pointed
  // at that index's reference.
  igDirEntry* getEntry(int index);
  void* getRef(int index);
  void setRef(int index, void* ref);
  // Halving search of the entries by the address in `field` of each entry:
  // the index holding `value`, else where it keeps the order; 0 when empty,
  // -1 without a field.
  int findInsertIndex(igMetaField* field, const void* value);
  // The entry that holds the address (an object, block or raw address), or
  // null; a halving search, so for directories built for writing.
  igDirEntry* findEntry(const void* address);
  bool containsObject(igObject* object) { return findEntry(object) != nullptr; }
  // The first entry named exactly `name`; null for a null name or none.
  igDirEntry* getEntryByName(const char* name);
  void* getRefByName(const char* name);

  // Each adds one entry at its sorted place and answers its index, or -1 for
  // a null reference or one already present.
  int addObjectEntry(igObject* object, const char* name = nullptr, int resolveMethod = igDirEntry::kLocal);
  // A null element type means bytes (the char field type).
  int addMemoryEntry(igMemoryRefMetaField* field, void* block, igMetaField* memType, int alignmentTypeIndex,
                     const char* name = nullptr, int resolveMethod = igDirEntry::kLocal, bool refCounted = true);
  int addRawEntry(void* address, const char* name = nullptr, int resolveMethod = igDirEntry::kLocal);
  // Adds the object and everything it reaches that this directory does not
  // hold and no resolving info of an external directory claims; names the
  // object's entry. Answers the object's index, -1 for null.
  int addObject(igObject* object, const char* name = nullptr);
  // Records that `object` is reached through `info` (of an external
  // directory) under `key`; false when an entry for the object exists.
  bool addExternalInfoEntry(igInfo* info, const char* key, igObject* object);

  // --- Info objects -------------------------------------------------------

  // Appends the info (unless present), naming an unnamed one after its class
  // and the number of infos of exactly that class; answers its index.
  int addInfo(igInfo* info);
  int getInfoCount() const;
  igInfo* getInfo(int index) const;
  igInfo* getInfo(const char* name) const;
  void removeInfo(igInfo* info);
  void removeInfo(const char* name);

  // --- String table -------------------------------------------------------

  // The string's index in the table (sorted by the pooled texts' addresses),
  // inserted (and retained) when it is new.
  int addString(const igStringRef& text);
  // The string at the index, retained for the caller; no text for an index
  // outside the table (indices come from files).
  igStringRef getString(int index) const;
  int getStringCount() const;
  void setStringRefCompatibilityMode(bool on) { _stringRefCompatibilityMode = on; }

  // --- Reading bounds -----------------------------------------------------

  // The end of the bytes the reader has present (the record or file data
  // being read); null when unknown, and then nothing stored inline is read.
  void setReadEnd(const void* end) { _readEnd = end; }
  // Bytes from `position` to the read end; -1 when the end is unknown.
  long bytesLeft(const void* position) const;
  // A record's data proved unusable after it was read: the read fails.
  void markReadFailed() { _validState = false; }

  // --- Name, loading ------------------------------------------------------

  void setName(const char* text);
  const char* getName() const { return _name.getString(); }
  void addLoadReference() { ++_loadedRefCount; }
  // One load reference less; answers the count left.
  int unload();
  void createLoadPendingSemaphore();
  // 0 when taken or without a gate, 1 when not taken.
  int lockLoadPending(bool block);
  int unlockLoadPending();
  void setLoadPending(bool pending);
  bool isLoadPending();
  // Lets every object whose class was abstract adapt to the class made in
  // its place; once.
  void makeConcrete();

  // Reflected fields, after igObjectList's, in registration order.
  igStringRef _name;
  igDirectoryList* _externalDirectoryList;
  igInfoList* _infoList;
  // Not counted.
  igResource* _managingResource;
  bool _loadPendingState;
  igSemaphore* _loadPendingSema;
  bool _validState;
  bool _compatibleState;
  int32_t _loadedRefCount;
  igShortListList* _metaFieldPerObjectIndices;
  bool _concreteState;
  bool _sharingState;
  bool _trackUniqueEntries;
  igDirectory* _uniqueEntryList;
  igPointerList* _refList;
  bool _autoWriteFilePreProcessState;
  bool _useMemoryPoolAssignmentsState;
  bool _forceWriteMemoryPoolInfoFromMetaState;
  igStringRefList* _stringTable;
  bool _stringRefCompatibilityMode;

 private:
  // Not reflected: set by the reader while it reads.
  const void* _readEnd = nullptr;

  // Inserts a new entry at `index` (the list takes its reference).
  void insertEntry(int index, igDirEntry* entry);
  // Handle of the pool to read an entry's data into (-1: the default pool).
  int poolHandleFor(igMemoryPool* pool) const;
  bool isFileBeingWritten();
  bool claimedByExternalInfo(igObject* object);
};

}  // namespace Gap::Core
