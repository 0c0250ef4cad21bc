/*
 * Carries one counted object through the steps of reading and writing an object file. For reading,
 * allocateRef creates the object and puts it in the file's slot, a readRefData variant fills it
 * from its record, and initializeRef and resolveRef finish it. For writing, prepareWrite and
 * countForWrite settle the class and the section size before writeRefData copies the record. The
 * steps share the file's record cursor, class list and critical-failure flag, and those that work
 * on the object do nothing when the entry holds none.
 */
#include "engine/core/io/igObjectDirEntry.h"

#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// Serves both as the field's default and as setTypeMeta's fallback, so an entry without a class
// reads the same either way.
constexpr char kNoMeta[] = "NoMeta";

void retainObject(void* ref) {
  if (ref) static_cast<igObject*>(ref)->addRef();
}

void releaseObject(void* ref) {
  if (ref) static_cast<igObject*>(ref)->release();
}

// Names are pooled texts: equal names are the same text; none is empty.
const char* nameKey(const char* name) { return name && *name ? name : nullptr; }

// The class an object's record is written under.
igMetaObject* writtenClass(igObject* object) {
  igMetaObject* meta = object->getMeta();
  return meta && meta->_writeProxy ? meta->_writeProxy() : meta;
}

}  // namespace

// The class index is what ties a stored entry to its class; the pointer, name and versions are
// transient. An index of -1 makes allocateRef look the class up by name instead.
IG_FIELDS(igObjectDirEntry) = {
    IG_FIELD(igObjectRefMetaField, _typeMeta).transient(),
    IG_FIELD(igStringMetaField, _typeMetaName).value(kNoMeta).transient(),
    IG_FIELD(igIntMetaField, _majorVersion).transient(),
    IG_FIELD(igIntMetaField, _minorVersion).transient(),
    IG_FIELD(igIntMetaField, _typeMetaIndex).value(-1),
    IG_FIELD(igIntMetaField, _memoryPoolHandle).value(-1),
};

IG_DEFINE_META(igObjectDirEntry, igDirEntry, .fields = &igObjectDirEntry::_fields, .libraryGuard = &igCoreLibraryGuard)

void igObjectDirEntry::userRelease() {
  // Drops the object before the base class's release and leaves the slot null, so the same
  // reference cannot be given back twice.
  setRef(nullptr);
  igDirEntry::userRelease();
}

// The new object is retained before the old one is released. Setting the object already held
// therefore never takes its count to zero in between. Null empties the slot.
void igObjectDirEntry::setRef(void* ref) {
  retainObject(ref);
  void* old = _ref;
  _ref = ref;
  releaseObject(old);
}

void igObjectDirEntry::retainRef(void* ref) { retainObject(ref); }
void igObjectDirEntry::releaseRef(void* ref) { releaseObject(ref); }
void igObjectDirEntry::retainSharedRef(void* ref) { retainObject(ref); }
void igObjectDirEntry::releaseSharedRef(void* ref) { releaseObject(ref); }

// Without a list for this entry class nothing is shared and the entry stands for itself. Otherwise
// the search is linear and the first match wins; an entry without a match is appended so that
// later ones can find it.
igDirEntry* igObjectDirEntry::findSharedEntry(igIGBFile* file) {
  igObjectList* list = file->getSharedEntryList(getMeta());
  if (!list) return this;
  // The index is cleared before the search, so it is -1 also when an earlier entry is returned in
  // place of this one.
  _index = -1;
  for (int i = 0; i < list->getCount(); ++i) {
    // Names are compared as pointers, which works because they are pooled. Null and empty names
    // both become null, so two unnamed entries match when class and pool agree.
    auto* other = static_cast<igObjectDirEntry*>(list->get(i));
    if (other && other->_typeMeta == _typeMeta && nameKey(other->getName()) == nameKey(getName()) &&
        other->_memoryPoolHandle == _memoryPoolHandle)
      return other;
  }
  list->append(this);
  return this;
}

// Finds the class, creates the object and hands it to the file's slot. Each failing path also
// empties the slot, so no stale object stays at this index.
int igObjectDirEntry::allocateRef(igIGBFile* file) {
  igMetaObject* meta = nullptr;
  if (_typeMetaIndex >= 0) {
    igMetaObjectList* classes = file->_metaObjectListInFile;
    const int count = classes ? classes->getCount() : 0;
    // With 5 classes in the file the valid indices are 0 to 4; an index of 5 stops here, before
    // the list is accessed.
    if (_typeMetaIndex >= count) {
      file->_hasCriticalFailure = true;
      file->setRef(_index, nullptr);
      return !file->malformed("an object entry names class %d of %d", _typeMetaIndex, count);
    }
    meta = static_cast<igMetaObject*>(classes->get(_typeMetaIndex));
  } else {
    meta = igMetaObject::findMetaObject(_typeMetaName.getString());
  }
  // An object of a class the program does not know leaves its slot empty.
  if (!meta) {
    // Returns 0 without setting the critical failure, so one unknown class does not end the
    // reading of the file.
    file->setRef(_index, nullptr);
    return 0;
  }
  // Run-time machinery is made by the program only: its state from a file
  // would be taken for handles, pointers and code.
  if (meta->isRunTimeOnly()) {
    file->_hasCriticalFailure = true;
    file->setRef(_index, nullptr);
    return !file->malformed("entry %d is a %s, which is made at run time only and never read from a file", _index,
                            meta->getName());
  }
  // initializeRef and getSize rely on the class recorded here.
  setTypeMeta(meta);
  igObject* object =
      igMetaObject::createInstanceForRead(meta, file->poolForHandle(_memoryPoolHandle, file->_objectMemoryPool));
  if (!object) {
    file->_hasCriticalFailure = true;
    file->setRef(_index, nullptr);
    return 1;
  }
  // The slot's reference keeps the object.
  file->setRef(_index, object);
  // Gives up the creation reference only now; releasing before the slot holds its own could
  // destroy the object.
  object->release();
  return 0;
}

