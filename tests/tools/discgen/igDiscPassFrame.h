// One frame of the drawing pass shown through the console context, for the
// generator's golden-frame tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/attrs/igDisplayListAttr.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/sg/igCommonTraversal.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"

namespace Gap::Sg::discgen::testing {

// The screen after a clear to `clearColor` (colour with alpha, which is
// also the stencil, and depth) and the pass's whole list for `root`
// applied: the pass is reset, applied at its set time and view, and its
// list taken.
inline std::vector<uint8_t> passFrame(Gfx::igPSPVisualContext* context, igCommonTraversal* pass, igNode* root,
                                      uint32_t clearColor) {
  return Gfx::testing::shownFrame(context, [&] {
    context->setClearColorPacked(clearColor);
    context->clear(3);
    pass->reset();
    pass->apply(root);
    Attrs::igDisplayListAttr* list = pass->getDisplayList(igCommonTraversal::kDisplayListWhole);
    ASSERT_NE(list, nullptr);
    list->apply(context);
  });
}

}  // namespace Gap::Sg::discgen::testing
