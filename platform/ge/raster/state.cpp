// Matrix and palette uploads, and the drawing state derived from the command words.
#include <algorithm>
#include <cstring>

#include "platform/ge/raster/machine.h"
#include "platform/ge/raster/pixel.h"
#include "platform/ge/raster/texture.h"
#include "platform/memory/console_memory.h"

namespace platform::ge {

namespace {

// The 24 argument bits become the top of a 32-bit float: sign, exponent and the upper 15 mantissa
// bits, with the lowest 8 left zero. 0x3F8000 becomes 0x3F800000, which is 1.0. The shift also
// drops whatever lies above bit 23.
float toFloat(uint32_t argument) {
  uint32_t bits = argument << 8;
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// Uploads one value of a matrix; the index wraps inside the matrix.
void upload(float* matrix, int size, int& index, uint32_t argument) {
  matrix[index % size] = toFloat(argument);
  // The index belongs to the caller, so a run of data words fills successive elements after a
  // single select.
  index = (index + 1) % size;
}

}  // namespace

// Seven bits reach 127 but there are 96 values (12 for each of 8 bones), so 100 selects 4.
void Machine::boneSelect(Machine& m, uint32_t argument) { m.boneIndex = static_cast<int>(argument & 0x7F) % 96; }
void Machine::boneData(Machine& m, uint32_t argument) {
  // One index runs through all the bones: 30 is element 6 of bone 2.
  m.bones[m.boneIndex / 12][m.boneIndex % 12] = toFloat(argument);
  m.boneIndex = (m.boneIndex + 1) % 96;
}
// Four bits reach 15, past a 12-value matrix, so 13 selects 1. The projection matrix has 16 values
// and needs no such wrap.
void Machine::worldSelect(Machine& m, uint32_t argument) { m.worldIndex = static_cast<int>(argument & 15) % 12; }
void Machine::worldData(Machine& m, uint32_t argument) { upload(m.world, 12, m.worldIndex, argument); }
void Machine::viewSelect(Machine& m, uint32_t argument) { m.viewIndex = static_cast<int>(argument & 15) % 12; }
void Machine::viewData(Machine& m, uint32_t argument) { upload(m.view, 12, m.viewIndex, argument); }
void Machine::projectionSelect(Machine& m, uint32_t argument) { m.projectionIndex = static_cast<int>(argument & 15); }
void Machine::projectionData(Machine& m, uint32_t argument) { upload(m.projection, 16, m.projectionIndex, argument); }
void Machine::textureMatrixSelect(Machine& m, uint32_t argument) {
  m.textureMatrixIndex = static_cast<int>(argument & 15) % 12;
}
void Machine::textureMatrixData(Machine& m, uint32_t argument) {
  upload(m.textureMatrix, 12, m.textureMatrixIndex, argument);
}

// Loads `argument` blocks of 32 bytes of the palette from its address.
void Machine::clutLoad(Machine& m, uint32_t argument) {
  uint32_t bytes = std::min<uint32_t>((argument & 0x3F) * 32u, sizeof(m.clut));
  if (bytes == 0) return;
  // Bits 16-19 of the second word become address bits 24-27: 0x080000 there adds 0x08000000.
  uint32_t address = (m.arg(0xB0) | (m.regs[0xB1] & 0x0F0000u) << 8) & 0x0FFFFFFFu;
  const uint8_t* source = m.memory.span(address, bytes);
  // On a fault the old palette, its version and the dirty flag all stay as they were.
  if (!source) return m.fault("palette outside console memory");
  std::memcpy(m.clut, source, bytes);
  // lookUpSmallPalette compares this count; without the step, 4- and 8-bit textures would keep the
  // colours of the previous palette.
  ++m.clutVersion;
  m.dirty = true;  // the draw state holds colours looked up in the palette
  m.chargeWork(bytes / 32);
}

// The bytes of a buffer at `address` that can be addressed as rows of `stride` pixels of
// `bytesPerPixel`: answers the host pointer and lowers `rows` to what lies in console memory.
uint8_t* Machine::bufferRows(uint32_t address, int stride, int bytesPerPixel, int& rows) const {
  uint32_t rowBytes = static_cast<uint32_t>(stride) * bytesPerPixel;
  if (rowBytes == 0 || rows <= 0) {
    rows = 0;
    return nullptr;
  }
  uint8_t* first = memory.span(address, rowBytes);
  if (!first) {
    rows = 0;
    return nullptr;
  }
  // Console ranges are a few megabytes: the rows that fit follow from the range's end.
  int low = 1, high = rows;
  // Binary search, relying on fewer rows fitting wherever more do. `low` is known to fit (one row
  // was tested above). With 8 rows asked and 5 fitting, mid goes 5 (fits), 7, 6 (both fail) and
  // leaves 5. Rounding mid up keeps the loop moving when high is low + 1.
  while (low < high) {
    int mid = low + (high - low + 1) / 2;
    if (memory.span(address, rowBytes * static_cast<uint32_t>(mid))) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  rows = low;
  return first;
}

void Machine::preparePipeline() {
  // The pipeline is derived again only after something marked it dirty, so a handler that changes
  // an input read here must set the flag. The matrix uploads do not: nothing below reads the
  // matrices.
  if (!dirty) return;
  dirty = false;
  Pipeline& p = pipeline;
  const uint32_t* r = regs;

  // Buffers: offsets into graphics memory.
  p.format = static_cast<int>(r[0xD2] & 3);
  int bytes = p.format == 3 ? 4 : 2;
  p.colorStride = static_cast<int>(r[0x9D] & 0x7FF);
  p.depthStride = static_cast<int>(r[0x9F] & 0x7FF);
  int scissorX0 = static_cast<int>(r[0xD4] & 0x3FF), scissorY0 = static_cast<int>((r[0xD4] >> 10) & 0x3FF);
  int scissorX1 = static_cast<int>(r[0xD5] & 0x3FF), scissorY1 = static_cast<int>((r[0xD5] >> 10) & 0x3FF);
  int regionX0 = static_cast<int>(r[0x15] & 0x3FF), regionY0 = static_cast<int>((r[0x15] >> 10) & 0x3FF);
  int regionX1 = static_cast<int>(r[0x16] & 0x3FF), regionY1 = static_cast<int>((r[0x16] >> 10) & 0x3FF);
  p.clipX0 = std::max(scissorX0, regionX0);
  p.clipY0 = std::max(scissorY0, regionY0);
  // Clip bounds are inclusive. Columns from the stride on would land in the next row, hence stride
  // - 1; a zero stride gives -1 and nothing is drawable.
  p.clipX1 = std::min({scissorX1, regionX1, p.colorStride - 1});
  p.clipY1 = std::min(scissorY1, regionY1);
  // The buffer address is that of row 0, so rows are counted from there and not from clipY0.
  int rows = p.clipY1 + 1;
  // Buffers start on 16-byte boundaries: the low address bits are ignored.
  p.color = bufferRows(kEdramBase | (r[0x9C] & 0x1FFFF0), p.colorStride, bytes, rows);
  // When not even one row fits, rows is 0 and clipY1 drops to -1, which makes the draw empty.
  p.clipY1 = std::min(p.clipY1, rows - 1);
  p.drawable = p.color && p.clipX0 <= p.clipX1 && p.clipY0 <= p.clipY1;

  p.clearMode = r[0xD3] & 1;
  p.clearFlags = r[0xD3] & 0x700;
  p.depthTest = (r[0x23] & 1) && !p.clearMode;
  // Depth is written only where it is tested (or cleared).
  p.depthWrite = p.clearMode ? (p.clearFlags & 0x400) != 0 : p.depthTest && !(r[0xE7] & 1);
  p.depth = nullptr;
  if (p.depthTest || p.depthWrite) {
    // Taken after the colour buffer has lowered clipY1, so depth need only cover rows that can be
    // drawn.
    int depthRows = p.clipY1 + 1;
    p.depth = reinterpret_cast<uint16_t*>(bufferRows(kEdramBase | (r[0x9E] & 0x1FFFF0), p.depthStride, 2, depthRows));
    // Depth outside console memory or narrower than the drawing: the draw keeps to what fits.
    if (!p.depth || depthRows <= p.clipY1 || p.depthStride <= p.clipX1) {
      // Depth is all or nothing: the clip rectangle keeps its size, and test and write go off
      // together so that neither is left on with a null buffer.
      p.depth = nullptr;
      p.depthTest = false;
      p.depthWrite = false;
    }
  }

  p.through = (r[0x12] >> 23) & 1;
  // The offset is in sixteenths of a pixel: 0x8000 gives 2048.
  p.offsetX = static_cast<float>(r[0x4C] & 0xFFFF) / 16.0f;
  p.offsetY = static_cast<float>(r[0x4D] & 0xFFFF) / 16.0f;
  for (int i = 0; i < 6; ++i) p.viewport[i] = float24(0x42 + i);
  p.gouraud = r[0x50] & 1;
  p.secondary = (r[0x17] & 1) && (r[0x5E] & 1) && !p.through;

  p.textured = (r[0x1E] & 1) && !p.clearMode;
  p.blend = (r[0x21] & 1) && !p.clearMode;
  p.alphaTest = (r[0x22] & 1) && !p.clearMode;
  p.stencil = (r[0x24] & 1) && !p.clearMode && p.format != 0;
  p.fog = (r[0x1F] & 1) && !p.through && !p.clearMode;
  p.dither = (r[0x20] & 1) && p.format != 3 && !p.clearMode;
  p.depthFunc = static_cast<int>(r[0xDE] & 7);
  p.alphaFunc = static_cast<int>(r[0xDB] & 7);
  p.alphaRef = static_cast<int>((r[0xDB] >> 8) & 0xFF);
  p.alphaMask = static_cast<int>((r[0xDB] >> 16) & 0xFF);
  p.stencilFunc = static_cast<int>(r[0xDC] & 7);
  p.stencilRef = static_cast<int>((r[0xDC] >> 8) & 0xFF);
  p.stencilMask = static_cast<int>((r[0xDC] >> 16) & 0xFF);
  for (int i = 0; i < 3; ++i) p.stencilOps[i] = static_cast<int>((r[0xDD] >> (8 * i)) & 7);
  p.minZ = static_cast<int>(r[0xD6] & 0xFFFF);
  p.maxZ = static_cast<int>(r[0xD7] & 0xFFFF);
  // With the range test off, the limits open to all 16-bit depths, so later code needs no separate
  // flag.
  if (!(r[0x1C] & 1)) {
    p.minZ = 0;
    p.maxZ = 0xFFFF;
  }
  p.blendSrc = static_cast<int>(r[0xDF] & 15);
  p.blendDst = static_cast<int>((r[0xDF] >> 4) & 15);
  p.blendEquation = static_cast<int>((r[0xDF] >> 8) & 7);
  p.fixA = r[0xE0] & 0xFFFFFF;
  p.fixB = r[0xE1] & 0xFFFFFF;
  p.fogColor = r[0xCF] & 0xFFFFFF;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Each entry is a signed 4-bit number: 7 stays 7, 8 becomes -8 and 15 becomes -1.
      int v = static_cast<int>((r[0xE2 + row] >> (4 * col)) & 15);
      p.ditherMatrix[row * 4 + col] = v >= 8 ? v - 16 : v;
    }
  }
  // The registers mark bits to protect; inverted, set bits are the ones let through. 0xFF in the
  // first and 0 in the second give 0xFFFFFF00.
  p.colorMask = ~((r[0xE8] & 0xFFFFFF) | (r[0xE9] & 0xFF) << 24);
  p.textureFunction = static_cast<int>(r[0xC9] & 7);
  p.textureAlpha = (r[0xC9] >> 8) & 1;
  p.colorDoubling = (r[0xC9] >> 16) & 1;
  p.envColor = r[0xCA] & 0xFFFFFF;

  // Texture state comes first and the span routine last, so that its selection receives the
  // finished pipeline, with sampler, blender and attributes set.
  if (p.textured) prepareTexture(*this, p);
  p.blender = selectBlendRoutine(p);
  p.attributes = 1u << kAttrZ | 1u << kAttrR | 1u << kAttrG | 1u << kAttrB | 1u << kAttrA;
  // The texture samplers divide u and v by the stepped w, so the three go together.
  if (p.textured) p.attributes |= 1u << kAttrIW | 1u << kAttrU | 1u << kAttrV;
  if (p.secondary) p.attributes |= 1u << kAttrSR | 1u << kAttrSG | 1u << kAttrSB;
  if (p.fog) p.attributes |= 1u << kAttrFog;
  p.span = selectSpanRoutine(p);
}

}  // namespace platform::ge
