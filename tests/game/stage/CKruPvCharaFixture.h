// The singer tests' disc: the generated singer's files (body 157 with its
// motions 1656, head 564 with face motions, the head fallback 2334, the
// shadow 697, the eye targets 2211) and a plain figure without "hip", "neck" and "head" bones
// (the generator's three-bone test character and its motions), with the
// render layers, the scene camera and the file loader started. Polling
// helpers drive the staged loads as frames do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSkeleton.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/stage/CKruPvChara.h"
#include "tests/game/stage/CModelObjectFixture.h"
#include "tests/game/stage/DiscLoadFixture.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/igDiscCharacter.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerFiles.h"
#include "tools/discgen/igDiscSingerMotions.h"

namespace stage::testing {

namespace disc = Gap::Sg::discgen;

inline constexpr int32_t kPlainBody = 901;
inline constexpr int32_t kPlainMotions = 902;
inline constexpr int32_t kMissingFile = 903;
inline constexpr int64_t kSingerSecond = 1000000000;

// A one-info file, by the engine's writer; takes the caller's reference.
inline std::string WriteInfo(Gap::Core::igInfo* info) { return info ? model::WriteInfos({info}) : std::string(); }

class SingerTest : public DiscLoadFixture {
 protected:
  void SetUp() override {
    StartScene();
    GetSceneCamera().Init();

    std::vector<disc::DiscSceneFile> files;
    std::string message;
    ASSERT_TRUE(disc::writeSingerFiles(files, message)) << message;
    Gap::Sg::igAnimationDatabase* plain = disc::buildCharacter();
    ASSERT_NE(plain, nullptr);
    auto* skeleton = static_cast<Gap::Sg::igSkeleton*>(plain->_skeletonList->get(0));
    const std::string plainMotions = WriteInfo(disc::buildMotions(skeleton));
    const std::string plainBody = WriteInfo(plain);
    ASSERT_FALSE(plainMotions.empty());
    ASSERT_FALSE(plainBody.empty());
    discgen::KruArchiveWriter writer;
    for (const disc::DiscSceneFile& file : files)
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(file.id), file.name, file.bytes)) << file.name;
    ASSERT_TRUE(writer.add(kPlainBody, "plainBody.igb", plainBody));
    ASSERT_TRUE(writer.add(kPlainMotions, "plainMotions.igb", plainMotions));
    BindArchive(writer.bytes());
  }

  // Polls `poll` once a frame, pumping the loader between calls, until it
  // answers true; false when it never did. (The singer's loads answer
  // whether they are done, not a result.)
  template <typename Poll>
  bool Drive(Poll poll) {
    for (int32_t call = 0; call < 96; ++call) {
      if (poll()) return true;
      loader->Pump();
    }
    return false;
  }
  // SetFiles and Load polled until done; the node (null when it never
  // finished).
  CKruCharacter::NodeRef LoadSinger(CKruPvChara& singer, int32_t body, int32_t bodyMotion, int32_t head,
                                    int32_t headMotion) {
    singer.SetFiles(body, bodyMotion, head, headMotion);
    CKruCharacter::NodeRef node;
    EXPECT_TRUE(Drive([&] { return (node = singer.Load(false)) != nullptr; })) << "the load did not finish";
    return node;
  }
  // The generated singer with its motions and its first face motions.
  CKruCharacter::NodeRef LoadGenerated(CKruPvChara& singer) {
    return LoadSinger(singer, disc::kSingerBodyFile, disc::kSingerMotionFile, disc::kSingerHeadFile,
                      disc::kSingerFaceMotionFiles[0]);
  }
  bool LoadMotionSet(CKruPvChara& singer, int32_t set) {
    return Drive([&] { return singer.LoadMotionSet(set); });
  }

  // One frame: the camera at `eye` looking at `target`, the layers' passes
  // (which pose the actors) at `time`, then the singer's update.
  void Frame(CKruPvChara& singer, const Gap::Math::igVec3f& eye, const Gap::Math::igVec3f& target, int64_t time,
             float frameTime = 1.0f / 30.0f) {
    CSceneCamera& camera = GetSceneCamera();
    camera.SetEye(eye.x, eye.y, eye.z);
    camera.SetTarget(target.x, target.y, target.z);
    camera.SetUp(0.0f, 1.0f, 0.0f);
    camera.Update(time, frameTime);
    GetRenderLayers().Update(camera, time);
    singer.Update(frameTime, time);
  }
};

}  // namespace stage::testing
