// A play HUD loaded from a small disc: the HUD's sprite sets (1547, 1549,
// song 0's 1551, 1647 and the result sets 1649 and 1651) as the generator
// writes them, read through the file loader into the program-wide sprite
// manager of a console context.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/play/CPlayHud.h"
#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/ui/GeneratedUiSets.h"
#include "tests/platform/io/device_sandbox.h"

namespace play_test {

inline constexpr int32_t kHud = play::CPlayHud::kHudGroup;
inline constexpr int32_t kSong0Set = 1551;

class PlayHudFixture : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    // The game's settings: the loader reads into the game's pool.
    startContext(kDefaultSettingsText);
    MountSets();
    if (HasFatalFailure()) return;
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
    sprites.Init(context);
    GetGameData().Reset();
    GetGameData().SetPlayType(kPlaySong);
    GetGameData().songId = 0;
    GetGameData().difficulty = 1;
  }
  void TearDown() override {
    sprites.Shutdown();
    PSPContextFixture::TearDown();
    devices.reset();
  }

  // The disc: the HUD's sets. A test that needs more mounts them all here.
  virtual void MountSets() { ui_test::MountGeneratedSets(devices, {1547, 1549, kSong0Set, 1647, 1649, 1651}); }

  // Runs the load to its end as the play scene does, one call a frame with
  // the loader's update between: the calls it took, -1 when it never ends.
  int32_t LoadHud(bool reduced) {
    hud.ResetLoadStep();
    for (int32_t call = 1; call <= 200; ++call) {
      if (hud.Load(reduced, kSong0Set) == 1) return call;
      loader->Pump();
    }
    return -1;
  }

  ui::SpriteRecord Sprite(int32_t id) const {
    ui::SpriteRecord record;
    sprites.GetSpriteRecord(kHud, id, record);
    return record;
  }
  bool Exists(int32_t id) const { return sprites.GetSpriteIndex(kHud, id) >= 0; }
  bool Visible(int32_t id) const { return sprites.IsVisible(kHud, id) != 0; }
  int32_t Frame(int32_t id) const { return Sprite(id).frame; }
  // The frame a sprite shows, within the set of its slot.
  bool Shows(int32_t id, int32_t slot, int32_t frame) const {
    const ui::SpriteRecord record = Sprite(id);
    return record.set == sprites.GetSetSlot(kHud, slot) && record.frame == frame;
  }

  // A sprite as a table expects it: the set slot and frame it shows, its
  // anchor, place and depth.
  struct SpriteCase {
    int32_t id, slot, frame, anchor;
    float x, y, depth;
  };
  template <size_t N>
  void ExpectSprites(const SpriteCase (&cases)[N]) const {
    for (const SpriteCase& c : cases) {
      SCOPED_TRACE(c.id);
      const ui::SpriteRecord record = Sprite(c.id);
      ASSERT_TRUE(record.used);
      EXPECT_TRUE(Shows(c.id, c.slot, c.frame));
      EXPECT_EQ(record.anchor, c.anchor);
      EXPECT_FLOAT_EQ(record.x, c.x);
      EXPECT_FLOAT_EQ(record.y, c.y);
      EXPECT_FLOAT_EQ(record.depth, c.depth);
    }
  }

  std::optional<io_test::DeviceSandbox> devices;
  File::CKruFile* loader = nullptr;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  play::CPlayHud hud;
};

// The fixture with the HUD fully loaded and the pad at rest.
class LoadedPlayHudFixture : public PlayHudFixture {
 protected:
  void SetUp() override {
    PlayHudFixture::SetUp();
    if (HasFatalFailure()) return;
    *GetPadState() = CPadState{};
    ASSERT_GT(LoadHud(false), 0);
  }
  void TearDown() override {
    *GetPadState() = CPadState{};
    PlayHudFixture::TearDown();
  }
};

}  // namespace play_test
