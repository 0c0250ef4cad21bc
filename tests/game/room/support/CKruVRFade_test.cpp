#include "game/room/support/CKruVRFade.h"

#include <gtest/gtest.h>

#include <array>

#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "tests/game/room/core/RoomFixture.h"

namespace {

using namespace LumisongRoom;

// The room's first set-up step only: the sequence (not yet initialised, so
// its walk only reaches its children) and the room's one fade task.
class RoomFade : public room_test::RoomFixture {
 protected:
  static constexpr float kStep = 0.125f;

  void SetUp() override {
    RoomFixture::SetUp();
    room = CVRRoom::GetInstance();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->SetUp(&record), 0);
    ASSERT_NE(room->context.fadeTask, nullptr);
  }
  // The room's walk, then the sprites a step on.
  void Walk() {
    IVRTask::UpdateTree(room->rootTask);
    ui::GetSpriteManager().Update(kStep);
  }
  static std::array<float, 4> Colour() {
    const ui::ScreenFade& fade = ui::GetSpriteManager().GetFade();
    return {fade.current[0], fade.current[1], fade.current[2], fade.current[3]};
  }

  CVRRoom* room = nullptr;
};

TEST_F(RoomFade, AFadeRunsFromItsStartAlphaToItsEndAndThenSetsTheRoomIdle) {
  struct Case {
    int32_t direction;
    int32_t colour;
    float seconds;
    std::array<float, 4> start;
    std::array<float, 4> end;
    int32_t spriteSteps;  // sprite updates until the fade has ended
  };
  const Case cases[] = {
      {CKruVRFade::kFadeIn, 0x000000, 0.5f, {0, 0, 0, 255}, {0, 0, 0, 0}, 4},
      {CKruVRFade::kFadeOut, -1, 0.5f, {255, 255, 255, 0}, {255, 255, 255, 255}, 4},
      {CKruVRFade::kFadeIn, -1, 0.25f, {255, 255, 255, 255}, {255, 255, 255, 0}, 2},
      // The top byte is no colour.
      {CKruVRFade::kFadeOut, 0x7F102030, 0.375f, {16, 32, 48, 0}, {16, 32, 48, 255}, 3},
      // No time: the overlay stays at its start alpha.
      {CKruVRFade::kFadeIn, -1, 0.0f, {255, 255, 255, 255}, {255, 255, 255, 255}, 0},
      {CKruVRFade::kFadeOut, -1, -1.0f, {255, 255, 255, 0}, {255, 255, 255, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " " << c.colour << " " << c.seconds);
    if (c.direction == CKruVRFade::kFadeIn) {
      StartFadeIn(c.colour, c.seconds);
    } else {
      StartFadeOut(c.colour, c.seconds);
    }
    EXPECT_EQ(Colour(), c.start);
    EXPECT_FALSE(IsRoomIdle());
    EXPECT_EQ(room->context.fadeTask->parent, room->rootTask);
    for (int32_t step = 0; step < c.spriteSteps; ++step) {
      Walk();
      EXPECT_FALSE(IsRoomIdle()) << step;
    }
    EXPECT_EQ(Colour(), c.end);
    // The walk after the fade ends the task; the next one terminates it.
    Walk();
    EXPECT_FALSE(IsRoomIdle());
    Walk();
    EXPECT_TRUE(IsRoomIdle());
    EXPECT_EQ(room->context.fadeTask->state, 0);
    EXPECT_EQ(room->context.fadeTask->parent, nullptr);
    EXPECT_EQ(Colour(), c.end);
  }
}

TEST_F(RoomFade, AFadeStartedWhileAnotherRunsReplacesIt) {
  StartFadeIn(-1, 0.5f);
  Walk();
  StartFadeOut(0x000000, 0.25f);
  EXPECT_EQ(Colour(), (std::array<float, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(IsRoomIdle());
  EXPECT_EQ(room->rootTask->firstChild, room->context.fadeTask);
  EXPECT_EQ(room->context.fadeTask->next, nullptr);
  Walk();
  Walk();
  EXPECT_EQ(Colour(), (std::array<float, 4>{0, 0, 0, 255}));
  Walk();
  EXPECT_FALSE(IsRoomIdle());
  Walk();
  EXPECT_TRUE(IsRoomIdle());
}

TEST_F(RoomFade, TheRoomComesIntoViewThroughTwoFadesAndStartsItsMenuAfterThem) {
  // The set-up ends fading to white over the last picture.
  ASSERT_TRUE(RunUntil([&] { return record.phase == kModeRun; }));
  EXPECT_EQ(GetFadeTask()->direction, CKruVRFade::kFadeOut);
  EXPECT_EQ(Room().step, 0);
  ASSERT_TRUE(RunUntil([&] { return Room().step != 0; }));
  EXPECT_FLOAT_EQ(FadeAlpha(), 255.0f);
  EXPECT_EQ(GetFadeTask()->direction, CKruVRFade::kFadeIn);
  ASSERT_TRUE(RunUntil([&] { return Room().step == 2; }));
  EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
  // Leaving fades out once; a second request changes nothing.
  RequestLeave();
  EXPECT_EQ(GetFadeTask()->direction, CKruVRFade::kFadeOut);
  Frame();
  const float elapsed = ui::GetSpriteManager().GetFade().elapsed;
  RequestLeave();
  EXPECT_EQ(ui::GetSpriteManager().GetFade().elapsed, elapsed);
  EXPECT_EQ(record.phase, kModeRun);
  ASSERT_TRUE(RunUntil([&] { return record.phase == kModeLeave; }));
  EXPECT_FLOAT_EQ(FadeAlpha(), 255.0f);
}

}  // namespace
