// The component helpers of stream-based vertex arrays: the format their data
// describe, components read and written in whatever typed list holds them,
// and the copy of a vertex of an igVertexArray1_1 into a vertex array 2.
#include "engine/gfx/geometry/igVertexArray2Helper.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathLists.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;
using Math::igVec2f;
using Math::igVec3f;

// Exercises the component helpers over vertex data built by hand, then copies whole vertices
// between the two kinds of vertex array. The add method puts a zeroed typed list into the array's
// _objList, a helper call finds the data there by type and index, and element reads the raw list
// to see what was written. Tests that try several list classes empty _objList in between, so that
// a lookup meets the new data. The derived fixture fills a source and matching targets, and
// expectSameVertices compares them after copyVertex or prepare.
class VertexArray2Helper : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    array = igVertexArray2::instantiateFromPool(nullptr);
    ASSERT_NE(array, nullptr);
  }
  void TearDown() override { igObject::releaseIfSet(array); }

  // Adds vertex data of the type and index held in a new list of class List
  // with `count` elements, `componentSize` scalars per vertex.
  template <class List>
  igVertexData* add(IG_VERTEX_COMPONENT_TYPE type, unsigned int index, int count, unsigned int componentSize = 1) {
    List* list = List::instantiateFromPool(nullptr);
    list->setCount(count, List::kElementSize);
    // Zeroed so that the tests can tell an element that was written from one that was left alone.
    std::memset(list->getData(), 0, static_cast<size_t>(count) * List::kElementSize);
    igVertexData* data = igVertexData::instantiateFromPool(nullptr);
    data->_data = list;  // the field takes the creation's count
    data->_componentType = type;
    data->_componentIndex = index;
    data->_componentSize = componentSize;
    // Cleared so that a later check of _dirty shows the effect of the helper call.
    data->_dirty = false;
    array->_objList->append(data);
    // The array's list keeps the data alive from here on. The returned pointer carries no
    // reference, so it must not be used once _objList has been emptied.
    data->release();
    return data;
  }
  template <class T>
  static T element(igVertexData* data, int i) {
    // The index counts values of T, not list elements: in an igVec3fList, float 7 is the y of
    // vertex 2. Reading by copy lets T differ from the list's element class.
    T value;
    std::memcpy(&value, static_cast<char*>(data->_data->getData()) + i * sizeof(T), sizeof(T));
    return value;
  }
  igVertexFormat format() {
    igVertexFormat result;
    // Starts with every bit set, so the function has to write the whole value: for an empty array
    // the result must be exactly 0.
    result._value = 0xFFFFFFFF;
    igVertexArray2Helper::computeVertexFormat(array, &result);
    return result;
  }

  igVertexArray2* array = nullptr;
};

TEST_F(VertexArray2Helper, TheFormatNamesTheComponentsPresent) {
  EXPECT_EQ(format()._value, 0u);
  add<Math::igVec3fList>(IG_VERTEX_COMPONENT_POSITION, 0, 4);
  add<Math::igVec3fList>(IG_VERTEX_COMPONENT_NORMAL, 0, 4);
  add<igUnsignedIntList>(IG_VERTEX_COMPONENT_COLOR, 0, 4);
  add<Math::igVec3fList>(IG_VERTEX_COMPONENT_BINORMAL, 0, 4);
  add<Math::igVec3fList>(IG_VERTEX_COMPONENT_TANGENT, 0, 4);
  // Size data has no bit in the expected format below, so adding it must change nothing.
  add<igFloatList>(IG_VERTEX_COMPONENT_SIZE, 0, 4);
  EXPECT_EQ(format()._value, igVertexFormat::kPositions | igVertexFormat::kNormals | igVertexFormat::kColors |
                                 igVertexFormat::kBinormals | igVertexFormat::kTangents);
}

