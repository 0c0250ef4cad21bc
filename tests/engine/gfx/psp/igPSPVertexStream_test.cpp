// The console's vertex arrays 2 compile their accepted vertex data into a
// vertex stream: the GE layout and buffer, runs of strips as DRAWMULTIPLE
// types, pre-packed blocks, weights in the slots of their blend indices, the
// stream's lock, and the IGB round trip of arrays with their data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPSpriteArray2.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/gfx/context/RecordingContextFixture.h"
#include "tests/engine/gfx/geometry/igSpriteTestSupport.h"
#include "tests/engine/gfx/geometry/igVertexDataTestSupport.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {

// A stream that records what the array's prepare hands its configure.
class igRecordingTestStream : public igVertexStream {
  IG_DECLARE_META(igRecordingTestStream)

 public:
  // Notes its arguments and compiles nothing. A null list is noted as -1, so it differs from an
  // empty one. The lengths and context are kept as bare pointers without a reference, so they may
  // be compared only while the test still holds the objects. _isConfigured and _primitive are left
  // alone here, so a change in either comes from the caller.
  int configure(igVertexDataList* vertexData, unsigned int word, igPrimLengthArray* lengths,
                igVisualContext* context) override {
    _seenData = vertexData ? vertexData->getCount() : -1;
    _seenWord = word;
    _seenLengths = lengths;
    _seenContext = context;
    return _answer;
  }

  // Objects made through their meta object start zeroed.
  int _seenData;
  unsigned int _seenWord;
  igPrimLengthArray* _seenLengths;
  igVisualContext* _seenContext;
  // What configure returns. It starts at 0, which prepare takes as failure, so a test that wants
  // success must set it to 1 first.
  int _answer;
};

IG_DEFINE_META(igRecordingTestStream, igVertexStream)

namespace {

using namespace Core;
using testing::addVertexData;

// A new strip-length array of the lengths.
igPrimLengthArray* strips(const std::vector<unsigned int>& lengths) {
  // The new array carries one reference, which passes to the caller to release. It must be
  // configured for its number of strips before a length is set.
  auto* made = static_cast<igPrimLengthArray*>(igMetaObject::createInstance(igPrimLengthArray::getClassMeta()));
  made->configure(static_cast<unsigned int>(lengths.size()), 32);
  for (unsigned int k = 0; k < lengths.size(); ++k) made->setLength(k, lengths[k]);
  return made;
}

// Holds one array and a recording context for each test. Tests fill the array with addData or
// addQuad, then prepare it. The stream appears with the first prepare that has a context, so
// stream() is null before that.
class PSPVertexStream : public testing::RecordingContextFixture {
 protected:
  void SetUp() override {
    RecordingContextFixture::SetUp();
    // Made through the meta object of the base class, which yields the console's class here. The
    // cast is unchecked and relies on that substitution.
    array_ = static_cast<igPSPVertexArray2*>(igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  }
  void TearDown() override {
    // Reverse order of SetUp: the array goes before the base class takes down what it set up,
    // since resetting a stream can still call the context to destroy a render list.
    array_->release();
    RecordingContextFixture::TearDown();
  }

  igVertexData* addData(IG_VERTEX_COMPONENT_TYPE type, igMetaObject* meta, const void* bytes, int count) {
    return addVertexData(array_, type, meta, bytes, count);
  }
  // Four positions, colours and texture coordinates, and binormals (which
  // the platform does not accept).
  void addQuad() {
    addData(IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), kPositions, 4);
    addData(IG_VERTEX_COMPONENT_COLOR, igUnsignedIntList::getClassMeta(), kColours, 4);
    addData(IG_VERTEX_COMPONENT_TEXCOORD, Math::igVec2fList::getClassMeta(), kTexCoords, 4);
    addData(IG_VERTEX_COMPONENT_BINORMAL, Math::igVec3fList::getClassMeta(), kPositions, 4);
  }
  // An unchecked cast. It must not be used once a test has put a stream of another class into the
  // array, as the recording test does.
  igPSPVertexStream* stream() const { return static_cast<igPSPVertexStream*>(array_->_vertexStream); }

