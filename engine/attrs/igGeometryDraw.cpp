#include "engine/attrs/igGeometryDraw.h"

#include <algorithm>

#include "engine/attrs/igAttr.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"

namespace Gap::Attrs {

using namespace Gfx;

int igStripExcess(IG_GFX_DRAW type) {
  switch (type) {
    case IG_GFX_DRAW_LINE_STRIP:
      return 1;
    case IG_GFX_DRAW_TRIANGLE_STRIP:
    case IG_GFX_DRAW_TRIANGLE_FAN:
      return 2;
    default:
      return -1;
  }
}

void igDrawGeometry(igVisualContext* context, IG_GFX_DRAW type, unsigned int numPrims, unsigned int offset,
                    igIndexArray* indices, igPrimLengthArray* lengths) {
  if (indices) context->setIndexArray(indices);
  if (!lengths) {
    context->drawPrimitives(type, static_cast<int>(numPrims), static_cast<int>(offset));
  } else if (const int excess = igStripExcess(type); excess >= 0) {
    // The strip kinds the context draws runs of: line strip 0, triangle strip 1, fan 2.
    const IG_GFX_DRAW kind = type == IG_GFX_DRAW_LINE_STRIP       ? IG_GFX_DRAW_POINTS
                             : type == IG_GFX_DRAW_TRIANGLE_STRIP ? IG_GFX_DRAW_LINES
                                                                  : IG_GFX_DRAW_LINE_STRIP;
    if (numPrims == 1) {
      // Lengths come from files: a missing or short strip draws nothing.
      const long long count = lengths->_numStrips > 0 ? static_cast<long long>(lengths->getLength(0)) - excess : 0;
      if (count > 0) context->drawPrimitives(type, static_cast<int>(count), static_cast<int>(offset));
    } else if (numPrims > 1) {
      context->setStripLengthArray(lengths);
      context->drawPrimitivesWithLengths(kind, static_cast<int>(numPrims), static_cast<int>(offset), 0);
    }
    context->setStripLengthArray(nullptr);
  }
  // A skipped draw (strip lengths with another type) unbinds too: the index
  // array must not outlive the geometry's application.
  if (indices) context->setIndexArray(nullptr);
}

unsigned int igPrimitiveVertexCount(IG_GFX_DRAW type, unsigned int numPrims, igPrimLengthArray* lengths) {
  switch (type) {
    case IG_GFX_DRAW_POINTS:
      return numPrims;
    case IG_GFX_DRAW_LINES:
      return 2 * numPrims;
    case IG_GFX_DRAW_TRIANGLES:
      return 3 * numPrims;
    case IG_GFX_DRAW_QUADS:
      return 4 * numPrims;
    case IG_GFX_DRAW_LINE_STRIP:
    case IG_GFX_DRAW_TRIANGLE_STRIP:
    case IG_GFX_DRAW_TRIANGLE_FAN: {
      // The count may claim more strips than a file's array holds.
      const unsigned int strips = lengths ? std::min(numPrims, lengths->_numStrips) : 0;
      unsigned int sum = 0;
      for (unsigned int i = 0; i < strips; ++i) sum += lengths->getLength(i);
      return sum;
    }
    default:
      return 0;
  }
}

void igFitStripLengths(igPrimLengthArray*& lengths, IG_GFX_DRAW type, unsigned int count, Core::igMemoryPool* pool) {
  if (igStripExcess(type) >= 0 && count > 0) {
    if (!lengths) lengths = igPrimLengthArray::instantiateFromPool(pool);
    if (lengths->_numStrips < count) lengths->configure(count, 32);
  } else if (lengths) {
    lengths->configure(0, 32);
    lengths->release();
    lengths = nullptr;
  }
}

void igCountGeometryDraw() {
  // Counted per draw: the counter is looked up once.
  static int64_t* const counter = igAttr::statisticCounter(igAttr::kStatGeometryDraws);
  if (counter) ++*counter;
}

void igCountBlendedGeometryDraw(igVisualContext* context) {
  if (!context->getVertexBlendState()) return;
  bool* enabled = igAttr::geometryStatisticEnable();
  if (!enabled || !*enabled) return;
  if (int64_t* counter = igAttr::statisticCounter(igAttr::kStatGeometryDrawsWhenEnabled)) ++*counter;
}

}  // namespace Gap::Attrs
