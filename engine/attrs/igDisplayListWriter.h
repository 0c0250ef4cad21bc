// The writer a display-list compile hands to every attribute's
// recordToDisplayList. A record operation puts its values in the staging
// slots, selects the payload layout of its opcode, aligns, puts the opcode
// byte and calls writePayload; the writer appends the payload to the list's
// byte stream, growing the owner's buffer as needed.
//
// Stream format: records of an opcode byte and its payload, ending with
// opcode 0. Bytes of value 1 are padding between records. Aligned payloads
// start on a multiple of 4 (or 8) by address: padding goes before the opcode
// until the write address is one less than that multiple. The buffer is
// 16-byte aligned, so address and offset alignment agree.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"

namespace Gap::Attrs {

class igAttr;

// How a display list compiles.
enum IG_DISPLAY_LIST_ATTR_COMPILE_MODE : int {
  IG_DISPLAY_LIST_ATTR_COMPILE_NONE = 0,           // not compiled
  IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE = 1,      // no inline form: a pointer record
  IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT = 2,  // only inline records and geometry
  IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL = 3,       // as VISUALCONTEXT, then a render list
};

// The opcodes this system writes or replays.
enum igDisplayListOpcode : uint8_t {
  kDLOpEnd = 0,
  kDLOpPadding = 1,
  kDLOpPointer = 2,
  kDLOpAlphaState = 3,
  kDLOpAlphaFunction = 4,
  kDLOpBlendFunction = 5,
  kDLOpBlendMatrices = 6,
  kDLOpBlendState = 7,
  kDLOpClippingState = 8,
  kDLOpColor = 9,
  kDLOpCullFace = 10,
  kDLOpDepthFunction = 11,
  kDLOpDepthState = 12,
  kDLOpDepthWriteState = 13,
  kDLOpDitherState = 14,
  kDLOpFog = 15,
  kDLOpFogState = 16,
  kDLOpLightingState = 17,
  kDLOpLightState = 18,
  kDLOpMacroTextureRegion = 19,
  kDLOpMaterial = 20,
  kDLOpMaterialMode = 21,
  kDLOpMaterialSpecularState = 22,
  kDLOpMatrixOptState = 23,
  kDLOpModelViewMatrix = 25,
  kDLOpMultiPassState = 26,
  kDLOpPolygonMode = 27,
  kDLOpProjectionMatrix = 28,
  kDLOpSceneAmbientColor = 29,
  kDLOpScissor = 30,
  kDLOpScissorType = 31,
  kDLOpShadeModel = 32,
  kDLOpStencilFunction = 33,
  kDLOpStencilState = 34,
  kDLOpTexGenMatrix = 35,
  kDLOpTextureAddressMode = 36,
  kDLOpTextureBind = 37,
  kDLOpTextureCoordSource = 38,
  kDLOpTextureFunction = 39,
  kDLOpTextureMatrix = 40,
  kDLOpTextureMatrixState = 41,
  kDLOpTextureState = 42,
  kDLOpVertexBlendState = 43,
  kDLOpViewport = 44,
  kDLOpDitherMatrix = 87,
  kDLOpMipMapSlope = 163,
  kDLOpMipMap = 164,
};

// Opcodes 0 to kDLOpLast are defined.
inline constexpr int kDLOpLast = 164;

// Payload bytes of opcode op; -1 for a byte above kDLOpLast. Opcode 6's
// payload is 4 + padding to a 16-byte address + 64 per matrix instead.
int igDisplayListPayloadLength(int op);
// Payload bytes the layout of opcode op writes from the staging slots; -1
// when op has no such layout (opcode 6's payload is computed).
int igDisplayListLayoutLength(int op);

// The staging slot kinds a payload layout reads.
enum class igDisplayListSlot : uint8_t {
  UByte,   // the unsigned byte slot
  Byte,    // signed byte slot [index]
  Short,   // short slot [index]
  Float,   // float slot [index]
  Color,   // colour [index]: colour floats 4 * index to 4 * index + 3
  Int,     // int slot [index]
  Matrix,  // staging matrix [index]
};

struct igDisplayListWriter {
  // Every staging slot 0, both matrices identity; layout, mode, write
  // position, buffer, capacity, statistics and the flags cleared.
  void reset();
  // Makes room for n more bytes: the capacity doubles (0 becomes at least n)
  // until they fit and the owner's buffer is reallocated 16-byte aligned in
  // its own pool (the Attribute pool when there is none yet); the write
  // position moves with it. Answers false, setting `_failed`, when the
  // owner's buffer or capacity is missing or the memory is exhausted.
  bool grow(int n);
  // Appends padding bytes 1 until the write address is one less than a
  // multiple of n; n below 2 appends nothing.
  void align(int n);
  // Appends one byte; dropped when the buffer cannot grow.
  void putByte(uint8_t b);
  // Answers the place of n bytes and advances past them; null when the
  // buffer cannot grow.
  char* reserve(int n);
  // Appends the payload of the selected layout from the staging slots, then
  // clears the layout. Layout 6 writes the count, zero bytes up to a 16-byte
  // address and the `_stagedMatrixCount` matrices at `_stagedMatrixArray`.
  // Answers false for an unknown layout or a buffer that cannot grow.
  bool writePayload();
  // A whole inline record of `op` from the staged values: padding to
  // `alignment` bytes, the opcode, then its payload. Answers as writePayload.
  bool writeRecord(igDisplayListOpcode op, int alignment = 1);
  // The pointer record: aligned to 4, opcode 2, the attribute's address;
  // sets `_pointerRecorded` (the attribute stays in the list).
  bool writePointerRecord(igAttr* attr);

  // Staging slots. The payload layouts of igDisplayListWriter.cpp name
  // which of them, in which order, form each opcode's payload: the first
  // byte of a payload comes from `_stagedUByte`, further bytes from
  // `_stagedBytes` 0, 1, 2 ..., colour k is `_stagedColors` 4k to 4k + 3.
  uint8_t _stagedUByte;
  int8_t _stagedBytes[6];
  int16_t _stagedShorts[4];
  float _stagedFloats[12];
  float _stagedColors[16];
  int32_t _stagedInts[7];
  Math::igMatrix44f _stagedMatrices[2];
  const Math::igMatrix44f* _stagedMatrixArray;
  int32_t _stagedMatrixCount;

  // The opcode whose payload layout writePayload uses; 0 when none.
  int _layout;
  IG_DISPLAY_LIST_ATTR_COMPILE_MODE _mode;
  // Where the next byte goes.
  char* _writePosition;
  // The owner's stream pointer and capacity, updated when the buffer grows.
  char** _buffer;
  int* _capacity;
  // The owner's four counts: geometry, material, model-view matrix and
  // texture-bind records; null when the owner keeps none.
  int32_t* _statistics;
  // Set by a record operation whose attribute stays in the list.
  bool _pointerRecorded;
  // Set when a write was dropped because the buffer could not grow.
  bool _failed;
};

}  // namespace Gap::Attrs
