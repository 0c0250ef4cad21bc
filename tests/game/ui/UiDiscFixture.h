// A UI test on a disc that holds only the generated sprite sets a test
// names: the game's context and settings, the sprite manager and UI context
// reset, the sets written from data/sprites as the generator writes them,
// and the file loader bound to that disc.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "game/app/DefaultSettingsText.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/ui/GeneratedUiSets.h"
#include "tests/platform/io/device_sandbox.h"

namespace ui_test {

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
    MountGeneratedSets(devices, setNumbers);
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
  }

  std::optional<io_test::DeviceSandbox> devices;
  File::CKruFile* loader = nullptr;
};

}  // namespace ui_test
