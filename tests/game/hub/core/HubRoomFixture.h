// A hub object without its set-up: the engine's pools started (the states
// live in the game pool), the shift state and a recording state in every
// other slot, and one log of what the states were asked to do.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/GamePool.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomShift.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/ui/CSpriteManager.h"
#include "tests/engine/math/igMathTestCore.h"

namespace MyRoom::test {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Logs every call as "<index>:<call>".
class RecordingState : public CTaskState {
 public:
  explicit RecordingState(CMyRoom* owner) : CTaskState(owner) {}
  ~RecordingState() override { Log("Destroyed"); }

  void Reset() override { Log("Reset"); }
  bool Update(ModeRecord& record) override {
    Log("Update");
    if (onUpdate) onUpdate(*this, record);
    return true;
  }
  bool Draw(ModeRecord&) override { return true; }
  bool Hide() override {
    Log("Hide");
    return true;
  }
  void Leave() override { Log("Leave"); }
  bool Prepare(ModeRecord&) override {
    Log("Prepare");
    return ready;
  }
  void Enter(ModeRecord&) override { Log("Enter"); }

  void Log(const char* call) const { Events().push_back(std::to_string(index) + ":" + call); }

  int32_t index = -1;
  bool ready = true;
  void (*onUpdate)(RecordingState& state, ModeRecord& record) = nullptr;
};

class HubRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gap::Math::testing::igStartMathTestCore(kDefaultSettingsText);
    void* probe = AllocateFromGamePool(4);
    ASSERT_NE(probe, nullptr) << "no game pool";
    FreeToGamePool(probe);
    Rebuild();
  }
  // A new hub with fresh states, game data and pad.
  void Rebuild() {
    room.reset();
    GetGameData().Reset();
    GetGameData().SetReturnToSongList(false);
    *GetPadState() = CPadState{};
    Events().clear();
    room = std::make_unique<CMyRoom>();
    ASSERT_TRUE(room->SetState(kStateShift, CreateShiftState(room.get())));
    for (int32_t index = 1; index < kStateCount; ++index) {
      ITaskState* state = MakeHubState<RecordingState>(room.get());
      ASSERT_NE(state, nullptr);
      static_cast<RecordingState*>(state)->index = index;
      ASSERT_TRUE(room->SetState(index, state));
    }
  }
  void TearDown() override {
    room.reset();
    *GetPadState() = CPadState{};
  }

  RecordingState& State(int32_t index) { return *static_cast<RecordingState*>(room->states[index]); }
  CMyRoom::CShift& Shift() { return *static_cast<CMyRoom::CShift*>(room->states[kStateShift]); }
  // The events logged since the last call.
  static std::vector<std::string> TakeEvents() {
    std::vector<std::string> events;
    events.swap(Events());
    return events;
  }
  // A running screen fade / one that has ended.
  static void FadeRunning() {
    ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
    ui::GetSpriteManager().StartFade(255, 255, 255, 255, 10.0f);
  }
  static void FadeEnded() { ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0); }

  std::unique_ptr<CMyRoom> room;
  ModeRecord record{};
};

}  // namespace MyRoom::test