  // Vertex v owns floats 3v to 3v+2, so each vertex differs from the others and a wrong stride or
  // offset shows up. All values are exact in a float, so tests can compare bytes.
  static constexpr float kPositions[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  static constexpr uint32_t kColours[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  static constexpr float kTexCoords[8] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f};

  igPSPVertexArray2* array_ = nullptr;
};

TEST_F(PSPVertexStream, PrepareCompilesTheAcceptedDataIntoTheGELayoutOnce) {
  addQuad();
  EXPECT_EQ(array_->prepare(IG_GFX_DRAW_TRIANGLE_STRIP, 0x5A5A, nullptr, context_), 1);
  igPSPVertexStream* compiled = stream();
  ASSERT_NE(compiled, nullptr);
  EXPECT_STREQ(compiled->getClassName(), "igPSPVertexStream");
  EXPECT_TRUE(compiled->_isConfigured);
  // Its prepared handle is the GE buffer.
  EXPECT_NE(compiled->getStream(), nullptr);
  EXPECT_EQ(compiled->getStream(), compiled->_vbuffer);
  // The buffer holds every accepted component (binormals are not accepted):
  // the stream's list keeps none, the array keeps its own.
  ASSERT_NE(compiled->_vertexDataList, nullptr);
  EXPECT_EQ(compiled->_vertexDataList->getCount(), 0);
  EXPECT_EQ(array_->_objList->getCount(), 4);
  EXPECT_EQ(compiled->_primitive, IG_GFX_DRAW_TRIANGLE_STRIP);
  // A strip of n vertices gives n - 2 triangles: 4 - 2 = 2.
  EXPECT_EQ(compiled->_primitiveCount, 2u);
  EXPECT_EQ(compiled->_vertexCount, 4u);
  // Float texture coordinates, 8888 colour, float position.
  EXPECT_EQ(compiled->_type, 0x3u | 0x1Cu | (3u << 7));
  // Offsets follow the GE's order inside a vertex, not the order in which data was added. Texture
  // coordinates come first and take 8 bytes, the colour at 8 takes 4, and the position at 12 takes
  // 12, which makes the stride 24. Slot 1 of _offset is for texture coordinates, 2 for colour and
  // 4 for position.
  EXPECT_EQ(compiled->_offset[1], 0);
  EXPECT_EQ(compiled->_offset[2], 8);
  EXPECT_EQ(compiled->_offset[4], 12);
  EXPECT_EQ(compiled->_stride, 24);
  EXPECT_EQ(compiled->_textureCoordCompiled[0], 1u);
  // The position data has no scale or offset set, so no matrix is built for it.
  EXPECT_EQ(compiled->_vertScaleOffsetMatrix, nullptr);
  // Checks the interleaving byte for byte: vertex 2, for example, starts at byte 48 and must hold
  // texture coordinates 4.5 and 5.5, the third colour, and position 6, 7, 8.
  for (unsigned int v = 0; v < 4; ++v) {
    const unsigned char* vertex = compiled->_vbuffer + v * 24;
    EXPECT_EQ(std::memcmp(vertex, kTexCoords + 2 * v, 8), 0) << v;
    EXPECT_EQ(std::memcmp(vertex + 8, kColours + v, 4), 0) << v;
    EXPECT_EQ(std::memcmp(vertex + 12, kPositions + 3 * v, 12), 0) << v;
  }
  unsigned char* buffer = compiled->_vbuffer;
  // A configured stream answers success without compiling again, even for another primitive. The
  // buffer and the strip type stay as they were, so a caller that wants a new primitive or changed
  // data must unprepare first.
  EXPECT_EQ(array_->prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, context_), 1);
  EXPECT_EQ(compiled->_vbuffer, buffer);
  EXPECT_EQ(compiled->_primitive, IG_GFX_DRAW_TRIANGLE_STRIP);

  // Unprepare empties the stream but leaves the object in the array. The pointer taken above
  // therefore stays valid and the next prepare fills the same stream.
  array_->unprepare();
  EXPECT_FALSE(compiled->_isConfigured);
  EXPECT_EQ(compiled->_vbuffer, nullptr);
  EXPECT_EQ(compiled->getStream(), nullptr);
  EXPECT_EQ(compiled->_vertexDataList, nullptr);
  EXPECT_EQ(array_->prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, context_), 1);
  EXPECT_EQ(stream(), compiled);
  // Now the new primitive counts: four vertices as separate triangles give 4 / 3 = 1, and the
  // vertex left over makes none.
  EXPECT_EQ(compiled->_primitiveCount, 1u);
}

TEST_F(PSPVertexStream, RunsOfSeveralStripsDrawAsTheirMultipleTypes) {
  struct Case {
    IG_GFX_DRAW type;
    std::vector<unsigned int> lengths;
    // The primitive type the stream should hold after the prepare.
    int stored;
    unsigned int primitives;
  };
  // For strips and fans each length n adds n - 2 primitives, for line strips n - 1: lengths 4, 5,
  // 6 give 2 + 3 + 4 = 9, and line strips of 2 and 3 give 1 + 2 = 3. A single strip keeps its
  // plain type. Separate triangles ignore the lengths and count from the four vertices, 4 / 3 = 1.
  // The multiple type 8192 passes through and counts as line strips, 1 + 1 = 2.
  const Case cases[] = {
      {IG_GFX_DRAW_TRIANGLE_STRIP, {4, 5, 6}, 8193, 9},
      {IG_GFX_DRAW_TRIANGLE_FAN, {3, 4}, 8194, 3},
      {IG_GFX_DRAW_LINE_STRIP, {2, 3}, 8192, 3},
      {IG_GFX_DRAW_TRIANGLE_STRIP, {4}, 4, 2},
      {IG_GFX_DRAW_TRIANGLES, {3, 3}, 3, 1},
      {IG_GFX_DRAW_DRAWMULTIPLE, {2, 2}, 8192, 2},
  };
  addQuad();
  for (const Case& test : cases) {
    igPrimLengthArray* lengths = strips(test.lengths);
    // The mapping is a static function, so it is checked by itself first and then through what
    // prepare stores.
    EXPECT_EQ(igPSPVertexArray2::streamPrimitive(test.type, lengths), test.stored) << test.type;
    // Without this the stream would stay configured from the previous case and keep that case's
    // primitive.
    array_->unprepare();
    EXPECT_EQ(array_->prepare(test.type, 0, lengths, context_), 1);
    EXPECT_EQ(stream()->_primitive, test.stored) << test.type;
    EXPECT_EQ(stream()->_primitiveCount, test.primitives) << test.type;
    lengths->release();
  }
  // Without a length array there is no run of strips, so the type comes back unchanged.
  EXPECT_EQ(igPSPVertexArray2::streamPrimitive(IG_GFX_DRAW_TRIANGLE_FAN, nullptr), IG_GFX_DRAW_TRIANGLE_FAN);
}

