// Generated content read back as the game reads it: the console context
// and the program's render layers started, an archive bound as the
// loader's disc, and Drive to poll a staged load as frames do.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/stage/CModelObjectFixture.h"
#include "tests/platform/io/device_sandbox.h"

namespace stage::testing {

class DiscLoadFixture : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  // The context started, the engine's classes registered and the render
  // layers started on it.
  void StartScene() {
    startContext();
    model::StartStage(context);
  }
  // `archive` as all three disc archives of a new sandbox; the loader
  // started on them.
  void BindArchive(const std::string& archive) {
    devices.emplace();
    files_test::putDiscArchives(*devices, archive);
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
  }
  // After the test's own releases: the render layers go while the context
  // still lives, the disc last.
  void TearDown() override {
    GetRenderLayers() = CRenderLayers();
    PSPContextFixture::TearDown();
    devices.reset();
  }

  // Polls a staged load once a frame, pumping the loader between calls,
  // until it leaves -1: its result, or -3 when it never finished.
  template <typename Poll>
  int32_t Drive(Poll poll) {
    for (int32_t call = 0; call < 64; ++call) {
      const int32_t result = poll();
      if (result != -1) return result;
      loader->Pump();
    }
    return -3;
  }

  std::optional<io_test::DeviceSandbox> devices;
  File::CKruFile* loader = nullptr;
};

}  // namespace stage::testing
