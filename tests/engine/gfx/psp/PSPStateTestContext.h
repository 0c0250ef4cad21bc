// A configured console context for the state setters' tests, with nothing
// marked dirty: neither a command nor a state group; and the words a flush
// writes.
#pragma once

#include <cstdint>
#include <vector>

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

  // The words one flush writes into the list being written (the ring is
  // drained first, so that nothing is submitted halfway).
  std::vector<uint32_t> flushWords() {
    context->finish();
    const uint32_t* begin = context->getWritePointer();
    context->flushState();
    const uint32_t* end = context->getWritePointer();
    return std::vector<uint32_t>(begin, end);
  }
};

}  // namespace Gap::Gfx::testing