TEST_F(PSPVertexStream, PreparePassesItsWordLengthsAndContextUnchangedToTheStream) {
  addQuad();
  auto* recording =
      static_cast<igRecordingTestStream*>(igMetaObject::createInstance(igRecordingTestStream::getClassMeta()));
  recording->_answer = 1;
  // The test does not release the recorder itself: its creation reference is left to the array.
  // With a stream already in place, prepare uses it rather than making one.
  array_->_vertexStream = recording;
  igPrimLengthArray* lengths = strips({4, 4, 4});
  igVisualContext* context = context_;
  EXPECT_EQ(array_->prepare(IG_GFX_DRAW_TRIANGLE_STRIP, 0xDEADBEEF, lengths, context), 1);
  EXPECT_EQ(recording->_seenWord, 0xDEADBEEFu);
  EXPECT_EQ(recording->_seenLengths, lengths);
  EXPECT_EQ(recording->_seenContext, context);
  // Of the four components added, the binormals are filtered out before the list reaches the
  // stream, which leaves three.
  EXPECT_EQ(recording->_seenData, 3);
  // The recorder's configure never writes the primitive, so this value shows that the array's
  // prepare stores it, already mapped to the multiple type for three strips.
  EXPECT_EQ(recording->_primitive, 8193);
  // A stream that does not compile fails the prepare.
  recording->_answer = 0;
  // The recorder never marks itself configured, which is why this second prepare reaches configure
  // again instead of stopping early with success.
  EXPECT_EQ(array_->prepare(IG_GFX_DRAW_TRIANGLE_STRIP, 0, lengths, context), 0);
  // Without a context nothing is compiled.
  recording->_answer = 1;
  // Zero can be told from both the 3 of a real call and the -1 of a null list, so any call to
  // configure would show.
  recording->_seenData = 0;
  EXPECT_EQ(array_->prepare(IG_GFX_DRAW_TRIANGLE_STRIP, 0, lengths, nullptr), 0);
  EXPECT_EQ(recording->_seenData, 0);
  lengths->release();
}

TEST_F(PSPVertexStream, WithoutPositionsNothingCompilesAndTheStreamStaysUnconfigured) {
  addData(IG_VERTEX_COMPONENT_COLOR, igUnsignedIntList::getClassMeta(), kColours, 4);
  // The stream object is made before the compile fails, so it exists afterwards but must hold
  // neither a buffer nor a list that a later draw could mistake for vertices.
  EXPECT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 0);
  ASSERT_NE(stream(), nullptr);
  EXPECT_FALSE(stream()->_isConfigured);
  EXPECT_EQ(stream()->_vbuffer, nullptr);
  EXPECT_EQ(stream()->_vertexDataList, nullptr);
}

TEST_F(PSPVertexStream, ALockThroughTheStreamReachesTheCompiledVerticesFromTheFirstToTheEnd) {
  addQuad();
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 1);
  // A fresh access asks for positions from vertex 0, as the later tests rely on; here both the
  // component and the first vertex are changed.
  igVertexDataAccess access;
  access._componentType = IG_VERTEX_COMPONENT_TEXCOORD;
  access._firstVertex = 1;
  // The answer is 2 for texture coordinates of two floats. Elsewhere in these tests it is 3 for
  // positions, 1 for a packed colour and 0 when the component is absent.
  EXPECT_EQ(array_->lockComponent(access), 2);
  // Vertex 1 times the stride of 24, plus offset 0 for texture coordinates. The count runs from
  // there to the end: 4 - 1 = 3. The pointer goes straight into the compiled buffer, so the stride
  // must be used to step from vertex to vertex.
  EXPECT_EQ(access._data, stream()->_vbuffer + 24);
  EXPECT_EQ(access._count, 3u);
  EXPECT_EQ(access._stride, 24u);
  EXPECT_EQ(access._spare, 24u);
  // The first float of the second pair in kTexCoords, which proves that the lock started at vertex
  // 1.
  EXPECT_EQ(static_cast<float*>(access._data)[0], 2.5f);
  array_->unlockComponent(access);
  igVertexDataAccess missing;
  missing._componentType = IG_VERTEX_COMPONENT_NORMAL;
  // A failed lock hands out no pointer, so there is nothing to unlock.
  EXPECT_EQ(array_->lockComponent(missing), 0);
  EXPECT_EQ(missing._data, nullptr);
}

