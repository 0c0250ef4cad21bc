/*
 * Puts a test context and recording callbacks behind the window and controller classes. SetUp
 * registers the classes, then points the abstract context class at the test context and empties
 * the process-wide records before the base fixture starts. TearDown lets the base finish first,
 * then takes the proxy away and resets the pad. The context counts releases and copies
 * descriptions into statics, so a test can read them after the context itself is gone.
 */
#include "tests/engine/core/io/igInputTestSupport.h"

#include <algorithm>
#include <ostream>

#include "engine/core/io/igControllerList.h"
#include "engine/core/io/igEventProducerList.h"
#include "engine/core/io/igPSPController.h"
#include "engine/core/io/igPSPControllerManager.h"
#include "engine/core/io/igPSPWindow.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "platform/ctrl/ctrl.h"

namespace Gap::Core::testing {

IG_DEFINE_META(igTestVisualContext, Gfx::igVisualContext, .libraryGuard = &igCoreLibraryGuard)

std::vector<std::vector<int32_t>> igTestVisualContext::_descriptions;
int igTestVisualContext::_releasedCount = 0;

int igTestVisualContext::configure(void*) {
  ++_configureCount;
  // Answers 1 until the first destination has been made and 0 from then on, because _current
  // leaves -1 only in createRenderDestination.
  return _current == -1 ? 1 : 0;
}

int igTestVisualContext::createRenderDestination(const Gfx::RenderDestinationDesc* description) {
  const auto* words = reinterpret_cast<const int32_t*>(description);
  // Recorded before the capacity check, so a refused fifth request still shows up in the list. The
  // copy reads thirteen words whatever the struct's declared size, so the caller's block must be
  // that long.
  _descriptions.emplace_back(words, words + 13);
  if (_destinationCount == kMaxDestinations) return -1;
  _widths[_destinationCount] = std::min(description->width, 480);
  _heights[_destinationCount] = std::min(description->height, 272);
  _current = _destinationCount++;
  return _current;
}

int igTestVisualContext::getRenderDestination() { return _current; }

// The handle is used unchecked as an index: pass only one that createRenderDestination answered, 0
// to 3.
void igTestVisualContext::getRenderDestinationSize(int handle, int* width, int* height) {
  *width = _widths[handle];
  *height = _heights[handle];
}

void igTestVisualContext::userConstruct(bool fresh) {
  Gfx::igVisualContext::userConstruct(fresh);
  // These fields are not reflected, so they get their start values here. The size arrays stay
  // unset until a destination fills its entry.
  _configureCount = 0;
  _current = -1;
  _destinationCount = 0;
}

void igTestVisualContext::userRelease() {
  ++_releasedCount;
  Gfx::igVisualContext::userRelease();
}

void PrintTo(const igInputEvent& event, std::ostream* out) {
  *out << event.kind << "(" << event.index << ", " << event.x << ", " << event.y << ")";
}

std::vector<igInputEvent>& InputTestBase::events() {
  static std::vector<igInputEvent> recorded;
  return recorded;
}

namespace {

void recordStick(igWindow* window, igController* controller, int stick, float x, float y) {
  InputTestBase::events().push_back({"stick", window, controller, stick, x, y});
}
void recordDown(igWindow* window, igController* controller, int button) {
  InputTestBase::events().push_back({"down", window, controller, button, 0, 0});
}
void recordUp(igWindow* window, igController* controller, int button) {
  InputTestBase::events().push_back({"up", window, controller, button, 0, 0});
}

}  // namespace

void InputTestBase::SetUp() {
  igStartObjectListModel();
  igMetaEnum::registerClass();
  igEnumMetaField::registerClass();
  igPSPController::getPSPButtonsMetaEnum();
  igDefaultInterfaceManager::registerClass();
  igPSPWindow::registerClass();
  igPSPControllerManager::registerClass();
  igPSPController::registerClass();
  igTestVisualContext::registerClass();
  // The console's context class does not exist here: the window makes
  // this one.
  Gfx::igVisualContext::_Meta->_abstractProxy = &igProxyTo<igTestVisualContext>;
  platform::ctrl::reset();
  events().clear();
  igTestVisualContext::_descriptions.clear();
  igTestVisualContext::_releasedCount = 0;
  ObjectListTestBase::SetUp();
}

void InputTestBase::TearDown() {
  ObjectListTestBase::TearDown();
  // Left in place, the proxy would hand the test context to later tests in the same process.
  Gfx::igVisualContext::_Meta->_abstractProxy = nullptr;
  platform::ctrl::reset();
}

igDefaultInterfaceManager* InputTestBase::makeRecordingManager() {
  auto* manager = make<igDefaultInterfaceManager>();
  manager->_controllerJoystickMotionFunction = &recordStick;
  manager->_controllerButtonDownFunction = &recordDown;
  manager->_controllerButtonUpFunction = &recordUp;
  return manager;
}

}  // namespace Gap::Core::testing
