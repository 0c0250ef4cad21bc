/*
 * Polls the registered event producers and forwards their events to plain function pointers that
 * the application installs. update hands this manager to each device in turn, and a device's
 * events come back through the virtual event operations, each of which calls its function when one
 * is set. asEventTarget is the checked way from a general igInterfaceManager to these operations.
 * update also adds to the update count and the update time.
 */
#include "engine/core/io/igDefaultInterfaceManager.h"

#include "engine/core/io/igEventProducer.h"
#include "engine/core/io/igEventProducerList.h"
#include "engine/core/io/igWindow.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStatisticContext.h"

namespace Gap::Core {

namespace {

constexpr int kFunctionCount = 16;

}  // namespace

// Function addresses mean nothing in a file.
IG_FIELDS(igDefaultInterfaceManager) = {
    IG_FIELD(igRawRefMetaField, _mouseMotionFunction).transient(),
    IG_FIELD(igRawRefMetaField, _mouseButtonDownFunction).transient(),
    IG_FIELD(igRawRefMetaField, _mouseButtonUpFunction).transient(),
    IG_FIELD(igRawRefMetaField, _windowMoveFunction).transient(),
    IG_FIELD(igRawRefMetaField, _windowResizeFunction).transient(),
    IG_FIELD(igRawRefMetaField, _windowCloseFunction).transient(),
    IG_FIELD(igRawRefMetaField, _controllerJoystickMotionFunction).transient(),
    IG_FIELD(igRawRefMetaField, _controllerButtonDownFunction).transient(),
    IG_FIELD(igRawRefMetaField, _controllerButtonUpFunction).transient(),
    IG_FIELD(igRawRefMetaField, _controllerButtonPressureFunction).transient(),
    IG_FIELD(igRawRefMetaField, _controllerConnectionFunction).transient(),
    IG_FIELD(igRawRefMetaField, _controllerDisconnectionFunction).transient(),
    IG_FIELD(igRawRefMetaField, _controllerSliderFunction).transient(),
    IG_FIELD(igRawRefMetaField, _controllerPointOfViewFunction).transient(),
    IG_FIELD(igRawRefMetaField, _keyDownFunction).transient(),
    IG_FIELD(igRawRefMetaField, _keyUpFunction).transient(),
};

IG_DEFINE_META(igDefaultInterfaceManager, igInterfaceManager, .fields = &igDefaultInterfaceManager::_fields,
               .libraryGuard = &igCoreLibraryGuard)

igDefaultInterfaceManager* igDefaultInterfaceManager::asEventTarget(igInterfaceManager* manager) {
  // The type test has to come before the cast: the event operations are virtual members introduced
  // by this class, so calling them on another kind of interface manager would be undefined.
  if (!manager || !manager->isOfType(getClassMeta())) return nullptr;
  return static_cast<igDefaultInterfaceManager*>(manager);
}

// As in the other forwarders, the pointer is tested at every event, so installing or clearing a
// function takes effect with the next event, even in the middle of an update.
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
  // Having no function counts as consent here, so the window closes by default, whereas the other
  // events are simply dropped.
  const bool close = _windowCloseFunction ? _windowCloseFunction(window, 1) : true;
  // The installed function is asked even when the window is null; only the close itself needs a
  // window.
  if (close && window) window->close();
}

void igDefaultInterfaceManager::controllerJoystickMotion(igWindow* window, igController* controller, int stick, float x,
                                                         float y) {
  if (_controllerJoystickMotionFunction) _controllerJoystickMotionFunction(window, controller, stick, x, y);
}

// The button number is passed on unchanged, so any mapping has to be done before this call.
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

void igDefaultInterfaceManager::controllerSlider(igWindow* window, igController* controller, int slider, float value) {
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
  // The clock is read around the whole loop, so the measured time includes the application's event
  // functions as well as the polling.
  igStatisticContext::getTime(start);
  // By index, and the count read each time: an event function may add or
  // remove devices, so each device is held while it delivers its events.
  for (int i = 0; i < _devices->getCount(); ++i) {
    auto* device = static_cast<igEventProducer*>(_devices->get(i));
    if (!device) continue;
    device->addRef();
    device->update(this);
    // This may drop the last reference if an event function removed the device, so the device must
    // not be touched after this line.
    device->release();
  }
  int64_t end;
  igStatisticContext::getTime(end);
  ++_updateCount;
  _updateTime += end - start;
}

// Nothing here checks for null or duplicates: update skips a null entry and polls a producer once
// for each entry it has.
void igDefaultInterfaceManager::addDevice(igEventProducer* producer) { _devices->append(producer); }

void igDefaultInterfaceManager::removeAllDevices() {
  _devices->clear();
  // The devices are released by clear first; only then is the capacity of the list, with its
  // 4-byte elements, brought down to zero.
  _devices->setCapacity(0, 4);
}

}  // namespace Gap::Core