TEST_F(PSPVertexStream, APrePackedBlockIsTakenAsItStandsAndLockedInTheBuffer) {
  // Two float positions scaled by 2 and moved by (1, 0, 0).
  const float scale = 2, one = 1, zero = 0;
  // Twelve header words and then two positions of three floats, 18 words in all. Word 0 is the
  // vertex count and word 1 the GE vertex type. Words 2 to 4 are the position scale and 5 to 7 its
  // offset. Words 8 to 11 hold a scale of one and an offset of zero for the texture coordinates.
  // Floats are copied in as bits, since a plain assignment would convert them to integers.
  std::vector<uint32_t> block(12 + 6);
  block[0] = 2;
  block[1] = 3u << 7;
  for (int k : {2, 3, 4}) std::memcpy(&block[k], &scale, 4);
  std::memcpy(&block[5], &one, 4);
  for (int k : {6, 7, 10, 11}) std::memcpy(&block[k], &zero, 4);
  for (int k : {8, 9}) std::memcpy(&block[k], &one, 4);
  for (int k = 0; k < 6; ++k) std::memcpy(&block[12 + k], &kPositions[k], 4);
  igVertexData* packed = addData(IG_VERTEX_COMPONENT_STREAM_PSP, igUnsignedIntList::getClassMeta(), block.data(), 18);
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_LINES, 0, nullptr, context_), 1);
  igPSPVertexStream* compiled = stream();
  // The stream points into the block, 12 header words of 4 bytes past its start, and copies
  // nothing. The data must therefore stay alive and unmoved for as long as the stream is
  // configured.
  EXPECT_EQ(compiled->_vbuffer, static_cast<unsigned char*>(packed->_data->getData()) + 48);
  EXPECT_EQ(compiled->getStream(), compiled->_vbuffer);
  EXPECT_EQ(compiled->_vertexCount, 2u);
  EXPECT_EQ(compiled->_stride, 12);
  EXPECT_EQ(compiled->_primitiveCount, 1u);
  ASSERT_NE(compiled->_vertScaleOffsetMatrix, nullptr);
  // Element 0 is the x scale and element 12 the x translation, as the matrix keeps its translation
  // in the last row. The texture matrix stays null because a scale of one and an offset of zero
  // change nothing.
  EXPECT_EQ(reinterpret_cast<float*>(compiled->_vertScaleOffsetMatrix)[0], 2.0f);
  EXPECT_EQ(reinterpret_cast<float*>(compiled->_vertScaleOffsetMatrix)[12], 1.0f);
  EXPECT_EQ(compiled->_texScaleOffsetMatrix, nullptr);
  igVertexDataAccess access;
  access._firstVertex = 1;
  EXPECT_EQ(array_->lockComponent(access), 3);
  EXPECT_EQ(access._data, compiled->_vbuffer + 12);
  EXPECT_EQ(access._count, 1u);
  EXPECT_EQ(access._stride, 12u);
  // The lock returns the stored values and, beside them, the scale and offset to apply. Vertex 1
  // holds x = 3, which stands for 3 * 2 + 1 = 7.
  EXPECT_EQ(access._componentFractionScale[0], 2.0f);
  EXPECT_EQ(access._componentFractionOffset[0], 1.0f);
  array_->unprepare();  // the buffer inside the block is not freed

  // The index format is the bound index array's, not the block's.
  uint32_t* header = static_cast<uint32_t*>(packed->_data->getData());
  // Written straight into the array's own block, which works because each prepare of an
  // unconfigured stream reads the header afresh. Bits 11 and 12 hold the index format, and the
  // compiled type must come out without them.
  header[1] = 3u << 7 | 2u << 11;
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_LINES, 0, nullptr, context_), 1);
  EXPECT_EQ(compiled->_type, 3u << 7);
  array_->unprepare();

  // A block that claims more vertices than it holds, whose type word has no
  // positions, or fields that change what a vertex takes (which the GE
  // would read past the block), compiles nothing.
  struct Bad {
    const char* what;
    // The block has 6 words of vertex data, 24 bytes, which is room for two float positions of 12
    // bytes. Three would need 36, and one vertex with eight morph targets 8 * 12 = 96.
    uint32_t count;
    uint32_t type;
  } bad[] = {
      {"more vertices than held", 100, 3u << 7},
      {"one vertex too many", 3, 3u << 7},
      {"no positions", 2, 3u << 5},
      {"eight morph targets", 1, 3u << 7 | 7u << 18},
      {"transform bypass", 2, 3u << 7 | 1u << 23},
      {"reserved colour code", 2, 3u << 7 | 1u << 2},
      {"unused bit 13", 2, 3u << 7 | 1u << 13},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    // No unprepare is needed between cases, as a refused block leaves the stream unconfigured. The
    // checks below also make sure that no pointer from the earlier successful prepare survives.
    header[0] = b.count;
    header[1] = b.type;
    EXPECT_EQ(array_->prepare(IG_GFX_DRAW_LINES, 0, nullptr, context_), 0);
    EXPECT_FALSE(stream()->_isConfigured);
    EXPECT_EQ(stream()->_vbuffer, nullptr);
    EXPECT_EQ(stream()->getStream(), nullptr);
  }
}

