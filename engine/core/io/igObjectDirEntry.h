// The directory entry of one engine object: it records the object's class
// and memory pool, holds one reference to the object, and (with the object
// file reader and writer) creates, reads and writes the object's record.
#pragma once

#include "engine/core/io/igDirEntry.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igObjectDirEntry : public igDirEntry {
  IG_DECLARE_META(igObjectDirEntry)

 public:
  void userRelease() override;

  // Holds one reference to the object.
  void setRef(void* ref) override;
  void retainRef(void* ref) override;
  void releaseRef(void* ref) override;
  // An earlier entry of the file with the same class, name and pool, or
  // this one, registered for the next.
  igDirEntry* findSharedEntry(igIGBFile* file) override;
  void retainSharedRef(void* ref) override;
  void releaseSharedRef(void* ref) override;
  void setMemoryPoolHandle(int handle) override { _memoryPoolHandle = handle; }
  int getMemoryPoolHandle() override { return _memoryPoolHandle; }
  // Creates the object of the recorded class in its pool; an unknown class
  // leaves the slot empty. 1 (and the file's critical failure) when the
  // class index is outside the file's classes, the class is run-time
  // machinery (igMetaObject::isRunTimeOnly) or the object cannot be made.
  int allocateRef(igIGBFile* file) override;
  // Each reads the object's record at the file's record cursor and moves
  // the cursor past it; a bad record sets the file's critical failure.
  void readRefDataLegacy(igIGBFile* file) override;
  void readRefData(igIGBFile* file) override;
  void readRefDataCached(igIGBFile* file) override;
  // The object's after-read initialisation, with the recorded class when
  // `withClass` is set.
  void initializeRef(bool withClass) override;
  void resolveRef() override;
  // Records the class the write proxy names in place of the object's own.
  void prepareWrite() override;
  // The class index in the file's classes (entered with its ancestors), and
  // the record's bytes and one object in the file's counts.
  void countForWrite(igIGBFile* file) override;
  // The object's record at the file's record cursor, which moves past it;
  // nothing when the record would not fit the counted object section.
  void writeRefData(igIGBFile* file) override;
  // The instance size of the recorded class.
  int getSize() override;
  // Each reference field of the recorded class, with the object.
  int traverseReferences(ReferenceVisitor visitor, void* userData) override;
  void dump() override;

  // The class (counted) and its name ("NoMeta" for none).
  void setTypeMeta(igMetaObject* meta);
  igObject* getObject() const { return static_cast<igObject*>(_ref); }

  // Reflected fields, after igDirEntry's.
  igMetaObject* _typeMeta;
  igStringRef _typeMetaName;
  int _majorVersion;
  int _minorVersion;
  // Class index in the file's meta-object section.
  int _typeMetaIndex;
  // -1: the default pool.
  int _memoryPoolHandle;

 private:
  // The object's record, through the file's cached field lists with
  // `cached`.
  void readRecord(igIGBFile* file, bool cached);
};

static_assert(sizeof(igObjectDirEntry) == 52, "igDirEntry and six words");

}  // namespace Gap::Core
