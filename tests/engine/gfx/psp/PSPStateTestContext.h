// A configured console context for the state setters' tests, with nothing
// marked dirty: neither a command nor a state group; and the words a flush
// writes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/LightRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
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

  // A bound console array of `count` positions; the context holds it.
  igPSPVertexArray1_1* bindVertices(unsigned count) {
    auto* array =
        static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igPSPVertexArray1_1::getClassMeta()));
    array->configure(0x1, count, 0);
    context->setVertexArray(array);
    array->release();
    return array;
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

  // The words `draw` writes into an empty list, after the bound state has
  // gone out.
  template <typename Draw>
  std::vector<uint32_t> drawWords(Draw draw) {
    flushWords();
    context->finish();
    const uint32_t* begin = context->getWritePointer();
    draw();
    return std::vector<uint32_t>(begin, static_cast<const uint32_t*>(context->getWritePointer()));
  }
};

}  // namespace Gap::Gfx::testing