TEST_F(PSPVertexStream, WeightsGoToTheSlotsOfTheirBlendIndicesOrToSoftwareSkinning) {
  const float positions[6] = {1, 2, 3, 4, 5, 6};
  const float weights[4] = {0.25f, 0.75f, 0.5f, 0.0f};
  // Two indices a vertex. Vertex 0 sends its weight 0.25 to matrix 1 and 0.75 to matrix 0, so its
  // slots must read 0.75, 0.25. Vertex 1 is already in slot order.
  const unsigned char swapped[4] = {1, 0, 0, 1};
  addData(IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), positions, 2);
  addData(IG_VERTEX_COMPONENT_WEIGHT, Math::igVec2fList::getClassMeta(), weights, 2);
  igVertexData* indices = addData(IG_VERTEX_COMPONENT_INDEX, igUnsignedCharList::getClassMeta(), swapped, 4);
  // The list is one of single bytes, so this is what makes its four entries two indices for each
  // of two vertices.
  indices->_componentSize = 2;
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 1);
  igPSPVertexStream* compiled = stream();
  EXPECT_FALSE(compiled->_softwareSkinning);
  // Bits 9 and 10 of the type are the weight format, 3 for floats. Bits 14 to 16 hold the number
  // of weights less one, so 1 means two weights.
  EXPECT_EQ((compiled->_type >> 9) & 3, 3u);
  EXPECT_EQ((compiled->_type >> 14) & 7, 1u);
  const float* first = reinterpret_cast<const float*>(compiled->_vbuffer + compiled->_offset[0]);
  EXPECT_EQ(first[0], 0.75f);
  EXPECT_EQ(first[1], 0.25f);
  const float* second = reinterpret_cast<const float*>(compiled->_vbuffer + compiled->_stride + compiled->_offset[0]);
  EXPECT_EQ(second[0], 0.5f);
  EXPECT_EQ(second[1], 0.0f);
  // The GE vertices hold the weights and their slots: the stream keeps no data.
  EXPECT_EQ(compiled->_vertexDataList->getCount(), 0);

  // Indices of matrices 0 and 3: the GE vertex has a slot for each of the
  // four matrices, and each weight goes to its own.
  array_->unprepare();
  const unsigned char apart[4] = {0, 3, 3, 0};
  // The indices are changed in place after the unprepare; a stream that was still configured would
  // not notice the new values.
  std::memcpy(indices->_data->getData(), apart, 4);
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 1);
  // The highest index decides the number of slots: index 3 needs four, stored as 3.
  EXPECT_EQ((compiled->_type >> 14) & 7, 3u);
  // Weight 0.25 of vertex 0 goes to slot 0 and 0.75 to slot 3, while vertex 1 has 0.5 in slot 3
  // and its zero weight in slot 0. Slots that no index names must be written as zero, or leftover
  // bytes would blend in other matrices.
  for (unsigned int v = 0; v < 2; ++v) {
    float slots[4];
    std::memcpy(slots, compiled->_vbuffer + v * compiled->_stride + compiled->_offset[0], sizeof slots);
    EXPECT_EQ(slots[0], v == 0 ? 0.25f : 0.0f) << v;
    EXPECT_EQ(slots[1], 0.0f) << v;
    EXPECT_EQ(slots[2], 0.0f) << v;
    EXPECT_EQ(slots[3], v == 0 ? 0.75f : 0.5f) << v;
  }

  // An index of blend matrix 9 leaves the weights to the processor.
  array_->unprepare();
  // This is the second index of vertex 1, whose weight is 0. The GE has eight blend matrices, 0 to
  // 7, and an index beyond them sends the whole stream to software skinning even when its weight
  // has no effect.
  static_cast<unsigned char*>(indices->_data->getData())[3] = 9;
  // Starts from read access so that the check below can tell that the compile itself raised the
  // mode to reading and writing.
  compiled->_accessMode = IG_VERTEX_ACCESS_READ;
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 1);
  EXPECT_TRUE(compiled->_softwareSkinning);
  // With software skinning the GE vertex carries no weights at all, so their format bits are zero.
  EXPECT_EQ((compiled->_type >> 9) & 3, 0u);
  EXPECT_EQ(compiled->_accessMode, IG_VERTEX_ACCESS_READ_WRITE);
  // The stream keeps weights, indices and the undeformed positions the
  // processor skins from; positions of index 0 are the compiled ones.
  igVertexDataList* kept = compiled->_vertexDataList;
  EXPECT_EQ(kept->getCount(), 3);
  igVertexData* undeformed =
      igVertexArray2::findVertexDataInList(kept, IG_VERTEX_COMPONENT_POSITION, igPSPVertexStream::kUndeformedComponent);
  ASSERT_NE(undeformed, nullptr);
  // The undeformed entry shares the array's data rather than copying it. It is filed under a
  // component index of its own so that a search for position 0 does not take it for the compiled
  // positions.
  EXPECT_EQ(undeformed->_data, array_->findVertexData(IG_VERTEX_COMPONENT_POSITION, 0)->_data);
  EXPECT_EQ(igVertexArray2::findVertexDataInList(kept, IG_VERTEX_COMPONENT_POSITION, 0), nullptr);
  EXPECT_NE(igVertexArray2::findVertexDataInList(kept, IG_VERTEX_COMPONENT_WEIGHT, 0), nullptr);
  EXPECT_NE(igVertexArray2::findVertexDataInList(kept, IG_VERTEX_COMPONENT_INDEX, 0), nullptr);
  igVertexDataAccess access;
  EXPECT_EQ(array_->lockComponent(access), 3);
  // A lock of positions reaches the compiled vertices in the buffer, not the undeformed source
  // that the stream keeps beside them.
  EXPECT_EQ(access._data, compiled->_vbuffer + compiled->_offset[4]);
  array_->unlockComponent(access);
  // The array's own data keep their index: it compiles again.
  array_->unprepare();
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 1);
  EXPECT_TRUE(compiled->_softwareSkinning);
}

// Has no array of its own, because the test must release its array midway and then look at the
// log.
class PSPVertexStreamWithContext : public testing::RecordingContextFixture {};

TEST_F(PSPVertexStreamWithContext, AResetDestroysTheStreamsRenderList) {
  auto* array = static_cast<igPSPVertexArray2*>(igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  addVertexData(array, IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), positions, 3);
  ASSERT_EQ(array->prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, context_), 1);
  // Unbinds the array from the context, so that the release at the end is not held up by a
  // reference there. The log is cleared afterwards to leave out the calls made so far.
  context_->setVertexArray2(nullptr, 0);
  RecordingVisualContext::clearAll();
  auto* compiled = static_cast<igPSPVertexStream*>(array->_vertexStream);
  // Set by hand to stand for a recorded list; -1 means there is none.
  compiled->_renderListHandle = 7;
  array->unprepare();
  EXPECT_EQ(RecordingVisualContext::log(), (std::vector<std::string>{"destroyRenderList(7)"}));
  EXPECT_EQ(compiled->_renderListHandle, -1);
  // Without a render list nothing is destroyed.
  RecordingVisualContext::clearAll();
  // The reset above put the handle back to -1, so destroying the array must not destroy the same
  // list a second time.
  array->release();
  EXPECT_TRUE(RecordingVisualContext::log().empty());
}

