// A UI test on a disc that holds only the generated sprite sets a test
// names: the game's context and settings, the sprite manager and UI context
// reset, the sets written from data/sprites as the generator writes them,
// and the file loader bound to that disc.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDisc.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace ui_test {

// Writes the sets as the generator does into one archive, then starts a
// fresh sandbox (the texture writer works through host0:, which the sandbox
// remaps) whose disc holds that archive as each of the three.
inline void PutSpriteSetDisc(std::optional<io_test::DeviceSandbox>& devices, std::initializer_list<int> setNumbers) {
  discgen::KruArchiveWriter writer;
  for (const koru2::discgen::SpriteSetSource& set : koru2::discgen::kSpriteSets) {
    bool wanted = false;
    for (int number : setNumbers) wanted = wanted || number == set.number;
    if (!wanted) continue;
    koru2::discgen::SpriteSetFiles files;
    std::string message;
    const std::string path = koru2SourcePath(std::string("data/sprites/") + set.descriptionFile).string();
    ASSERT_TRUE(koru2::discgen::WriteSpriteSetFile(path, files, message)) << message;
    const std::string name = "set" + std::to_string(set.number);
    ASSERT_TRUE(writer.add(static_cast<uint16_t>(set.number - 1), name + ".txt", files.description));
    ASSERT_TRUE(writer.add(static_cast<uint16_t>(set.number), name + ".png", files.texture));
  }
  devices.emplace();
  for (const char* archive :
       {koru2::discgen::kDiscDataArchive, koru2::discgen::kDiscScriptArchive, koru2::discgen::kDiscSoundArchive})
    devices->put(std::string("disc0/") + archive, writer.bytes());
}

class UiDiscFixture : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    // The game's settings: the loader reads into the game's pool.
    startContext(kDefaultSettingsText);
    ui::GetSpriteManager().Init(context);
    ui::CUiContext::Reset();
  }
  void TearDown() override {
    ui::GetSpriteManager().Shutdown();
    ui::CUiContext::Reset();
    PSPContextFixture::TearDown();
  }

  // Puts the sets on a disc in a fresh sandbox and starts the loader on it.
  void MakeDisc(std::initializer_list<int> setNumbers) {
    PutSpriteSetDisc(devices, setNumbers);
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
  }

  std::optional<io_test::DeviceSandbox> devices;
  File::CKruFile* loader = nullptr;
};

}  // namespace ui_test
