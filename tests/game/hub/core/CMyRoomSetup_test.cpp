// The hub's set-up over a disc that lacks the hub's files: it goes on with
// a reset room camera, and a saved extra module that cannot be used is
// replaced before the singer loads.
#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomShift.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/stage/CKruPvChara.h"
#include "tests/game/stage/CModelObjectFixture.h"

namespace MyRoom {
namespace {

// Runs the hub's set-up from a chosen step over a disc with one unrelated model and checks what it
// falls back to. RunSetup sets the step and keeps calling Setup until it completes, the test's
// condition ends or the call limit is reached. As the earlier steps are skipped, the fixture fills
// in the save, singer and mode by hand.
constexpr int32_t kSetupLayoutModel = 6;
constexpr int32_t kSetupStageInit = 8;
constexpr int32_t kSetupSelection = 20;
constexpr int kMaxCalls = 400;

class HubSetupTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    using namespace stage::testing::model;
    startContext(kDefaultSettingsText);
    StartStage(context);
    // Any one file: the disc has none of the hub's.
    BindDisc(devices, {{kModelFile, "model.igb", WriteModelBytes(true)}});
    GetGameData().Reset();
    room = std::make_unique<CMyRoom>();
    room->save = &GetGameData().GetSaveData();
    room->singer = &stage::GetPvCharacter();
    room->mode = &record;
  }
  void TearDown() override {
    room.reset();
    // The render layers outlive the fixture, so they are replaced with empty ones while the
    // graphics context still exists.
    stage::GetRenderLayers() = stage::CRenderLayers();
    PSPContextFixture::TearDown();
  }

  // Set-up calls from `step` while `more` holds; whether set-up completed.
  template <typename More>
  bool RunSetup(int32_t step, More more) {
    room->setupStep = step;
    // The condition is asked before each call, so no further step runs once it fails. The limit
    // turns a set-up stuck on one step into a false result.
    for (int call = 0; call < kMaxCalls && more(); ++call) {
      if (room->Setup(record)) return true;
    }
    return false;
  }

  io_test::DeviceSandbox devices;
  std::unique_ptr<CMyRoom> room;
  ModeRecord record{};
};

TEST_F(HubSetupTest, AMissingLayoutModelGivesTheResetCamera) {
  CameraRecord& camera = GetGameData().GetCameraRecord();
  // Filled with values the reset does not give, so a camera left untouched would fail the checks
  // below.
  camera.matrix[3][0] = 7.0f;
  camera.fieldOfView = 10.0f;
  camera.nearPlane = 3.0f;
  // The result is not used: the condition stops the run before completion, and the step reached is
  // checked instead.
  RunSetup(kSetupLayoutModel, [&] { return room->setupStep < kSetupStageInit; });
  EXPECT_GE(room->setupStep, kSetupStageInit);
  EXPECT_EQ(room->layoutModel, nullptr);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) EXPECT_EQ(camera.matrix[row][column], row == column ? 1.0f : 0.0f);
  }
  EXPECT_FLOAT_EQ(camera.fieldOfView, 54.43f);
  EXPECT_FLOAT_EQ(camera.nearPlane, 0.2f);
  EXPECT_FLOAT_EQ(camera.farPlane, 500.0f);
}

TEST_F(HubSetupTest, AnExtraModuleWithAnUnusableEntryIsReplacedAndNoticed) {
  struct Case {
    int32_t character, variant;
  } cases[] = {{9, 0}, {-1, 0}, {0, 4}, {2, -7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.character << " " << c.variant);
    // A fresh hub for each case, since the previous one ran its set-up to the end.
    room = std::make_unique<CMyRoom>();
    room->save = &GetGameData().GetSaveData();
    room->singer = &stage::GetPvCharacter();
    room->mode = &record;
    // Set-up finishes by shifting to the start notice, so the shift state has to exist.
    ASSERT_TRUE(room->SetState(kStateShift, CreateShiftState(room.get())));
    SaveEntry entry;
    entry.Reset();
    entry.values[1] = c.character;
    entry.values[2] = c.variant;
    room->save->SetFirstSelection(110, entry);
    // The first singer is about to fall back to module 0, so a second singer on 0 must move to 75.
    room->save->SetSecondSelection(0, entry);
    EXPECT_TRUE(RunSetup(kSetupSelection, [] { return true; }));
    EXPECT_EQ(room->selectionReset, 1);
    EXPECT_EQ(room->save->GetFirstSelectionId(), 0);
    EXPECT_EQ(room->save->GetSecondSelectionId(), 75);
    // The hub starts with the notice.
    EXPECT_EQ(room->currentIndex, kStateShift);
    EXPECT_EQ(room->shiftTarget, kShiftStartNotice);
    EXPECT_EQ(room->setupStep, 0);
  }
}

}  // namespace
}  // namespace MyRoom
