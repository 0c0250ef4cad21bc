/*
 * Ties the life of one shared instance to the class registration: the initializer makes it through
 * getInstance(), and the field setup adds release() to the core's callbacks. Once release() has
 * run, its flag keeps getInstance() from making another.
 */
#include "engine/core/services/igErrorHandler.h"

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

// The instance exists as soon as the class is registered.
void makeErrorHandler() { igErrorHandler::getInstance(); }

void addErrorHandlerRelease() { igMetaObject::addCoreCallback(&igErrorHandler::release); }

}  // namespace

IG_DEFINE_META(igErrorHandler, igObject, .fieldSetup = &addErrorHandlerRelease, .initializer = &makeErrorHandler,
               .libraryGuard = &igCoreLibraryGuard)

igErrorHandler* igErrorHandler::_instance = nullptr;
bool igErrorHandler::_released = false;

igErrorHandler* igErrorHandler::getInstance() {
  // Before registration is complete this answers null without remembering it, so a later call
  // tries again.
  if (!_instance && !_released && _Meta && _Meta->isComplete())
    _instance =
        static_cast<igErrorHandler*>(igMetaObject::createInstance(_Meta, igGetMemoryPool(kIGMemoryPoolHandleStatic)));
  return _instance;
}

void igErrorHandler::release() {
  igObject::releaseIfSet(_instance);
  _instance = nullptr;
  _released = true;
}

}  // namespace Gap::Core
