// The model tests' loader and files: an archive of small scene files built
// in code and written by the engine's writer, bound as the loader's disc,
// and the render layers over a test context.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/sg/igActorInfo.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igUtilsLibrary.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CModelObject.h"
#include "game/app/scene/CRenderLayers.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/stage/CameraSceneBytes.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/igDiscCharacter.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/igbgen/igbFileBytes.h"

namespace stage {
namespace testing::model {

inline constexpr int32_t kModelFile = 5;
inline constexpr int32_t kNoSceneFile = 6;
inline constexpr int32_t kActorFile = 7;
inline constexpr int32_t kGroupFile = 8;
inline constexpr int32_t kMissingFile = 99;
inline constexpr int64_t kEnd = 10 * kSecond;

// A new scene ending at 10 s; `root` is its root group, named "root".
inline Gap::Sg::igSceneInfo* NewScene(Gap::Sg::igGroup*& root) {
  auto* scene = Gap::Sg::igSceneInfo::instantiateFromPool(nullptr);
  root = Gap::Sg::igGroup::instantiateFromPool(nullptr);
  root->setName("root");
  scene->setSceneGraph(root);
  root->release();  // the scene holds it
  scene->_animationEnd = kEnd;
  return scene;
}

// The file of the infos, by the engine's writer; takes the callers'
// references. Empty when the writer fails.
inline std::string WriteInfos(std::initializer_list<Gap::Core::igInfo*> infos) {
  auto* file = Gap::Core::igIGBFile::instantiateFromPool(nullptr);
  for (Gap::Core::igInfo* info : infos) file->addInfo(info);
  int written = 0;
  std::string bytes = Gap::Core::igbgen::writeDirectoryBytes(file, false, &written);
  file->release();
  for (Gap::Core::igInfo* info : infos) info->release();
  return written > 0 ? bytes : std::string();
}

// A pump info named `name` whose pump moves `probe`'s field of view from 40
// degrees at 0 s to 80 at 10 s, so that the field of view shows the time
// the pumps last ran at.
inline Gap::Utils::igDataPumpInfo* NewProbePumps(const char* name, Gap::Sg::igCamera* probe) {
  auto* pumps = Gap::Utils::igDataPumpInfo::instantiateFromPool(nullptr);
  pumps->setName(name);
  Gap::Utils::igDataPump* pump = detail::FieldOfViewPump(probe);
  pumps->addDataPump(pump);
  pump->release();
  return pumps;
}

// A model file: root > "arm" > camera "probe", with the probe's pumps.
// Without the scene, only the pump info is written.
inline std::string WriteModelBytes(bool withScene) {
  Gap::Sg::igGroup* root = nullptr;
  Gap::Sg::igSceneInfo* scene = NewScene(root);
  Gap::Sg::igTransform* arm = detail::Rig("arm", 1.0f, 0.0f, Gap::Math::igVec3f(0, 0, 0), root);
  Gap::Utils::igDataPumpInfo* pumps = NewProbePumps("probe", detail::Camera("probe", 60.0f, arm));
  if (withScene) return WriteInfos({scene, pumps});
  scene->release();
  return WriteInfos({pumps});
}

// A file of two models for instantiation: root > "arm0" > camera "probe0"
// and root > "arm1" > camera "probe1"; pump info 0 moves probe 0, pump
// info 1 probe 1.
inline std::string WriteGroupBytes() {
  Gap::Sg::igGroup* root = nullptr;
  Gap::Sg::igSceneInfo* scene = NewScene(root);
  Gap::Sg::igTransform* arm0 = detail::Rig("arm0", 1.0f, 0.0f, Gap::Math::igVec3f(0, 0, 0), root);
  Gap::Sg::igTransform* arm1 = detail::Rig("arm1", 1.0f, 0.0f, Gap::Math::igVec3f(1, 0, 0), root);
  Gap::Utils::igDataPumpInfo* pumps0 = NewProbePumps("probe0", detail::Camera("probe0", 60.0f, arm0));
  Gap::Utils::igDataPumpInfo* pumps1 = NewProbePumps("probe1", detail::Camera("probe1", 60.0f, arm1));
  return WriteInfos({scene, pumps0, pumps1});
}

// A model file with an actor: the generator's test character with its two
// motions ("bend", "sway") in one database, the actor under the scene's
// root.
inline std::string WriteActorBytes() {
  Gap::Sg::igAnimationDatabase* database = Gap::Sg::discgen::buildCharacter();
  if (!database) return {};
  auto* skeleton = static_cast<Gap::Sg::igSkeleton*>(database->_skeletonList->get(0));
  Gap::Sg::igAnimationDatabase* motions = Gap::Sg::discgen::buildMotions(skeleton);
  for (int i = 0; motions && i < motions->_animationList->getCount(); ++i)
    database->_animationList->append(motions->_animationList->get(i));
  Gap::Core::igObject::releaseIfSet(motions);
  auto* actor = Gap::Sg::igActor::instantiateFromPool(nullptr);
  auto* info = Gap::Sg::igActorInfo::instantiateFromPool(nullptr);
  info->_actorList->append(actor);
  info->_animationDatabase = database;  // the info's reference
  info->_combinerList->append(database->_combinerList->get(0));
  info->_appearanceList->append(database->_appearanceList->get(0));
  Gap::Sg::igGroup* root = nullptr;
  Gap::Sg::igSceneInfo* scene = NewScene(root);
  root->appendChild(actor);
  actor->release();
  return WriteInfos({scene, info});
}

// The camera named `name` in the model's scene, whose field of view its
// pump writes.
inline Gap::Sg::igCamera* Probe(const CModelObject& model, const char* name = "probe") {
  return static_cast<Gap::Sg::igCamera*>(
      Gap::Sg::igNode::findNamedNode(model.GetSceneInfo()->_sceneGraph, name, Gap::Sg::igCamera::getClassMeta()));
}

// One file of a test disc.
struct DiscFile {
  int32_t id;
  const char* name;
  std::string bytes;
};

// Registers the engine's classes (before any file is built) and starts the
// program's render layers on `context`.
inline void StartStage(Gap::Gfx::igVisualContext* context) {
  Gap::Attrs::igRegisterAttrsClasses();
  Gap::Sg::igRegisterSgClasses();
  Gap::Utils::igRegisterUtilsClasses();
  Gap::Sg::igSgLibraryInit();
  GetRenderLayers().Init(context, 480.0f, 272.0f);
}

// Binds the files as the loader's disc (all three archives) and starts the
// loader; fails the test on an empty file or a loader that does not start.
inline void BindDisc(io_test::DeviceSandbox& devices, std::initializer_list<DiscFile> files) {
  discgen::KruArchiveWriter writer;
  for (const DiscFile& file : files) {
    ASSERT_FALSE(file.bytes.empty()) << file.name;
    ASSERT_TRUE(writer.add(file.id, file.name, file.bytes));
  }
  files_test::putDiscArchives(devices, writer.bytes());
  ASSERT_EQ(File::CKruFile::GetInstance()->Init(), 1);
}

}  // namespace testing::model

class ModelObjectTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    using namespace testing::model;
    PSPContextFixture::SetUp();
    StartStage(context);
    BindDisc(devices, {{kModelFile, "model.igb", WriteModelBytes(true)},
                       {kNoSceneFile, "pumps.igb", WriteModelBytes(false)},
                       {kActorFile, "actor.igb", WriteActorBytes()},
                       {kGroupFile, "group.igb", WriteGroupBytes()}});
    loader = File::CKruFile::GetInstance();
  }
  // The layers drop what they hold while the context still lives.
  void TearDown() override {
    GetRenderLayers() = CRenderLayers();
    PSPContextFixture::TearDown();
  }

  // Polls the staged load until it hands out a node.
  CModelObject::NodeRef Load(CModelObject& model, int32_t file, int32_t mode, bool billboard = false,
                             bool timeTransform = true) {
    CModelObject::NodeRef node;
    for (int calls = 0; calls < 16 && !node; ++calls)
      CModelObject::Load(node, &model, file, mode, billboard, timeTransform);
    EXPECT_NE(node, nullptr) << "the load did not finish";
    return node;
  }

  // Polls the preload until it finishes; the loader's result.
  bool Preload(CModelObject& model, int32_t file) {
    bool finished = false;
    for (int calls = 0; calls < 16 && !finished; ++calls) finished = CModelObject::PreloadFile(&model, file);
    EXPECT_TRUE(finished) << "the preload did not finish";
    return finished && loader->IsLoadOk();
  }

  io_test::DeviceSandbox devices;
  File::CKruFile* loader = nullptr;
};

}  // namespace stage
