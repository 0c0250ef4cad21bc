// The flush of the console context: the state groups that several setters
// share are turned into GE words, the dirty matrices are written, then every
// dirty shadow word goes into the display list in ascending command order.
#include <emmintrin.h>

#include <bit>
#include <cfloat>

#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMatrix44f.h"
#include "engine/utils/igMatrixStack.h"

namespace Gap::Gfx {

using Math::igMatrix44f;

namespace {

// Bone matrices the GE holds.
constexpr int kMaxBoneMatrices = 8;

// GE factor code and fixed colour of each IG_GFX_BLENDING_FUNCTION. ZERO,
// ONE and SOURCE_ALPHA_SATURATE use the fixed factor with a fixed colour.
struct BlendFactor {
  uint32_t code;
  uint32_t fixedColor;
};
constexpr uint32_t kFixedFactor = 10;
constexpr BlendFactor kBlendFactors[] = {
    {kFixedFactor, 0x000000}, {kFixedFactor, 0xFFFFFF}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 0}, {1, 0}, {4, 0}, {5, 0},
    {kFixedFactor, 0x000000},
};

BlendFactor blendFactor(IG_GFX_BLENDING_FUNCTION function) {
  const auto index = static_cast<unsigned>(function);
  return index < std::size(kBlendFactors) ? kBlendFactors[index] : BlendFactor{kFixedFactor, 0};
}

// The blend group's words: factors and equation, and the fixed colours.
[[gnu::always_inline]] inline void setBlendWords(IG_GFX_BLENDING_FUNCTION sourceFunction,
                                                 IG_GFX_BLENDING_FUNCTION destinationFunction,
                                                 IG_GFX_BLENDING_EQUATION blendEquation) {
  const BlendFactor source = blendFactor(sourceFunction);
  const BlendFactor destination = blendFactor(destinationFunction);
  const uint32_t equation = static_cast<uint32_t>(blendEquation) & 0x7u;
  setCommandBits(0xDF, 0x7FF, source.code | destination.code << 4 | equation << 8);
  setCommandArgument(0xE0, source.fixedColor);
  setCommandArgument(0xE1, destination.fixedColor);
}

// GE test code of the alpha and stencil compare functions, by enumerator
// (NEVER, LESS, EQUAL, LEQUAL, GREATER, NOTEQUAL, GEQUAL, ALWAYS).
constexpr uint32_t kTestCodes[8] = {0, 4, 2, 5, 6, 3, 7, 1};

uint32_t testCode(int function) { return kTestCodes[static_cast<unsigned>(function) & 7u]; }

// GE code of each IG_GFX_STENCIL_OPERATION (KEEP, ZERO, REPLACE, INCR,
// INCR_WRAP, DECR, DECR_WRAP, INVERT): the GE's increments and decrements
// saturate, so the wrapping variants share their codes.
constexpr uint32_t kStencilOperationCodes[8] = {0, 1, 2, 4, 4, 5, 5, 3};

uint32_t stencilOperationCode(IG_GFX_STENCIL_OPERATION operation) {
  return kStencilOperationCodes[static_cast<unsigned>(operation) & 7u];
}

// trunc(value) limited to the int range (not-a-number: 0), so that a field
// built from it can be masked without undefined conversions.
int truncateToInt(float value) {
  if (!(value > -2147483648.0f)) return value < 0.0f ? INT32_MIN : 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<int>(value);
}

// The top of a matrix stack; the identity for a missing or empty stack.
const igMatrix44f* topPointer(Utils::igMatrixStack* stack) {
  return stack && stack->getCount() > 0 ? stack->getTopPointer() : &Math::kIGIdentityMatrix;
}

void stackTop(Utils::igMatrixStack* stack, igMatrix44f& top) { top = *topPointer(stack); }

// Twelve data words of `command`: rows 0 to 3, columns 0 to 2, each word
// head | geFloat24(element). A row goes out four words at a time; the fourth
// lands where the next row starts and is overwritten by it.
uint32_t* writeAffineMatrix(uint32_t* out, unsigned command, const igMatrix44f& m) {
  const __m128i head = _mm_set1_epi32(static_cast<int>(command << 24));
  auto rowWords = [&](int row) {
    const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&m.m[4 * row]));
    return _mm_or_si128(_mm_srli_epi32(bits, 8), head);
  };
  for (int row = 0; row < 3; ++row) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * row), rowWords(row));
  const __m128i last = rowWords(3);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 9), last);
  out[11] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(last, 8)));
  return out + 12;
}

// Sixteen data words of `command`, row by row.
uint32_t* writeFullMatrix(uint32_t* out, unsigned command, const igMatrix44f& m) {
  const uint32_t head = command << 24;
  for (float element : m.m) *out++ = head | geFloat24(element);
  return out;
}

}  // namespace

