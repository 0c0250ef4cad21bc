// A configured console context for the state setters' tests, with nothing
// marked dirty: neither a command nor a state group.
#pragma once

#include <cstdint>

#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/LightRecord.h"
#include "engine/utils/igMatrixStack.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace Gap::Gfx::testing {

class PSPStateTest : public PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    ASSERT_NE(context, nullptr);
    clearDirty();
  }

  void clearDirty() {
    for (uint32_t& word : GeDirtyCommands) word = 0;
    context->_dirtyState = 0;
  }
};

}  // namespace Gap::Gfx::testing
