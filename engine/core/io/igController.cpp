#include "engine/core/io/igController.h"

#include "engine/core/io/igPSPController.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

void setupControllerFields() {
  igMetaObject* meta = igController::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igMemoryRefMetaField>,
                                                &igCreateMetaField<igBoolMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  auto* map = static_cast<igMemoryRefMetaField*>(meta->getMetaField(first));
  map->_memType = igIntMetaField::getClassTypeInstance();
  map->_destruct = true;
  map->_releaseOnCopy = true;
  map->_releaseOnReset = true;
  map->_resetMethod = igMetaField::kResetFromDefault;
  static const char* const names[] = {"_buttonMap", "_isMapped"};
  const int offsets[] = {igOffsetOf(&igController::_buttonMap), igOffsetOf(&igController::_isMapped)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  meta->_abstractProxy = &igProxyTo<igPSPController>;
}

}  // namespace

IG_DEFINE_META(igController, igEventProducer, .abstract = true, .fieldSetup = &setupControllerFields,
               .libraryGuard = &igCoreLibraryGuard)

void igController::reservedControllerOperationA() {}
void igController::reservedControllerOperationB() {}
int igController::reservedControllerQueryA() { return 0; }
void igController::reservedControllerOperationC(int) {}
int igController::reservedControllerQueryB() { return 1; }
void igController::reservedControllerOperationD() {}

int igController::getMappedButton(int index) {
  // The block's size bounds the lookup: nothing says how many entries a map
  // that came from elsewhere holds.
  if (!_buttonMap || index < 0) return index;
  const unsigned int entries = igGetSize(_buttonMap) / sizeof(int);
  return static_cast<unsigned int>(index) < entries ? _buttonMap[index] : index;
}

}  // namespace Gap::Core
