/*
 * The reading side of display lists is tested here on byte streams spelled out by hand, so that
 * damaged ones can be written as easily as good ones. Each stream is copied into an AlignedBlock
 * and then walked record by record, checked as a stored list, or searched for a matrix. Results
 * are compared as offsets from the start of the block. The alignment of the block matters because
 * the padding before blend matrices follows from the address.
 */
#include "engine/attrs/igDisplayListStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/attrs/igDisplayListWriter.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs {
namespace {

using StreamBytes = std::vector<uint8_t>;

// A stream in a 16-byte aligned block, as a compile or a file read leaves it.
struct AlignedBlock {
  // The constructor copies without a bounds check, so a test stream must fit in 512 bytes; the
  // longest here, in the matrix search, takes 465.
  alignas(16) char bytes[512];
  int size;
  explicit AlignedBlock(const StreamBytes& stream) : size(static_cast<int>(stream.size())) {
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (!stream.empty()) std::memcpy(bytes, stream.data(), stream.size());
  }
};

// Words go in low byte first: 0x11223344 becomes 44 33 22 11.
StreamBytes& operator<<(StreamBytes& bytes, uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
  return bytes;
}

StreamBytes concat(std::initializer_list<StreamBytes> parts) {
  StreamBytes all;
  for (const StreamBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

StreamBytes word(uint32_t value) {
  StreamBytes bytes;
  bytes << value;
  return bytes;
}

// Opcode 6 at offset 3 with count n: the matrices start at offset 16.
StreamBytes blendMatrices(uint32_t count, int matrixBytes) {
  // The matrix bytes are given apart from the count, so a case can announce two matrices, 128
  // bytes, and supply 64.
  return concat({{1, 1, 1, kDLOpBlendMatrices}, word(count), StreamBytes(8, 0), StreamBytes(matrixBytes, 0x3f)});
}

struct ExpectedRecord {
  int op;
  int payloadAt;
  int matrixCount;
  int matricesAt;  // -1: none
  bool operator==(const ExpectedRecord&) const = default;
};

// Where ended is false the walk must report a fault, and records lists what it delivered before
// that.
struct WalkCase {
  const char* name;
  StreamBytes stream;
  std::vector<ExpectedRecord> records;
  bool ended;
};

TEST(igDisplayListStreamTest, WalkStopsAtTheEndOpcodeOrAtTheFirstFault) {
  Math::testing::igStartMathTestCore();
  // In the padding case opcode 2 is at offset 3 with its payload at 4 to 7, three padding bytes
  // follow, and opcode 4 at 11 has its payload at 12 to 16, so the end opcode is at 17. The huge
  // count 0x08000000 times 64 bytes is 2 to the power 33, which wraps to 0 in 32 bits and would
  // then seem to fit.
  const WalkCase cases[] = {
      {"empty list", {0}, {}, true},
      {"one unaligned record", {3, 1, 0}, {{3, 1, 0, -1}}, true},
      {"padding before and between records",
       {1, 1, 1, 2, 9, 9, 9, 9, 1, 1, 1, 4, 0, 0, 0, 0, 5, 0},
       {{2, 4, 0, -1}, {4, 12, 0, -1}},
       true},
      {"records nobody replays are walked over",
       concat({{1, 1, 1, 19}, StreamBytes(16, 7), {0}}),
       {{19, 4, 0, -1}},
       true},
      {"blend matrices: padding and matrices are skipped",
       concat({blendMatrices(2, 128), {3, 0, 0}}),
       {{6, 4, 2, 16}, {3, 145, 0, -1}},
       true},
      {"bytes after the end opcode are never read", {0, 200, 200}, {}, true},
      {"no end opcode", {3, 1}, {{3, 1, 0, -1}}, false},
      {"only padding", {1, 1}, {}, false},
      {"empty block", {}, {}, false},
      {"unknown opcode", {3, 1, 165, 0}, {{3, 1, 0, -1}}, false},
      {"payload past the block", {1, 1, 1, 4, 0, 0}, {}, false},
      {"blend matrices past the block", blendMatrices(2, 64), {}, false},
      {"negative blend-matrix count", concat({blendMatrices(0xffffffffu, 0), {0}}), {}, false},
      {"huge blend-matrix count", concat({blendMatrices(0x08000000u, 0), {0}}), {}, false},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    AlignedBlock block(c.stream);
    igDisplayListStreamReader reader(block.bytes, block.size);
    std::vector<ExpectedRecord> seen;
    igDisplayListRecord record;
    // next() returns false both at the end opcode and at a fault; ended() and faulted() tell the
    // two apart.
    while (reader.next(record))
      seen.push_back({record.op, static_cast<int>(record.payload - block.bytes), record.matrixCount,
                      record.matrices ? static_cast<int>(record.matrices - block.bytes) : -1});
    EXPECT_EQ(seen, c.records);
    EXPECT_EQ(reader.ended(), c.ended);
    EXPECT_EQ(reader.faulted(), !c.ended);
    EXPECT_FALSE(reader.next(record)) << "a finished walk stays finished";
  }
}

TEST(igDisplayListStreamTest, StoredStreamsAreCheckedBeforeUse) {
  Math::testing::igStartMathTestCore();
  // The pointer record is well formed but still refused, as an address kept in a file has no
  // meaning once it is read back.
  const struct {
    const char* name;
    StreamBytes stream;
    bool usable;
  } rows[] = {
      {"empty list", {0}, true},
      {"inline records", concat({{3, 1, 1, 1, 1, 9}, word(0x11223344), {0}}), true},
      {"blend matrices", concat({blendMatrices(1, 64), {0}}), true},
      {"a pointer record", concat({{1, 1, 1, 2}, word(0x08001000), {0}}), false},
      {"unknown opcode", {200, 0}, false},
      {"no end opcode", {3, 1}, false},
      {"payload past the block", {1, 1, 1, 20, 0}, false},
      {"no bytes", {}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    AlignedBlock block(row.stream);
    EXPECT_EQ(igCheckDisplayListStream(block.bytes, block.size), row.usable);
  }
  // The one byte offered is 0, a complete empty list, so the misaligned start is the sole ground
  // for refusing it.
  AlignedBlock shifted(StreamBytes{7, 0});
  EXPECT_FALSE(igCheckDisplayListStream(shifted.bytes + 1, 1)) << "padding by address needs a 16-byte aligned block";
  EXPECT_FALSE(igCheckDisplayListStream(nullptr, 4));
}

TEST(igDisplayListStreamTest, MatrixSearchFindsTheNthMatrixOfAChannel) {
  Math::testing::igStartMathTestCore();
  StreamBytes textureMatrix = concat({{40}, StreamBytes(68, 0)});
  // The leading 1 skips the opcode. In the payload the matrix takes 64 bytes and a short two more,
  // which puts the unit at 66.
  textureMatrix[1 + 66] = 1;  // unit 1
  // The records follow each other without padding, so most matrices are unaligned. The blend count
  // at 396 ends at 400, a multiple of 16, and therefore needs no zero bytes before its matrix.
  AlignedBlock block(concat({
      {25},
      StreamBytes(64, 0),  // model-view, payload at 1
      textureMatrix,       // texture unit 1, payload at 66
      {28},
      StreamBytes(64, 0),  // projection, payload at 135
      {25},
      StreamBytes(64, 0),  // model-view, payload at 200
      {35},
      StreamBytes(64, 0),  // texgen: no channel, payload at 265
      {111},
      StreamBytes(65, 0),  // texture, payload at 330
      {6},
      word(1),
      StreamBytes(64, 0),  // blend, count at 396, matrix at 400
      {0},
  }));
  // n counts from 0 within one channel: the second model-view matrix is n = 1 at 200, whatever
  // lies between. The last row passes the texgen opcode as a channel and finds nothing.
  const struct {
    int channel, n, at;  // at -1: null
  } rows[] = {
      {kDLMatrixModelView, 0, 1},
      {kDLMatrixModelView, 1, 200},
      {kDLMatrixModelView, 2, -1},
      {kDLMatrixProjection, 0, 135},
      {kDLMatrixProjection, 1, -1},
      {kDLMatrixTexture + 1, 0, 66},
      {kDLMatrixTexture, 0, 330},
      {kDLMatrixTexture, 1, -1},
      {kDLMatrixBlend, 0, 400},
      {kDLMatrixTexture + 2, 0, -1},
      {35, 0, -1},
  };
  for (const auto& row : rows) {
    char* found = igFindDisplayListMatrix(block.bytes, block.size, row.channel, row.n);
    EXPECT_EQ(found ? static_cast<int>(found - block.bytes) : -1, row.at) << row.channel << ", " << row.n;
  }
  // The texture record's payload runs from 66 to 133, past the 100 bytes given, so the walk faults
  // before the second model-view matrix.
  EXPECT_EQ(igFindDisplayListMatrix(block.bytes, 100, kDLMatrixModelView, 1), nullptr) << "cut short";
  EXPECT_EQ(igFindDisplayListMatrix(nullptr, 0, kDLMatrixModelView, 0), nullptr);
}

}  // namespace
}  // namespace Gap::Attrs