// Texture sets count from index 0 up to the first one missing.
TEST_F(VertexArray2Helper, TextureSetsZeroOneAndThreeCountTwo) {
  // Set 2 is missing, so the count stops there and set 3 is not counted although its data exist.
  for (unsigned int set : {0u, 1u, 3u}) add<Math::igVec2fList>(IG_VERTEX_COMPONENT_TEXCOORD, set, 4);
  EXPECT_EQ(format().getTextureSetCount(), 2u);
}

TEST_F(VertexArray2Helper, WeightAndIndexCountsFollowTheListClass) {
  struct Case {
    const char* name;
    // A pointer to one instantiation of add, which lets a table row choose the list class at run
    // time.
    igVertexData* (VertexArray2Helper::*add)(IG_VERTEX_COMPONENT_TYPE, unsigned int, int, unsigned int);
    IG_VERTEX_COMPONENT_TYPE type;
    unsigned int componentSize;
    unsigned int weights;
    unsigned int indices;
  };
  // Lists of single values take the count from _componentSize, so 3 floats per vertex give 3
  // weights. Vector lists use their own width and ignore the size: the igVec4fList row passes 7
  // and gets 4. A list class that is not accepted, such as igIntList for weights or igCharList for
  // indices, counts 0.
  const Case cases[] = {
      {"float", &VertexArray2Helper::add<igFloatList>, IG_VERTEX_COMPONENT_WEIGHT, 3, 3, 0},
      {"short", &VertexArray2Helper::add<igShortList>, IG_VERTEX_COMPONENT_WEIGHT, 2, 2, 0},
      {"vec4f", &VertexArray2Helper::add<Math::igVec4fList>, IG_VERTEX_COMPONENT_WEIGHT, 7, 4, 0},
      {"vec2f", &VertexArray2Helper::add<Math::igVec2fList>, IG_VERTEX_COMPONENT_WEIGHT, 1, 2, 0},
      {"int", &VertexArray2Helper::add<igIntList>, IG_VERTEX_COMPONENT_WEIGHT, 3, 0, 0},
      {"uchar", &VertexArray2Helper::add<igUnsignedCharList>, IG_VERTEX_COMPONENT_INDEX, 2, 0, 2},
      {"vec3uc", &VertexArray2Helper::add<Math::igVec3ucList>, IG_VERTEX_COMPONENT_INDEX, 1, 0, 3},
      {"vec4uc", &VertexArray2Helper::add<Math::igVec4ucList>, IG_VERTEX_COMPONENT_INDEX, 1, 0, 4},
      {"char", &VertexArray2Helper::add<igCharList>, IG_VERTEX_COMPONENT_INDEX, 2, 0, 0},
  };
  for (const Case& test : cases) {
    // Removes the previous row's data, which would otherwise still be there for the lookup to
    // find.
    array->_objList->setCount(0);
    (this->*test.add)(test.type, 0, 8, test.componentSize);
    EXPECT_EQ(igVertexArray2Helper::getBlendWeightCount(array), test.weights) << test.name;
    EXPECT_EQ(igVertexArray2Helper::getBlendIndexCount(array), test.indices) << test.name;
    // The computed format has to carry the same two counts as the direct queries.
    EXPECT_EQ(format().getWeightCount(), test.weights) << test.name;
    EXPECT_EQ(format().getIndexCount(), test.indices) << test.name;
  }
}

