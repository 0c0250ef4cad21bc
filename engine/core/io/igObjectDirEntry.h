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
  void retainSharedRef(void* ref) override;
  void releaseSharedRef(void* ref) override;
  void setMemoryPoolHandle(int handle) override { _memoryPoolHandle = handle; }
  int getMemoryPoolHandle() override { return _memoryPoolHandle; }
  // The object's after-read initialisation, with the recorded class when
  // `withClass` is set.
  void initializeRef(bool withClass) override;
  void resolveRef() override;
  // Records the class the write proxy names in place of the object's own.
  void prepareWrite() override;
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
};

static_assert(sizeof(igObjectDirEntry) == 52, "igDirEntry and six words");

}  // namespace Gap::Core
