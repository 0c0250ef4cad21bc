/*
 * Supplies the metadata, the constant answers and the button lookup that concrete controllers
 * inherit. The metadata marks the class abstract and points its proxy at igPSPController.
 * getMappedButton turns an engine button into the one to report without ever reading past the
 * map's memory block.
 */
#include "engine/core/io/igController.h"

#include "engine/core/io/igPSPController.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

void setupControllerProxy() { igController::_Meta->_abstractProxy = &igProxyTo<igPSPController>; }

}  // namespace

IG_FIELDS(igController) = {
    IG_FIELD(igMemoryRefMetaField, _buttonMap)
        .element<igIntMetaField>()
        .destructed()
        .reset(igMetaField::kResetFromDefault),
    IG_FIELD(igBoolMetaField, _isMapped),
};

IG_DEFINE_META(igController, igEventProducer, .abstract = true, .fields = &igController::_fields,
               .fieldSetup = &setupControllerProxy, .libraryGuard = &igCoreLibraryGuard)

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
  // With 4-byte ints a 64-byte block gives 16 entries, so index 15 is looked up and index 16 comes
  // back unchanged.
  const unsigned int entries = igGetSize(_buttonMap) / sizeof(int);
  return static_cast<unsigned int>(index) < entries ? _buttonMap[index] : index;
}

}  // namespace Gap::Core
