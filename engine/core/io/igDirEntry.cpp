#include "engine/core/io/igDirEntry.h"

#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

void setupDirEntryFields() {
  igMetaObject* meta = igDirEntry::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igIntMetaField>, &igCreateMetaField<igEnumMetaField>,
                                                &igCreateMetaField<igEnumMetaField>,
                                                &igCreateMetaField<igRawRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 4);
  static_cast<igIntMetaField*>(meta->getMetaField(first))->setDefault(-1);
  auto* resolve = static_cast<igEnumMetaField*>(meta->getMetaField(first + 1));
  resolve->_getMetaEnumFunction = &igDirEntry::getResolveMethodMetaEnum;
  const int local = igDirEntry::kLocal;
  resolve->setDefault(&local);
  auto* refType = static_cast<igEnumMetaField*>(meta->getMetaField(first + 2));
  refType->_getMetaEnumFunction = &igDirEntry::getRefTypeMetaEnum;
  const int objectRef = igDirEntry::kObjectRef;
  refType->setDefault(&objectRef);
  for (int i = 0; i < 4; ++i) meta->getMetaField(first + i)->_persistent = false;
  static const char* const names[] = {"_index", "_resolveMethod", "_refType", "_ref"};
  const int offsets[] = {igOffsetOf(&igDirEntry::_index), igOffsetOf(&igDirEntry::_resolveMethod),
                         igOffsetOf(&igDirEntry::_refType), igOffsetOf(&igDirEntry::_ref)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igDirEntry, igNamedObject, .fieldSetup = &setupDirEntryFields, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igDirEntry::getResolveMethodMetaEnum() {
  static igMetaEnum* methods = nullptr;
  if (!methods) {
    static const char* const names[] = {"kLocal", "kNameSpace", "kGlobal"};
    static const int values[] = {kLocal, kNameSpace, kGlobal};
    methods = igMetaEnum::create("ResolveMethod", names, values, 3);
  }
  return methods;
}

igMetaEnum* igDirEntry::getRefTypeMetaEnum() {
  static igMetaEnum* types = nullptr;
  if (!types) {
    static const char* const names[] = {"kObjectRef", "kMemoryRef", "kRawRef"};
    static const int values[] = {kObjectRef, kMemoryRef, kRawRef};
    types = igMetaEnum::create("RefType", names, values, 3);
  }
  return types;
}

void igDirEntry::userInitialize(bool fromFile) {
  igNamedObject::userInitialize(fromFile);
  setName(nullptr);
}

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
void igDirEntry::clearRef() { setRef(nullptr); }

void igDirEntry::dump() {
  igStdOutPrintf("igDirEntry::dump:\n");
  igStdOutFlush();
  igStdOutPrintf("    getSize():          0x%x\n", static_cast<unsigned int>(getSize()));
  igStdOutFlush();
}

}  // namespace Gap::Core
