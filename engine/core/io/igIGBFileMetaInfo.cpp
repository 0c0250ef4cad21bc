// Cached meta information of an IGB read: for each class of the file, the
// fields its records hold (in record order), then the fields created with
// their object, then the fields to reset, computed once from the class's
// field map and used for every record of the class.
//
// The list holds the fields a record read without the cache fills, in the
// same order, so that a read through the cache gives the same objects. It
// serves only objects whose class is the listed one: an abstract class's
// objects are of the class its proxy names, and objects of a rebuilt class
// answer their parent's class; a record the list does not serve is read
// without it.
#include <cstring>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igIGBMetaInfoList.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

// Proxies may name proxies; a chain this long is taken for a loop.
constexpr int kMaxProxySteps = 16;

// The class whose objects a file's class yields: the class its abstract
// proxy names, followed to the end. Null when no class results or its
// objects would answer another class (a rebuilt class).
igMetaObject* concreteClassOf(igMetaObject* meta) {
  for (int step = 0; meta && meta->_abstractProxy && step < kMaxProxySteps; ++step)
    meta = meta->_abstractProxy(meta, nullptr);
  if (!meta || meta->_abstractProxy) return nullptr;
  const bool ownClass = meta->_getMetaObjectFunction && meta->_getMetaObjectFunction() == meta;
  return ownClass ? meta : nullptr;
}

bool isStoredField(igMetaField* field) { return field->_persistent && !field->_isRunTime; }

bool isConstructedReference(igMetaField* field) {
  return field->isOfType(igRefMetaField::getClassMeta()) && static_cast<igRefMetaField*>(field)->_construct;
}

// The class's fields in cache order into `fields` (sized to the class's
// fields after igObject's), with the three counts; false without memory.
bool listFields(igMetaObject* meta, const igRecordFieldList& map, igMetaFieldList* fields, igIGBMetaInfoStruct* info) {
  const int first = igMetaObject::getObjectFieldCount();
  const int count = meta->getMetaFieldCount() - first;
  fields->setCount(count);
  if (fields->getCount() != count) return false;
  // The map's numbers met in field order, as a read without the cache
  // matches them.
  auto* listed = static_cast<bool*>(igMalloc(count > 0 ? count : 1));
  if (!listed) return false;
  std::memset(listed, 0, count > 0 ? count : 1);
  int place = 0;
  int next = 0;
  int number = -1;
  for (int i = 0; i < count; ++i) {
    igMetaField* field = meta->getMetaField(first + i);
    if (!isStoredField(field)) continue;
    ++number;
    if (map.numbers && next < map.count && number == map.numbers[next]) {
      fields->set(place++, field);
      listed[i] = true;
      ++next;
    }
  }
  info->_persistentCount = place;
  for (int i = 0; i < count; ++i) {
    igMetaField* field = meta->getMetaField(first + i);
    if (listed[i] || !isConstructedReference(field)) continue;
    fields->set(place++, field);
    listed[i] = true;
  }
  info->_constructCount = place - info->_persistentCount;
  for (int i = 0; i < count; ++i)
    if (!listed[i]) fields->set(place++, meta->getMetaField(first + i));
  info->_resetCount = place - info->_persistentCount - info->_constructCount;
  igFree(listed);
  return true;
}

}  // namespace

bool igIGBFile::buildMetaInfo() {
  const int count = _readClassCount;
  igReportNotice("XXX   _metaObjectCount = %d", count);
  releaseMetaInfo();
  igMemoryPool* pool = getTemporaryMemoryPool();
  _metaObjectInfoList = igIGBMetaInfoList::instantiateFromPool(pool);
  _metaInfoClasses = static_cast<igMetaObject**>(igMallocFromPool(sizeof(igMetaObject*) * (count ? count : 1), pool));
  if (!_metaObjectInfoList || !_metaInfoClasses ||
      _metaObjectInfoList->setCount(count, igIGBMetaInfoList::kElementSize) != 0)
    return false;
  if (count) std::memset(_metaObjectInfoList->getData(), 0, igIGBMetaInfoList::kElementSize * count);
  std::memset(_metaInfoClasses, 0, sizeof(igMetaObject*) * (count ? count : 1));
  for (int i = 0; i < count; ++i) {
    igMetaObject* meta = concreteClassOf(static_cast<igMetaObject*>(_metaObjectListInFile->get(i)));
    if (!meta) continue;
    igMetaFieldList* fields = igMetaFieldList::instantiateFromPool(pool);
    if (!fields) return false;
    igIGBMetaInfoStruct& info = _metaObjectInfoList->at(i);
    info._mfList = fields;
    if (!listFields(meta, _recordFieldLists[i], fields, &info)) return false;
    _metaInfoClasses[i] = meta;
  }
  return true;
}

void igIGBFile::releaseMetaInfo() {
  if (_metaObjectInfoList) {
    _metaObjectInfoList->clear();
    _metaObjectInfoList->release();
    _metaObjectInfoList = nullptr;
  }
  igFree(_metaInfoClasses);
  _metaInfoClasses = nullptr;
}

}  // namespace Gap::Core
