// The widgets' sets as the generator writes them, loaded by set number
// through the file loader: a background panel and the scroll list's two
// icon sets, polled frame by frame, and freed again.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/CUiScrollList.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/ui/GeneratedUiSets.h"

namespace ui {
namespace {

class UiWidgetSetsTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    // The game's settings: the loader reads into the game's pool.
    startContext(kDefaultSettingsText);
    GetSpriteManager().Init(context);
    CUiContext::Reset();
    ui_test::MountGeneratedSets(devices, {85, 87, 89, 2675});
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
  }
  void TearDown() override {
    GetSpriteManager().Shutdown();
    CUiContext::Reset();
    PSPContextFixture::TearDown();
  }
  // Polls once a frame, pumping the loader between calls; the calls made.
  template <class Poll>
  int32_t PollUntilDone(Poll poll) {
    for (int32_t call = 1; call <= 64; ++call) {
      if (poll() == 1) return call;
      loader->Pump();
    }
    return 0;
  }
  static int32_t FrameCount(int32_t layer, int32_t slot) {
    const uint8_t index = GetSpriteManager().GetSetSlot(layer, slot);
    return index == kFreeSetSlot ? -1 : GetSpriteManager().GetSetRecord(index).frameCount;
  }

  std::optional<io_test::DeviceSandbox> devices;
  File::CKruFile* loader = nullptr;
};

TEST_F(UiWidgetSetsTest, APanelLoadsByPollingShowsFullScreenAndUnloads) {
  CUiPanelSet panels;
  EXPECT_EQ(panels.Load(1), 0);
  EXPECT_EQ(panels.panels[1].state, kPanelLoading);
  EXPECT_GT(PollUntilDone([&] { return panels.Load(1); }), 0);
  EXPECT_EQ(panels.panels[1].state, kPanelLoaded);
  EXPECT_EQ(FrameCount(kPanelLayer, 1), 2);
  ASSERT_EQ(panels.Show(1), 1);
  EXPECT_EQ(CUiContext::GetHandleWidth(kPanelLayer, 12), 480.0f);
  EXPECT_EQ(CUiContext::GetHandleHeight(kPanelLayer, 12), 272.0f);
  panels.Unload(1);
  EXPECT_EQ(panels.current, -1);
  EXPECT_EQ(FrameCount(kPanelLayer, 1), -1);
  EXPECT_EQ(CUiContext::FindHandleSprite(kPanelLayer, 12), -1);
}

TEST_F(UiWidgetSetsTest, TheScrollListLoadsBothIconSetsThenItsPieces) {
  CUiScrollList list;
  EXPECT_GT(PollUntilDone([&] { return list.Load(); }), 2);
  EXPECT_EQ(list.loaded, 1);
  EXPECT_EQ(FrameCount(kScrollListLayer, 4), kRowIconTemplates);
  EXPECT_EQ(FrameCount(kScrollListLayer, 5), 25);
  // The selection bar and the arrows exist, hidden.
  for (int32_t handle : {307, 308, 309, 315, 320, 340, 341}) {
    const int32_t index = CUiContext::FindHandleSprite(kUiOwnLayer, handle);
    ASSERT_GE(index, 0) << handle;
    EXPECT_EQ(GetSpriteManager().GetRecord(index).visible, 0) << handle;
  }
  EXPECT_EQ(list.Load(), 1);
  list.Unload();
  EXPECT_EQ(list.loaded, 0);
  EXPECT_EQ(FrameCount(kScrollListLayer, 4), -1);
  EXPECT_EQ(FrameCount(kScrollListLayer, 5), -1);
  EXPECT_EQ(CUiContext::FindHandleSprite(kUiOwnLayer, 307), -1);
}

}  // namespace
}  // namespace ui
