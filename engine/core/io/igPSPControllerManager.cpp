/*
 * Creates controllers for a window and keeps them in the manager's list.
 */
#include "engine/core/io/igPSPControllerManager.h"

#include "engine/core/io/igController.h"
#include "engine/core/io/igControllerList.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

// Names igController's registration as a dependency, since addController needs that class's meta
// object; null ends the list.
const igClassFunction kPSPControllerManagerDependencies[] = {&igController::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igPSPControllerManager, igControllerManager, .dependencies = kPSPControllerManagerDependencies,
               .libraryGuard = &igCoreLibraryGuard)

void igPSPControllerManager::addController(igWindow* window) {
  // Creation goes through the meta object of igController, so this code names no concrete
  // controller class. If creation fails, the list stays unchanged.
  auto* controller = static_cast<igController*>(igMetaObject::createInstance(igController::getClassMeta(), nullptr));
  if (!controller) return;
  controller->reservedControllerOperationC(0);
  controller->setAttachedWindow(window);
  _controllers->append(controller);
  // Gives up the creation reference after the append, leaving the controller to the list.
  controller->release();
}

}  // namespace Gap::Core