void igPSPVisualContext::flushDirtyState() {
  countStatistic(kStatFlushes, 1);
  constexpr uint32_t kBuiltGroups = kDirtyVertexFormat | kDirtyVertexBlend | 0xFF;
  if (_dirtyState & (kBuiltGroups & ~kDirtyBlend))
    buildStateGroups();
  else if (_dirtyState & kDirtyBlend)
    setBlendWords(_blendSrcMode, _blendDestMode, _blendEquation);

  const bool bonesGo = _blendMatrices && isCommandDirty(0x2A) && (_stateBits & kStateVertexBlend);
  const auto* vertScaleOffset = static_cast<const igMatrix44f*>(_currentVertScaleOffsetMatrix);
  // A command-mode render list with matrix copies keeps the world, bone and
  // texture matrices as patchable copies, and leaves out view and
  // projection; every other flush writes the matrices inline. A recorded
  // flush without copies starts a state block.
  bool inlineMatrices = true;
  bool recorded = false;
  if (recordingRenderList() && recordingCommandList()) {
    inlineMatrices = recordedTransformCopies() < 2;
    const bool copied = !inlineMatrices && writeMatrixCopies(bonesGo);
    recorded = copied || addRenderListPatch(RenderListPatch::kState);
  }

  // The write pointer is stored once at the end, unless a block reaches the
  // limit: the list is then submitted there, as after each block before.
  uint32_t* stored = getWritePointer();
  uint32_t* out = stored;
  uint32_t limit = fifoTail()->limit;
  if (inlineMatrices && isCommandDirty(0x3A)) {
    // The world select is dirty only after a model-view change: its words
    // are encoded then, straight from the stack top when nothing scales it.
    igMatrix44f scaled;
    const igMatrix44f* world = topPointer(_mvMat);
    if (vertScaleOffset && !bonesGo) {
      igMatrix44f::multiply(scaled, *vertScaleOffset, *world);
      world = &scaled;
    }
    *out++ = GeCommandShadow[0x3A];
    out = writeAffineMatrix(out, 0x3B, *world);
    if (geAddress(out) >= limit) {
      setWritePointer(out);
      stored = out = getWritePointer();
      limit = fifoTail()->limit;
    }
    clearCommandDirty(0x3A);
  }
  constexpr uint32_t kOtherSelects = 1u << (0x3C - 32) | 1u << (0x3E - 32);
  if (inlineMatrices && (bonesGo || (GeDirtyCommands[1] & kOtherSelects) || isCommandDirty(0x40))) {
    if (out != stored) setWritePointer(out);
    writeOtherMatrices(bonesGo);
    stored = out = getWritePointer();
    limit = fifoTail()->limit;
  }

  // A bone select left for a blended draw goes out with the others and
  // stays dirty, so that the bones follow at that draw. A submission at the
  // limit may mark commands: those of groups still to come go out now, the
  // others stay dirty. Each group word is read and written once: setters
  // and flushes change these words one after another, draw after draw.
  const uint32_t keptBoneSelect = GeDirtyCommands[0x2A >> 5] & 1u << (0x2A & 31);
  bool submitted = false;
  // Unrolled: each group's addresses are constants.
#pragma GCC unroll 8
  for (unsigned w = 0; w < 8; ++w) {
    uint32_t bits = GeDirtyCommands[w];
    if (bits == 0) continue;
    const uint32_t kept = w == (0x2A >> 5) ? keptBoneSelect : 0;
    GeDirtyCommands[w] = kept;
    const uint32_t* words = GeCommandShadow + 32 * w;
    do {
      *out++ = words[std::countr_zero(bits)];
      bits &= bits - 1;
    } while (bits);
    if (geAddress(out) >= limit) {
      setWritePointer(out);
      stored = out = getWritePointer();
      limit = fifoTail()->limit;
      GeDirtyCommands[w] = kept;
      submitted = true;
    }
  }
  if (out != stored) setWritePointer(out);
  if (submitted && keptBoneSelect) markCommandDirty(0x2A);
  if (recorded) closeRecordedBlock();
  _dirtyState &= kDirtyCullingVolume;
}