TEST_F(VertexArray2Helper, WeightTwoOfVertexFiveInAFloatListOfSizeThreeIsElementSeventeen) {
  // 18 floats at 3 per vertex make 6 vertices, 0 to 5. Weight 2 of vertex 5 is element 5 * 3 + 2 =
  // 17, the last one.
  igVertexData* weights = add<igFloatList>(IG_VERTEX_COMPONENT_WEIGHT, 0, 18, 3);
  igVertexArray2Helper::setBlendWeight(array, 2, 5, 0.75f);
  EXPECT_EQ(element<float>(weights, 17), 0.75f);
  EXPECT_EQ(igVertexArray2Helper::getBlendWeight(array, 2, 5), 0.75f);
  EXPECT_TRUE(weights->_dirty);
  // Outside the list or the vertex's weights: not written, read as 0.
  igVertexArray2Helper::setBlendWeight(array, 0, 6, 1.0f);
  // Weight 3 of vertex 4 would be element 4 * 3 + 3 = 15, which lies inside the list but is weight
  // 0 of vertex 5. A check against the list's end alone would let this write through.
  igVertexArray2Helper::setBlendWeight(array, 3, 4, 1.0f);
  EXPECT_EQ(element<float>(weights, 15), 0.0f);
  EXPECT_EQ(igVertexArray2Helper::getBlendWeight(array, 0, 6), 0.0f);

  array->_objList->setCount(0);
  igVertexData* vectors = add<Math::igVec3fList>(IG_VERTEX_COMPONENT_WEIGHT, 0, 4);
  igVertexArray2Helper::setBlendWeight(array, 1, 2, 0.5f);
  // An igVec3fList has three weights per vertex whatever the component size, here 1, so weight 1
  // of vertex 2 is float 7.
  EXPECT_EQ(element<float>(vectors, 2 * 3 + 1), 0.5f);
  // Integer lists are neither read nor written.
  array->_objList->setCount(0);
  // Shorts are counted as weights by getBlendWeightCount, yet the accessors for single weights do
  // not convert them.
  igVertexData* shorts = add<igShortList>(IG_VERTEX_COMPONENT_WEIGHT, 0, 8, 2);
  igVertexArray2Helper::setBlendWeight(array, 0, 0, 1.0f);
  EXPECT_EQ(element<short>(shorts, 0), 0);
  EXPECT_EQ(igVertexArray2Helper::getBlendWeight(array, 0, 0), 0.0f);
}

TEST_F(VertexArray2Helper, BlendIndicesByListClass) {
  igVertexData* bytes = add<igUnsignedCharList>(IG_VERTEX_COMPONENT_INDEX, 0, 8, 2);
  // With two indices per vertex, index 1 of vertex 3 is byte 3 * 2 + 1 = 7, the last of the eight.
  igVertexArray2Helper::setBlendIndex(array, 1, 3, 9);
  EXPECT_EQ(element<unsigned char>(bytes, 7), 9);
  EXPECT_EQ(igVertexArray2Helper::getBlendIndex(array, 1, 3), 9);
  igVertexArray2Helper::setBlendIndex(array, 0, 4, 9);  // element 8: outside
  array->_objList->setCount(0);
  igVertexData* vectors = add<Math::igVec4ucList>(IG_VERTEX_COMPONENT_INDEX, 0, 3);
  // Four bytes per vertex put index 3 of vertex 2 at byte 2 * 4 + 3 = 11, again the last one.
  igVertexArray2Helper::setBlendIndex(array, 3, 2, 7);
  EXPECT_EQ(element<unsigned char>(vectors, 11), 7);
  EXPECT_EQ(igVertexArray2Helper::getBlendIndex(array, 3, 2), 7);
}

