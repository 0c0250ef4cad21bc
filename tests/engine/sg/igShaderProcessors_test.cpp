/*
 * Checks the defaults of the shader processors, then mainly how igTextureTransformMovieProcessor
 * turns time into a cell of a texture film. The frame rate and cell count give the frame and cycle
 * times, computeCell moves on by the time since its previous call, and update writes the cell's
 * offset into the texture matrix. The processor carries its previous time, cell and cycle position
 * from call to call, so the order of calls matters. The frame times have to be computed before a
 * film can move, and configure does that, sets the scale and rewinds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/sg/igBillboardProcessor.h"
#include "engine/sg/igTextureTransformMovieProcessor.h"
#include "engine/sg/igTraversal.h"
#include "tests/engine/sg/igSgFieldText.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// Values are compared as text, and an enum field such as _mode by the name of its value. The
// film's default rate of zero with a single cell means that it stands still until both are set.
const FieldCase kDefaults[] = {
    {"igCartoonShaderProcessor", "_lightDirection", "0.000000,0.000000,1.000000"},
    {"igCartoonShaderProcessor", "_eyeDirection", "0.000000,0.000000,1.000000"},
    {"igPlanarShadowProcessor", "_shadowPlane", "0.000000,1.000000,0.000000,0.000000"},
    {"igPlanarShadowProcessor", "_lightPosition", "0.000000,0.000000,0.000000"},
    {"igPlanarShadowProcessor", "_lightDirection", "0.000000,1.000000,0.000000"},
    {"igPlanarShadowProcessor", "_isPerspective", "true"},
    {"igProjectiveTextureProcessor", "_lightDirection", "0.000000,1.000000,0.000000"},
    {"igProjectiveTextureProcessor", "_cutOffAngle", "45.000000"},
    {"igProjectiveTextureProcessor", "_zNear", "1.000000"},
    {"igProjectiveTextureProcessor", "_zFar", "1000.000000"},
    {"igProjectiveTextureProcessor", "_upVector", "1.000000,0.000000,0.000000"},
    {"igProjectiveTextureProcessor", "_isPerspective", "true"},
    {"igRenderToTextureProcessor", "_width", "256"},
    {"igRenderToTextureProcessor", "_height", "256"},
    {"igRenderToTextureProcessor", "_colorBits", "32"},
    {"igRenderToTextureProcessor", "_depthBits", "0"},
    {"igTextureTransformMovieProcessor", "_framesPerSecond", "0.000000"},
    {"igTextureTransformMovieProcessor", "_cellCountX", "1"},
    {"igTextureTransformMovieProcessor", "_cellCountY", "1"},
    {"igTextureTransformMovieProcessor", "_totalCellCount", "1"},
    {"igTextureTransformMovieProcessor", "_interpolateFrames", "false"},
    {"igBillboardProcessor", "_mode", "ABOUT_POINT_EYE_UP"},
    {"igBillboardProcessor", "_axis", "0.000000,1.000000,0.000000"},
    {"igBillboardProcessor", "_origin", "0.000000,0.000000,0.000000"},
};

TEST(igShaderProcessorsTest, NewProcessorsHoldTheirDefaults) {
  startSgCore();
  expectNewObjectsHold(kDefaults);
}

// The null rows are objects the processor does not make itself. That is why the film tests below
// put a matrix into _currentTextureMatrix before they configure or update.
const MadeCase kObjects[] = {
    {"igRenderToTextureProcessor", "_renderDestinationBind", "igSetRenderDestinationAttr"},
    {"igRenderToTextureProcessor", "_renderDestination", "igRenderDestinationAttr"},
    {"igRenderToTextureProcessor", "_renderDestinationViewport", "igViewportAttr"},
    {"igRenderToTextureProcessor", "_renderTexture", nullptr},
    {"igCartoonShaderProcessor", "_cartoonTextureMatrix", nullptr},
    {"igPlanarShadowProcessor", "_projectionMatrix", nullptr},
    {"igProjectiveTextureProcessor", "_lightMapTexture", nullptr},
    {"igTextureTransformMovieProcessor", "_currentTextureMatrix", nullptr},
    {"igBillboardProcessor", "_modelViewMatrix", nullptr},
};

TEST(igShaderProcessorsTest, OnlyTheRenderTargetsAreMadeWithTheProcessor) {
  startSgCore();
  expectMadeWithTheirOwners(kObjects);
}

TEST(igShaderProcessorsTest, NoProcessorAsksToBeConfiguredAgainAndTheBillboardNeedsNothing) {
  startSgCore();
  for (const char* name : {"igShaderProcessor", "igInterpretedShaderProcessor", "igCartoonShaderProcessor",
                           "igPlanarShadowProcessor", "igProjectiveTextureProcessor", "igRenderToTextureProcessor",
                           "igTextureTransformMovieProcessor", "igBillboardProcessor"}) {
    SCOPED_TRACE(name);
    auto* processor = createByName<igShaderProcessor>(name);
    ASSERT_NE(processor, nullptr);
    // The null argument is deliberate: the answer must be no without a look at what is passed.
    EXPECT_FALSE(processor->needsReconfiguration(nullptr));
    processor->release();
  }
  igBillboardProcessor* billboard = igBillboardProcessor::instantiateFromPool(nullptr);
  EXPECT_TRUE(billboard->configure(nullptr, nullptr));
  billboard->release();
}

struct FrameTimesCase {
  float framesPerSecond;
  int totalCellCount;
  float secondsPerFrame;
  float secondsPerCycle;
};

TEST(igTextureTransformMovieProcessorTest, TheFrameRateKeepsTheFrameAndCycleTimes) {
  startSgCore();
  // At 10 frames per second a frame lasts 1 / 10 = 0.1 s and a cycle of 4 cells 0.4 s. A rate of
  // zero must give zero times and not a division by zero. With one cell the frame and the cycle
  // last equally long, 1 / 25 = 0.04 s.
  const FrameTimesCase cases[] = {
      {10.0f, 4, 0.1f, 0.4f},
      {0.0f, 4, 0.0f, 0.0f},
      {25.0f, 1, 0.04f, 0.04f},
  };
  igTextureTransformMovieProcessor* movie = igTextureTransformMovieProcessor::instantiateFromPool(nullptr);
  // The function is fetched from the field's meta and called directly, which checks that it is
  // attached to _framesPerSecond and that it updates both times.
  Core::igMetaField* field = movie->getMeta()->getMetaFieldByName("_framesPerSecond");
  ASSERT_NE(field->_invarianceFunction, nullptr);
  for (const FrameTimesCase& c : cases) {
    SCOPED_TRACE(c.framesPerSecond);
    // Starting from -1 shows that the zeros expected for a zero rate were really written.
    movie->_secondsPerFrame = movie->_secondsPerCycle = -1.0f;
    movie->_framesPerSecond = c.framesPerSecond;
    // The cell count has to be in place before the function runs, because the cycle time is
    // derived from it.
    movie->_totalCellCount = c.totalCellCount;
    field->_invarianceFunction(movie);
    EXPECT_FLOAT_EQ(movie->_secondsPerFrame, c.secondsPerFrame);
    EXPECT_FLOAT_EQ(movie->_secondsPerCycle, c.secondsPerCycle);
  }
  movie->release();
}

// Times are in nanoseconds and need 64 bits: three seconds already exceed the range of a signed
// 32-bit integer.
constexpr int64_t kSecond = 1000000000;

// What computeCell must return for one call. The blend factor is the part of a frame passed since
// the cell began, and it is negative while time runs backwards.
struct Step {
  int64_t time;  // traversal time, nanoseconds
  int cell;
  float blendFactor;
  int nextCell;
};

// The steps run in order on one processor, so each result depends on the time and position left by
// the step before.
struct MovieCase {
  const char* name;
  float framesPerSecond;
  int totalCellCount;
  std::initializer_list<Step> steps;
};

const MovieCase kMovies[] = {
    // The first update keeps the position; 0.35 s later: cell 3, half-way to 0.
    {"forwards", 10.0f, 4, {{kSecond, 0, 0.0f, 1}, {kSecond + 350000000, 3, 0.5f, 0}}},
    // Past the cycle's end it wraps.
    {"wraps", 10.0f, 4, {{kSecond, 0, 0.0f, 1}, {kSecond + 450000000, 0, 0.5f, 1}}},
    // Time running backwards plays backwards, from cell 0 to the last cell.
    {"backwards", 10.0f, 4, {{kSecond, 0, 0.0f, 1}, {kSecond - 150000000, 3, -0.5f, 2}}},
    // Without a frame rate the cell shown stays.
    {"no frame rate", 0.0f, 4, {{kSecond, 0, 0.0f, 1}, {2 * kSecond, 0, 0.0f, 1}, {9 * kSecond, 0, 0.0f, 1}}},
};

TEST(igTextureTransformMovieProcessorTest, TheCellFollowsTheTraversalTime) {
  startSgCore();
  for (const MovieCase& c : kMovies) {
    SCOPED_TRACE(c.name);
    igTextureTransformMovieProcessor* movie = igTextureTransformMovieProcessor::instantiateFromPool(nullptr);
    movie->_framesPerSecond = c.framesPerSecond;
    movie->_totalCellCount = c.totalCellCount;
    // Assigning the fields directly does not update the frame times, and without them the film
    // would stay at its cell.
    movie->computeFrameTimes();
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.time);
      const igTextureTransformMovieProcessor::Cell cell = movie->computeCell(step.time);
      EXPECT_EQ(cell.cell, step.cell);
      // The times become floating-point fractions of a frame, so the blend factor is compared with
      // a small tolerance.
      EXPECT_NEAR(cell.blendFactor, step.blendFactor, 1e-4);
      EXPECT_EQ(cell.nextCell, step.nextCell);
      // These two fields are what the next call measures from, so each call must store them, even
      // when the cell does not change.
      EXPECT_EQ(movie->_previousFrameTime, step.time);
      EXPECT_EQ(movie->_previousCell, cell.cell);
    }
    movie->release();
  }
}

struct ConfigureCase {
  int cellCountX;
  int cellCountY;
  float scaleX;
  float scaleY;
};

TEST(igTextureTransformMovieProcessorTest, ConfiguringScalesTheMatricesToOneCellAndRestartsTheFilm) {
  startSgCore();
  // The scale is one over the number of cells on each axis, so a film of 4 by 2 cells shows 1/4 of
  // the width and 1/2 of the height. A count of zero or below is treated as 1, which avoids a
  // division by zero and a mirrored picture.
  const ConfigureCase cases[] = {
      {4, 2, 0.25f, 0.5f}, {1, 1, 1.0f, 1.0f}, {0, -3, 1.0f, 1.0f},  // counts from a bad file: one cell
  };
  for (const ConfigureCase& c : cases) {
    SCOPED_TRACE(c.cellCountX);
    igTextureTransformMovieProcessor* movie = igTextureTransformMovieProcessor::instantiateFromPool(nullptr);
    // The field takes over the creation reference, so the matrix is not released separately here.
    movie->_currentTextureMatrix = Attrs::igTextureMatrixAttr::instantiateFromPool(nullptr);
    movie->_cellCountX = c.cellCountX;
    movie->_cellCountY = c.cellCountY;
    movie->_totalCellCount = 4;
    movie->_framesPerSecond = 10.0f;
    // Two calls give the processor a previous time to forget. The frame times are still zero at
    // this point, so the cell does not move despite the 0.25 s between them.
    movie->computeCell(kSecond);
    movie->computeCell(kSecond + 250000000);
    ASSERT_EQ(movie->_previousCell, 0) << "no frame times before the configuration";
    // A cell other than 0 is planted, since the calls above left 0 and the rewind would not show.
    movie->_previousCell = 2;
    EXPECT_TRUE(movie->configure(nullptr, nullptr));
    EXPECT_FLOAT_EQ(movie->_secondsPerCycle, 0.4f);
    EXPECT_FLOAT_EQ(movie->_scaleX, c.scaleX);
    EXPECT_FLOAT_EQ(movie->_scaleY, c.scaleY);
    // Read as sixteen floats, the matrix has its diagonal at 0, 5 and 10: the x and y scales, and
    // a z scale that stays 1.
    const float* m = reinterpret_cast<const float*>(&movie->_currentTextureMatrix->_m);
    EXPECT_FLOAT_EQ(m[0], c.scaleX);
    EXPECT_FLOAT_EQ(m[5], c.scaleY);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
    EXPECT_EQ(movie->_previousFrameTime, 0);
    EXPECT_EQ(movie->_previousCell, 0);
    EXPECT_EQ(movie->_previousCycleTime, 0.0f);
    // Counted from time zero, 5 s would be twelve cycles of 0.4 s plus 0.2 s, which is cell 2. The
    // first call after configure only records the time, so the cell is 0.
    EXPECT_EQ(movie->computeCell(5 * kSecond).cell, 0) << "the film starts again at cell 0";
    movie->release();
  }
}

TEST(igTextureTransformMovieProcessorTest, AFrameRateSetAfterTimePassedWithoutOneStartsFromAFiniteCell) {
  startSgCore();
  igTextureTransformMovieProcessor* movie = igTextureTransformMovieProcessor::instantiateFromPool(nullptr);
  movie->_totalCellCount = 4;
  // These calls advance time while the cycle time is zero. A remainder taken by zero would be not
  // a number, and once kept as the previous cycle position it would spoil the cells computed after
  // a rate is set.
  movie->computeCell(kSecond);
  movie->computeCell(3 * kSecond);
  movie->_framesPerSecond = 10.0f;
  movie->computeFrameTimes();
  const igTextureTransformMovieProcessor::Cell cell = movie->computeCell(3 * kSecond + 100000000);
  // Only the range is checked: whatever position the film resumes from, both cells must be valid
  // indexes from 0 to 3.
  EXPECT_GE(cell.cell, 0);
  EXPECT_LT(cell.cell, 4);
  EXPECT_GE(cell.nextCell, 0);
  EXPECT_LT(cell.nextCell, 4);
  movie->release();
}

TEST(igTextureTransformMovieProcessorTest, UpdateMovesTheTextureMatrixToTheCellOfThePassTime) {
  startSgCore();
  igTextureTransformMovieProcessor* movie = igTextureTransformMovieProcessor::instantiateFromPool(nullptr);
  movie->_currentTextureMatrix = Attrs::igTextureMatrixAttr::instantiateFromPool(nullptr);
  movie->_cellCountX = 4;
  movie->_cellCountY = 2;
  movie->_totalCellCount = 8;
  movie->_framesPerSecond = 10.0f;
  ASSERT_TRUE(movie->configure(nullptr, nullptr));
  igTraversal* pass = igTraversal::instantiateFromPool(nullptr);
  // The pass is put on a user time, so that update sees the times the test gives to setTime and
  // not a running clock.
  pass->_userTimeState = true;
  // A cycle is 8 cells of 0.1 s, and the first step only records the start. After 0.55 s the film
  // is 5.5 frames on: cell 5 is column 1, row 1 of four columns, so x is 1 * 0.25. Rows count from
  // the top while y counts from the bottom, so row 0 gives y = 0.5 and row 1 gives 0. After 1.05
  // s, 0.25 s of the new cycle have passed, which is cell 2 in the top row.
  const struct {
    int64_t time;
    int cell;
    float x, y;
  } kSteps[] = {
      {kSecond, 0, 0.0f, 0.5f},               // column 0 of the top row
      {kSecond + 550000000, 5, 0.25f, 0.0f},  // column 1, row 1
      {kSecond + 1050000000, 2, 0.5f, 0.5f},  // the cycle wraps after 0.8 s
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.cell);
    pass->setTime(step.time);
    movie->update(nullptr, pass);
    EXPECT_EQ(movie->_previousCell, step.cell);
    // Row 3 holds the translation that update moves, while the diagonal holds the scale written by
    // configure. An update that rebuilt the matrix without the scale would show the whole texture.
    const Math::igMatrix44f& m = movie->_currentTextureMatrix->_m;
    EXPECT_FLOAT_EQ(m(3, 0), step.x);
    EXPECT_FLOAT_EQ(m(3, 1), step.y);
    EXPECT_EQ(m(3, 2), 0.0f);
    EXPECT_FLOAT_EQ(m(0, 0), 0.25f) << "the cell's scale stays";
    EXPECT_FLOAT_EQ(m(1, 1), 0.5f);
  }
  pass->release();
  movie->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