void igPSPVisualContext::buildStateGroups() {
  // Each test reads the bits again: a builder may ask a later one to run.
  if (_dirtyState & kDirtyVertexFormat) buildVertexFormat();
  if (_dirtyState & kDirtyMaterial) buildMaterial();
  if (_dirtyState & kDirtyLights) {
    countStatistic(kStatLightBuilds, 1);
    buildLights();
  }
  if (_dirtyState & kDirtyTexture) buildTexture();
  if (_dirtyState & kDirtyTextureStage) buildTextureStage();
  if (_dirtyState & kDirtyBlend) buildBlend();
  if (_dirtyState & kDirtyFog) buildFog();
  if (_dirtyState & kDirtyStencil) buildStencil();
  if (_dirtyState & kDirtyAlphaTest) buildAlphaTest();
  if (_dirtyState & kDirtyVertexBlend) buildVertexBlend();
}

void igPSPVisualContext::writeOtherMatrices(bool bonesGo) {
  const auto* vertScaleOffset = static_cast<const igMatrix44f*>(_currentVertScaleOffsetMatrix);
  if (bonesGo) {
    const int count = _blendMatricesCount < kMaxBoneMatrices ? _blendMatricesCount : kMaxBoneMatrices;
    reserve(static_cast<uint32_t>(count > 0 ? count : 0) * 48 + 16);
    uint32_t* out = getWritePointer();
    *out++ = GeCommandShadow[0x2A];
    // Bone data starts on a quad word.
    while (reinterpret_cast<uintptr_t>(out) & 15u) *out++ = 0;
    const unsigned char* identityFlag = igPSPDisableFlag(kDisableVertexBlending);
    const bool identity = identityFlag && *identityFlag;
    const auto* bones = static_cast<const igMatrix44f*>(_blendMatrices);
    for (int i = 0; i < count; ++i) {
      igMatrix44f bone = identity ? Math::kIGIdentityMatrix : bones[i];
      if (!identity && vertScaleOffset) igMatrix44f::multiply(bone, *vertScaleOffset, bone);
      out = writeAffineMatrix(out, 0x2B, bone);
    }
    setWritePointer(out);
    clearCommandDirty(0x2A);
  }

  if (isCommandDirty(0x3C)) {
    igMatrix44f view;
    stackTop(_viewMat, view);
    uint32_t* out = getWritePointer();
    *out++ = GeCommandShadow[0x3C];
    setWritePointer(writeAffineMatrix(out, 0x3D, view));
    clearCommandDirty(0x3C);
  }

  if (isCommandDirty(0x3E)) {
    igMatrix44f projection;
    stackTop(_projMat, projection);
    uint32_t* out = getWritePointer();
    *out++ = GeCommandShadow[0x3E];
    setWritePointer(writeFullMatrix(out, 0x3F, projection));
    clearCommandDirty(0x3E);
  }

  if (isCommandDirty(0x40)) {
    igMatrix44f texture;
    buildTextureMatrix(texture);
    uint32_t* out = getWritePointer();
    *out++ = GeCommandShadow[0x40];
    setWritePointer(writeAffineMatrix(out, 0x41, texture));
    clearCommandDirty(0x40);
  }
}

void igPSPVisualContext::buildTextureMatrix(igMatrix44f& texture) {
  igMatrix44f textureTop;
  stackTop(_texMat, textureTop);
  switch (_texCoordSource) {
    case IG_GFX_TEXTURE_COORD_SOURCE_VERTEX:
      texture = textureTop;
      if (_stateBits & kStateTextureMatrix) {
        if (_currentTexScaleOffsetMatrix)
          igMatrix44f::multiply(texture, *static_cast<const igMatrix44f*>(_currentTexScaleOffsetMatrix), textureTop);
        texture(3, 2) = 1.0f;
      }
      return;
    case IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION:
    case IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL: {
      igMatrix44f modelView;
      stackTop(_mvMat, modelView);
      igMatrix44f::multiply(texture, modelView, textureTop);
      return;
    }
    case IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC: {
      // Sphere mapping: the eye-space normal's x and y from -1..1 to 0..1.
      stackTop(_mvMat, texture);
      constexpr float kColumnScale[3] = {0.5f, 0.5f, 0.0f};
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) texture(row, column) *= kColumnScale[column];
      texture(3, 0) = 0.5f;
      texture(3, 1) = 0.5f;
      texture(3, 2) = 1.0f;
      return;
    }
    default:
      texture = textureTop;
      return;
  }
}

void igPSPVisualContext::buildBlend() { setBlendWords(_blendSrcMode, _blendDestMode, _blendEquation); }

void igPSPVisualContext::buildFog() {
  setCommandArgument(0xCD, geFloat24(_fogFar));
  const float distance = _fogFar - _fogNear;
  if (distance != 0.0f) setCommandArgument(0xCE, geFloat24(1.0f / distance));
  setCommandArgument(0xCF, _fogColor);
}

