/*
 * Describes a directory entry to the reflection system and gives its virtual operations their
 * default behaviour. The defaults from retainRef to traverseReferences do nothing or answer a
 * neutral value, so a plain entry, as igDirectory::addRawEntry makes one, goes through reading and
 * writing as a bare address. Derived entries override the steps they have work for.
 */
#include "engine/core/io/igDirEntry.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

// The four fields are marked transient. The index stays -1 until a directory gives the entry a
// place.
IG_FIELDS(igDirEntry) = {
    IG_FIELD(igIntMetaField, _index).value(-1).transient(),
    IG_FIELD(igEnumMetaField, _resolveMethod)
        .metaEnum(&igDirEntry::getResolveMethodMetaEnum, igDirEntry::kLocal)
        .transient(),
    IG_FIELD(igEnumMetaField, _refType).metaEnum(&igDirEntry::getRefTypeMetaEnum, igDirEntry::kObjectRef).transient(),
    IG_FIELD(igRawRefMetaField, _ref).transient(),
};

IG_DEFINE_META(igDirEntry, igNamedObject, .fields = &igDirEntry::_fields, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igDirEntry::getResolveMethodMetaEnum() {
  static igMetaEnum* methods = nullptr;
  // Built on the first call and kept in the static, so later calls answer the same enum object.
  if (!methods) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kLocal),
        IG_ENUMERATOR(kNameSpace),
        IG_ENUMERATOR(kGlobal),
    };
    methods = igMetaEnum::create("ResolveMethod", rows);
  }
  return methods;
}

igMetaEnum* igDirEntry::getRefTypeMetaEnum() {
  static igMetaEnum* types = nullptr;
  if (!types) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kObjectRef),
        IG_ENUMERATOR(kMemoryRef),
        IG_ENUMERATOR(kRawRef),
    };
    types = igMetaEnum::create("RefType", rows);
  }
  return types;
}

void igDirEntry::userInitialize(bool fromFile) {
  igNamedObject::userInitialize(fromFile);
  // Comes after the base call, so the name ends up cleared whatever the base did with it.
  setName(nullptr);
}

// This default stores the pointer and touches no count; counting belongs to the retain and release
// hooks.
void igDirEntry::setRef(void* ref) { _ref = ref; }
void igDirEntry::retainRef(void*) {}
void igDirEntry::releaseRef(void*) {}
igDirEntry* igDirEntry::findSharedEntry(igIGBFile*) { return this; }
void igDirEntry::retainSharedRef(void*) {}
void igDirEntry::releaseSharedRef(void*) {}
void igDirEntry::setMemoryPoolHandle(int) {}
int igDirEntry::getMemoryPoolHandle() { return -1; }
int igDirEntry::allocateRef(igIGBFile*) { return 0; }
void igDirEntry::prepareRead(igIGBFile*) {}
void igDirEntry::readRefDataLegacy(igIGBFile*) {}
void igDirEntry::readRefData(igIGBFile*) {}
void igDirEntry::readRefDataCached(igIGBFile*) {}
void igDirEntry::readRefMemory(igIGBFile*) {}
void igDirEntry::initializeRef(bool) {}
void igDirEntry::resolveRef() {}
void igDirEntry::prepareWrite() {}
void igDirEntry::countForWrite(igIGBFile*) {}
void igDirEntry::writeRefData(igIGBFile*) {}
void igDirEntry::writeRefMemory(igIGBFile*) {}
bool igDirEntry::hasReferences() { return false; }
int igDirEntry::getSize() { return 0; }
int igDirEntry::traverseReferences(ReferenceVisitor, void*) { return 0; }
// Goes through the virtual setRef, so an override sees the null too.
void igDirEntry::clearRef() { setRef(nullptr); }

void igDirEntry::dump() {
  igStdOutPrintf("igDirEntry::dump:\n");
  igStdOutFlush();
  igStdOutPrintf("    getSize():          0x%x\n", static_cast<unsigned int>(getSize()));
  igStdOutFlush();
}

}  // namespace Gap::Core
