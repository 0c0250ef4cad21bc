/*
 * Copies a value computed by an interface into one reflected field of an object at each update. A
 * pump needs a destination, bound by setDestination or found again by name in userResolve, and an
 * interface; without them its update answers 0. The manager passes one time to the pumps of its
 * list; a pump checks that the two fields fit, lets the interface evaluate, then reads the result
 * from the interface's own memory at the output descriptor's offset. The pointers set on a pump
 * here are counted references.
 */
#include "engine/utils/igDataPump.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Utils {

using namespace Core;

IG_FIELDS(igDataPump) = {
    IG_FIELD(igObjectRefMetaField, _destObj).constructed(),
    IG_FIELD(igObjectRefMetaField, _destMeta).transient(),
    IG_FIELD(igStringMetaField, _destMetaClassName),
    IG_FIELD(igStringMetaField, _destMetaFieldName),
    IG_FIELD(igObjectRefMetaField, _dpi),
};
IG_DEFINE_META(igDataPump, igObject, .fields = &igDataPump::_fields)

IG_DEFINE_OBJECT_LIST(igDataPumpList, igObjectList, igDataPump)

IG_FIELDS(igDataPumpManager) = {
    IG_FIELD(igObjectRefMetaField, _dataPumpList).constructed().transient(),
};
IG_DEFINE_META(igDataPumpManager, igObject, .fields = &igDataPumpManager::_fields)

IG_FIELDS(igDataPumpInfo) = {
    IG_FIELD(igObjectRefMetaField, _dataPumpList).constructed(),
};
IG_DEFINE_META(igDataPumpInfo, igInfo, .fields = &igDataPumpInfo::_fields)

// --- igDataPump ------------------------------------------------------------------------

namespace {

// Adds the new reference before dropping the old one: if both are the same object and the slot
// holds its last reference, the other order would destroy it before it is stored again.
template <class T>
void assign(T*& slot, T* object) {
  igObject::addRefIfSet(object);
  igObject::releaseIfSet(slot);
  slot = object;
}

}  // namespace

void igDataPump::userPreWrite() {}

void igDataPump::userResolve() {
  igObject::userResolve();
  igMetaObject* meta = igMetaObject::findMetaObject(_destMetaClassName.getString());
  if (!meta) return;
  // A class without the field gives null here, which drops the old binding and makes update answer
  // 0.
  assign(_destMeta, meta->getMetaFieldByName(_destMetaFieldName.getString()));
}

bool igDataPump::setDestination(igObject* object, const char* fieldName) {
  igMetaObject* meta = object ? object->getMeta() : nullptr;
  igMetaField* field = meta ? meta->getMetaFieldByName(fieldName) : nullptr;
  if (!field) return false;
  assign(_destObj, object);
  assign(_destMeta, field);
  // The recorded class is the one that declares the field, for an inherited field a base of the
  // object's class; userResolve searches from there.
  _destMetaClassName = igPooledString(field->_parentMetaObject ? field->_parentMetaObject->getName() : nullptr);
  _destMetaFieldName = igPooledString(field->getFieldName());
  return true;
}

void igDataPump::setInterface(igDataPumpInterface* dpi) { assign(_dpi, dpi); }

int igDataPump::update(int64_t time) {
  if (!detail::igIfOfType<igDataPumpInterface>(_dpi) || !_destObj || !_destMeta) return 0;
  // A field bound by name from a file may belong to another class than the
  // object's: its offset would lie elsewhere in the object.
  igMetaObject* declaring = _destMeta->_parentMetaObject;
  if (!declaring || !_destObj->getMeta() || !_destObj->getMeta()->isOfType(declaring)) return 0;
  igMetaField* output = _dpi->getOutputField();
  if (!output) return 0;
  // Held until the release below, so that the descriptor outlives evaluate and setValue.
  output->addRef();
  int written = 0;
  igMetaObject* outputType = output->getMeta();
  igMetaObject* destinationType = _destMeta->getMeta();
  // The output's descriptor class must be the destination's or derive from it. Testing this before
  // evaluate means that a refused output leaves the interface's `_tmp` alone too.
  if (outputType && destinationType && outputType->isOfType(destinationType)) {
    _dpi->evaluate(time);
    void* value = reinterpret_cast<char*>(_dpi) + output->_offset;
    // An object value goes only into a field that refers to its class.
    auto* target = dynamic_cast<igObjectRefMetaField*>(_destMeta);
    auto* object = target ? *static_cast<igObject**>(value) : nullptr;
    // A null object passes and is written as null; a field that names no class takes any object.
    if (!object || !target->_metaObject || object->isOfType(target->_metaObject)) {
      _destMeta->setValue(_destObj, value);
      if (_destMeta->_invarianceFunction) _destMeta->_invarianceFunction(_destObj);
      written = 1;
    }
  }
  output->release();
  return written;
}

// --- igDataPumpManager and igDataPumpInfo ---------------------------------------------------

int igDataPumpManager::addDataPumpList(igDataPumpList* list) {
  if (!list || !_dataPumpList) return 1;
  for (int i = 0; i < list->getCount(); ++i) _dataPumpList->append(list->get(i));
  return 1;
}

int igDataPumpManager::addDataPumpInfo(igDataPumpInfo* info) {
  return info ? addDataPumpList(info->getDataPumpList()) : 1;
}

int igDataPumpManager::update(int64_t time) {
  if (!_dataPumpList) return 1;
  // A pump that answers 0 does not stop those after it.
  for (int i = 0; i < _dataPumpList->getCount(); ++i)
    if (igDataPump* pump = _dataPumpList->getPump(i)) pump->update(time);
  return 1;
}

int igDataPumpInfo::addDataPump(igDataPump* pump) {
  if (_dataPumpList) _dataPumpList->append(pump);
  return 1;
}

}  // namespace Gap::Utils