void igPSPVisualContext::buildStencil() {
  setCommandBits(0xDC, 0xFFFF07, testCode(_stencilFunc) | (_stencilRef & 0xFFu) << 8 | (_stencilMask & 0xFFu) << 16);
  setCommandBits(0xDD, 0x070707,
                 stencilOperationCode(_stencilSFail) | stencilOperationCode(_stencilZFail) << 8 |
                     stencilOperationCode(_stencilZPass) << 16);
}

void igPSPVisualContext::buildAlphaTest() {
  const uint32_t reference = static_cast<uint32_t>(truncateToInt(_alphaTestRef * 255.0f)) & 0xFFu;
  setCommandBits(0xDB, 0xFFFF07, testCode(_alphaTestFunc) | reference << 8 | 0xFFu << 16);
}

void igPSPVisualContext::buildVertexFormat() {
  Math::igVec3f vertScale;
  Math::igVec3f vertOffset{0.0f, 0.0f, 0.0f};
  Math::igVec2f texScale;
  Math::igVec2f texOffset{0.0f, 0.0f};
  Math::igMatrix44f* vertMatrix = nullptr;
  Math::igMatrix44f* texMatrix = nullptr;
  if (igPSPVertexArray1_1* array = _pVertexArray) {
    vertScale = {array->_vertScale, array->_vertScale, array->_vertScale};
    texScale = {array->_texScale, array->_texScale};
    vertMatrix = array->_vertScaleOffsetMatrix;
    texMatrix = array->_texScaleOffsetMatrix;
  } else {
    igVertexArray2* bound = _vertexArray2[0];
    igVertexStream* generic = bound ? bound->_vertexStream : nullptr;
    if (!generic || !generic->isOfType(igPSPVertexStream::getClassMeta())) return;
    auto* stream = static_cast<igPSPVertexStream*>(generic);
    vertScale = stream->_vertScale;
    vertOffset = stream->_vertOffset;
    texScale = stream->_texScale;
    texOffset = stream->_texOffset;
    vertMatrix = stream->_vertScaleOffsetMatrix;
    texMatrix = stream->_texScaleOffsetMatrix;
  }
  applyVertexDequantisation(vertScale, vertOffset, texScale, texOffset, vertMatrix, texMatrix);
}

void igPSPVisualContext::applyVertexDequantisation(const Math::igVec3f& vertScale, const Math::igVec3f& vertOffset,
                                                   const Math::igVec2f& sourceTexScale,
                                                   const Math::igVec2f& sourceTexOffset, Math::igMatrix44f* vertMatrix,
                                                   Math::igMatrix44f* texMatrix) {
  Math::igVec2f texScale = sourceTexScale;
  Math::igVec2f texOffset = sourceTexOffset;
  if (_texCoordSource == IG_GFX_TEXTURE_COORD_SOURCE_VERTEX && (_stateBits & kStateTextureMatrix)) {
    // The texture matrix carries the dequantisation.
    setCommandBits(0x40, 0xF, 0);
    _currentTexScaleOffsetMatrix = texMatrix;
  } else {
    if (_texCoordSource != IG_GFX_TEXTURE_COORD_SOURCE_VERTEX) {
      texScale = {1.0f, 1.0f};
      texOffset = {0.0f, 0.0f};
    }
    if (texScale.x != _currentTexStageScale.x || texScale.y != _currentTexStageScale.y) setTextureScale(0, texScale);
    if (texOffset.x != _currentTexStageOffset.x || texOffset.y != _currentTexStageOffset.y)
      setTextureOffset(0, texOffset);
  }

  if (_currentDListHandle >= 0) {
    // What is recorded leaves the scale out. The scale kept goes with the
    // matrix, so that the next group after the recording sends its source's
    // again, even the same source's.
    _currentVertScaleOffsetMatrix = nullptr;
    _currentVertexScale = {0.0f, 0.0f, 0.0f};
    _currentVertexOffset = {FLT_MAX, FLT_MAX, FLT_MAX};
    return;
  }
  const bool changed = vertScale.x != _currentVertexScale.x || vertScale.y != _currentVertexScale.y ||
                       vertScale.z != _currentVertexScale.z || vertOffset.x != _currentVertexOffset.x ||
                       vertOffset.y != _currentVertexOffset.y || vertOffset.z != _currentVertexOffset.z;
  if (!changed) return;
  // The world and bone matrices are sent again with the new scale applied.
  _dirtyState |= kDirtyCommands;
  setCommandBits(0x3A, 0xF, 0);
  setCommandBits(0x2A, 0x7F, 0);
  _currentVertScaleOffsetMatrix = vertMatrix;
  _currentVertexScale = vertScale;
  _currentVertexOffset = vertOffset;
}

}  // namespace Gap::Gfx
