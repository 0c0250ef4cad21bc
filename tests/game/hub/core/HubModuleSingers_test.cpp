// Every built-in module dresses the hub's singer on the disc generated from
// data/: the module's files as the hub names them load through the game's
// file loader, with the hub's nine motions on the body and head motions on
// the head.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/stage/CKruPvChara.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/stage/CModelObjectFixture.h"
#include "tests/generated_disc.h"
#include "tests/platform/io/device_sandbox.h"

namespace MyRoom {
namespace {

class HubModuleSingersTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    startContext(kDefaultSettingsText);
    stage::testing::model::StartStage(context);
    stage::GetSceneCamera().Init();
    devices.emplace();
    std::string message;
    ASSERT_TRUE(koru2::testing::copyGeneratedDisc(devices->host("disc0"), message)) << message;
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
  }
  void TearDown() override {
    stage::GetRenderLayers() = stage::CRenderLayers();
    PSPContextFixture::TearDown();
    devices.reset();
  }

  // The singer's staged load polled as frames do; whether it finished.
  bool Load(stage::CKruPvChara& singer) {
    for (int32_t call = 0; call < 200; ++call) {
      if (singer.Load(false) != nullptr) return true;
      loader->Pump();
    }
    return false;
  }

  std::optional<io_test::DeviceSandbox> devices;
  File::CKruFile* loader = nullptr;
};

TEST_F(HubModuleSingersTest, EveryBuiltInModuleLoadsWithTheHubsMotions) {
  stage::CKruPvChara singer;
  for (int32_t module = 0; module < kBuiltInModules; ++module) {
    SCOPED_TRACE(module);
    SingerFiles files{};
    ASSERT_TRUE(GetBuiltInSingerFiles(module, files));
    ASSERT_NE(files.headMotion, -1) << "every built-in module has a face";
    singer.SetFiles(files.body, files.bodyMotion, files.head, files.headMotion);
    ASSERT_TRUE(Load(singer));
    ASSERT_TRUE(loader->IsLoadOk());
    EXPECT_EQ(singer.GetBodyActorId(), files.body);
    EXPECT_GE(singer.GetAnimationCount(), kHubMotionCount) << "the hub's motions 0 to 8";
    EXPECT_GT(singer.GetHead().GetAnimationCount(), 0) << "the head's own motions";
  }
  singer.Release();
}

}  // namespace
}  // namespace MyRoom
