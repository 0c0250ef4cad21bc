// The console's sprite array, created for igSpriteArray2 and written to files
// as one. It expands the sprites into a ring of vertex arrays 2, one used per
// draw, so the graphics engine can still read the arrays of earlier draws:
// two corner vertices a sprite (SPRITE), or two triangles (six vertices) when
// the sprites turn by an angle.
#pragma once

#include "engine/gfx/geometry/igSpriteArray2.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Core {
class igMemoryPool;
}

namespace Gap::Gfx {

class igPSPSpriteArray2 : public igSpriteArray2 {
  IG_DECLARE_META(igPSPSpriteArray2)

 public:
  // Answers 1 at once when configured. Otherwise collects the accepted data
  // afresh, chooses triangles (6 vertices a sprite) when rotation data of
  // index 0 exist, else sprite pairs (2), makes `ringCount` new vertex arrays
  // in the array's pool, builds them (buildRing, in the "Temporary" pool) and,
  // given a context, prepares each for it and drops the built data, which
  // then live only in the compiled buffer. Answers 1.
  int configure(int kind, int ringCount, igVisualContext* context) override;
  // Expands sprites `first` to `first + count - 1` in eye space (the top of
  // the model-view stack) into the next vertex array of the ring and draws
  // them through `context` with an identity model-view matrix; sprites of
  // one global size move their corners by two blend matrices instead. The
  // model-view stack, stream slot 0, the blend matrices and the blend state
  // are as before afterwards. Draws nothing without a context, without
  // position data or without vertex arrays; the run is cut to the sprites
  // held. Answers 0.
  int draw(int first, int count, igVisualContext* context) override;
  // Answers 1.
  int getLockWord() override;

  // Gives each vertex array of the ring vertex data (in `pool`) for all
  // sprites: positions (3 floats; the sprite's position on each of its
  // vertices), colours repeated on each vertex when colour data exist,
  // texture coordinates (rectangle corners or the defaults in the draw's
  // corner order) and, for one global size, the weights (255, 0) / (0, 255)
  // and indices (0, 1) that move a pair's corners by blend matrices 0 and 1.
  // Sets `_internalFormat`; without position data builds nothing.
  void buildRing(int kind, Core::igMemoryPool* pool);

  // The shared 128-byte block (two matrices) the draws hand to the graphics
  // engine; allocated when the class registers.
  static void* getScratchBlock();

  // Reflected fields, in registration order; none persistent.
  igVertexArray2List* _vertexArrayList;
  IG_GFX_DRAW _internalPrimitive;
  unsigned short _internalPrimPerVert;
  unsigned short _currentVertexIndex;
  unsigned short _colorEditSequence;
  unsigned short _texCoordEditSequence;

 private:
  // Refreshes the colours and texture coordinates of the first `sprites`
  // sprites of a ring array while their edit sequences are not used up
  // (each refresh counts one down).
  void refreshEdits(igVertexArray2* array, int sprites);
};

static_assert(sizeof(igPSPSpriteArray2) == 44, "base, list, primitive and four counters");

}  // namespace Gap::Gfx
