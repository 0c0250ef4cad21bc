/*
 * The writing side of display lists is pinned down byte by byte. A caller aligns the stream, puts
 * the opcode, fills the staging slots, sets the layout and calls writePayload, which appends the
 * payload and clears the layout. The writer owns no memory: it allocates and grows a block through
 * pointers to its owner's buffer and capacity, a role WriterStream plays here. Further tests cover
 * the length tables, growth, writers that have no stream, reset, and the record an attribute makes
 * by default.
 */
#include "engine/attrs/igDisplayListWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {

// An attribute of the tests only that keeps every default operation.
class WriterTestAttr : public igVisualAttribute {
  IG_DECLARE_META(WriterTestAttr)

 public:
  // Neither override writes to a stream, so bytes found after recording come from the inherited
  // recordToDisplayList.
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
};
IG_DEFINE_META(WriterTestAttr, igVisualAttribute, .libraryGuard = &igAttrsLibraryGuard)

namespace {

using Bytes = std::vector<uint8_t>;

// A writer over a stream of its own, as a display list's compile sets it up.
struct WriterStream {
  char* data = nullptr;
  int capacity = 0;
  igDisplayListWriter writer;

  // The pointers and the mode are set after reset(), which would clear them. The writer then
  // refers to this object's own fields, so the object must not be copied or moved.
  explicit WriterStream(IG_DISPLAY_LIST_ATTR_COMPILE_MODE mode = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) {
    writer.reset();
    writer._mode = mode;
    writer._buffer = &data;
    writer._capacity = &capacity;
  }
  // The block is released with igFree, so a test that supplies its own must take it from the core
  // allocator, as the growth test does.
  ~WriterStream() { Core::igFree(data); }
  // The bytes run up to the write position, not to the capacity, which may be larger. A stream
  // that was never written has a null block and yields an empty vector.
  Bytes bytes() const {
    return data ? Bytes(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(writer._writePosition)) : Bytes();
  }
};

void appendWord(Bytes& bytes, uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
}
// The bit pattern is copied, not the value converted: 0.5 is 0x3f000000 and is stored as 00 00 00
// 3f.
void appendFloat(Bytes& bytes, float value) {
  uint32_t word;
  std::memcpy(&word, &value, 4);
  appendWord(bytes, word);
}
void appendMatrix(Bytes& bytes, const Math::igMatrix44f& matrix) {
  for (float value : matrix.m) appendFloat(bytes, value);
}

// Consecutive values identify each element, and the starts used together, 1, 100 and 200, give
// ranges that do not overlap, so swapped matrices are noticed.
Math::igMatrix44f numberedMatrix(float first) {
  Math::igMatrix44f matrix;
  for (int i = 0; i < 16; ++i) matrix.m[i] = first + static_cast<float>(i);
  return matrix;
}

TEST(igDisplayListWriterTest, EveryPayloadLayoutHasItsOpcodesLength) {
  // The opcodes with a record written from the staging slots; opcode 6 is
  // computed.
  const std::vector<int> written = {2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17,
                                    18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32,
                                    33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 87, 164};
  std::vector<int> withLayout;
  for (int op = 0; op <= kDLOpLast; ++op) {
    // A negative length means that the opcode has no layout in the staging slots. Comparing the
    // collected opcodes with the full list catches one that gains a layout as well as one that
    // loses it.
    if (igDisplayListLayoutLength(op) < 0) continue;
    withLayout.push_back(op);
    // The two lengths must agree, or a walk that skips the payload would not land on the next
    // record.
    EXPECT_EQ(igDisplayListLayoutLength(op), igDisplayListPayloadLength(op)) << "opcode " << op;
  }
  EXPECT_EQ(withLayout, written);
  // For opcode 6 the fixed length covers just the count; padding and matrices come on top. Opcode
  // 63 has a length although it is absent from the list above, so a known length does not imply
  // that the writer can stage the record.
  EXPECT_EQ(igDisplayListPayloadLength(6), 4);
  EXPECT_EQ(igDisplayListPayloadLength(63), 128);
  EXPECT_EQ(igDisplayListPayloadLength(kDLOpLast), 8);
  EXPECT_EQ(igDisplayListPayloadLength(165), -1);
  EXPECT_EQ(igDisplayListPayloadLength(-1), -1);
}

// The expected bytes are built by hand, independently of the writer, when the case runs.
struct RecordCase {
  const char* name;
  int prefix;  // bytes of value 0x55 already in the stream
  std::function<void(igDisplayListWriter&)> record;
  std::function<Bytes()> expected;
};

TEST(igDisplayListWriterTest, RecordsAreWrittenByteForByteWithTheirPadding) {
  startAttrsCore();
  // The blend-matrix record stages a pointer to this array rather than copies, so the array must
  // live until writePayload has run.
  const Math::igMatrix44f matrices[3] = {numberedMatrix(1), numberedMatrix(100), numberedMatrix(200)};
  auto blendMatrices = [&](igDisplayListWriter& w) {
    w.align(4);
    w.putByte(kDLOpBlendMatrices);
    w._stagedMatrixArray = matrices;
    w._stagedMatrixCount = 3;
    w._layout = kDLOpBlendMatrices;
    ASSERT_TRUE(w.writePayload());
  };
  // The prefix is 0x55, padding up to the opcode is 1, and padding after the count is 0. With a
  // prefix of 4 the opcode lands at 7, the count at 8 to 11, and four zero bytes lead to the
  // matrices at 16.
  auto blendMatricesBytes = [&](int padding, int opcodeAt, int zeros) {
    Bytes bytes(static_cast<size_t>(padding), 0x55);
    bytes.resize(static_cast<size_t>(opcodeAt), 1);
    bytes.push_back(kDLOpBlendMatrices);
    appendWord(bytes, 3);
    bytes.resize(bytes.size() + static_cast<size_t>(zeros), 0);
    for (const auto& matrix : matrices) appendMatrix(bytes, matrix);
    return bytes;
  };
  const RecordCase cases[] = {
      {"alpha state, unaligned", 0,
       [](igDisplayListWriter& w) {
         // This payload is a single byte, so the record needs no align() and starts wherever the
         // stream stands.
         w.putByte(kDLOpAlphaState);
         w._stagedUByte = 1;
         w._layout = kDLOpAlphaState;
         ASSERT_TRUE(w.writePayload());
       },
       [] {
         return Bytes{3, 1};
       }},
      {"alpha function after one byte", 1,
       [](igDisplayListWriter& w) {
         // From offset 1, two padding bytes bring the opcode to 3 and the float to 4.
         w.align(4);
         w.putByte(kDLOpAlphaFunction);
         w._stagedFloats[0] = 0.5f;
         w._stagedUByte = 6;
         w._layout = kDLOpAlphaFunction;
         ASSERT_TRUE(w.writePayload());
       },
       [] {
         Bytes bytes{0x55, 1, 1, kDLOpAlphaFunction};
         appendFloat(bytes, 0.5f);
         bytes.push_back(6);
         return bytes;
       }},
      {"aligned record already at its place", 3,
       [](igDisplayListWriter& w) {
         // At offset 3 the payload would already start at 4, so align() must add nothing.
         w.align(4);
         w.putByte(kDLOpColor);
         w._stagedInts[0] = static_cast<int32_t>(0x80ff0010u);
         w._layout = kDLOpColor;
         ASSERT_TRUE(w.writePayload());
       },
       [] {
         Bytes bytes{0x55, 0x55, 0x55, kDLOpColor};
         appendWord(bytes, 0x80ff0010u);
         return bytes;
       }},
      {"stencil function: ints, then the unsigned and signed bytes", 0,
       [](igDisplayListWriter& w) {
         w.align(4);
         w.putByte(kDLOpStencilFunction);
         // The values show width and sign: -1 fills four bytes with 0xff, 200 needs the unsigned
         // slot, and -2 is stored as 0xfe.
         w._stagedInts[0] = 7, w._stagedInts[1] = 0xf0, w._stagedInts[2] = -1;
         w._stagedUByte = 200;
         w._stagedBytes[0] = -2, w._stagedBytes[1] = 3, w._stagedBytes[2] = 4;
         w._layout = kDLOpStencilFunction;
         ASSERT_TRUE(w.writePayload());
       },
       [] {
         Bytes bytes{1, 1, 1, kDLOpStencilFunction};
         appendWord(bytes, 7), appendWord(bytes, 0xf0), appendWord(bytes, 0xffffffffu);
         bytes.insert(bytes.end(), {200, 0xfe, 3, 4});
         return bytes;
       }},
      {"texture matrix: matrix, short count, unit, projective", 0,
       [](igDisplayListWriter& w) {
         w.align(4);
         w.putByte(kDLOpTextureMatrix);
         // The short 0x0102 must appear as 02 01, low byte first, right after the 64 bytes of the
         // matrix.
         w._stagedMatrices[0] = numberedMatrix(-8);
         w._stagedShorts[0] = 0x0102;
         w._stagedUByte = 2;
         w._stagedBytes[0] = 1;
         w._layout = kDLOpTextureMatrix;
         ASSERT_TRUE(w.writePayload());
       },
       [] {
         Bytes bytes{1, 1, 1, kDLOpTextureMatrix};
         appendMatrix(bytes, numberedMatrix(-8));
         bytes.insert(bytes.end(), {0x02, 0x01, 2, 1});
         return bytes;
       }},
      {"dither matrix aligned to 8, low word first", 0,
       [](igDisplayListWriter& w) {
         // Seven padding bytes put the opcode at 7 and the payload at 8.
         w.align(8);
         w.putByte(kDLOpDitherMatrix);
         w._stagedInts[0] = 0x44332211, w._stagedInts[1] = 0x08070605;
         w._stagedUByte = 1;
         w._layout = kDLOpDitherMatrix;
         ASSERT_TRUE(w.writePayload());
       },
       [] {
         Bytes bytes{1, 1, 1, 1, 1, 1, 1, kDLOpDitherMatrix};
         appendWord(bytes, 0x44332211), appendWord(bytes, 0x08070605);
         bytes.push_back(1);
         return bytes;
       }},
      {"mip-map slope and offset", 5,
       [](igDisplayListWriter& w) {
         w.align(4);
         w.putByte(kDLOpMipMap);
         w._stagedFloats[0] = -1.25f, w._stagedFloats[1] = 3.0f;
         w._layout = kDLOpMipMap;
         ASSERT_TRUE(w.writePayload());
       },
       [] {
         Bytes bytes{0x55, 0x55, 0x55, 0x55, 0x55, 1, 1, kDLOpMipMap};
         appendFloat(bytes, -1.25f), appendFloat(bytes, 3.0f);
         return bytes;
       }},
      {"blend matrices: zero bytes up to a 16-byte address", 0, blendMatrices,
       [&] { return blendMatricesBytes(0, 3, 8); }},
      {"blend matrices whose count ends on a 16-byte address", 8, blendMatrices,
       [&] { return blendMatricesBytes(8, 11, 0); }},
      {"blend matrices in the middle of a 16-byte row", 4, blendMatrices, [&] { return blendMatricesBytes(4, 7, 4); }},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriterStream stream;
    for (int i = 0; i < c.prefix; ++i) stream.writer.putByte(0x55);
    c.record(stream.writer);
    EXPECT_EQ(stream.bytes(), c.expected());
    EXPECT_EQ(stream.writer._layout, 0) << "the layout is cleared after its payload";
    EXPECT_FALSE(stream.writer._failed);
    // The zero padding before blend matrices is computed from the address; it matches the fixed
    // offsets expected above just because the block starts on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stream.data) % 16, 0u);
  }
}

TEST(igDisplayListWriterTest, BlendMatricesLeaveTheWritePositionAfterTheLastMatrix) {
  startAttrsCore();
  const Math::igMatrix44f matrix = numberedMatrix(0);
  WriterStream stream;
  stream.writer.putByte(kDLOpBlendMatrices);  // payload at offset 1: 15 zero bytes
  stream.writer._stagedMatrixArray = &matrix;
  stream.writer._stagedMatrixCount = 1;
  stream.writer._layout = kDLOpBlendMatrices;
  ASSERT_TRUE(stream.writer.writePayload());
  // The opcode is byte 0 and the count bytes 1 to 4, so 11 zero bytes reach offset 16 and the
  // matrix ends at 80. Room is reserved for 15 padding bytes, and the 4 unused ones must not
  // remain in the stream.
  EXPECT_EQ(stream.writer._writePosition - stream.data, 1 + 4 + 11 + 64);
  EXPECT_GE(stream.capacity, 1 + 4 + 15 + 64) << "the payload reserves room for the most padding";
}

TEST(igDisplayListWriterTest, UnknownLayoutWritesNothing) {
  startAttrsCore();
  // These numbers have no staged layout. The byte already in the stream must survive, and the
  // layout must be cleared on failure too, so that it cannot leak into the next record.
  for (int op : {0, 1, 14, 24, 163}) {
    WriterStream stream;
    stream.writer.putByte(0x55);
    stream.writer._layout = op;
    EXPECT_FALSE(stream.writer.writePayload()) << op;
    EXPECT_EQ(stream.bytes(), Bytes{0x55}) << op;
    EXPECT_EQ(stream.writer._layout, 0);
  }
}

TEST(igDisplayListWriterTest, GrowDoublesTheCapacityAndMovesTheWritePosition) {
  startAttrsCore();
  WriterStream stream;
  // The test supplies a small block itself so that the growth steps are known: six bytes plus 20
  // make 26, and 8 doubles to 16 and then 32.
  stream.data = static_cast<char*>(Core::igMallocAligned(8, 16));
  stream.capacity = 8;
  stream.writer._writePosition = stream.data;
  for (int i = 0; i < 6; ++i) stream.writer.putByte(static_cast<uint8_t>(10 + i));
  char* place = stream.writer.reserve(20);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(stream.capacity, 32) << "8 doubled until 26 bytes fit";
  // reserve() returns the start of the reserved bytes and moves the write position past them. Both
  // must refer to the new block, since growing may move the data.
  EXPECT_EQ(place, stream.data + 6);
  EXPECT_EQ(stream.writer._writePosition, stream.data + 26);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(stream.data) % 16, 0u);
  EXPECT_EQ(Bytes(stream.data, stream.data + 6), (Bytes{10, 11, 12, 13, 14, 15}));
  // This is the exact limit: 26 bytes used plus 6 asked for fill the capacity of 32.
  EXPECT_TRUE(stream.writer.grow(6)) << "room left: nothing moves";
  EXPECT_EQ(stream.capacity, 32);

