// A flip-book texture: the texture's image is a grid of _cellCountX x
// _cellCountY cells, played at _framesPerSecond by moving the texture matrix
// from cell to cell.
#pragma once

#include <cstdint>

#include "engine/sg/igShaderProcessor.h"

namespace Gap::Attrs {
class igTextureMatrixAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igTextureTransformMovieProcessor : public igShaderProcessor {
  IG_DECLARE_META(igTextureTransformMovieProcessor)

 public:
  // The cell shown at a traversal time, the blend factor towards the next
  // cell, and that next cell.
  struct Cell {
    int cell;
    float blendFactor;
    int nextCell;
  };

  // Restarts the film: the frame times follow the frame rate, the cell size
  // becomes 1 / the cell counts (a count below 1 counts as 1), the texture
  // matrices are scaled to one cell, and the "previous" fields are cleared,
  // so the next update shows cell 0. Always answers true.
  bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) override;
  // Shows the cell of the traversal's time: the translation of
  // `_currentTextureMatrix` moves to the cell's column and row (cells run
  // left to right, top to bottom; the texture's v axis runs upwards). The
  // next cell and the blend factor are only kept.
  void update(igSimpleShader* shader, igTraversal* traversal) override;

  // --- Virtual operations after igShaderProcessor's ------------------------

  // Advances the cycle position by the traversal time passed since the last
  // call (not on the first call after configuration, when no time is kept),
  // answers the cell, blend factor and next cell there and keeps them with
  // the time and position in the "previous" fields. Without a frame rate
  // (or a position no cell number can hold) the previous cell and blend
  // factor stay. A position before the cycle's start plays backwards.
  virtual Cell computeCell(int64_t traversalTime);

  // The invariance function of _framesPerSecond: _secondsPerFrame and
  // _secondsPerCycle follow the frame rate (both 0 without one).
  void computeFrameTimes();

  // Reflected fields, in order.
  float _framesPerSecond;
  int _cellCountX;
  int _cellCountY;
  int _totalCellCount;  // cells played (the grid may hold more)
  Attrs::igTextureMatrixAttr* _currentTextureMatrix;
  Attrs::igTextureMatrixAttr* _nextTextureMatrix;  // for blending
  bool _interpolateFrames;
  // Run-time.
  float _secondsPerFrame;
  float _secondsPerCycle;
  float _scaleX;
  float _scaleY;
  float _previousCycleTime;               // position in the cycle, in seconds
  alignas(8) int64_t _previousFrameTime;  // traversal time, in nanoseconds
  int _previousCell;
  float _previousBlendFactor;
};

}  // namespace Gap::Sg
