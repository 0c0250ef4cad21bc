/*
 * Steps through a compiled stream one record at a time, taking payload sizes from
 * igDisplayListPayloadLength and refusing to go past the block. The matrix search and the
 * stored-stream check are both loops over next(), which ends either at the end opcode or at a
 * fault. Both endings are final for a reader, so starting again takes a new one.
 */
#include "engine/attrs/igDisplayListStream.h"

#include <cstring>

#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/services/igReport.h"

namespace Gap::Attrs {

// A null stream or a size of 0 or less becomes an empty block, which the first next() reports as
// lacking its end opcode.
igDisplayListStreamReader::igDisplayListStreamReader(const char* stream, int size)
    : _position(stream), _end(stream && size > 0 ? stream + size : stream) {}

// Answers false so that next() can report a fault and return in one statement.
bool igDisplayListStreamReader::stop(const char* reason) {
  _faulted = true;
  _position = _end;
  Core::igReportWarning("display list: %s; the stream is read no further\n", reason);
  return false;
}

bool igDisplayListStreamReader::next(igDisplayListRecord& record) {
  if (_ended || _faulted) return false;
  while (_position < _end && static_cast<uint8_t>(*_position) == kDLOpPadding) ++_position;
  if (_position >= _end) return stop("the stream ends without its end opcode");
  const uint8_t op = static_cast<uint8_t>(*_position);
  if (op == kDLOpEnd) {
    _ended = true;
    return false;
  }
  // For opcode 6 this is just the 4-byte count; its padding and matrices are checked further down.
  const int length = igDisplayListPayloadLength(op);
  if (length < 0) return stop("unknown opcode");
  const char* payload = _position + 1;
  // Comparing lengths avoids forming a pointer beyond the block.
  const intptr_t left = _end - payload;
  if (length > left) return stop("a record runs past the stream's end");
  // Clears the matrix fields too, so a caller reusing one record does not see the matrices of an
  // earlier one.
  record = igDisplayListRecord{op, payload, 0, nullptr};
  _position = payload + length;
  if (op == kDLOpBlendMatrices) {
    int32_t count;
    std::memcpy(&count, payload, sizeof count);
    const char* matrices = _position;
    while (reinterpret_cast<uintptr_t>(matrices) % 16 != 0) ++matrices;
    constexpr intptr_t kMatrixBytes = 64;
    // The alignment skip can pass the end, so that is tested before the division. Dividing instead
    // of multiplying keeps a huge count from overflowing: with 200 bytes left, 200 / 64 allows 3
    // matrices and a count of 4 is refused.
    if (count < 0 || matrices > _end || count > (_end - matrices) / kMatrixBytes)
      return stop("blend matrices run past the stream's end");
    record.matrixCount = count;
    record.matrices = matrices;
    _position = matrices + kMatrixBytes * count;
  }
  return true;
}

namespace {

// The unit byte of a texture-matrix record: after the matrix and the short
// output element count.
constexpr int kTextureMatrixUnitAt = 66;

bool recordHoldsMatrixOf(const igDisplayListRecord& record, int channel) {
  switch (record.op) {
    case 25:
    case 61:
    case 97:
      return channel == kDLMatrixModelView;
    case 28:
    case 63:
    case 99:
      return channel == kDLMatrixProjection;
    case 40:
    case 71:
      // Units 0 to 7 give channels 2 to 9, just below kDLMatrixBlend.
      return channel == kDLMatrixTexture + static_cast<uint8_t>(record.payload[kTextureMatrixUnitAt]);
    case 111:
      return channel == kDLMatrixTexture;
    case kDLOpBlendMatrices:
      return channel == kDLMatrixBlend;
    default:
      return false;
  }
}

}  // namespace

char* igFindDisplayListMatrix(char* stream, int size, int channel, int n) {
  igDisplayListStreamReader reader(stream, size);
  igDisplayListRecord record;
  while (reader.next(record)) {
    // The countdown runs for matching records alone, as || skips it otherwise: with n = 2 two
    // matches are passed over and the third is returned.
    if (!recordHoldsMatrixOf(record, channel) || n-- > 0) continue;
    // The reader hands out positions inside the caller's own block.
    return stream + ((record.matrices ? record.matrices : record.payload) - stream);
  }
  return nullptr;
}

bool igCheckDisplayListStream(const char* stream, int size) {
  if (!stream || size <= 0) {
    Core::igReportWarning("display list: the stored stream is empty; the list is read uncompiled\n");
    return false;
  }
  // The zero bytes before blend matrices were counted from the address, so a block placed
  // differently modulo 16 would have its matrices looked for at the wrong bytes.
  if (reinterpret_cast<uintptr_t>(stream) % 16 != 0) {
    Core::igReportWarning("display list: the stored stream is not 16-byte aligned; the list is read uncompiled\n");
    return false;
  }
  igDisplayListStreamReader reader(stream, size);
  igDisplayListRecord record;
  while (reader.next(record)) {
    if (record.op == kDLOpPointer) {
      Core::igReportWarning("display list: the stored stream holds an address; the list is read uncompiled\n");
      return false;
    }
  }
  // False here means the walk met a fault, which the reader has already reported.
  return reader.ended();
}

}  // namespace Gap::Attrs
