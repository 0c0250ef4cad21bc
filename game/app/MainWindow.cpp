/*
 * Builds the rendering context, the window and the input manager, connects them, and keeps a
 * pointer to each of the last two and to the window's context for the rest of the program.
 * CreateMainWindow has to run first: until then the pump answers 0 and both getters null. Each
 * object is made through its engine class's meta object and tested before use, and a failure on
 * the way ends the creation with 0.
 */
#include "game/app/MainWindow.h"

#include "engine/core/io/igControllerList.h"
#include "engine/core/io/igControllerManager.h"
#include "engine/core/io/igDefaultInterfaceManager.h"
#include "engine/core/io/igWindow.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/context/RenderDestinationDesc.h"
#include "engine/gfx/context/VideoModeRecord.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igVec4f.h"
#include "game/app/CPadState.h"

namespace {

using Gap::Core::igControllerManager;
using Gap::Core::igDefaultInterfaceManager;
using Gap::Core::igMetaObject;
using Gap::Core::igSmartPointer;
using Gap::Core::igWindow;
using Gap::Gfx::igVisualContext;

// Each lives as long as the program and is never given back at exit: the
// engine may be gone by then.
igDefaultInterfaceManager* gInputManager = nullptr;
// Set last, from the window itself, so a first creation that stops early leaves it null.
igVisualContext* gVisualContext = nullptr;
// Also held by the input manager; kept to ask whether it is still open.
igWindow* gMainWindow = nullptr;

// Makes a T through its meta object, in the given pool or, without one, through the call that
// names no pool. Callers test the result for null.
template <typename T>
igSmartPointer<T> Create(Gap::Core::igMemoryPool* pool = nullptr) {
  igSmartPointer<T> object;
  object.adopt(static_cast<T*>(pool ? igMetaObject::createInstance(T::getClassMeta(), pool)
                                    : igMetaObject::createInstance(T::getClassMeta())));
  return object;
}

}  // namespace

int CreateMainWindow(const char* name, int width, int height) {
  igSmartPointer<igVisualContext> context =
      Create<igVisualContext>(Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleDefault));
  if (!context) return 0;
  const Gap::Gfx::RenderDestinationDesc screen{1, width, height, 24, 8, 16, 8, 1.0f};
  context->createRenderDestination(&screen);
  Gap::Gfx::VideoModeRecord mode{};
  // The current mode is read first, so that only the refresh rate and the swap interval differ
  // when it is set again.
  context->getVideoMode(mode);
  mode.refreshRate = 30.0f;
  mode.swapInterval = 2;
  context->setVideoMode(mode);

  igSmartPointer<igWindow> window = Create<igWindow>();
  if (!window) return 0;
  // The context is attached before the window opens, as the window draws through it.
  window->setVisualContext(context);
  if (!window->open(name, width, height)) return 0;

  igSmartPointer<igDefaultInterfaceManager> input = Create<igDefaultInterfaceManager>();
  if (!input) return 0;
  // The local smart pointer lets go at return, so the global needs a reference of its own. It is
  // taken before the manager of any earlier call is released.
  Gap::Core::igObject::addRefIfSet(input.get());
  Gap::Core::igObject::releaseIfSet(gInputManager);
  gInputManager = input.get();
  gInputManager->addDevice(window);
  gMainWindow = window.get();

  igSmartPointer<igControllerManager> controllers = Create<igControllerManager>();
  // Controllers are optional: without their manager the window still comes up.
  if (controllers) {
    controllers->addController(window);
    gInputManager->addDevice(controllers);
    // The list is read after the window was added as a controller. When it is empty, the three pad
    // functions are left as they were.
    if (controllers->_controllers && controllers->_controllers->getCount() > 0) {
      gInputManager->_controllerJoystickMotionFunction = &PadStickCallback;
      gInputManager->_controllerButtonDownFunction = &PadButtonDownCallback;
      gInputManager->_controllerButtonUpFunction = &PadButtonUpCallback;
    }
  }

  gVisualContext = window->getVisualContext();
  if (!gVisualContext) return 0;
  gVisualContext->setClearColor(Gap::Math::igVec4f(0.0f, 0.0f, 0.0f, 1.0f));
  return 1;
}

int PumpMainWindow() { return gMainWindow && gMainWindow->isOpen() ? 1 : 0; }

// The pointer is lent: no reference is added for the caller.
igVisualContext* GetVisualContext() { return gVisualContext; }

igDefaultInterfaceManager* GetInputManager() { return gInputManager; }
