// Reading a compiled display-list stream record by record, bounded by the
// bytes of its block: the walk that replay and the matrix search share, and
// the check a stream read from a file passes before it is used.
#pragma once

#include <cstdint>

namespace Gap::Attrs {

// One record of a stream.
struct igDisplayListRecord {
  uint8_t op;
  // The first byte after the opcode.
  const char* payload;
  // Opcode 6: its matrix count and the first matrix (16-byte aligned);
  // otherwise 0 and null.
  int matrixCount;
  const char* matrices;
};

class igDisplayListStreamReader {
 public:
  // The stream is the block [stream, stream + size); padding is by address,
  // so the block must be where the stream was written or 16-byte aligned.
  igDisplayListStreamReader(const char* stream, int size);

  // Answers the next record, skipping padding; false at the end opcode 0,
  // and, with a warning, at an opcode above 164, at a record whose payload
  // runs past the block, or at the block's end before opcode 0.
  bool next(igDisplayListRecord& record);
  // True once the walk met the end opcode.
  bool ended() const { return _ended; }
  // True once the walk stopped at a fault.
  bool faulted() const { return _faulted; }

 private:
  bool stop(const char* reason);

  const char* _position;
  const char* _end;
  bool _ended = false;
  bool _faulted = false;
};

// Matrix channels of igFindDisplayListMatrix.
enum igDisplayListMatrixChannel : int {
  kDLMatrixProjection = 0,
  kDLMatrixModelView = 1,
  kDLMatrixTexture = 2,  // plus the texture unit
  kDLMatrixBlend = 10,
};

// Answers the payload of the n-th record (from 0) of the stream that holds a
// matrix of the channel: the model-view records 25, 61 and 97, the
// projection records 28, 63 and 99, the texture-matrix records 40 and 71 of
// channel 2 plus their unit byte, record 111 for channel 2, and for channel
// 10 the first matrix of a blend-matrix record. Null when there is no n-th
// match, or the walk stops at a fault first.
char* igFindDisplayListMatrix(char* stream, int size, int channel, int n);

// Answers whether a stream read from a file may be used: a 16-byte aligned
// block whose records have known opcodes and payloads inside the block,
// that ends with opcode 0 and holds no pointer record (opcode 2: addresses
// mean nothing in another process). Warns when it answers false.
bool igCheckDisplayListStream(const char* stream, int size);

}  // namespace Gap::Attrs