void igObjectDirEntry::readRefDataLegacy(igIGBFile* file) { readRefData(file); }

void igObjectDirEntry::readRefData(igIGBFile* file) { readRecord(file, false); }

void igObjectDirEntry::readRefDataCached(igIGBFile* file) { readRecord(file, true); }

// The object's own class decides whether there is a record, while the class index from the file is
// what the reader is given to interpret it. For a class that is not persistent the cursor stays
// where it is.
void igObjectDirEntry::readRecord(igIGBFile* file, bool cached) {
  igObject* object = getObject();
  igMetaObject* meta = object ? object->getMeta() : nullptr;
  // Classes that are not persistent have no records.
  if (!meta || !meta->_persistent) return;
  if (!file->readObjectRecord(object, _typeMetaIndex, cached)) file->_hasCriticalFailure = true;
}

void igObjectDirEntry::initializeRef(bool withClass) {
  if (igObject* object = getObject()) object->initializeReadInstance(withClass ? _typeMeta : nullptr);
}

void igObjectDirEntry::resolveRef() {
  if (igObject* object = getObject()) object->userResolve();
}

// Without a write proxy the recorded class stays as it was.
void igObjectDirEntry::prepareWrite() {
  igObject* object = getObject();
  igMetaObject* meta = object ? object->getMeta() : nullptr;
  if (meta && meta->_writeProxy) setTypeMeta(meta->_writeProxy());
}

// Has to run for the entries before writeRefData, which checks its space against the total
// gathered here. Two records of 24 and 40 bytes, for example, add 64 to the section size and 2 to
// the object count.
void igObjectDirEntry::countForWrite(igIGBFile* file) {
  igObject* object = getObject();
  if (!object) return;
  // Asks the object for its written class instead of using `_typeMeta`, so a write proxy counts
  // here too.
  _typeMetaIndex = igMetaObject::getFileMetaIndex(file->_metaObjectListInFile, writtenClass(object));
  file->_objectBufferSize += object->getRecordSize();
  ++file->_objectCount;
}

void igObjectDirEntry::writeRefData(igIGBFile* file) {
  igObject* object = getObject();
  if (!object) return;
  auto* place = static_cast<char*>(file->getRecordPosition());
  const int size = object->getRecordSize();
  // Compares the record with the bytes left after the cursor. In a 64-byte section with the cursor
  // at 40, 24 bytes remain, so a 28-byte record is not written and the cursor does not move.
  if (!place || !file->_objBuf || size > file->_objBuf + file->_objectBufferSize - place) return;
  const int written = object->writeRecord(place, file, file->_metaObjectListInFile, file->_endianSwap);
  // Advances by what writeRecord reports, not by the size computed above.
  file->setRecordPosition(place + written);
}

// Gives 0 while no class is recorded.
int igObjectDirEntry::getSize() { return _typeMeta ? _typeMeta->_sizeofSize : 0; }

int igObjectDirEntry::traverseReferences(ReferenceVisitor visitor, void* userData) {
  if (!_typeMeta || !visitor) return 0;
  igMetaObject* refType = igRefMetaField::getClassMeta();
  int result = 0;
  for (int i = 0; i < _typeMeta->getMetaFieldCount(); ++i) {
    igMetaField* field = _typeMeta->getMetaField(i);
    result = field->isOfType(refType) ? visitor(getObject(), field, userData) : 0;
  }
  return result;
}

void igObjectDirEntry::dump() {
  igStdOutPrintf("igObjectDirEntry::dump:\n");
  igStdOutFlush();
  igDirEntry::dump();
}

// Retains the new class before releasing the old, so recording the same class again is harmless.
// Pointer and name change together, which keeps the name in step with the class.
void igObjectDirEntry::setTypeMeta(igMetaObject* meta) {
  if (meta) meta->addRef();
  if (_typeMeta) _typeMeta->release();
  _typeMeta = meta;
  // A class's name is a shared pooled text already: holding it costs no
  // look-up in the pool (every object a file names comes through here).
  if (meta && meta->getName())
    _typeMetaName = meta->_name;
  else
    _typeMetaName.adopt(igInternShared(kNoMeta));
}

}  // namespace Gap::Core
