/*
 * Builds the byte stream of a display list in a buffer that belongs to the list's owner. A caller
 * fills staging slots and calls writeRecord, which pads, puts the opcode and lets writePayload
 * copy the slots that the opcode's layout names. Space for all of it comes through grow, which may
 * move the buffer and then updates the owner's pointer and capacity along with the write position.
 * Two tables must agree: the layouts decide what is written, while the payload lengths tell the
 * stream reader how far to step.
 */
#include "engine/attrs/igDisplayListWriter.h"

#include <cstring>
#include <iterator>

#include "engine/attrs/igAttr.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"

namespace Gap::Attrs {

namespace {

// Payload bytes of opcodes 0 to 164.
constexpr uint8_t kPayloadLengths[kDLOpLast + 1] = {
    0,  0,  4,  1, 5,  2,  4, 1,   1, 4,  2,  1, 1,  1,  1, 29, 1,  1,  5,  16, 68,  1,  1,  1,  8, 64, 4,  1,
    64, 16, 16, 1, 1,  16, 1, 64,  2, 12, 3,  2, 68, 2,  2, 1,  24, 1,  2,  1,  1,   1,  1,  1,  1, 1,  17, 1,
    1,  5,  68, 1, 1,  68, 1, 128, 4, 1,  16, 1, 20, 5,  2, 68, 2,  2,  24, 17, 9,   16, 4,  1,  2, 1,  1,  4,
    2,  2,  1,  9, 25, 1,  1, 17,  0, 2,  1,  1, 8,  64, 1, 64, 16, 16, 1,  1,  1,   64, 12, 6,  6, 3,  2,  65,
    1,  2,  24, 4, 0,  2,  4, 0,   1, 1,  2,  1, 1,  13, 0, 0,  1,  5,  5,  7,  128, 68, 16, 24, 0, 0,  0,  3,
    6,  5,  6,  5, 1,  26, 3, 53,  7, 12, 52, 3, 3,  1,  4, 1,  1,  2,  5,  5,  5,   2,  2,  4,  8,
};
static_assert(std::size(kPayloadLengths) == kDLOpLast + 1);

using Slot = igDisplayListSlot;

// The index counts within one slot kind; for the unsigned byte there is a single slot and the
// index is unused.
struct PayloadItem {
  Slot slot;
  uint8_t index;
};

// A record's payload: the staging slots it is written from, in order. The
// first byte of a payload comes from the unsigned byte slot, further bytes
// from the signed byte slots 0, 1, 2 ...
struct PayloadLayout {
  uint8_t op;
  uint8_t count;
  // Seven is the longest layout, that of kDLOpStencilFunction; entries past count are not read.
  PayloadItem items[7];
};

constexpr PayloadItem kUByte{Slot::UByte, 0};
constexpr PayloadItem byteSlot(uint8_t i) { return {Slot::Byte, i}; }
constexpr PayloadItem floatSlot(uint8_t i) { return {Slot::Float, i}; }
constexpr PayloadItem intSlot(uint8_t i) { return {Slot::Int, i}; }
constexpr PayloadItem colorSlot(uint8_t i) { return {Slot::Color, i}; }
constexpr PayloadItem kMatrix0{Slot::Matrix, 0};

// Items are packed without gaps, so their sizes must add up to the opcode's entry in
// kPayloadLengths, and their order fixes the offsets replay reads. For kDLOpStencilFunction, three
// ints and four bytes give 16. kDLOpBlendMatrices is absent because its size depends on the matrix
// count and the address.
constexpr PayloadLayout kPayloadLayouts[] = {
    {kDLOpPointer, 1, {intSlot(0)}},
    {kDLOpAlphaState, 1, {kUByte}},
    {kDLOpAlphaFunction, 2, {floatSlot(0), kUByte}},
    {kDLOpBlendFunction, 2, {kUByte, byteSlot(0)}},
    {kDLOpBlendState, 1, {kUByte}},
    {kDLOpClippingState, 1, {kUByte}},
    {kDLOpColor, 1, {intSlot(0)}},
    {kDLOpCullFace, 2, {kUByte, byteSlot(0)}},
    {kDLOpDepthFunction, 1, {kUByte}},
    {kDLOpDepthState, 1, {kUByte}},
    {kDLOpDepthWriteState, 1, {kUByte}},
    {kDLOpFog, 5, {floatSlot(0), floatSlot(1), floatSlot(2), colorSlot(0), kUByte}},
    {kDLOpFogState, 1, {kUByte}},
    {kDLOpLightingState, 1, {kUByte}},
    {kDLOpLightState, 2, {intSlot(0), kUByte}},
    {kDLOpMacroTextureRegion, 4, {intSlot(0), intSlot(1), intSlot(2), intSlot(3)}},
    {kDLOpMaterial, 5, {colorSlot(0), colorSlot(1), colorSlot(2), colorSlot(3), floatSlot(0)}},
    {kDLOpMaterialMode, 1, {kUByte}},
    {kDLOpMaterialSpecularState, 1, {kUByte}},
    {kDLOpMatrixOptState, 1, {kUByte}},
    {kDLOpModelViewMatrix, 1, {kMatrix0}},
    {kDLOpMultiPassState, 1, {intSlot(0)}},
    {kDLOpPolygonMode, 1, {kUByte}},
    {kDLOpProjectionMatrix, 1, {kMatrix0}},
    {kDLOpSceneAmbientColor, 1, {colorSlot(0)}},
    {kDLOpScissor, 4, {intSlot(0), intSlot(1), intSlot(2), intSlot(3)}},
    {kDLOpScissorType, 1, {kUByte}},
    {kDLOpShadeModel, 1, {kUByte}},
    {kDLOpStencilFunction, 7, {intSlot(0), intSlot(1), intSlot(2), kUByte, byteSlot(0), byteSlot(1), byteSlot(2)}},
    {kDLOpStencilState, 1, {kUByte}},
    {kDLOpTexGenMatrix, 1, {kMatrix0}},
    {kDLOpTextureAddressMode, 2, {kUByte, byteSlot(0)}},
    {kDLOpTextureBind, 6, {intSlot(0), intSlot(1), kUByte, byteSlot(0), byteSlot(1), byteSlot(2)}},
    {kDLOpTextureCoordSource, 3, {kUByte, byteSlot(0), byteSlot(1)}},
    {kDLOpTextureFunction, 2, {kUByte, byteSlot(0)}},
    {kDLOpTextureMatrix, 4, {kMatrix0, {Slot::Short, 0}, kUByte, byteSlot(0)}},
    {kDLOpTextureMatrixState, 2, {kUByte, byteSlot(0)}},
    {kDLOpTextureState, 2, {kUByte, byteSlot(0)}},
    {kDLOpVertexBlendState, 1, {kUByte}},
    {kDLOpViewport, 6, {intSlot(0), intSlot(1), intSlot(2), intSlot(3), floatSlot(0), floatSlot(1)}},
    {kDLOpDitherMatrix, 3, {intSlot(0), intSlot(1), kUByte}},
    {kDLOpMipMap, 2, {floatSlot(0), floatSlot(1)}},
};

// A linear search, null for an opcode without a table entry, such as kDLOpEnd or
// kDLOpBlendMatrices.
const PayloadLayout* findPayloadLayout(int op) {
  for (const PayloadLayout& layout : kPayloadLayouts)
    if (layout.op == op) return &layout;
  return nullptr;
}

}  // namespace

int igDisplayListPayloadLength(int op) { return op >= 0 && op <= kDLOpLast ? kPayloadLengths[op] : -1; }

// Adds up the slot sizes, which is the exact space writePayload reserves. For kDLOpFog that is
// three floats, a colour and a byte: 12 + 16 + 1 = 29.
int igDisplayListLayoutLength(int op) {
  const PayloadLayout* layout = findPayloadLayout(op);
  if (!layout) return -1;
  int length = 0;
  for (int i = 0; i < layout->count; ++i) {
    switch (layout->items[i].slot) {
      case Slot::UByte:
      case Slot::Byte:
        length += 1;
        break;
      case Slot::Short:
        length += 2;
        break;
      case Slot::Float:
      case Slot::Int:
        length += 4;
        break;
      case Slot::Color:
        length += 16;
        break;
      case Slot::Matrix:
        length += 64;
        break;
    }
  }
  return length;
}

// The members have no initializers, so this must run before the first use. It also detaches the
// writer from its owner: buffer, capacity and write position have to be set afterwards, or grow
// fails.
void igDisplayListWriter::reset() {
  _stagedUByte = 0;
  std::memset(_stagedBytes, 0, sizeof _stagedBytes);
  std::memset(_stagedShorts, 0, sizeof _stagedShorts);
  std::memset(_stagedFloats, 0, sizeof _stagedFloats);
  std::memset(_stagedColors, 0, sizeof _stagedColors);
  std::memset(_stagedInts, 0, sizeof _stagedInts);
  for (Math::igMatrix44f& matrix : _stagedMatrices) Math::igMatrix44f::makeIdentity(matrix);
  _stagedMatrixArray = nullptr;
  _stagedMatrixCount = 0;
  _layout = 0;
  _mode = IG_DISPLAY_LIST_ATTR_COMPILE_NONE;
  _writePosition = nullptr;
  _buffer = nullptr;
  _capacity = nullptr;
  _statistics = nullptr;
  _pointerRecorded = false;
  _failed = false;
}

// On failure the owner's pointer and capacity and the write position keep their values. `_failed`
// then stays set until reset, even if a later, smaller write succeeds.
bool igDisplayListWriter::grow(int n) {
  if (!_buffer || !_capacity || n < 0) {
    _failed = true;
    return false;
  }
  char* start = *_buffer;
  // The write position must point into the owner's buffer whenever there is one, since the used
  // size is measured from it.
  const unsigned used = start ? static_cast<unsigned>(_writePosition - start) : 0;
  // Summed in 64 bits so that a large used size plus n cannot wrap and look as if it fits.
  const uint64_t needed = static_cast<uint64_t>(used) + static_cast<unsigned>(n);
  uint64_t capacity = start && *_capacity > 0 ? static_cast<unsigned>(*_capacity) : 0;
  if (start && needed <= capacity) return true;
  // Doubling needs a start above 0 to make progress. With capacity 64, 60 bytes used and n = 70,
  // the need is 130 and the capacity goes 64, 128, 256.
  if (capacity == 0) capacity = n > 0 ? static_cast<unsigned>(n) : 1;
  while (capacity < needed) capacity *= 2;
  // The owner keeps its capacity in an int, so anything larger cannot be stored.
  if (capacity > 0x7fffffff) {
    _failed = true;
    return false;
  }
  // Padding already in the stream was computed from addresses. Keeping every block on a 16-byte
  // boundary means those records are still aligned after a move.
  constexpr unsigned short kStreamAlignment = 16;
  void* moved = start ? Core::igReallocAligned(start, static_cast<unsigned>(capacity), kStreamAlignment)
                      : Core::igMallocAlignedFromPool(static_cast<unsigned>(capacity), kStreamAlignment,
                                                      Core::igGetMemoryPool(Core::kIGMemoryPoolHandleAttribute));
  if (!moved) {
    _failed = true;
    return false;
  }
  *_buffer = static_cast<char*>(moved);
  *_capacity = static_cast<int>(capacity);
  // Rebuilt from the used size, because the old position may point into a block that has been
  // released.
  _writePosition = *_buffer + used;
  return true;
}

void igDisplayListWriter::align(int n) {
  if (n < 2) return;
  // The opcode takes one byte, so stopping one short of the boundary puts the payload on it. With
  // n = 4 and an address ending in 5, padding goes to 5 and 6, the opcode to 7 and the payload to
  // 8.
  while (reinterpret_cast<uintptr_t>(_writePosition) % static_cast<unsigned>(n) + 1 != static_cast<unsigned>(n)) {
    // Leaving on failure also ends the loop, since the position would no longer advance.
    if (!grow(1)) return;
    *_writePosition++ = kDLOpPadding;
  }
}

void igDisplayListWriter::putByte(uint8_t b) {
  if (!grow(1)) return;
  *_writePosition++ = static_cast<char>(b);
}

// The returned place is good until the next call that grows the buffer, which may move it.
char* igDisplayListWriter::reserve(int n) {
  if (!grow(n)) return nullptr;
  char* place = _writePosition;
  _writePosition += n;
  return place;
}

bool igDisplayListWriter::writePayload() {
  const int op = _layout;
  // Cleared before any work, so a failed write does not leave a layout selected for the next one.
  _layout = 0;
  if (op == kDLOpBlendMatrices) {
    // A missing array or a count below 1 still gives a well-formed record, with count 0 and no
    // matrices.
    const int count = _stagedMatrixCount > 0 && _stagedMatrixArray ? _stagedMatrixCount : 0;
    constexpr int kCountBytes = 4, kMostPadding = 15;
    constexpr int kMatrixBytes = static_cast<int>(sizeof(Math::igMatrix44f));
    // Keeps the int sum passed to reserve from overflowing; the limit works out at 33554431
    // matrices.
    if (count > (0x7fffffff - kCountBytes - kMostPadding) / kMatrixBytes) {
      _failed = true;
      return false;
    }
    // The padding depends on the final address, known only once reserve has possibly moved the
    // buffer, so the worst case of 15 bytes is requested.
    char* place = reserve(kCountBytes + kMostPadding + kMatrixBytes * count);
    if (!place) return false;
    const int32_t stagedCount = count;
    std::memcpy(place, &stagedCount, sizeof stagedCount);
    char* matrices = place + kCountBytes;
    while (reinterpret_cast<uintptr_t>(matrices) % 16 != 0) *matrices++ = 0;
    if (count) std::memcpy(matrices, _stagedMatrixArray, static_cast<size_t>(kMatrixBytes) * count);
    // Gives back the unused padding. If the count lands on an address ending in 4, it ends at 8
    // and 8 zero bytes follow; with two matrices 147 bytes were reserved and 140 are kept.
    _writePosition = matrices + static_cast<ptrdiff_t>(kMatrixBytes) * count;
    return true;
  }
  const PayloadLayout* layout = findPayloadLayout(op);
  if (!layout) return false;
  char* place = reserve(igDisplayListLayoutLength(op));
  if (!place) return false;
  for (int i = 0; i < layout->count; ++i) {
    const PayloadItem item = layout->items[i];
    const void* from = nullptr;
    size_t size = 0;
    switch (item.slot) {
      case Slot::UByte:
        from = &_stagedUByte, size = 1;
        break;
      case Slot::Byte:
        from = &_stagedBytes[item.index], size = 1;
        break;
      case Slot::Short:
        from = &_stagedShorts[item.index], size = 2;
        break;
      case Slot::Float:
        from = &_stagedFloats[item.index], size = 4;
        break;
      case Slot::Int:
        from = &_stagedInts[item.index], size = 4;
        break;
      case Slot::Color:
        from = &_stagedColors[4 * item.index], size = 16;
        break;
      case Slot::Matrix:
        from = &_stagedMatrices[item.index], size = 64;
        break;
    }
    // Packed fields can fall on any address, so they are copied bytewise, in the machine's own
    // byte order, as replay reads them.
    std::memcpy(place, from, size);
    place += size;
  }
  return true;
}

// The staging slots must be filled before the call. Alignment comes first because it has to place
// the opcode byte just ahead of the boundary.
bool igDisplayListWriter::writeRecord(igDisplayListOpcode op, int alignment) {
  if (alignment > 1) align(alignment);
  putByte(op);
  _layout = op;
  return writePayload();
}

bool igDisplayListWriter::writePointerRecord(igAttr* attr) {
  // Overwrites int slot 0 and stores the low 32 bits of the address, the form replay widens again.
  _stagedInts[0] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(attr));
  const bool written = writeRecord(kDLOpPointer, 4);
  // Set even when the write failed, so the return value is what tells whether the record is in the
  // stream.
  _pointerRecorded = true;
  return written;
}

}  // namespace Gap::Attrs
