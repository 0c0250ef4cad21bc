// Scripted buttons reach the window's input as a player's would: as keys
// or on a virtual game controller, each change once, a release included.
#include "platform/ctrl/window_script_input.h"

#include <gtest/gtest.h>

#include "platform/ctrl/ctrl.h"
#include "platform/ctrl/host_input.h"
#include "tests/platform/ctrl/drain_events.h"

namespace {

using platform::ctrl::HostInput;
using platform::ctrl::WindowInputDevice;
using platform::ctrl::WindowScriptInput;

TEST(WindowScriptInputTest, ButtonsArriveThroughTheWindowsInputOnEitherDevice) {
  for (WindowInputDevice device : {WindowInputDevice::kKeys, WindowInputDevice::kController}) {
    SCOPED_TRACE(device == WindowInputDevice::kKeys ? "keys" : "controller");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
      HostInput input;
      WindowScriptInput script(device);
      ASSERT_TRUE(script.send(0));
      DrainEvents(input);  // the controller's arrival opens it
      const uint32_t steps[] = {PSP_CTRL_CROSS | PSP_CTRL_UP, PSP_CTRL_UP | PSP_CTRL_START, PSP_CTRL_START, 0};
      for (uint32_t held : steps) {
        ASSERT_TRUE(script.send(held));
        DrainEvents(input);
        EXPECT_EQ(input.buttons(), held);
      }
      // A bit no key or button stands for is left out.
      ASSERT_TRUE(script.send(PSP_CTRL_HOLD | PSP_CTRL_CIRCLE));
      DrainEvents(input);
      EXPECT_EQ(input.buttons(), static_cast<uint32_t>(PSP_CTRL_CIRCLE));
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

}  // namespace
