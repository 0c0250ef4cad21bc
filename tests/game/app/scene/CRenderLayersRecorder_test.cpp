// Recorders hung in the character target are filled by the layers' passes:
// what the eye targets and eye controllers read back each frame.
#include <gtest/gtest.h>

#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformRecorder.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/IPassSinger.h"
#include "tests/game/stage/RenderLayersFixture.h"

namespace stage {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Sg::igActor;
using Gap::Sg::igTransform;
using Gap::Sg::igTransformRecorder;

igMatrix44f translation(float x, float y, float z) {
  igMatrix44f m;
  igMatrix44f::makeTranslation(m, {x, y, z});
  return m;
}

bool near(const igMatrix44f& a, const igMatrix44f& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] - b.m[i] > 1e-3f || b.m[i] - a.m[i] > 1e-3f) return false;
  return true;
}

// Always visible; its actors are not in the graph.
class StillSinger : public IPassSinger {
 public:
  // The pool hands out each actor with a reference that the singer owns; the destructor gives both
  // back.
  StillSinger() : body(igActor::instantiateFromPool(nullptr)), head(igActor::instantiateFromPool(nullptr)) {}
  ~StillSinger() {
    body->release();
    head->release();
  }
  bool IsPassVisible() const override { return true; }
  igActor* GetBodyActor() const override { return body; }
  igActor* GetHeadActor() const override { return head; }
  void UpdateEyeLook(float) override {}

  igActor* body;
  igActor* head;
};

class RenderLayersRecorderTest : public testing::RenderLayersFixture {
 protected:
  // The camera is updated before any pass runs, since the expected model-view matrix is built from
  // its view matrix.
  void SetUp() override {
    RenderLayersFixture::SetUp();
    camera.SetUp(0.0f, 1.0f, 0.0f);
    camera.Update(0);
    transform.adopt(igTransform::instantiateFromPool(nullptr));
    transform->_m = translation(1, 2, 3);
    recorder = igTransformRecorder::instantiateFromPool(nullptr);
    transform->appendChild(recorder);
    // The transform's child link now keeps the recorder alive, so the plain pointer is good for as
    // long as the transform is.
    recorder->release();
    layers->AttachNode(transform, kCharacterTarget);
  }
  void TearDown() override {
    // The node leaves the layers before the test drops its reference, and both happen before the
    // base fixture tears down.
    layers->DetachNode(transform, kCharacterTarget);
    transform = nullptr;
    RenderLayersFixture::TearDown();
  }
  // Cleared so that only the pass under test can fill them.
  void clearRecorder() {
    // A translation of (9, 9, 9) matches neither expected matrix, so a pass that skipped the
    // recorder cannot succeed by leftovers.
    recorder->_m = translation(9, 9, 9);
    recorder->_mvm = translation(9, 9, 9);
  }
  void expectRecorded() {
    igMatrix44f modelView;
    // Vectors are rows here, so the node's own matrix comes first and the view second.
    igMatrix44f::multiply(modelView, translation(1, 2, 3), camera.GetViewMatrix());
    EXPECT_TRUE(near(recorder->_m, translation(1, 2, 3)));
    EXPECT_TRUE(near(recorder->_mvm, modelView));
  }

  Gap::Core::igSmartPointer<igTransform> transform;
  igTransformRecorder* recorder = nullptr;
};

// The singer is there just to make the character pass run, which it does not do without a visible
// one; the recorder hangs in the target, not under the singer. The recorder is cleared again
// before Update, so both ways of filling it are tested separately.
TEST_F(RenderLayersRecorderTest, TheCharacterPassAndTheFrameUpdateBothRecord) {
  StillSinger singer;
  ASSERT_EQ(layers->AddPassSinger(&singer), 1);
  clearRecorder();
  EXPECT_EQ(layers->UpdateCharacterPass(camera, 1000, 1.0f / 30), 1);
  expectRecorded();
  clearRecorder();
  layers->Update(camera, 2000);
  expectRecorded();
  // The singer lives on the stack, so its registration ends before it does.
  layers->RemovePassSinger(&singer);
}

}  // namespace
}  // namespace stage