TEST_F(PSPVertexStream, ShortComponentsAreCopiedOnlyAsFarAsTheirDataReaches) {
  // 16-bit positions with one short a vertex: the GE vertex takes three.
  const short positions[3] = {7, 8, 9};
  const unsigned short colours[2] = {0x1234, 0x5678};
  // Three shorts count as three vertices of one component each, so x is 7, 8 and 9 while y and z
  // have no source.
  igVertexData* position = addData(IG_VERTEX_COMPONENT_POSITION, igShortList::getClassMeta(), positions, 3);
  (void)position;
  igVertexData* colour = addData(IG_VERTEX_COMPONENT_COLOR, igUnsignedShortList::getClassMeta(), colours, 2);
  // The user id of colour data names its texture format, which the compile turns into the 4444
  // colour code in the type's bits 2 to 4, checked as 0x18 below.
  colour->_userID = IG_GFX_TEXTURE_FORMAT_RGBA_4444_16;
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 1);
  igPSPVertexStream* compiled = stream();
  EXPECT_EQ(compiled->_vertexCount, 3u);
  EXPECT_EQ(compiled->_type & 0x1Cu, 0x18u);
  EXPECT_EQ((compiled->_type >> 7) & 3, 2u);
  const unsigned char* last = compiled->_vbuffer + 2 * compiled->_stride;
  // y and the colour below start nonzero, so the zeros expected prove that the buffer was cleared
  // where the source data ran out and was not filled from beyond its end.
  short x = 0, y = 1;
  std::memcpy(&x, last + compiled->_offset[4], 2);
  std::memcpy(&y, last + compiled->_offset[4] + 2, 2);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 0);
  unsigned short third = 1;
  std::memcpy(&third, last + compiled->_offset[2], 2);
  EXPECT_EQ(third, 0);  // two colours for three vertices
}

TEST_F(PSPVertexStream, DequantisationIsNeededForPackedNonFloatPositionsOrScaledData) {
  auto* loose = static_cast<igPSPVertexStream*>(igMetaObject::createInstance(igVertexStream::getClassMeta()));
  auto* list = static_cast<igVertexDataList*>(igMetaObject::createInstance(igVertexDataList::getClassMeta()));
  // The list's creation reference is left to the stream, so the test releases the stream and not
  // the list.
  loose->_vertexDataList = list;
  EXPECT_FALSE(loose->hasDequantisation());
  // A pre-packed block of 100 vertices: float positions need none, 16-bit ones do.
  std::vector<uint32_t> block(12 + 100 * 3, 0);
  block[0] = 100;
  // All scales in this block are zero, yet float positions answer no: for a packed block the
  // position format decides. The next change of the type word to 2, 16-bit positions, turns the
  // answer to yes.
  block[1] = 3u << 7;
  auto* words = static_cast<igDataList*>(igMetaObject::createInstance(igUnsignedIntList::getClassMeta()));
  words->setCount(static_cast<int>(block.size()), 4);
  std::memcpy(words->getData(), block.data(), block.size() * 4);
  auto* packed = static_cast<igVertexData*>(igMetaObject::createInstance(igVertexData::getClassMeta()));
  packed->_componentType = IG_VERTEX_COMPONENT_STREAM_PSP;
  // As with the list above, the test does not release the words itself; their reference stays with
  // the vertex data.
  packed->_data = words;
  list->append(packed);
  EXPECT_FALSE(loose->hasDequantisation());
  static_cast<uint32_t*>(words->getData())[1] = 2u << 7;
  EXPECT_TRUE(loose->hasDequantisation());
  // The list gives up its reference first, and the test's own release then lets the block go, so
  // the position data below is judged alone.
  list->removeLast();
  packed->release();
  // Position data: by its fraction scale and offset.
  auto* position = static_cast<igVertexData*>(igMetaObject::createInstance(igVertexData::getClassMeta()));
  position->_componentType = IG_VERTEX_COMPONENT_POSITION;
  list->append(position);
  EXPECT_FALSE(loose->hasDequantisation());
  // An offset in a single axis is enough, even with the scale left at its default.
  position->_componentFractionOffset.y = 0.5f;
  EXPECT_TRUE(loose->hasDequantisation());
  position->release();
  loose->release();

  // A configured stream: by its position matrix.
  addQuad();
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 1);
  EXPECT_FALSE(stream()->hasDequantisation());
  array_->unprepare();
  // The matrix is built when the stream compiles, so the scale is changed between an unprepare and
  // a new prepare; changing it on a configured stream would not build one.
  array_->findVertexData(IG_VERTEX_COMPONENT_POSITION, 0)->_componentFractionScale.x = 4;
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 1);
  EXPECT_TRUE(stream()->hasDequantisation());
}

