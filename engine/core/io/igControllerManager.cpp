/*
 * Polls the listed controllers in order and keeps process-wide counts of manager updates and of
 * controller updates per list position. The class is abstract, and its proxy names
 * igPSPControllerManager as the class to create.
 */
#include "engine/core/io/igControllerManager.h"

#include "engine/core/io/igController.h"
#include "engine/core/io/igControllerList.h"
#include "engine/core/io/igPSPControllerManager.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

void setupControllerManagerProxy() { igControllerManager::_Meta->_abstractProxy = &igProxyTo<igPSPControllerManager>; }

}  // namespace

IG_FIELDS(igControllerManager) = {
    IG_FIELD(igObjectRefMetaField, _controllers).constructed(),
};

IG_DEFINE_META(igControllerManager, igEventProducer, .abstract = true, .fields = &igControllerManager::_fields,
               .fieldSetup = &setupControllerManagerProxy, .libraryGuard = &igCoreLibraryGuard)

alignas(8) int64_t igControllerManager::_updateCount = 0;
alignas(8) int64_t igControllerManager::_controllerUpdateCounts[kCountedControllers] = {};

void igControllerManager::update(igInterfaceManager* manager) {
  ++_updateCount;
  // The count is read again on each pass, so a controller appended during delivery is still polled
  // in the same update.
  for (int i = 0; i < _controllers->getCount(); ++i) {
    auto* controller = static_cast<igController*>(_controllers->get(i));
    if (!controller) continue;
    // Held while it delivers: an event function may change the list.
    controller->addRef();
    controller->update(manager);
    controller->release();
    // Controllers at position 8 and beyond are polled but not counted; the test keeps the write
    // inside the array.
    if (i < kCountedControllers) ++_controllerUpdateCounts[i];
  }
}

int igControllerManager::reservedControllerManagerQuery() { return 1; }

}  // namespace Gap::Core
