// A staff-roll scene without its load: entries from a compiled script text
// in a table of the test's own, and frames of a fixed time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CPadState.h"
#include "game/staffroll/CStaffRollScene.h"
#include "tools/discgen/KruStaffRoll.h"

namespace staffroll::test {

inline constexpr float kDt = 0.05f;

class StaffRollSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *GetPadState() = CPadState{};
    // Far from every entry unless a test places it.
    scene.characterRect = scene.previousCharacterRect = {-1000.0f, -1000.0f, 10.0f, 10.0f};
  }
  void TearDown() override { *GetPadState() = CPadState{}; }

  void Load(const std::string& text) {
    std::string bytes, message;
    ASSERT_TRUE(koru2::discgen::CompileStaffRollScript(text, bytes, message)) << message;
    table.resize(64);
    scene.ParseScriptInto(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), table.data(),
                          static_cast<int32_t>(table.size()));
  }
  // One frame of the entries.
  void Step(float dt = kDt) {
    scene.frameTime = dt;
    scene.startAccumulator += dt;
    scene.UpdateEntries();
  }
  // Frames until `done` holds; the time they took.
  template <typename Done>
  float RunUntil(Done done, int limit = 1000) {
    float time = 0.0f;
    for (int i = 0; i < limit && !done(); ++i) {
      Step(kDt);
      time += kDt;
    }
    return time;
  }
  // One frame of the singer's control with `held` and `pressed` masks.
  void Control(int16_t held, int16_t pressed = 0, float dt = kDt) {
    GetPadState()->current = held;
    GetPadState()->pressed = pressed;
    ModeRecord record{};
    record.frameTime = dt;
    scene.frameTime = dt;
    scene.UpdateControl(record);
    GetPadState()->pressed = 0;
  }
  static int16_t Mask(int32_t button) { return static_cast<int16_t>(1 << button); }

  CStaffRollScene scene;
  std::vector<tagStaffEntry> table;
};

}  // namespace staffroll::test