// A colour word goes into an igVec4ucList low byte first and comes back whole.
TEST_F(VertexArray2Helper, ColoursByListClass) {
  igVertexData* bytes = add<Math::igVec4ucList>(IG_VERTEX_COMPONENT_COLOR, 0, 2);
  igVertexArray2Helper::setColor(array, 1, 0x11223344u);
  // Vertex 1 covers bytes 4 to 7, which hold 44, 33, 22, 11 in hexadecimal, so the low byte of the
  // word comes first.
  EXPECT_EQ(element<unsigned char>(bytes, 4), 0x44);
  EXPECT_EQ(element<unsigned char>(bytes, 7), 0x11);
  EXPECT_EQ(igVertexArray2Helper::getColor(array, 1), 0x11223344u);
  array->_objList->setCount(0);
  igVertexData* words = add<igUnsignedIntList>(IG_VERTEX_COMPONENT_COLOR, 0, 2);
  igVertexArray2Helper::setColor(array, 0, 0xAABBCCDDu);
  EXPECT_EQ(element<unsigned int>(words, 0), 0xAABBCCDDu);
  EXPECT_EQ(igVertexArray2Helper::getColor(array, 0), 0xAABBCCDDu);
  array->_objList->setCount(0);
  add<igFloatList>(IG_VERTEX_COMPONENT_COLOR, 0, 2);
  // A float list is not accepted for colours, so the setter does nothing and the getter answers 0.
  igVertexArray2Helper::setColor(array, 0, 0xAABBCCDDu);
  EXPECT_EQ(igVertexArray2Helper::getColor(array, 0), 0u);
}

// Setters mark the data dirty and write only inside the list.
TEST_F(VertexArray2Helper, TriplesAndTextureCoordinatesWriteInsideTheList) {
  igVertexData* positions = add<Math::igVec3fList>(IG_VERTEX_COMPONENT_POSITION, 0, 3);
  igVertexData* texture = add<Math::igVec2fList>(IG_VERTEX_COMPONENT_TEXCOORD, 1, 3);
  igVertexArray2Helper::setPosition(array, 2, igVec3f(1, 2, 3));
  EXPECT_TRUE(positions->_dirty);
  // Float 7 is the y of vertex 2: 2 * 3 + 1.
  EXPECT_EQ(element<float>(positions, 7), 2.0f);
  EXPECT_EQ(igVertexArray2Helper::getPositionPointer(array, 2), static_cast<float*>(positions->_data->getData()) + 6);
  // The list has three positions, so vertex 3 lies just past its end and the setter must leave
  // memory alone.
  igVertexArray2Helper::setPosition(array, 3, igVec3f(9, 9, 9));
  // The arguments are the texture set and then the vertex: vertex 1 of set 1 starts 1 * 2 floats
  // into that set's list.
  EXPECT_EQ(igVertexArray2Helper::getTextureCoordPointer(array, 1, 1),
            static_cast<float*>(texture->_data->getData()) + 2);
  // No setter has touched this data yet, so asking for the pointer is what marked it dirty. The
  // caller may write through that pointer unseen.
  EXPECT_TRUE(texture->_dirty);
  igVertexArray2Helper::setTextureCoord(array, 1, 0, igVec2f{0.25f, 0.5f});
  EXPECT_EQ(element<float>(texture, 1), 0.5f);
  // Missing data: nothing is written, pointers are null.
  igVertexArray2Helper::setNormal(array, 0, igVec3f(1, 1, 1));
  EXPECT_EQ(igVertexArray2Helper::getNormalPointer(array, 0), nullptr);
}

TEST_F(VertexArray2Helper, PointSpriteSizesByListClass) {
  igVertexArray2Helper* helper = igVertexArray2Helper::instantiateFromPool(nullptr);
  helper->_vertexArray = array;
  // The helper needs a reference of its own next to the fixture's, because the helper and TearDown
  // each give one up.
  array->addRef();
  igVertexData* sizes = add<igFloatList>(IG_VERTEX_COMPONENT_SIZE, 0, 2);
  helper->setPointSpriteSize(1, 4.5f);
  EXPECT_EQ(element<float>(sizes, 1), 4.5f);
  EXPECT_EQ(helper->getPointSpriteSize(1), 4.5f);
  helper->setPointSpriteSize2(1, igVec2f{1, 2});  // not an igVec2fList
  EXPECT_EQ(element<float>(sizes, 1), 4.5f);
  array->_objList->setCount(0);
  igVertexData* pairs = add<Math::igVec2fList>(IG_VERTEX_COMPONENT_SIZE, 0, 2);
  helper->setPointSpriteSize2(0, igVec2f{1, 2});
  // Float 1 is the y of pair 0, which shows that both halves were written.
  EXPECT_EQ(element<float>(pairs, 1), 2.0f);
  igVec2f back{};
  helper->getPointSpriteSize2(0, &back);
  EXPECT_EQ(back.y, 2.0f);
  helper->release();
}

}  // namespace
}  // namespace Gap::Gfx

