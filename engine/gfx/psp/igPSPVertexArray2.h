// The console's stream-based vertex array, written to files as an
// igVertexArray2: prepare compiles its accepted vertex data into an
// igPSPVertexStream.
#pragma once

#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/psp/igPSPVertexStream.h"

namespace Gap::Gfx {

class igPSPVertexArray2 : public igVertexArray2 {
  IG_DECLARE_META(igPSPVertexArray2)

 public:
  // Calls unprepare.
  void userRelease() override;

  // 0 without a context. Creates the stream when there is none and answers 1
  // at once when it is configured. Otherwise collects the accepted vertex
  // data into a new list, turns a line strip, triangle strip or fan over
  // more than one length into its DRAWMULTIPLE code (8192, 8193, 8194),
  // stores the type in the stream and has the stream configure itself with
  // the data, `word` (unchanged), the lengths and the context. A configured
  // stream binds the array to stream slot 0 of the context.
  int prepare(IG_GFX_DRAW type, unsigned int word, igPrimLengthArray* lengths, igVisualContext* context) override;
  // Resets the stream.
  void unprepare() override;

  // The drawing type a stream stores for `type` over `lengths`.
  static IG_GFX_DRAW streamPrimitive(IG_GFX_DRAW type, igPrimLengthArray* lengths);
};

}  // namespace Gap::Gfx
