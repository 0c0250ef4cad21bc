/*
 * Feeds simulated console samples to a controller and checks the events and state that result. A
 * sample placed with setSample is picked up when the interface manager updates, travels through
 * the controller manager to its controller, and comes back as recorded events; frame() wraps that
 * path. Events report changes, so what a frame is expected to deliver depends on the frame before
 * it. The table behind the trigger mappings is shared between controllers and lasts beyond a test,
 * so a test that remaps a trigger relies on teardown to put it back.
 */
#include "engine/core/io/igPSPController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/io/igControllerList.h"
#include "engine/core/io/igEventProducerList.h"
#include "engine/core/io/igPSPControllerManager.h"
#include "engine/core/io/igPSPWindow.h"
#include "platform/ctrl/ctrl.h"
#include "tests/engine/core/io/igInputTestSupport.h"

namespace Gap::Core::testing {
namespace {

// The chain the game builds: a window and a controller manager with one
// controller attached to the window, polled through the interface manager.
class ControllerChainTest : public InputTestBase {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    manager_ = makeRecordingManager();
    window_ = make<igWindow>();
    ASSERT_EQ(window_->open("MAIN WINDOW", 480, 272), 1);
    manager_->addDevice(window_);
    auto* controllers = make<igControllerManager>();
    controllers->addController(window_);
    manager_->addDevice(controllers);
    ASSERT_EQ(controllers->_controllers->getCount(), 1);
    // The cast is unchecked; the count asserted above makes sure that entry 0 exists before it is
    // read.
    controller_ = static_cast<igPSPController*>(controllers->_controllers->get(0));
  }
  void TearDown() override {
    // The button table outlives the controllers.
    controller_->setLeftTriggerMapping(PSP_BUTTON_L2);
    controller_->setRightTriggerMapping(PSP_BUTTON_R2);
    // Runs last because the two calls above still use the controller.
    InputTestBase::TearDown();
  }

  // One frame with the controller in this state: the events it delivered.
  std::vector<igInputEvent> frame(uint32_t buttons, uint8_t lx = 128, uint8_t ly = 128) {
    platform::ctrl::setSample(buttons, lx, ly);
    // Dropping earlier events first makes the result hold this update's events alone. It is
    // returned by value, so the next frame's clear does not touch it.
    events().clear();
    manager_->update();
    return events();
  }
  // Expected events to compare with the recorded ones. Button events carry 0 for both stick
  // values, and stick events carry 0 as their button.
  igInputEvent down(int button) const { return {"down", window_, controller_, button, 0, 0}; }
  igInputEvent up(int button) const { return {"up", window_, controller_, button, 0, 0}; }
  igInputEvent stick(float x, float y) const { return {"stick", window_, controller_, 0, x, y}; }