TEST_F(PSPVertexStream, CopiesOfACompiledStreamAreUncompiledAndShareNoBlocks) {
  addQuad();
  // A scale other than one makes the compile build a position matrix, which gives the copies a
  // second owned block that they could wrongly share.
  array_->findVertexData(IG_VERTEX_COMPONENT_POSITION, 0)->_componentFractionScale.x = 4;
  ASSERT_EQ(array_->prepare(IG_GFX_DRAW_POINTS, 0, nullptr, context_), 1);
  ASSERT_NE(stream()->_vertScaleOffsetMatrix, nullptr);
  for (int mode : {0, 1}) {
    auto* copy = static_cast<igPSPVertexStream*>(stream()->createCopyInPool(nullptr, mode));
    ASSERT_NE(copy, nullptr) << mode;
    EXPECT_FALSE(copy->_isConfigured) << mode;
    EXPECT_EQ(copy->_vbuffer, nullptr) << mode;
    EXPECT_EQ(copy->getStream(), nullptr) << mode;
    EXPECT_EQ(copy->_vertScaleOffsetMatrix, nullptr) << mode;
    // If a copy still pointed to the source's buffer or matrix, this release would free them under
    // the source. The lock after the loop checks that the source still works.
    copy->release();
  }
  // The source keeps what it compiled.
  igVertexDataAccess access;
  access._componentType = IG_VERTEX_COMPONENT_COLOR;
  EXPECT_EQ(array_->lockComponent(access), 1);
  EXPECT_TRUE(stream()->_isConfigured);
  EXPECT_NE(stream()->_vbuffer, nullptr);
}

TEST_F(PSPVertexStream, AReadBufferSmallerThanItsVerticesIsDroppedAndFileMatricesAreNotKept) {
  auto* read = static_cast<igPSPVertexStream*>(igMetaObject::createInstance(igVertexStream::getClassMeta()));
  // Taken from the stream's own pool, because the stream frees its buffer when it is released. The
  // 24 bytes hold exactly two vertices of 12.
  read->_vbuffer = static_cast<unsigned char*>(read->poolMalloc(24));
  read->_stride = 12;
  read->_vertexCount = 2;
  float kept[16] = {};
  // Points at an array on the stack, so userPostRead has to drop the pointer without freeing it,
  // and leaving it set would expose the release below to memory it does not own.
  read->_vertScaleOffsetMatrix = reinterpret_cast<Math::igMatrix44f*>(kept);
  read->userPostRead();
  EXPECT_EQ(read->_vertexCount, 2u);
  EXPECT_EQ(read->_vertScaleOffsetMatrix, nullptr);
  // Three vertices need 3 * 12 = 36 bytes, more than the 24 allocated, so the count falls to 0 and
  // nothing can read past the end.
  read->_vertexCount = 3;
  read->userPostRead();
  EXPECT_EQ(read->_vertexCount, 0u);
  read->release();
}

// The parameter says whether the file is written in swapped byte order.
class PSPVertexArray2IGB : public testing::RecordingContextFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PSPVertexArray2IGB, AnArrayTravelsAsAVertexArray2WithItsDataAndPreparesAgain) {
  auto* array = static_cast<igPSPVertexArray2*>(igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  const float positions[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const uint32_t colours[3] = {0x11223344, 0x55667788, 0x99AABBCC};
  igVertexData* position =
      addVertexData(array, IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), positions, 3);
  // Values unlike the defaults, with each axis different, so that a field lost or mixed up on the
  // way through the file is noticed.
  position->_componentFractionScale = Math::igVec4f(2, 3, 4, 5);
  position->_userID = 42;
  addVertexData(array, IG_VERTEX_COMPONENT_COLOR, igUnsignedIntList::getClassMeta(), colours, 3);
  ASSERT_EQ(array->prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, context_), 1);
  context_->setVertexArray2(nullptr, 0);

  int written = 0;
  const std::string bytes = igbgen::writeObjectBytes(array, "array", GetParam(), &written);
  EXPECT_GT(written, 0);
  // Files name the platform-independent class. Writing the console's class name would tie the file
  // to this platform; the reader turns the base class into the console's again, as the check of
  // getMeta below shows.
  EXPECT_EQ(bytes.find("igPSPVertexArray2"), std::string::npos);
  int result = 0;
  igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "array.igb", &result);
  ASSERT_NE(directory, nullptr);
  ASSERT_GE(result, 0);
  igPSPVertexArray2* back = nullptr;
  for (int i = 0; i < directory->getEntryCount() && !back; ++i) {
    // Entries of other kinds need not refer to an object, so they are skipped before the cast to
    // igObject. The search stops at the first vertex array that is not the one written.
    if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* read = static_cast<igObject*>(directory->getRef(i));
    if (read && read != array && read->isOfType(igVertexArray2::getClassMeta()))
      back = static_cast<igPSPVertexArray2*>(read);
  }
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getMeta(), igPSPVertexArray2::getClassMeta());
  EXPECT_EQ(back->_internalBuffer, nullptr);
  ASSERT_EQ(back->_objList->getCount(), 2);
  EXPECT_EQ(back->getVertexCount(0), 3u);
  igVertexData* readPosition = back->findVertexData(IG_VERTEX_COMPONENT_POSITION, 0);
  ASSERT_NE(readPosition, nullptr);
  EXPECT_EQ(readPosition->_userID, 42);
  EXPECT_EQ(readPosition->_componentFractionScale.w, 5.0f);
  EXPECT_EQ(std::memcmp(readPosition->_data->getData(), positions, sizeof positions), 0);
  igVertexData* readColour = back->findVertexData(IG_VERTEX_COMPONENT_COLOR, 0);
  ASSERT_NE(readColour, nullptr);
  EXPECT_EQ(std::memcmp(readColour->_data->getData(), colours, sizeof colours), 0);
  // The stream was written unconfigured and compiles again.
  ASSERT_NE(back->_vertexStream, nullptr);
  EXPECT_FALSE(back->_vertexStream->_isConfigured);
  EXPECT_EQ(back->prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, context_), 1);
  // Unbound again so that the context does not hold the array when its directory is released.
  // After that release back and compiled must not be used.
  context_->setVertexArray2(nullptr, 0);
  auto* compiled = static_cast<igPSPVertexStream*>(back->_vertexStream);
  EXPECT_EQ(compiled->_vertexCount, 3u);
  EXPECT_EQ(std::memcmp(compiled->_vbuffer + compiled->_offset[4], positions, 12), 0);
  igbgen::releaseReadDirectory(directory);
  array->release();
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, PSPVertexArray2IGB, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Swapped" : "Native"; });

