// Render layers of their own for one test, initialised for a configured
// console context (480 x 272) with the scene-graph library started, and a
// scene camera of their own.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/sg/igSgLibrary.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace stage::testing {

class RenderLayersFixture : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    Gap::Sg::igSgLibraryInit();
    layers = std::make_unique<CRenderLayers>();
    layers->Init(context, 480.0f, 272.0f);
    camera.Init();
  }
  // The layers go before the context.
  void TearDown() override {
    layers.reset();
    PSPContextFixture::TearDown();
  }

  std::unique_ptr<CRenderLayers> layers;
  CSceneCamera camera{};
};

}  // namespace stage::testing
