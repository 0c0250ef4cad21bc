// The pool tests' disc: the generator's six effect files and their
// companions in an archive bound as the loader's, the program's render
// layers over a test context, and a pool of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/sg/igSgLibrary.h"
#include "game/app/CObjectPool.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/stage/CModelObjectFixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/igDiscEffects.h"

namespace pool_test {

inline constexpr int32_t kMissingFile = 99;
// Effect 17's file read as a scene group's file.
inline constexpr int32_t kSceneFile = 63;
// Effect 17's file again, without a companion before it.
inline constexpr int32_t kLoneFile = 80;
// An object file with a pump info and no scene (the model tests').
inline constexpr int32_t kNoSceneFile = 81;
inline constexpr int32_t kPolls = 400;

class ObjectPoolTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    Gap::Sg::igSgLibraryInit();
    layers.Init(context, 480.0f, 272.0f);
    discgen::KruArchiveWriter writer;
    for (int kind = 0; kind < Gap::Sg::discgen::kEffectKinds; ++kind) {
      std::string companion, effect, message;
      ASSERT_TRUE(Gap::Sg::discgen::writeEffectBytes(kind, 1.0f, companion, effect, message)) << message;
      const auto id = static_cast<uint16_t>(Gap::Sg::discgen::kEffectFileIds[kind]);
      ASSERT_TRUE(writer.add(id - 1, Gap::Sg::discgen::effectCompanionName(kind), companion));
      ASSERT_TRUE(writer.add(id, Gap::Sg::discgen::effectFileName(kind), effect));
      if (kind == 0) { ASSERT_TRUE(writer.add(kLoneFile, "lone.igb", effect)); }
    }
    ASSERT_TRUE(writer.add(kNoSceneFile, "noscene.igb", stage::testing::model::WriteModelBytes(false)));
    files_test::putDiscArchives(devices, writer.bytes());
    ASSERT_EQ(File::CKruFile::GetInstance()->Init(), 1);
    ASSERT_EQ(pool.Init(&layers), 1);
  }
  // The copies and the layers let go while the context lives.
  void TearDown() override {
    for (int32_t group = 0; group < kPoolGroupCount; ++group) pool.ClearGroup(group, nullptr);
    layers = stage::CRenderLayers();
    PSPContextFixture::TearDown();
  }

  // Polls a loader until it finishes; false when it never does.
  template <class Step>
  static bool Poll(Step step) {
    for (int call = 0; call < kPolls; ++call)
      if (step()) return true;
    return false;
  }
  bool LoadFixed() {
    pool.ResetLoadState();
    return Poll([&] { return pool.LoadFixedGroups() == 1; });
  }
  bool LoadGroup(int32_t file, int32_t group, int32_t count, const PoolLoadDescriptor& descriptor) {
    pool.ResetLoadState();
    return Poll([&] { return pool.LoadGroup(file, group, count, descriptor, 0, false) == 1; });
  }
  int32_t Attached(int32_t target) const { return layers.GetTargetGroup(target)->getChildCount(); }

  io_test::DeviceSandbox devices;
  // The models register with the program's layers.
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  CObjectPool pool;
};

}  // namespace pool_test