  WriterStream empty;
  ASSERT_NE(empty.writer.reserve(5), nullptr);
  EXPECT_EQ(empty.capacity, 5) << "a capacity of 0 becomes the bytes asked for";
  // The five reserved bytes fill the block, so a single further byte doubles it to 10.
  empty.writer.putByte(1);
  EXPECT_EQ(empty.capacity, 10);
}

TEST(igDisplayListWriterTest, WriterWithoutAStreamFailsInsteadOfWriting) {
  startAttrsCore();
  igDisplayListWriter writer;
  writer.reset();
  EXPECT_FALSE(writer.grow(1));
  EXPECT_TRUE(writer._failed);
  // Writing a byte has no return value; the null write position below shows that it stored
  // nothing.
  writer.putByte(3);
  EXPECT_EQ(writer.reserve(4), nullptr);
  EXPECT_EQ(writer._writePosition, nullptr);
  EXPECT_FALSE(writer.writePointerRecord(nullptr));
}

TEST(igDisplayListWriterTest, ResetClearsTheStagingAndTheOwnerState) {
  igDisplayListWriter writer;
  // Filling the object with a non-zero pattern first exposes a field that reset() forgets. The
  // cast to void pointer marks the raw overwrite as intended.
  std::memset(static_cast<void*>(&writer), 0x5a, sizeof writer);
  writer.reset();
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  EXPECT_EQ(writer._stagedUByte, 0);
  for (int8_t b : writer._stagedBytes) EXPECT_EQ(b, 0);
  for (int16_t s : writer._stagedShorts) EXPECT_EQ(s, 0);
  for (float f : writer._stagedFloats) EXPECT_EQ(f, 0.0f);
  for (float f : writer._stagedColors) EXPECT_EQ(f, 0.0f);
  for (int32_t i : writer._stagedInts) EXPECT_EQ(i, 0);
  // Matrices are reset to identity, unlike the other staging slots, which become zero.
  for (const auto& matrix : writer._stagedMatrices) EXPECT_EQ(std::memcmp(&matrix, &identity, sizeof identity), 0);
  EXPECT_EQ(writer._stagedMatrixArray, nullptr);
  EXPECT_EQ(writer._stagedMatrixCount, 0);
  EXPECT_EQ(writer._layout, 0);
  EXPECT_EQ(writer._mode, IG_DISPLAY_LIST_ATTR_COMPILE_NONE);
  EXPECT_EQ(writer._writePosition, nullptr);
  EXPECT_EQ(writer._buffer, nullptr);
  EXPECT_EQ(writer._capacity, nullptr);
  EXPECT_EQ(writer._statistics, nullptr);
  EXPECT_FALSE(writer._pointerRecorded);
  EXPECT_FALSE(writer._failed);
}

