// A play HUD loaded from a small disc: the HUD's sprite sets (1547, 1549,
// song 0's 1551, 1647 and the result sets 1649 and 1651) as the generator
// writes them, read through the file loader into the program-wide sprite
// manager of a console context.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/app/CGameData.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/play/CPlayHud.h"
#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace play_test {

inline constexpr int32_t kHud = play::CPlayHud::kHudGroup;
inline constexpr int32_t kSong0Set = 1551;

class PlayHudFixture : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    // The game's settings: the loader reads into the game's pool.
    startContext(kDefaultSettingsText);
    discgen::KruArchiveWriter writer;
    const struct {
      int32_t number;
      const char* file;
    } sets[] = {{1547, "set1547_hud_parts.txt"}, {1549, "set1549_hud_digits.txt"}, {kSong0Set, "set1551_song0.txt"},
                {1647, "set1647_details.txt"},   {1649, "set1649_result.txt"},     {1651, "set1651_result_head.txt"}};
    for (const auto& set : sets) {
      koru2::discgen::SpriteSetFiles files;
      std::string message;
      const std::string path = koru2SourcePath(std::string("data/sprites/") + set.file).string();
      ASSERT_TRUE(koru2::discgen::WriteSpriteSetFile(path, files, message)) << message;
      const std::string name = "set" + std::to_string(set.number);
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(set.number - 1), name + ".txt", files.description));
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(set.number), name + ".png", files.texture));
    }
    // The sprite writer maps host0: for its own scratch folder: the sandbox
    // comes after it.
    devices.emplace();
    files_test::putDiscArchives(*devices, writer.bytes());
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

  std::optional<io_test::DeviceSandbox> devices;
  File::CKruFile* loader = nullptr;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  play::CPlayHud hud;
};

}  // namespace play_test