namespace Gap::Gfx {
namespace {

using namespace Core;
using Math::igVec2f;
using Math::igVec3f;

// A vertex of an igVertexArray1_1 (the platform's) copied component by
// component into a vertex array 2 whose data hold every selected component.
class VertexArray2Copy : public VertexArray2Helper {
 protected:
  // Four vertices, 0 to 3, let the fixture use quarters as values. Floats hold these exactly, so
  // the tests can compare with EXPECT_EQ instead of a tolerance.
  static constexpr unsigned int kVertices = 4;

  // One description serves three uses: it lays out the source, selects what copyVertex moves, and
  // is the format expected from prepare. It has two weights and one texture set but no blend
  // indices, and addTargets must stay in step with it.
  igVertexFormat sourceFormat() {
    igVertexFormat format;
    format._value = igVertexFormat::kPositions | igVertexFormat::kNormals | igVertexFormat::kColors |
                    igVertexFormat::kBinormals | igVertexFormat::kTangents;
    format.setWeightCount(2);
    format.setTextureSetCount(1);
    return format;
  }
  // Returns a filled source whose reference belongs to the caller, who must release it.
  igVertexArray1_1* makeSource() {
    auto* source = static_cast<igVertexArray1_1*>(igMetaObject::createInstance(igVertexArray1_1::getClassMeta()));
    const igVertexFormat format = sourceFormat();
    // A positive result means that the buffer was set up; the setters below need that.
    EXPECT_GT(source->configureFormat(&format, kVertices, 0), 0);
    for (unsigned int v = 0; v < kVertices; ++v) {
      // The values depend on the vertex number, and the vectors place it differently, so a copy
      // from a wrong vertex or component shows up.
      const float f = static_cast<float>(v);
      source->setPosition(v, igVec3f(f, f + 0.5f, -f));
      source->setNormal(v, igVec3f(0, f, 1));
      source->setBinormal(v, igVec3f(1, 0, f));
      source->setTangent(v, igVec3f(f, 1, 0));
      source->setColor(v, 0x10203040u + v);
      source->setBlendWeight(0, v, 0.25f * f);
      // The two weights of a vertex add up to 1: vertex 3 gets 0.75 and 0.25.
      source->setBlendWeight(1, v, 1 - 0.25f * f);
      source->setTextureCoord(0, v, igVec2f{f / 4, 1 - f / 4});
    }
    return source;
  }
  // Works on whatever the array field points to at the time, so a test can swap the array and call
  // this again for the new one.
  void addTargets() {
    add<Math::igVec3fList>(IG_VERTEX_COMPONENT_POSITION, 0, kVertices);
    add<Math::igVec3fList>(IG_VERTEX_COMPONENT_NORMAL, 0, kVertices);
    add<Math::igVec3fList>(IG_VERTEX_COMPONENT_BINORMAL, 0, kVertices);
    add<Math::igVec3fList>(IG_VERTEX_COMPONENT_TANGENT, 0, kVertices);
    add<Math::igVec4ucList>(IG_VERTEX_COMPONENT_COLOR, 0, kVertices);
    // One igVec2f per vertex holds the two weights that sourceFormat asks for.
    add<Math::igVec2fList>(IG_VERTEX_COMPONENT_WEIGHT, 0, kVertices);
    add<Math::igVec2fList>(IG_VERTEX_COMPONENT_TEXCOORD, 0, kVertices);
  }
  static void expectTriple(const float* copied, const igVec3f& expected) {
    // A missing component gives a null pointer. The assertion ends this function before the reads
    // below, while the caller goes on to the next component.
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied[0], expected.x);
    EXPECT_EQ(copied[1], expected.y);
    EXPECT_EQ(copied[2], expected.z);
  }
  // Every selected component of vertex v of the source equals vertex v of the array.
  void expectSameVertices(igVertexArray1_1* source) {
    for (unsigned int v = 0; v < kVertices; ++v) {
      // Adds the vertex number to failure messages, including those from expectTriple.
      SCOPED_TRACE(v);
      igVec3f triple{};
      source->getPosition(v, &triple);
      expectTriple(igVertexArray2Helper::getPositionPointer(array, v), triple);
      source->getNormal(v, &triple);
      expectTriple(igVertexArray2Helper::getNormalPointer(array, v), triple);
      source->getBinormal(v, &triple);
      expectTriple(igVertexArray2Helper::getBinormalPointer(array, v), triple);
      source->getTangent(v, &triple);
      expectTriple(igVertexArray2Helper::getTangentPointer(array, v), triple);
      // The two arrays may store colours in different layouts, so they are compared as whole words
      // through their getters.
      EXPECT_EQ(igVertexArray2Helper::getColor(array, v), source->getColor(v));
      for (unsigned int w = 0; w < 2; ++w)
        EXPECT_EQ(igVertexArray2Helper::getBlendWeight(array, w, v), source->getBlendWeight(w, v));
      igVec2f coord{};
      source->getTextureCoord(0, v, &coord);
      const float* copied = igVertexArray2Helper::getTextureCoordPointer(array, 0, v);
      EXPECT_EQ(copied[0], coord.x);
      EXPECT_EQ(copied[1], coord.y);
    }
  }
};

TEST_F(VertexArray2Copy, CopyVertexCopiesEverySelectedComponent) {
  igVertexArray1_1* source = makeSource();
  addTargets();
  igVertexArray2Helper* helper = igVertexArray2Helper::instantiateFromPool(nullptr);
  helper->_vertexArray = array;
  array->addRef();
  const igVertexFormat selection = sourceFormat();
  // The first number is the vertex read from the source and the second the vertex written in the
  // array.
  for (unsigned int v = 0; v < kVertices; ++v) helper->copyVertex(source, v, v, &selection);
  expectSameVertices(source);
  // Only the selected components move.
  igVertexFormat positionsOnly;
  positionsOnly._value = igVertexFormat::kPositions;
  // A normal that the source does not contain: source vertex 2 has (0, 2, 1), so an unwanted copy
  // would turn the 7 into 0.
  igVertexArray2Helper::setNormal(array, 1, igVec3f(7, 7, 7));
  // Copies source vertex 2 over vertex 1. The position's x changes from 1 to 2, while the normal
  // must keep its 7.
  helper->copyVertex(source, 2, 1, &positionsOnly);
  EXPECT_EQ(igVertexArray2Helper::getPositionPointer(array, 1)[0], 2.0f);
  EXPECT_EQ(igVertexArray2Helper::getNormalPointer(array, 1)[0], 7.0f);
  helper->release();
  source->release();
}

}  // namespace
}  // namespace Gap::Gfx

