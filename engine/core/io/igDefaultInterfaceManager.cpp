#include "engine/core/io/igDefaultInterfaceManager.h"

#include "engine/core/io/igEventProducer.h"
#include "engine/core/io/igEventProducerList.h"
#include "engine/core/io/igWindow.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/services/igStatisticContext.h"

namespace Gap::Core {

namespace {

constexpr int kFunctionCount = 16;

void setupDefaultInterfaceManagerFields() {
  using M = igDefaultInterfaceManager;
  igMetaObject* meta = M::_Meta;
  const int first = meta->getMetaFieldCount();
  igMetaFieldCreator creators[kFunctionCount];
  for (igMetaFieldCreator& creator : creators) creator = &igCreateMetaField<igRawRefMetaField>;
  meta->instantiateAndAppendMetaFields(creators, kFunctionCount);
  // Function addresses mean nothing in a file.
  for (int i = 0; i < kFunctionCount; ++i) meta->getMetaField(first + i)->_persistent = false;
  static const char* const names[kFunctionCount] = {
      "_mouseMotionFunction",              "_mouseButtonDownFunction",
      "_mouseButtonUpFunction",            "_windowMoveFunction",
      "_windowResizeFunction",             "_windowCloseFunction",
      "_controllerJoystickMotionFunction", "_controllerButtonDownFunction",
      "_controllerButtonUpFunction",       "_controllerButtonPressureFunction",
      "_controllerConnectionFunction",     "_controllerDisconnectionFunction",
      "_controllerSliderFunction",         "_controllerPointOfViewFunction",
      "_keyDownFunction",                  "_keyUpFunction"};
  const int offsets[kFunctionCount] = {
      igOffsetOf(&M::_mouseMotionFunction),              igOffsetOf(&M::_mouseButtonDownFunction),
      igOffsetOf(&M::_mouseButtonUpFunction),            igOffsetOf(&M::_windowMoveFunction),
      igOffsetOf(&M::_windowResizeFunction),             igOffsetOf(&M::_windowCloseFunction),
      igOffsetOf(&M::_controllerJoystickMotionFunction), igOffsetOf(&M::_controllerButtonDownFunction),
      igOffsetOf(&M::_controllerButtonUpFunction),       igOffsetOf(&M::_controllerButtonPressureFunction),
      igOffsetOf(&M::_controllerConnectionFunction),     igOffsetOf(&M::_controllerDisconnectionFunction),
      igOffsetOf(&M::_controllerSliderFunction),         igOffsetOf(&M::_controllerPointOfViewFunction),
      igOffsetOf(&M::_keyDownFunction),                  igOffsetOf(&M::_keyUpFunction)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igDefaultInterfaceManager, igInterfaceManager, .fieldSetup = &setupDefaultInterfaceManagerFields,
               .libraryGuard = &igCoreLibraryGuard)

igDefaultInterfaceManager* igDefaultInterfaceManager::asEventTarget(igInterfaceManager* manager) {
  if (!manager || !manager->isOfType(getClassMeta())) return nullptr;
  return static_cast<igDefaultInterfaceManager*>(manager);
}

void igDefaultInterfaceManager::mouseMotion(igWindow* window, int value) {
  if (_mouseMotionFunction) _mouseMotionFunction(window, value);
}

void igDefaultInterfaceManager::mouseButtonDown(igWindow* window, int a, int b) {
  if (_mouseButtonDownFunction) _mouseButtonDownFunction(window, a, b);
}

void igDefaultInterfaceManager::mouseButtonUp(igWindow* window, int a, int b) {
  if (_mouseButtonUpFunction) _mouseButtonUpFunction(window, a, b);
}

void igDefaultInterfaceManager::windowMove(igWindow* window, int x, int y) {
  if (_windowMoveFunction) _windowMoveFunction(window, x, y);
}

void igDefaultInterfaceManager::windowResize(igWindow* window, int width, int height) {
  if (_windowResizeFunction) _windowResizeFunction(window, width, height);
}

void igDefaultInterfaceManager::windowClose(igWindow* window) {
  const bool close = _windowCloseFunction ? _windowCloseFunction(window, 1) : true;
  if (close && window) window->close();
}

void igDefaultInterfaceManager::controllerJoystickMotion(igWindow* window, igController* controller, int stick,
                                                         float x, float y) {
  if (_controllerJoystickMotionFunction) _controllerJoystickMotionFunction(window, controller, stick, x, y);
}

void igDefaultInterfaceManager::controllerButtonDown(igWindow* window, igController* controller, int button) {
  if (_controllerButtonDownFunction) _controllerButtonDownFunction(window, controller, button);
}

void igDefaultInterfaceManager::controllerButtonUp(igWindow* window, igController* controller, int button) {
  if (_controllerButtonUpFunction) _controllerButtonUpFunction(window, controller, button);
}

void igDefaultInterfaceManager::controllerButtonPressure(igWindow* window, igController* controller, int button,
                                                         float value) {
  if (_controllerButtonPressureFunction) _controllerButtonPressureFunction(window, controller, button, value);
}

void igDefaultInterfaceManager::controllerConnection(igWindow* window, igController* controller) {
  if (_controllerConnectionFunction) _controllerConnectionFunction(window, controller);
}

void igDefaultInterfaceManager::controllerDisconnection(igWindow* window, igController* controller) {
  if (_controllerDisconnectionFunction) _controllerDisconnectionFunction(window, controller);
}

void igDefaultInterfaceManager::controllerSlider(igWindow* window, igController* controller, int slider,
                                                 float value) {
  if (_controllerSliderFunction) _controllerSliderFunction(window, controller, slider, value);
}

void igDefaultInterfaceManager::controllerPointOfView(igWindow* window, igController* controller, int index,
                                                      float value) {
  if (_controllerPointOfViewFunction) _controllerPointOfViewFunction(window, controller, index, value);
}

void igDefaultInterfaceManager::keyDown(igWindow* window, int key) {
  if (_keyDownFunction) _keyDownFunction(window, key);
}

void igDefaultInterfaceManager::keyUp(igWindow* window, int key) {
  if (_keyUpFunction) _keyUpFunction(window, key);
}

void igDefaultInterfaceManager::update() {
  int64_t start;
  igStatisticContext::getTime(start);
  // By index, and the count read each time: an event function may add or
  // remove devices, so each device is held while it delivers its events.
  for (int i = 0; i < _devices->getCount(); ++i) {
    auto* device = static_cast<igEventProducer*>(_devices->get(i));
    if (!device) continue;
    device->addRef();
    device->update(this);
    device->release();
  }
  int64_t end;
  igStatisticContext::getTime(end);
  ++_updateCount;
  _updateTime += end - start;
}

void igDefaultInterfaceManager::addDevice(igEventProducer* producer) { _devices->append(producer); }

void igDefaultInterfaceManager::removeAllDevices() {
  _devices->clear();
  _devices->setCapacity(0, 4);
}

}  // namespace Gap::Core
