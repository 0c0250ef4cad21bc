// The hub's and the title's scenes on a temporary disc, read back as the
// game reads them: the file loader started on an archive of the scenes,
// with the render layers, and polling helpers for the staged loads of a
// model, a stage and a prop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTransform.h"
#include "game/app/scene/CModelObject.h"
#include "game/stage/CPropManager.h"
#include "game/stage/CStageManager.h"
#include "tests/game/stage/DiscLoadFixture.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruHubScenes.h"
#include "tools/discgen/KruTitleScenes.h"

namespace Gap::Sg::discgen::testing {

class HubSceneTest : public stage::testing::DiscLoadFixture {
 protected:
  void SetUp() override {
    StartScene();
    std::vector<DiscSceneFile> files;
    std::string message;
    ASSERT_TRUE(writeHubSceneFiles(files, message)) << message;
    ASSERT_TRUE(writeTitleSceneFiles(files, message)) << message;
    ::discgen::KruArchiveWriter writer;
    for (const DiscSceneFile& file : files)
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(file.id), file.name, file.bytes));
    BindArchive(writer.bytes());
  }
  // Everything drops what it holds while the context still lives.
  void TearDown() override {
    for (stage::CModelObject& model : models) model.Release();
    stages.ReleaseAll();
    props.Shutdown();
    DiscLoadFixture::TearDown();
  }

  // Model `index` of `models` loaded from the file as the title and the
  // hub load theirs; false when the load never ends or gives no scene.
  bool LoadModel(int index, int32_t file, int32_t playMode) {
    stage::CModelObject::NodeRef node;
    models[index].ResetLoadStep();
    const int32_t result = Drive([&] {
      stage::CModelObject::Load(node, &models[index], file, playMode, false, true);
      return node ? 0 : -1;
    });
    return result == 0 && models[index].GetSceneInfo();
  }

  // The named node of the model's scene, of the class.
  template <class T>
  static T* Find(const stage::CModelObject& model, const char* name) {
    igNode* node = igNode::findNamedNode(model.GetSceneInfo()->_sceneGraph, name, T::getClassMeta());
    return node && node->isOfType(T::getClassMeta()) ? static_cast<T*>(node) : nullptr;
  }
  // A transform's matrix: its input's at `time` when it moves, else its own.
  static Math::igMatrix44f MatrixAt(igTransform* transform, int64_t time) {
    Math::igMatrix44f m = transform->_m;
    if (transform->_transformInput) transform->_transformInput->getMatrix(m, time);
    return m;
  }
  static Math::igVec3f Translation(const Math::igMatrix44f& m) { return Math::igVec3f(m.m[12], m.m[13], m.m[14]); }

  stage::CModelObject models[2];
  stage::CStageManager stages;
  stage::CPropManager props;
};

}  // namespace Gap::Sg::discgen::testing