namespace Gap::Gfx {
namespace {

// Through the igVertexArray1_1 that prepare builds and back with copyVertex,
// every component of every vertex arrives unchanged.
TEST_F(VertexArray2Copy, PrepareThenCopyVertexGivesTheSameVertices) {
  addTargets();
  for (unsigned int v = 0; v < kVertices; ++v) {
    const float f = static_cast<float>(v);
    igVertexArray2Helper::setPosition(array, v, igVec3f(f, 2 * f, 3 * f));
    igVertexArray2Helper::setNormal(array, v, igVec3f(0, 0, f));
    igVertexArray2Helper::setBinormal(array, v, igVec3f(f, 0, 0));
    igVertexArray2Helper::setTangent(array, v, igVec3f(0, f, 0));
    igVertexArray2Helper::setColor(array, v, 0x80402010u + v);
    igVertexArray2Helper::setBlendWeight(array, 0, v, 0.25f);
    igVertexArray2Helper::setBlendWeight(array, 1, v, 0.75f);
    igVertexArray2Helper::setTextureCoord(array, 0, v, igVec2f{f, -f});
  }
  // The qualified name calls igVertexArray2's own prepare directly, even if the created object
  // belongs to a derived class that overrides it.
  ASSERT_EQ(array->igVertexArray2::prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, nullptr), 1);
  ASSERT_NE(array->_internalBuffer, nullptr);
  // Confirms the class before the unchecked static_cast below.
  ASSERT_TRUE(array->_internalBuffer->isOfType(igVertexArray1_1::getClassMeta()));
  auto* copy = static_cast<igVertexArray1_1*>(array->_internalBuffer);
  // Taken before unprepare, so the buffer stays alive for the comparison even when the array lets
  // go of it.
  copy->addRef();
  array->igVertexArray2::unprepare();
  ASSERT_EQ(copy->_numVerts, kVertices);
  // Prepare works the format out from the data alone, and it must match sourceFormat down to the
  // two weights and the one texture set.
  EXPECT_EQ(copy->getVertexFormat()->_value, sourceFormat()._value);
  expectSameVertices(copy);

