/*
 * Walks a compiled stream with igDisplayListStreamReader and turns its records into setter calls
 * on the context. The reader has already checked that a record's payload lies inside the block, so
 * replayRecord picks operands by fixed byte offset and does no bounds checks of its own. Those
 * offsets mirror the payload layouts in igDisplayListWriter.cpp: a change to a layout there needs
 * the same change in the switch here. Nothing is carried from one record to the next except what
 * the setters, the statistic counters and applied attributes keep themselves.
 */
#include "engine/attrs/igDisplayListReplay.h"

#include <cstdint>
#include <cstring>

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igConsoleContext.h"
#include "engine/attrs/igDisplayListStream.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

namespace {

// Reads the payload of one record at byte offsets.
struct PayloadReader {
  // Borrowed from the stream block, so it is valid as long as that block is neither moved nor
  // freed.
  const char* payload;

  // Plain char may be signed; the cast keeps a stored 0xFF as 255 instead of -1, which matters
  // where the byte is used as a texture unit.
  uint8_t byte(int at) const { return static_cast<uint8_t>(payload[at]); }
  bool flag(int at) const { return payload[at] != 0; }
  // Copied with memcpy because a record may directly follow the previous one without padding, so
  // the offset need not be aligned for the type. The other multi-byte readers do the same.
  int32_t int32(int at) const {
    int32_t value;
    std::memcpy(&value, payload + at, sizeof value);
    return value;
  }
  float float32(int at) const {
    float value;
    std::memcpy(&value, payload + at, sizeof value);
    return value;
  }
  Math::igVec4f color(int at) const {
    Math::igVec4f value;
    std::memcpy(&value, payload + at, sizeof value);
    return value;
  }
  Math::igMatrix44f matrix(int at) const {
    Math::igMatrix44f value;
    std::memcpy(&value, payload + at, sizeof value);
    return value;
  }
};

// A null counter means there is nothing to count into, and the call does nothing.
void countStatistic(int id) {
  if (int64_t* counter = igAttr::statisticCounter(id)) ++*counter;
}

// Matrix stacks of setMatrix.
constexpr int kProjectionStack = 0;
// These numbers agree with the channels of igDisplayListMatrixChannel: projection 0, model-view 1,
// textures from 2.
constexpr int kModelViewStack = 1;
constexpr int kFirstTextureStack = 2;

// Expects a record that igDisplayListStreamReader::next has just filled in; the matrix fields are
// meaningful for kDLOpBlendMatrices alone.
void replayRecord(const igDisplayListRecord& record, Gfx::igVisualContext* v) {
  using namespace Gfx;
  const PayloadReader p{record.payload};
  switch (record.op) {
    case kDLOpPointer: {
      // The payload is a 32-bit address. Going through uint32_t zero-extends it, so an address
      // with its top bit set does not gain high one bits where pointers are wider. The attribute
      // must still be alive at replay, as the stream holds no reference to it.
      auto* attr = reinterpret_cast<igAttr*>(static_cast<uintptr_t>(static_cast<uint32_t>(p.int32(0))));
      if (attr) attr->apply(v);
      break;
    }
    case kDLOpAlphaState:
      v->setAlphaTestState(p.flag(0));
      break;
    case kDLOpAlphaFunction:
      // The float is stored first, at 0 to 3, which puts the function byte at offset 4.
      v->setAlphaFunction(static_cast<IG_GFX_ALPHA_FUNCTION>(p.byte(4)));
      v->setAlphaReference(p.float32(0));
      break;
    case kDLOpBlendFunction:
      v->setBlendFunction(static_cast<IG_GFX_BLENDING_FUNCTION>(p.byte(0)),
                          static_cast<IG_GFX_BLENDING_FUNCTION>(p.byte(1)));
      break;
    case kDLOpBlendMatrices:
      // Hands over a pointer into the stream itself. The cast relies on the reader having skipped
      // to a 16-byte boundary.
      v->setBlendMatrices(record.matrixCount, reinterpret_cast<const Math::igMatrix44f*>(record.matrices));
      break;
    case kDLOpBlendState:
      v->setBlendingState(p.flag(0));
      break;
    case kDLOpClippingState:
      v->setClippingState(p.flag(0));
      break;
    case kDLOpColor:
      v->setColorPacked(static_cast<unsigned>(p.int32(0)));
      break;
    case kDLOpCullFace:
      v->setCullFaceState(p.flag(0));
      v->setCullFaceMode(static_cast<IG_GFX_CULL_FACE_MODE>(p.byte(1)));
      break;
    case kDLOpDepthFunction:
      v->setDepthFunction(static_cast<IG_GFX_DEPTH_TEST_FUNCTION>(p.byte(0)));
      break;
    case kDLOpDepthState:
      v->setDepthTestState(p.flag(0));
      break;
    case kDLOpDepthWriteState:
      v->setDepthWriteState(p.flag(0));
      break;
    case kDLOpDitherState:
      v->setDitherState(p.flag(0));
      break;
    case kDLOpFog:
      // Payload of 29 bytes: near at 0, far at 4, density at 8, the 16-byte colour at 12 and the
      // mode at 28.
      v->setFogMode(static_cast<IG_GFX_FOG_MODE>(p.byte(28)));
      v->setFogDensity(p.float32(8));
      v->setFogColor(p.color(12));
      v->setFogNear(p.float32(0));
      v->setFogFar(p.float32(4));
      break;
    case kDLOpFogState:
      v->setFogState(p.flag(0));
      break;
    case kDLOpLightingState:
      v->setLightingState(p.flag(0));
      break;
    case kDLOpLightState:
      // Switching a light off is replayed but not counted.
      if (p.flag(4)) countStatistic(igAttr::kStatLightsSwitchedOn);
      v->setLightState(p.int32(0), p.flag(4));
      break;
    case kDLOpMaterial:
      countStatistic(igAttr::kStatMaterialApplications);
      // Four 16-byte colours fill offsets 0 to 63, and the float follows at 64, for 68 bytes in
      // all.
      v->setMaterial(p.color(0), p.color(16), p.color(32), p.color(48), p.float32(64));
      break;
    case kDLOpMaterialMode:
      v->setMaterialMode(static_cast<IG_GFX_MATERIAL_COMPONENT>(p.byte(0)));
      break;
    case kDLOpMaterialSpecularState:
      v->setMaterialSpecularState(p.flag(0));
      break;
    case kDLOpModelViewMatrix:
      countStatistic(igAttr::kStatModelViewMatrixApplications);
      v->setMatrix(kModelViewStack, p.matrix(0));
      break;
    case kDLOpPolygonMode:
      v->setRenderMode(static_cast<IG_GFX_RENDER_MODE>(p.byte(0)));
      break;
    case kDLOpProjectionMatrix:
      v->setMatrix(kProjectionStack, p.matrix(0));
      break;
    case kDLOpSceneAmbientColor:
      v->setSceneAmbientColor(p.color(0));
      break;
    case kDLOpScissor:
      v->setScissor(p.int32(0), p.int32(4), p.int32(8), p.int32(12));
      break;
    case kDLOpScissorType:
      v->setScissorType(static_cast<IG_GFX_SCISSOR_TYPE>(p.byte(0)));
      break;
    case kDLOpShadeModel:
      v->setShadingMode(static_cast<IG_GFX_SHADING_MODE>(p.byte(0)));
      break;
    case kDLOpStencilFunction:
      // The write mask (payload offset 8) is not used.
      v->setStencilOperations(static_cast<IG_GFX_STENCIL_OPERATION>(p.byte(13)),
                              static_cast<IG_GFX_STENCIL_OPERATION>(p.byte(14)),
                              static_cast<IG_GFX_STENCIL_OPERATION>(p.byte(15)));
      // Three ints take offsets 0 to 11, so the function byte sits at 12 and the three operations
      // at 13 to 15.
      v->setStencilReference(static_cast<unsigned>(p.int32(0)));
      v->setStencilFunction(static_cast<IG_GFX_STENCIL_FUNCTION>(p.byte(12)));
      v->setStencilMask(static_cast<unsigned>(p.int32(4)));
      break;
    case kDLOpStencilState:
      v->setStencilState(p.flag(0));
      break;
    case kDLOpTextureBind:
      // A texture without a handle binds nothing.
      if (p.int32(0) == -1) break;
      // Counted after the handle test, so a skipped bind does not show up in the statistic.
      countStatistic(igAttr::kStatTextureBinds);
      v->bindTexture(p.int32(0), p.int32(4));
      break;
    case kDLOpTextureCoordSource:
      v->setTextureCoordSource(p.byte(0), static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(p.byte(1)), p.byte(2));
      break;
    case kDLOpTextureFunction:
      v->setTextureFunction(p.byte(0), static_cast<IG_GFX_TEXTURE_FUNCTION_PSP>(p.byte(1)));
      break;
    case kDLOpTextureMatrix:
      // The matrix takes 64 bytes and a short two more, which puts the unit byte at 66. Unit 0
      // selects stack 2, unit 3 selects stack 5.
      v->setMatrix(kFirstTextureStack + p.byte(66), p.matrix(0));
      break;
    case kDLOpTextureMatrixState:
      // The payload holds the flag first and the unit second, the reverse of the setter's argument
      // order; kDLOpTextureState is the same.
      v->setTextureMatrixState(p.byte(1), p.flag(0));
      break;
    case kDLOpTextureState:
      v->setTextureState(p.byte(1), p.flag(0));
      break;
    case kDLOpVertexBlendState:
      v->setVertexBlendState(p.flag(0));
      break;
    case kDLOpViewport:
      v->setViewport(p.int32(0), p.int32(4), p.int32(8), p.int32(12), p.float32(16), p.float32(20));
      break;
    case kDLOpMipMapSlope:
    case kDLOpMipMap:
      if (igPSPVisualContext* psp = igConsoleContextOf(v)) {
        psp->setMipmapSlope(p.float32(0));
        // A kDLOpMipMapSlope payload is just 4 bytes long, so reading offset 4 for it would pick
        // up bytes of the next record.
        if (record.op == kDLOpMipMap) psp->setMipmapOffset(p.float32(4));
      }
      break;
    // Skipping is enough to stay in step, because the reader has already moved past the payload by
    // its tabled length.
    default:  // 19, 23, 26, 35, 36, 87 and the opcodes nothing writes
      break;
  }
}

}  // namespace

void igReplayDisplayList(const char* stream, int size, Gfx::igVisualContext* context) {
  // Tested before the reader is built, so a null context gives no warning even for a broken
  // stream.
  if (!context) return;
  igDisplayListStreamReader reader(stream, size);
  igDisplayListRecord record;
  while (reader.next(record)) replayRecord(record, context);
}

}  // namespace Gap::Attrs