  igDefaultInterfaceManager* manager_ = nullptr;
  igWindow* window_ = nullptr;
  igPSPController* controller_ = nullptr;
};

TEST_F(ControllerChainTest, EachConsoleButtonReachesItsEngineButton) {
  struct Row {
    uint32_t consoleBit;
    int button;
  };
  // The order matters: row i is compared with entry i of the controller's own table.
  const Row rows[] = {
      {PSP_CTRL_UP, PSP_BUTTON_UP},           {PSP_CTRL_DOWN, PSP_BUTTON_DOWN},
      {PSP_CTRL_LEFT, PSP_BUTTON_LEFT},       {PSP_CTRL_RIGHT, PSP_BUTTON_RIGHT},
      {PSP_CTRL_CIRCLE, PSP_BUTTON_CIRCLE},   {PSP_CTRL_CROSS, PSP_BUTTON_CROSS},
      {PSP_CTRL_TRIANGLE, PSP_BUTTON_TRIANGLE}, {PSP_CTRL_SQUARE, PSP_BUTTON_SQUARE},
      {PSP_CTRL_LTRIGGER, PSP_BUTTON_L2},     {PSP_CTRL_RTRIGGER, PSP_BUTTON_R2},
      {PSP_CTRL_SELECT, PSP_BUTTON_SELECT},   {PSP_CTRL_START, PSP_BUTTON_START},
      {PSP_CTRL_INTERCEPTED, PSP_BUTTON_INTERCEPTED}, {PSP_CTRL_HOLD, PSP_BUTTON_HOLD},
  };
  // Checked before the loop, which indexes rows by kButtonRows and would run past the array if the
  // table were longer.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(igPSPController::kButtonRows));
  for (int i = 0; i < igPSPController::kButtonRows; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(igPSPController::getButtonTable()[i].consoleBit, rows[i].consoleBit);
    EXPECT_EQ(frame(rows[i].consoleBit), std::vector{down(rows[i].button)});
    // The state is numbered by engine button, not by console bit: circle is button 13, so holding
    // it gives 1 << 13.
    EXPECT_EQ(controller_->getButtonState(), 1u << rows[i].button);
    EXPECT_TRUE(controller_->isButtonDown(rows[i].button));
    EXPECT_EQ(controller_->getButtonPressure(rows[i].button), 1.0f);
    EXPECT_EQ(frame(rows[i].consoleBit), std::vector<igInputEvent>{});  // held: no new event
    EXPECT_EQ(frame(0), std::vector{up(rows[i].button)});
    EXPECT_FALSE(controller_->isButtonDown(rows[i].button));
    EXPECT_EQ(controller_->getButtonPressure(rows[i].button), 0.0f);
  }
  // Bits outside the table reach nothing.
  EXPECT_EQ(frame(0x0002 | 0x0004 | 0x0400 | 0x0800 | 0x40000), std::vector<igInputEvent>{});
  EXPECT_EQ(controller_->getButtonState(), 0u);
}

// Events are ordered by engine button number, with presses and releases mixed as they fall. Up is
// 4, circle 13 and cross 14. In the second frame cross stays held and gives no event, while up
// goes down before circle comes up.
TEST_F(ControllerChainTest, SimultaneousChangesArriveFromTheLowestBitUp) {
  EXPECT_EQ(frame(PSP_CTRL_CROSS | PSP_CTRL_CIRCLE), (std::vector{down(13), down(14)}));
  EXPECT_EQ(frame(PSP_CTRL_CROSS | PSP_CTRL_UP), (std::vector{down(4), up(13)}));
  EXPECT_EQ(frame(PSP_CTRL_CIRCLE), (std::vector{up(4), down(13), up(14)}));
}

TEST_F(ControllerChainTest, ButtonsHeldBeforeTheFirstUpdateAreReportedOnce) {
  // The sample is set before the controller exists, so anything it reports must come from
  // comparing with its state at rest.
  platform::ctrl::setSample(PSP_CTRL_START | PSP_CTRL_SELECT, 0, 128);
  // A controller added now starts at rest.
  auto* controllers = make<igControllerManager>();
  controllers->addController(window_);
  events().clear();
  // Updating the new manager directly leaves the fixture's controller unpolled, so the events
  // belong to the added one. The stick event comes ahead of the buttons.
  controllers->update(manager_);
  auto* added = static_cast<igController*>(controllers->_controllers->get(0));
  EXPECT_EQ(events(), (std::vector<igInputEvent>{{"stick", window_, added, 0, -1.0f, 0.0f},
                                                 {"down", window_, added, PSP_BUTTON_SELECT, 0, 0},
                                                 {"down", window_, added, PSP_BUTTON_START, 0, 0}}));
}

TEST_F(ControllerChainTest, TriggerMappingsChooseTheTriggersButtons) {
  struct Case {
    PSPButtons left;
    PSPButtons right;
  };
  const Case cases[] = {{PSP_BUTTON_L2, PSP_BUTTON_R2}, {PSP_BUTTON_L1, PSP_BUTTON_R1}, {PSP_BUTTON_L3, PSP_BUTTON_R3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    controller_->setLeftTriggerMapping(c.left);
    controller_->setRightTriggerMapping(c.right);
    EXPECT_EQ(controller_->_leftTriggerMapping, c.left);
    EXPECT_EQ(controller_->_rightTriggerMapping, c.right);
    EXPECT_EQ(frame(PSP_CTRL_LTRIGGER), std::vector{down(c.left)});
    // Moving from one trigger to the other in a single frame gives both events, the left one first
    // because its button has the lower number in each of these pairs.
    EXPECT_EQ(frame(PSP_CTRL_RTRIGGER), (std::vector{up(c.left), down(c.right)}));
    // Releasing here lets the next case change the mappings with no trigger held.
    EXPECT_EQ(frame(0), std::vector{up(c.right)});
  }
}

TEST_F(ControllerChainTest, TheTableIsSharedAndRefusesNonButtons) {
  auto* other = make<igPSPController>();
  // Set on one controller, yet the fixture's controller reports L1 in the next frame, because both
  // read the same table.
  other->setLeftTriggerMapping(PSP_BUTTON_L1);
  EXPECT_EQ(frame(PSP_CTRL_LTRIGGER), std::vector{down(PSP_BUTTON_L1)});
  // The field still names the mapping this controller was given.
  EXPECT_EQ(controller_->_leftTriggerMapping, PSP_BUTTON_L2);
  frame(0);
  // A refused value changes neither the field nor the table: left stays on L1 from the call above
  // and right on its initial R2, as the last frame confirms.
  other->setLeftTriggerMapping(static_cast<PSPButtons>(40));
  other->setRightTriggerMapping(static_cast<PSPButtons>(-1));
  EXPECT_EQ(other->_leftTriggerMapping, PSP_BUTTON_L1);
  EXPECT_EQ(other->_rightTriggerMapping, PSP_BUTTON_R2);
  EXPECT_EQ(frame(PSP_CTRL_LTRIGGER | PSP_CTRL_RTRIGGER), (std::vector{down(PSP_BUTTON_L1), down(PSP_BUTTON_R2)}));
}

// Two console bits can feed one engine button. It stays down while either is held, so letting go
// of up with the trigger still pressed reports nothing, and the release comes when both are gone.
TEST_F(ControllerChainTest, RowsNamingOneButtonMerge) {
  controller_->setLeftTriggerMapping(PSP_BUTTON_UP);
  EXPECT_EQ(frame(PSP_CTRL_UP | PSP_CTRL_LTRIGGER), std::vector{down(PSP_BUTTON_UP)});
  EXPECT_EQ(frame(PSP_CTRL_LTRIGGER), std::vector<igInputEvent>{});
  EXPECT_EQ(frame(0), std::vector{up(PSP_BUTTON_UP)});
}

TEST_F(ControllerChainTest, AButtonMapRenamesTheReportedButtonsWhenApplied) {
  // Engine buttons 0 to 13 get 100 + their number; 14 and above have no entry.
  auto* map = static_cast<int*>(controller_->poolMalloc(14 * sizeof(int)));
  // Taken from the block's reported size rather than from the 14 requested, since the two may
  // differ. A reported 56 bytes gives 14 entries.
  const unsigned int entries = igGetSize(map) / sizeof(int);
  for (unsigned int i = 0; i < entries; ++i) map[i] = 100 + static_cast<int>(i);
  controller_->_buttonMap = map;
  EXPECT_EQ(frame(PSP_CTRL_CIRCLE), std::vector{down(PSP_BUTTON_CIRCLE)});  // not applied yet
  controller_->_isMapped = true;
  // Circle is still held from the frame before, so start alone is new: button 3, reported as 103.
  // Circle's release below is then reported as 113 although its press went out as 13.
  EXPECT_EQ(frame(PSP_CTRL_CIRCLE | PSP_CTRL_START), std::vector{down(103)});
  EXPECT_EQ(frame(0), (std::vector{up(103), up(113)}));
  // Hold is button 17, so it becomes 117 if the block has more than 17 entries and otherwise keeps
  // its number. Numbers outside the map come back unchanged.
  EXPECT_EQ(controller_->getMappedButton(PSP_BUTTON_HOLD), entries > PSP_BUTTON_HOLD ? 117 : PSP_BUTTON_HOLD);
  EXPECT_EQ(controller_->getMappedButton(31), 31);
  EXPECT_EQ(controller_->getMappedButton(-2), -2);
  // Cleared before the block is freed so that the controller does not keep a dangling pointer.
  // _isMapped stays true, which tests the fallback for a missing map.
  controller_->_buttonMap = nullptr;
  controller_->poolFree(map);
  EXPECT_EQ(frame(PSP_CTRL_CROSS), std::vector{down(PSP_BUTTON_CROSS)});  // no map: the bit itself
}

TEST_F(ControllerChainTest, EveryStickChangeIsOneMotionEvent) {
  struct Case {
    uint8_t lx, ly;
    float x, y;
  };
  // The values follow x = (lx - 128) / 128 and y = (128 - ly) / 128, so y is flipped. For 255 that
  // is 127 / 128 = 0.9921875 on x and the negative of it on y; full deflection reaches 1 in one
  // direction only.
  const Case cases[] = {
      {0, 0, -1.0f, 1.0f},
      {255, 255, 0.9921875f, -0.9921875f},
      {129, 127, 0.0078125f, 0.0078125f},
      {128, 0, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.lx) << "," << int(c.ly));
    EXPECT_EQ(frame(0, c.lx, c.ly), std::vector{stick(c.x, c.y)});
    EXPECT_EQ(frame(0, c.lx, c.ly), std::vector<igInputEvent>{});  // unchanged: none
  }
  // Back to the centre: exactly (0, 0), reported once.
  EXPECT_EQ(frame(0), std::vector{stick(0.0f, 0.0f)});
  float x = 1, y = 1;
  controller_->getStick(0, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  // Flipping the sign of a zero gives -0.0, which compares equal to 0.0, so the sign bit needs its
  // own check.
  EXPECT_FALSE(std::signbit(y));
  EXPECT_EQ(frame(0), std::vector<igInputEvent>{});
}

TEST_F(ControllerChainTest, TheStickIsStoredWithoutAFunction) {
  manager_->_controllerJoystickMotionFunction = nullptr;
  EXPECT_EQ(frame(PSP_CTRL_SQUARE, 0, 255), std::vector{down(PSP_BUTTON_SQUARE)});
  float x = 0, y = 0;
  controller_->getStick(0, &x, &y);
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(y, -0.9921875f);
  // The second stick exists and rests; others read as centred.
  controller_->getStick(1, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  // Start from a value that is not zero, to show that an unknown stick index writes the outputs
  // instead of leaving them alone.
  x = y = 5;
  controller_->getStick(2, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
}

TEST_F(ControllerChainTest, WithoutAManagerChangesAreKeptAndTheirEventsLost) {
  platform::ctrl::setSample(PSP_CTRL_TRIANGLE, 0, 0);
  controller_->update(nullptr);
  EXPECT_TRUE(controller_->isButtonDown(PSP_BUTTON_TRIANGLE));
  EXPECT_TRUE(events().empty());
  // The same stick bytes are repeated because the default centre would itself be a change. Nothing
  // arrives, so the earlier events are not held back for a later manager.
  EXPECT_EQ(frame(PSP_CTRL_TRIANGLE, 0, 0), std::vector<igInputEvent>{});
}

TEST_F(ControllerChainTest, ConsoleAnswers) {
  // Twelve, although the button table has 14 rows.
  EXPECT_EQ(controller_->getButtonCount(), 12);
  EXPECT_EQ(controller_->getStickCount(), 1);
  EXPECT_EQ(controller_->getAttachedWindow(), window_);
  // 32 and -1 are no valid shift counts for a 32-bit mask, so such numbers have to be answered
  // without shifting by them.
  EXPECT_FALSE(controller_->isButtonDown(32));
  EXPECT_FALSE(controller_->isButtonDown(-1));
  // The controller asked for analog sampling when it was made.
  EXPECT_EQ(sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG), PSP_CTRL_MODE_ANALOG);
}

TEST_F(ControllerChainTest, AnEventFunctionMayRemoveEveryDevice) {
  // Static because a lambda that converts to a plain function pointer cannot capture manager_.
  static igDefaultInterfaceManager* target;
  target = manager_;
  manager_->_controllerButtonDownFunction = [](igWindow*, igController*, int) { target->removeAllDevices(); };
  manager_->_controllerButtonUpFunction = nullptr;
  // Two presses in one frame leave a second one due when the first callback has already emptied
  // the device list.
  frame(PSP_CTRL_CROSS | PSP_CTRL_CIRCLE);
  EXPECT_EQ(manager_->_devices->getCount(), 0);
  EXPECT_EQ(frame(0), std::vector<igInputEvent>{});
}

TEST_F(ControllerChainTest, UpdatesAreCounted) {
  // The counters are static and carry over from earlier tests, so the differences are compared
  // rather than the totals.
  const int64_t managerUpdates = igInterfaceManager::_updateCount;
  const int64_t controllerManagerUpdates = igControllerManager::_updateCount;
  const int64_t firstController = igControllerManager::_controllerUpdateCounts[0];
  frame(0);
  frame(0);
  EXPECT_EQ(igInterfaceManager::_updateCount, managerUpdates + 2);
  EXPECT_EQ(igControllerManager::_updateCount, controllerManagerUpdates + 2);
  EXPECT_EQ(igControllerManager::_controllerUpdateCounts[0], firstController + 2);
}

}  // namespace
}  // namespace Gap::Core::testing
