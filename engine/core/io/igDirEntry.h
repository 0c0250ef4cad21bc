// One entry of a directory: a reference to one engine object, one block of
// memory or one raw address, with its position in the directory. Its
// virtual operations are the contract between directories and the object
// file reader and writer; object, memory and external entries derive from it.
#pragma once

#include "engine/core/object/igNamedObject.h"

namespace Gap::Core {

class igIGBFile;
class igMetaEnum;
class igMetaField;

class igDirEntry : public igNamedObject {
  IG_DECLARE_META(igDirEntry)

 public:
  enum ResolveMethod : int { kLocal = 0, kNameSpace = 1, kGlobal = 2 };
  enum RefType : int { kObjectRef = 0, kMemoryRef = 1, kRawRef = 2 };

  // Receives each reference held in an entry's data: its holder (an object,
  // or the address of a word of a block) and the field that describes it.
  using ReferenceVisitor = int (*)(void* holder, igMetaField* field, void* userData);

  // Clears the entry's name.
  void userInitialize(bool fromFile) override;

  // --- Virtual operations after igObject's --------------------------------

  virtual void setRef(void* ref);
  // The reference a sharing directory's reference list holds.
  virtual void retainRef(void* ref);
  virtual void releaseRef(void* ref);
  virtual igDirEntry* findSharedEntry(igIGBFile* file);
  virtual void retainSharedRef(void* ref);
  virtual void releaseSharedRef(void* ref);
  virtual void setMemoryPoolHandle(int handle);
  // -1: the file's default pool.
  virtual int getMemoryPoolHandle();
  // 0 success, nonzero failure.
  virtual int allocateRef(igIGBFile* file);
  virtual void prepareRead(igIGBFile* file);
  virtual void readRefDataLegacy(igIGBFile* file);
  virtual void readRefData(igIGBFile* file);
  virtual void readRefDataCached(igIGBFile* file);
  virtual void readRefMemory(igIGBFile* file);
  virtual void initializeRef(bool withClass);
  virtual void resolveRef();
  virtual void prepareWrite();
  virtual void countForWrite(igIGBFile* file);
  virtual void writeRefData(igIGBFile* file);
  virtual void writeRefMemory(igIGBFile* file);
  virtual bool hasReferences();
  virtual int getSize();
  virtual int traverseReferences(ReferenceVisitor visitor, void* userData);
  virtual void clearRef();
  virtual void dump();

  static igMetaEnum* getResolveMethodMetaEnum();
  static igMetaEnum* getRefTypeMetaEnum();

  // Reflected fields, after igNamedObject's; none is persistent.
  // Position in the directory, kept current by igDirectory::getEntry.
  int _index;
  ResolveMethod _resolveMethod;
  RefType _refType;
  // The object, block or address.
  void* _ref;
};

static_assert(sizeof(igDirEntry) == 28, "igNamedObject and four words");

}  // namespace Gap::Core
