// The draw both geometry generations share: bind the index and strip-length
// arrays, draw, unbind; and the two geometry statistics.
#pragma once

#include "engine/gfx/igGfxEnums.h"

namespace Gap::Core {
class igMemoryPool;
}

namespace Gap::Gfx {
class igIndexArray;
class igPrimLengthArray;
class igVisualContext;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

// Draws `numPrims` primitives of `type` from `offset` with the arrays bound
// (index array and strip lengths optional). Strip lengths with a strip type:
// one strip draws as plain primitives (its length minus 1 for a line strip,
// minus 2 otherwise; nothing when the array holds no strip or the strip is
// shorter), several as a run of strips; with another type nothing is drawn.
// Whatever was bound is unbound again.
void igDrawGeometry(Gfx::igVisualContext* context, Gfx::IG_GFX_DRAW type, unsigned int numPrims, unsigned int offset,
                    Gfx::igIndexArray* indices, Gfx::igPrimLengthArray* lengths);

// Vertices a strip type spends beyond its primitives: 1 for a line strip, 2
// for a triangle strip or fan; -1 for the other types.
int igStripExcess(Gfx::IG_GFX_DRAW type);

// Vertices `numPrims` primitives of `type` read: points n, lines 2n,
// triangles 3n, quads 4n, strip types the sum of the first n lengths the
// array holds, other types 0.
unsigned int igPrimitiveVertexCount(Gfx::IG_GFX_DRAW type, unsigned int numPrims, Gfx::igPrimLengthArray* lengths);

// The strip-length array a draw of `count` primitives of `type` needs: a
// strip type with a count keeps one of at least `count` strips (made in
// `pool` when missing); anything else resizes an existing one to 0 and
// drops it.
void igFitStripLengths(Gfx::igPrimLengthArray*& lengths, Gfx::IG_GFX_DRAW type, unsigned int count,
                       Core::igMemoryPool* pool);

// Statistic 2 += 1.
void igCountGeometryDraw();
// Statistic 7 += 1 when it is enabled and the context blends vertices.
void igCountBlendedGeometryDraw(Gfx::igVisualContext* context);

}  // namespace Gap::Attrs
