// A console context for the state setters' tests: created through the
// generic class, with a fresh command shadow and nothing marked dirty. What
// initialize does not build yet (matrix stacks, light pool, material) is
// made here and undone at the end.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/LightRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/utils/igMatrixStack.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx::testing {

class PSPStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    context = static_cast<igPSPVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
    ASSERT_NE(context, nullptr);
    Utils::igMatrixStack** stacks[] = {&context->_projMat, &context->_mvMat, &context->_texMat, &context->_viewMat};
    Math::igMatrix44f identity;
    Math::igMatrix44f::makeIdentity(identity);
    for (Utils::igMatrixStack** stack : stacks) {
      if (*stack) continue;
      *stack =
          static_cast<Utils::igMatrixStack*>(Core::igMetaObject::createInstance(Utils::igMatrixStack::getClassMeta()));
      (*stack)->push(identity);
    }
    Core::igMemoryPool* pool = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleDefault);
    if (!context->_pLightList) {
      madeLightPool = true;
      context->_pLightList = createHandlePool(pool, 8, sizeof(LightRecord));
    }
    if (!context->_pCurrentMaterial) {
      madeMaterial = true;
      context->_pCurrentMaterial = Core::igMallocAlignedFromPool(sizeof(MaterialRecord), 16, pool);
      *static_cast<MaterialRecord*>(context->_pCurrentMaterial) = MaterialRecord{};
    }
    initializeCommandShadow();
    clearDirty();
  }

  void TearDown() override {
    if (!context) return;
    if (madeLightPool) {
      destroyHandlePool(static_cast<HandlePool*>(context->_pLightList));
      context->_pLightList = nullptr;
    }
    if (madeMaterial) {
      Core::igFree(context->_pCurrentMaterial);
      context->_pCurrentMaterial = nullptr;
    }
    context->release();
  }

  void clearDirty() {
    for (uint32_t& word : GeDirtyCommands) word = 0;
    context->_dirtyState = 0;
  }

  igPSPVisualContext* context = nullptr;
  bool madeLightPool = false;
  bool madeMaterial = false;
};

}  // namespace Gap::Gfx::testing
