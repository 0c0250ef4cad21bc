/*
 * Plays a texture as a flip-book by moving the translation of a texture matrix from one grid cell
 * to another. configure derives the frame times and the cell size, scales both matrices and clears
 * the playback state. Each update then asks computeCell for the cell at the traversal's time and
 * writes that cell's offset. computeCell works from the state its previous call left, so calling
 * it advances the film.
 */
#include "engine/sg/igTextureTransformMovieProcessor.h"

#include <algorithm>
#include <cmath>

#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Sg {

using namespace Core;

namespace {

void keepFrameTimes(void* object) { static_cast<igTextureTransformMovieProcessor*>(object)->computeFrameTimes(); }

// Only the frame rate's field carries this function. _secondsPerCycle also depends on
// _totalCellCount, so code that changes the count must see that computeFrameTimes runs again.
void framesPerSecondRow(igMetaField* field) { field->_invarianceFunction = &keepFrameTimes; }

}  // namespace

IG_FIELDS(igTextureTransformMovieProcessor) = {
    IG_FIELD(igFloatMetaField, _framesPerSecond).finish(&framesPerSecondRow),
    IG_FIELD(igIntMetaField, _cellCountX).value(1),
    IG_FIELD(igIntMetaField, _cellCountY).value(1),
    IG_FIELD(igIntMetaField, _totalCellCount).value(1),
    IG_FIELD(igObjectRefMetaField, _currentTextureMatrix),
    IG_FIELD(igObjectRefMetaField, _nextTextureMatrix),
    IG_FIELD(igBoolMetaField, _interpolateFrames),
    IG_FIELD(igFloatMetaField, _secondsPerFrame).transient(),
    IG_FIELD(igFloatMetaField, _secondsPerCycle).transient(),
    IG_FIELD(igFloatMetaField, _scaleX).transient(),
    IG_FIELD(igFloatMetaField, _scaleY).transient(),
    IG_FIELD(igFloatMetaField, _previousCycleTime).transient(),
    IG_FIELD(igLongMetaField, _previousFrameTime).transient(),
    IG_FIELD(igIntMetaField, _previousCell).transient(),
    IG_FIELD(igFloatMetaField, _previousBlendFactor).transient(),
};
IG_DEFINE_META(igTextureTransformMovieProcessor, igShaderProcessor,
               .fields = &igTextureTransformMovieProcessor::_fields, .libraryGuard = &igSgLibraryGuard)

void igTextureTransformMovieProcessor::computeFrameTimes() {
  // At 10 frames per second and 8 cells, a frame lasts 0.1 s and a cycle 0.8 s. A rate of 0 gives
  // 0 for both, which computeCell tests for before it divides.
  _secondsPerFrame = _framesPerSecond != 0.0f ? 1.0f / _framesPerSecond : 0.0f;
  _secondsPerCycle = _secondsPerFrame * static_cast<float>(_totalCellCount);
}

namespace {

// A cell's share of the texture along one axis; a count below 1 (a bad
// file) counts as one cell.
float cellShare(int count) { return count >= 1 ? 1.0f / static_cast<float>(count) : 1.0f; }

void scaleToCell(Attrs::igTextureMatrixAttr* matrix, float x, float y) {
  if (!matrix) return;
  Math::igMatrix44f scaled = matrix->_m;
  Math::igMatrix44f::postScale(scaled, Math::igVec3f(x, y, 1.0f));
  matrix->setMatrix(scaled);
}

}  // namespace

bool igTextureTransformMovieProcessor::configure(igSimpleShader*, Gfx::igCapabilityManager*) {
  computeFrameTimes();
  _scaleX = cellShare(_cellCountX);
  _scaleY = cellShare(_cellCountY);
  scaleToCell(_currentTextureMatrix, _scaleX, _scaleY);
  scaleToCell(_nextTextureMatrix, _scaleX, _scaleY);
  _previousCycleTime = 0.0f;
  _previousFrameTime = 0;
  _previousCell = 0;
  _previousBlendFactor = 0.0f;
  return true;
}

void igTextureTransformMovieProcessor::update(igSimpleShader*, igTraversal* traversal) {
  // Runs before the null check, so the film's clock advances even while there is no matrix to
  // move.
  const Cell shown = computeCell(traversal->getTime());
  if (!_currentTextureMatrix) return;
  // Counts from a bad file below 1 count as one cell, as in configure.
  const int columns = std::max(_cellCountX, 1);
  const int rows = std::max(_cellCountY, 1);
  const int column = shown.cell % columns;
  const int row = shown.cell / columns;
  Math::igMatrix44f m = _currentTextureMatrix->_m;
  // Row 3 holds the translation. In a grid of 4 x 2, cell 5 is column 1, row 1 and gets the offset
  // (0.25, 0), while cell 0 gets (0, 0.5), the upper row.
  m(3, 0) = static_cast<float>(column) * _scaleX;
  m(3, 1) = static_cast<float>(rows - row - 1) * _scaleY;
  m(3, 2) = 0.0f;
  _currentTextureMatrix->setMatrix(m);
}

igTextureTransformMovieProcessor::Cell igTextureTransformMovieProcessor::computeCell(int64_t traversalTime) {
  double position = _previousCycleTime;
  if (_previousFrameTime > 0) {
    position += static_cast<double>(traversalTime - _previousFrameTime) * 1e-9;
    // Without a cycle length the position has nothing to wrap at (a modulo
    // by 0 would leave NaN in it for good).
    if (_secondsPerCycle != 0.0f) position = std::fmod(position, static_cast<double>(_secondsPerCycle));
  }
  int cell = _previousCell;
  float blendFactor = _previousBlendFactor;
  if (_secondsPerFrame != 0.0f) {
    // With frames of 0.1 s, position 0.25 is 2.5 frames: cell 2, blended halfway towards the next.
    const double frames = position / _secondsPerFrame;
    // A position no int can number (no cycle to wrap it) keeps the cell.
    if (std::fabs(frames) < 2147483647.0) {
      cell = static_cast<int>(frames);
      blendFactor = static_cast<float>(std::fmod(position, static_cast<double>(_secondsPerFrame)) / _secondsPerFrame);
    }
  }
  // fmod keeps the sign of the position, so a traversal time that steps back can give a negative
  // cell. With 8 cells, -2 becomes 6, and the negative position then makes 5 the next cell.
  if (cell < 0) cell += _totalCellCount;
  int next;
  if (position >= 0.0) {
    next = cell + 1;
    if (next >= _totalCellCount) next = 0;
  } else {
    next = cell - 1;
    if (next < 0) next = _totalCellCount - 1;
  }
  _previousFrameTime = traversalTime;
  _previousCycleTime = static_cast<float>(position);
  _previousCell = cell;
  _previousBlendFactor = blendFactor;
  return {cell, blendFactor, next};
}

}  // namespace Gap::Sg