TEST(igDisplayListWriterTest, DefaultRecordPointsToTheAttributeOnlyInAttributeMode) {
  startAttrsCore();
  WriterTestAttr* attr = WriterTestAttr::instantiateFromPool(nullptr);
  ASSERT_NE(attr, nullptr);
  Bytes pointerRecord{1, 1, 1, kDLOpPointer};
  // The record stores the address as one 32-bit word, low byte first.
  appendWord(pointerRecord, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(attr)));
  // The stays column is the expected _pointerRecorded, true where the attribute's address went
  // into the stream.
  const struct {
    IG_DISPLAY_LIST_ATTR_COMPILE_MODE mode;
    Bytes expected;
    bool stays;
  } rows[] = {
      {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, pointerRecord, true},
      {IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT, {}, false},
      {IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL, {}, false},
      {IG_DISPLAY_LIST_ATTR_COMPILE_NONE, {}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    WriterStream stream(row.mode);
    // A true result does not mean that something was recorded: in the other modes the call
    // succeeds and leaves the stream empty, so a caller has to look at _pointerRecorded.
    EXPECT_TRUE(attr->recordToDisplayList(&stream.writer));
    EXPECT_EQ(stream.bytes(), row.expected);
    EXPECT_EQ(stream.writer._pointerRecorded, row.stays);
  }
  EXPECT_TRUE(attr->recordToDisplayList(nullptr));

  WriterStream noRoom;
  // Without the buffer pointer the first byte cannot be stored. The default attribute mode matters
  // here, because the other modes write nothing and so would not fail.
  noRoom.writer._buffer = nullptr;
  EXPECT_FALSE(attr->recordToDisplayList(&noRoom.writer)) << "a stream that cannot grow fails the compile";
  attr->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