class PSPVertexStreamOnTheGE : public testing::PSPContextFixture {};

TEST_F(PSPVertexStreamOnTheGE, ARunOfStripsIsCompiledOnlyForAContextAndBindsItsLengthsThere) {
  auto* array = static_cast<igPSPVertexArray2*>(igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  const std::vector<float> positions(36, 0.0f);
  addVertexData(array, IG_VERTEX_COMPONENT_POSITION, Math::igVec3fList::getClassMeta(), positions.data(), 12);
  igPrimLengthArray* lengths = strips({4, 4, 4});
  // Without a context the prepare fails before it makes a stream or binds anything.
  EXPECT_EQ(array->prepare(IG_GFX_DRAW_TRIANGLE_STRIP, 0, lengths, nullptr), 0);
  EXPECT_EQ(array->_vertexStream, nullptr);
  EXPECT_EQ(context->getStripLengthArray(), nullptr);
  ASSERT_EQ(array->prepare(IG_GFX_DRAW_TRIANGLE_STRIP, 0, lengths, context), 1);
  // A successful prepare also binds the array and its lengths to the context. Both are unbound at
  // the end of the test, before its own references are released.
  EXPECT_EQ(context->getVertexArray2(0), array);
  EXPECT_EQ(context->getStripLengthArray(), lengths);
  context->setVertexArray2(nullptr, 0);
  context->setStripLengthArray(nullptr);
  lengths->release();
  array->release();
}

// Four sprites in a row drawn four times, each run moved down, over a ring of
// `rings` vertex arrays: the screen shown.
std::vector<uint8_t> fourRunsOfSprites(igPSPVisualContext* context, int rings) {
  // Adopt takes over the creation reference without adding one, so the sprites are freed when the
  // pointer leaves scope. That is why the frame below unbinds them at its end.
  Core::igSmartPointer<igPSPSpriteArray2> sprites;
  sprites.adopt(igPSPSpriteArray2::instantiateFromPool(nullptr));
  using testing::addSpriteData;
  addSpriteData<Math::igVec3fList>(sprites.get(), IG_VERTEX_COMPONENT_POSITION, 0,
                                   std::vector<Math::igVec3f>{{-3, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  addSpriteData<igUnsignedIntList>(sprites.get(), IG_VERTEX_COMPONENT_COLOR, 0,
                                   std::vector<unsigned int>{0xFF3030F0u, 0xFF30F030u, 0xFFF03030u, 0xFFF0F0F0u});
  addSpriteData<Math::igVec2fList>(sprites.get(), IG_VERTEX_COMPONENT_SIZE, 0,
                                   std::vector<Math::igVec2f>(4, {0.5f, 0.3f}));
  // The ring size decides how soon a vertex array is used again: run r writes array r % rings, so
  // with three the run numbered 3 returns to array 0.
  EXPECT_EQ(sprites->configure(0, rings, context), 1);
  return testing::shownFrame(context, [&] {
    context->setClearColorPacked(0xFF000000u);
    context->clear(3);
    Math::igMatrix44f projection, view;
    Math::igMatrix44f::makePerspective(projection, -1.0f, 1.0f, 480.0f / 272.0f, 0.5f, 100.0f);
    Math::igMatrix44f::makeLookAt(view, Math::igVec3f(0, 0, 10), Math::igVec3f(0, 0, 0), Math::igVec3f(0, 1, 0));
    context->setMatrix(igPSPVisualContext::kMatrixStackProjection, projection);
    context->setSpriteArray(sprites.get());
    // The runs sit at y = 3, 1, -1 and -3. Because they do not cover one another, damage to the
    // vertices of an early run stays visible in the finished frame. Each run starts from the
    // unmoved view, so the shifts do not add up.
    for (int run = 0; run < 4; ++run) {
      Math::igMatrix44f moved = view;
      Math::igMatrix44f::postTranslate(moved, Math::igVec3f(0, 3.0f - 2.0f * static_cast<float>(run), 0));
      context->setMatrix(igPSPVisualContext::kMatrixStackModelView, moved);
      context->drawSprites(0, 4);
    }
    context->setSpriteArray(nullptr);
  });
}

// Both frames must match byte for byte. A lock that came back before the GE had read the first
// run's vertices would let the fourth run overwrite them, and the first run would then be drawn
// from the wrong data.
TEST_F(PSPVertexStreamOnTheGE, ALockWaitsForTheGEToDrawTheRunThatLastUsedTheArray) {
  // Four arrays for four runs: none is written twice in the frame.
  const std::vector<uint8_t> apart = fourRunsOfSprites(context, 4);
  int lit = 0;
  for (uint8_t channel : apart) lit += channel != 0;
  // Two empty frames would also be equal, so the comparison below means something only if this one
  // has content.
  EXPECT_GT(lit, 0);
  // Three: the fourth run rewrites the first run's array once the GE has drawn it.
  EXPECT_EQ(fourRunsOfSprites(context, 3), apart);
}

}  // namespace
}  // namespace Gap::Gfx