  // Back into fresh data of a second array.
  igVertexArray2* original = array;
  array = igVertexArray2::instantiateFromPool(nullptr);
  addTargets();
  igVertexArray2Helper* helper = igVertexArray2Helper::instantiateFromPool(nullptr);
  helper->_vertexArray = array;
  array->addRef();
  // The selection is the buffer's own format, so all that prepare stored is copied back.
  for (unsigned int v = 0; v < kVertices; ++v) helper->copyVertex(copy, v, v, copy->getVertexFormat());
  for (unsigned int v = 0; v < kVertices; ++v) {
    SCOPED_TRACE(v);
    // Twelve bytes are the three floats of one vertex. Comparing bytes demands the same bit
    // pattern, which is stricter than comparing values.
    EXPECT_EQ(std::memcmp(igVertexArray2Helper::getPositionPointer(array, v),
                          igVertexArray2Helper::getPositionPointer(original, v), 12),
              0);
    EXPECT_EQ(std::memcmp(igVertexArray2Helper::getTangentPointer(array, v),
                          igVertexArray2Helper::getTangentPointer(original, v), 12),
              0);
    EXPECT_EQ(igVertexArray2Helper::getColor(array, v), igVertexArray2Helper::getColor(original, v));
    EXPECT_EQ(igVertexArray2Helper::getBlendWeight(array, 1, v), 0.75f);
    // The y coordinate was written as -f, so vertex 3 must give back -3.
    EXPECT_EQ(igVertexArray2Helper::getTextureCoordPointer(array, 0, v)[1], -static_cast<float>(v));
  }
  helper->release();
  copy->release();
  original->release();
}

// Positions in a list of another class than igVec3fList or igVec4fList
// count no vertices.
TEST_F(VertexArray2Copy, PositionsInAShortListGivePrepareNoVertices) {
  // Twelve shorts at 3 per vertex would make four positions, but vertices are not counted from
  // this list class. Prepare still returns 1 and builds a buffer, one with 0 vertices, so its
  // result alone does not prove that there is something to draw.
  add<igShortList>(IG_VERTEX_COMPONENT_POSITION, 0, 12, 3);
  ASSERT_EQ(array->igVertexArray2::prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, nullptr), 1);
  ASSERT_NE(array->_internalBuffer, nullptr);
  EXPECT_EQ(static_cast<igVertexArray1_1*>(array->_internalBuffer)->_numVerts, 0u);
}

}  // namespace
}  // namespace Gap::Gfx
