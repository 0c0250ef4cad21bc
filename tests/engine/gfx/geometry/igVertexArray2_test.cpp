// Vertex arrays 2: the tables of list classes a drawing target accepts, the
// searches over the array's vertex data, the vertex count and the lock of a
// component held as vertex data.
#include "engine/gfx/geometry/igVertexArray2.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathLists.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Every test starts with the engine core and gfx libraries running and with a fresh array_, which
// is released afterwards. Data that addData appends belongs to the array's list, so tests use
// those pointers without releasing them. Data made with append set to false belongs to the test,
// which must release it.
class VertexArray2 : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    // The libraries are registered before this line because the object is created through its meta
    // object, and the tests rely on that giving the platform class and not the generic one.
    array_ = static_cast<igVertexArray2*>(igMetaObject::createInstance(igVertexArray2::getClassMeta()));
  }
  void TearDown() override { array_->release(); }

  // Vertex data of the type and index over a new list of `meta` with `count`
  // elements whose bytes count up from 0; appended to the array unless told not to.
  igVertexData* addData(IG_VERTEX_COMPONENT_TYPE type, unsigned int index, igMetaObject* meta, int count,
                        bool append = true) {
    auto* data = static_cast<igVertexData*>(igMetaObject::createInstance(igVertexData::getClassMeta()));
    auto* list = static_cast<igDataList*>(igMetaObject::createInstance(meta));
    const int size = list->getElementSize();
    // The count has to be set before the fill, since the loop below writes count times size bytes
    // through getData. Three elements of an igVec3fList, for example, take 36 bytes with the
    // values 0 to 35. The cast to unsigned char would wrap the pattern after 255.
    list->setCount(count, size);
    for (int i = 0; i < count * size; ++i)
      static_cast<unsigned char*>(list->getData())[i] = static_cast<unsigned char>(i);
    // The list is not released here, so the reference from its creation passes to the data. A test
    // that takes the list away must therefore drop that reference itself.
    data->_data = list;
    data->_componentType = type;
    data->_componentIndex = index;
    // Once appended, the data is kept alive by the list's reference, so the creation reference is
    // dropped and the returned pointer is only borrowed. Without appending, that reference goes to
    // the caller.
    if (append) {
      array_->_objList->append(data);
      data->release();
    }
    return data;
  }

  igVertexArray2* array_ = nullptr;
};

TEST_F(VertexArray2, ANewArrayIsThePlatformClassWithAnEmptyListAndNewDataHasTheTableDefaults) {
  EXPECT_STREQ(array_->getClassName(), "igPSPVertexArray2");
  ASSERT_NE(array_->_objList, nullptr);
  EXPECT_EQ(array_->_objList->getCount(), 0);
  EXPECT_EQ(array_->_vertexStream, nullptr);
  auto* data = static_cast<igVertexData*>(igMetaObject::createInstance(igVertexData::getClassMeta()));
  EXPECT_EQ(data->_componentType, IG_VERTEX_COMPONENT_NONE);
  EXPECT_EQ(data->_componentSize, 1u);
  EXPECT_EQ(data->_compressionType, -1);
  EXPECT_TRUE(data->_dirty);
  EXPECT_EQ(data->_componentFractionScale.w, 1.0f);
  EXPECT_EQ(data->_componentFractionOffset.x, 0.0f);
  data->release();
  auto* stream = static_cast<igVertexStream*>(igMetaObject::createInstance(igVertexStream::getClassMeta()));
  EXPECT_STREQ(stream->getClassName(), "igPSPVertexStream");
  EXPECT_EQ(stream->_primitive, IG_GFX_DRAW_POINTS);
  stream->release();
}

TEST_F(VertexArray2, TheVertexEnumerationsNameTheirValues) {
  struct Case {
    igMetaEnum* (*getter)();
    const char* name;
    int count;
    const char* valueName;
    int value;
  };
  const Case cases[] = {
      {&getMetaEnum_IG_VERTEX_COMPONENT_TYPE, "IG_VERTEX_COMPONENT_TYPE", 20, "IG_VERTEX_COMPONENT_RADIAN", 13},
      {&getMetaEnum_IG_VERTEX_COMPONENT_TYPE, "IG_VERTEX_COMPONENT_TYPE", 20, "IG_VERTEX_COMPONENT_STREAM_ASP_SPRITE",
       19},
      {&getMetaEnum_IG_VERTEX_ACCESS_MODE, "IG_VERTEX_ACCESS_MODE", 5, "IG_VERTEX_ACCESS_FREQUENT_UPDATES", 4},
      {&getMetaEnum_IG_VERTEX_STREAM_COMPILE_MODE, "IG_VERTEX_STREAM_COMPILE_MODE", 3,
       "IG_VERTEX_STREAM_COMPILE_EVERYTHING", 2},
  };
  for (const Case& test : cases) {
    igMetaEnum* meta = test.getter();
    ASSERT_NE(meta, nullptr);
    // A second call must return the same object, so callers may compare enumeration metas by
    // pointer.
    EXPECT_EQ(meta, test.getter());
    EXPECT_STREQ(meta->_name.getString(), test.name);
    EXPECT_EQ(meta->getCount(), test.count);
    // No row expects -1, so a lookup that returns 0 without writing the value still fails the
    // check below.
    int value = -1;
    EXPECT_EQ(meta->getValue(test.valueName, &value), 0);
    EXPECT_EQ(value, test.value);
    EXPECT_STREQ(meta->getName(test.value).getString(), test.valueName);
  }
}

TEST_F(VertexArray2, AFreshAccessRecordIsEighteenWordsAskingForPositionsAndMarkedLocked) {
  igVertexDataAccess access;
  // Eighteen words of four bytes make 72. The record holds a pointer, so this size also depends on
  // the pointer width of the build.
  EXPECT_EQ(sizeof(access), 72u);
  EXPECT_EQ(access._componentType, IG_VERTEX_COMPONENT_POSITION);
  // A new record already reads as locked, so a test that wants to see lockComponent set this field
  // has to clear it first.
  EXPECT_EQ(access._locked, 1u);
  EXPECT_EQ(access._firstVertex, 0u);
  EXPECT_EQ(access._data, nullptr);
  EXPECT_EQ(access._componentFractionOffset[3], 0.0f);
}

TEST_F(VertexArray2, TheAcceptedClassTablesByTarget) {
  struct Case {
    IG_VERTEX_COMPONENT_TYPE type;
    igMetaObject* list;
    int target;
    bool accepted;
  };
  igMetaObject* const vec2f = Math::igVec2fList::getClassMeta();
  igMetaObject* const vec3f = Math::igVec3fList::getClassMeta();
  igMetaObject* const vec4f = Math::igVec4fList::getClassMeta();
  igMetaObject* const vec3uc = Math::igVec3ucList::getClassMeta();
  igMetaObject* const vec4uc = Math::igVec4ucList::getClassMeta();
  igMetaObject* const floats = igFloatList::getClassMeta();
  igMetaObject* const shorts = igShortList::getClassMeta();
  igMetaObject* const ushorts = igUnsignedShortList::getClassMeta();
  igMetaObject* const uchars = igUnsignedCharList::getClassMeta();
  igMetaObject* const uints = igUnsignedIntList::getClassMeta();
  igMetaObject* const ints = igIntList::getClassMeta();
  // The rows pair cases that differ in one respect, so that a mixed-up table shows. Short
  // positions pass for target 5 but not for 0, and three-byte colours pass for 3 but not for 5.
  // The last two rows use a type and class that target 5 accepts, so their refusal comes from the
  // targets 9 and -1 alone.
  const Case cases[] = {
      {IG_VERTEX_COMPONENT_POSITION, vec3f, 5, true},   {IG_VERTEX_COMPONENT_POSITION, shorts, 5, true},
      {IG_VERTEX_COMPONENT_POSITION, vec4f, 5, false},  {IG_VERTEX_COMPONENT_POSITION, vec4f, 1, true},
      {IG_VERTEX_COMPONENT_POSITION, shorts, 0, false}, {IG_VERTEX_COMPONENT_COLOR, ushorts, 5, true},
      {IG_VERTEX_COMPONENT_COLOR, vec3uc, 5, false},    {IG_VERTEX_COMPONENT_COLOR, vec3uc, 3, true},
      {IG_VERTEX_COMPONENT_COLOR, shorts, 4, true},     {IG_VERTEX_COMPONENT_COLOR, ushorts, 0, false},
      {IG_VERTEX_COMPONENT_NORMAL, uchars, 6, true},    {IG_VERTEX_COMPONENT_NORMAL, uchars, 2, false},
      {IG_VERTEX_COMPONENT_TEXCOORD, vec2f, 5, true},   {IG_VERTEX_COMPONENT_TEXCOORD, vec3f, 5, false},
      {IG_VERTEX_COMPONENT_TEXCOORD, vec4f, 1, true},   {IG_VERTEX_COMPONENT_WEIGHT, vec4f, 5, true},
      {IG_VERTEX_COMPONENT_WEIGHT, shorts, 5, true},    {IG_VERTEX_COMPONENT_WEIGHT, shorts, 0, false},
      {IG_VERTEX_COMPONENT_WEIGHT, uchars, 7, true},    {IG_VERTEX_COMPONENT_INDEX, vec3uc, 0, true},
      {IG_VERTEX_COMPONENT_INDEX, vec4uc, 5, true},     {IG_VERTEX_COMPONENT_INDEX, floats, 5, false},
      {IG_VERTEX_COMPONENT_BINORMAL, vec3f, 5, false},  {IG_VERTEX_COMPONENT_TANGENT, vec3f, 5, false},
      {IG_VERTEX_COMPONENT_BINORMAL, vec3f, 8, true},   {IG_VERTEX_COMPONENT_TANGENT, vec3f, 4, false},
      {IG_VERTEX_COMPONENT_SIZE, vec2f, 5, true},       {IG_VERTEX_COMPONENT_SIZE, shorts, 5, false},
      {IG_VERTEX_COMPONENT_SIZE, shorts, 4, true},      {IG_VERTEX_COMPONENT_CUSTOM, floats, 5, false},
      {IG_VERTEX_COMPONENT_CUSTOM, vec3f, 6, true},     {IG_VERTEX_COMPONENT_RADIAN, floats, 2, true},
      {IG_VERTEX_COMPONENT_STREAM_PSP, uints, 5, true}, {IG_VERTEX_COMPONENT_STREAM_PSP, ints, 5, false},
      {IG_VERTEX_COMPONENT_NONE, vec3f, 5, false},      {IG_VERTEX_COMPONENT_POSITION, vec3f, 9, false},
      {IG_VERTEX_COMPONENT_POSITION, vec3f, -1, false},
  };
  for (const Case& test : cases) {
    // The data stays out of the array because the check is static and needs only the type, the
    // list's class and the target. That leaves the release at the end of each pass to this loop.
    igVertexData* data = addData(test.type, 0, test.list, 1, false);
    EXPECT_EQ(igVertexArray2::isVertexDataAccepted(data, test.target), test.accepted)
        << test.type << " " << test.list->_name.getString() << " target " << test.target;
    data->release();
  }
}

TEST_F(VertexArray2, TargetTenReadsAsTargetFiveForEveryTypeAndClass) {
  igMetaObject* const lists[] = {
      igFloatList::getClassMeta(),        Math::igVec2fList::getClassMeta(),   Math::igVec3fList::getClassMeta(),
      Math::igVec4fList::getClassMeta(),  igCharList::getClassMeta(),          igUnsignedCharList::getClassMeta(),
      igShortList::getClassMeta(),        igUnsignedShortList::getClassMeta(), igUnsignedIntList::getClassMeta(),
      Math::igVec3ucList::getClassMeta(), Math::igVec4ucList::getClassMeta(),  igIntList::getClassMeta(),
  };
  // The type runs from 0 to 19, the whole enumeration of 20 values, and with 12 list classes that
  // gives 240 pairs. A type added after the sprite stream would need this bound moved.
  for (int type = 0; type <= IG_VERTEX_COMPONENT_STREAM_ASP_SPRITE; ++type) {
    for (igMetaObject* list : lists) {
      igVertexData* data = addData(static_cast<IG_VERTEX_COMPONENT_TYPE>(type), 0, list, 1, false);
      // The two answers are compared with each other and not with a fixed result, so this test
      // only shows that the targets agree. What target 5 accepts is pinned by the table in the
      // test before.
      EXPECT_EQ(igVertexArray2::isVertexDataAccepted(data, igVertexArray2::kPlatformTarget),
                igVertexArray2::isVertexDataAccepted(data, 5))
          << type << " " << list->_name.getString();
      data->release();
    }
  }
  // Null data is answered with a refusal, so callers need not check for it first.
  EXPECT_FALSE(igVertexArray2::isVertexDataAccepted(nullptr, 5));
}

TEST_F(VertexArray2, SearchesSkipOtherObjectsAndMatchEveryFlagGiven) {
  // A float list is an object but not vertex data. It sits in front of the real entries, so a
  // search that read component fields without checking the type would go wrong on the first
  // element.
  auto* stranger = igMetaObject::createInstance(igFloatList::getClassMeta());
  array_->_objList->append(stranger);
  stranger->release();
  igVertexData* first = addData(IG_VERTEX_COMPONENT_TEXCOORD, 1, Math::igVec2fList::getClassMeta(), 2);
  igVertexData* second = addData(IG_VERTEX_COMPONENT_TEXCOORD, 1, Math::igVec2fList::getClassMeta(), 2);
  second->_userID = 7;
  second->_abstract = true;
  // Both entries are texture coordinates with index 1, so this also fixes the rule for duplicates:
  // the earliest in the list wins.
  EXPECT_EQ(array_->findVertexData(IG_VERTEX_COMPONENT_TEXCOORD, 1), first);
  EXPECT_EQ(array_->findVertexData(IG_VERTEX_COMPONENT_TEXCOORD, 0), nullptr);
  EXPECT_EQ(igVertexArray2::findVertexDataInList(array_->_objList, IG_VERTEX_COMPONENT_TEXCOORD, 1), first);
  EXPECT_EQ(igVertexArray2::findVertexDataInList(nullptr, IG_VERTEX_COMPONENT_TEXCOORD, 1), nullptr);
  igVertexDataMatch match;
  match._matchUserID = true;
  match._userID = 7;
  EXPECT_EQ(array_->findVertexDataByMatch(match), second);
  // The conditions must all hold together. The second entry still has user ID 7 but is abstract,
  // while the first fails on its ID, so nothing is left to return.
  match._matchAbstract = true;
  match._abstract = false;
  EXPECT_EQ(array_->findVertexDataByMatch(match), nullptr);
  EXPECT_FALSE(igVertexArray2::passesMatch(nullptr, igVertexDataMatch()));
}

TEST_F(VertexArray2, CollectingKeepsOnlyTheAcceptedDataInOrder) {
  igVertexData* position = addData(IG_VERTEX_COMPONENT_POSITION, 0, Math::igVec3fList::getClassMeta(), 3);
  addData(IG_VERTEX_COMPONENT_BINORMAL, 0, Math::igVec3fList::getClassMeta(), 3);
  igVertexData* colour = addData(IG_VERTEX_COMPONENT_COLOR, 0, igUnsignedIntList::getClassMeta(), 3);
  auto* list = static_cast<igVertexDataList*>(igMetaObject::createInstance(igVertexDataList::getClassMeta()));
  // The colour is put in the list beforehand to show that collecting starts from an empty list.
  // Without that, the old entry would still come first, but the result must be position and then
  // colour, in the array's order. The binormals drop out because the platform target has no
  // accepted class for them.
  list->append(colour);
  array_->collectVertexData(list, igVertexArray2::kPlatformTarget);
  ASSERT_EQ(list->getCount(), 2);
  EXPECT_EQ(list->get(0), position);
  EXPECT_EQ(list->get(1), colour);
  list->release();
}

TEST_F(VertexArray2, TheVertexCountComesOnlyFromFloatPositionsOfTheSetThatAreNotAbstract) {
  EXPECT_EQ(array_->getVertexCount(0), 0u);
  // Short positions are accepted for drawing on target 5, yet they give no vertex count: nine
  // shorts still read as 0.
  addData(IG_VERTEX_COMPONENT_POSITION, 0, igShortList::getClassMeta(), 9);
  EXPECT_EQ(array_->getVertexCount(0), 0u);
  igVertexData* hidden = addData(IG_VERTEX_COMPONENT_POSITION, 1, Math::igVec3fList::getClassMeta(), 5);
  hidden->_abstract = true;
  EXPECT_EQ(array_->getVertexCount(1), 0u);
  // This entry follows the abstract one in the same set, so the count has to go on past the
  // abstract data instead of stopping at the first position entry. The result is 6, the number of
  // list elements, and neither 5 nor the sum.
  addData(IG_VERTEX_COMPONENT_POSITION, 1, Math::igVec4fList::getClassMeta(), 6);
  EXPECT_EQ(array_->getVertexCount(1), 6u);
  addData(IG_VERTEX_COMPONENT_POSITION, 2, Math::igVec3fList::getClassMeta(), 4);
  EXPECT_EQ(array_->getVertexCount(2), 4u);
}

TEST_F(VertexArray2, ATextureLockFromVertexThreeHasStrideEightAndPointsTwentyFourBytesIn) {
  igVertexData* texture = addData(IG_VERTEX_COMPONENT_TEXCOORD, 1, Math::igVec2fList::getClassMeta(), 10);
  // The flag is cleared so that the check after the lock proves that locking sets it, before
  // unlockComponent is called.
  texture->_dirty = false;
  texture->_componentFraction = 4;
  texture->_componentFractionScale = Math::igVec4f(2, 3, 4, 5);
  igVertexDataAccess access;
  access._componentType = IG_VERTEX_COMPONENT_TEXCOORD;
  access._componentIndex = 1;
  access._firstVertex = 3;
  access._locked = 0;
  EXPECT_EQ(array_->lockComponent(access), 2);
  // An element is two floats, so the stride is 2 * 4 = 8 bytes, and vertex 3 starts 3 * 8 = 24
  // bytes into the list.
  EXPECT_EQ(access._stride, 8u);
  EXPECT_EQ(access._data, static_cast<char*>(texture->_data->getData()) + 24);
  // The count is that of the whole list. It is not reduced to the 7 vertices left after the first
  // one, so a loop from _data must allow for _firstVertex itself.
  EXPECT_EQ(access._count, 10u);
  EXPECT_EQ(access._componentCount, 2u);
  EXPECT_EQ(access._locked, 1u);
  EXPECT_EQ(access._componentFraction, 4u);
  EXPECT_EQ(access._componentFractionScale[1], 3.0f);
  EXPECT_EQ(access._componentFractionOffset[0], 0.0f);
  EXPECT_TRUE(texture->_dirty);
  array_->unlockComponent(access);
}

TEST_F(VertexArray2, AScalarListLocksWithItsComponentSizeAndMissingDataLeavesTheRecordAlone) {
  igVertexData* weights = addData(IG_VERTEX_COMPONENT_WEIGHT, 0, igFloatList::getClassMeta(), 12);
  // With a list of plain floats the vertex width comes from this field. Twelve floats at 3 per
  // vertex make 4 vertices with a stride of 3 * 4 = 12 bytes, so vertex 2 starts at byte 24.
  weights->_componentSize = 3;
  igVertexDataAccess access;
  access._componentType = IG_VERTEX_COMPONENT_WEIGHT;
  access._firstVertex = 2;
  // The result is 1 here, 2 for the two-float list and 0 when nothing is found, so callers should
  // test for zero and not for one fixed value.
  EXPECT_EQ(array_->lockComponent(access), 1);
  EXPECT_EQ(access._stride, 12u);
  EXPECT_EQ(access._data, static_cast<char*>(weights->_data->getData()) + 24);

  igVertexDataAccess missing;
  missing._componentType = IG_VERTEX_COMPONENT_NORMAL;
  missing._firstVertex = 5;
  // Fields with values of their own make the byte comparison notice a failed lock that resets the
  // record or fills part of it.
  missing._spare = 0x1234;
  igVertexDataAccess before = missing;
  EXPECT_EQ(array_->lockComponent(missing), 0);
  EXPECT_EQ(std::memcmp(&before, &missing, sizeof missing), 0);
  // Vertex data without a list is missing data too.
  igVertexData* empty = addData(IG_VERTEX_COMPONENT_NORMAL, 0, Math::igVec3fList::getClassMeta(), 1);
  // The list's only reference is dropped by hand, and the pointer is then cleared so that the data
  // does not keep pointing at a released list.
  igObject::releaseIfSet(empty->_data);
  empty->_data = nullptr;
  EXPECT_EQ(array_->lockComponent(missing), 0);
  EXPECT_EQ(std::memcmp(&before, &missing, sizeof missing), 0);
}

TEST_F(VertexArray2, TheGenericPrepareBuildsAVertexArrayEqualVertexForVertexAndReplacesIt) {
  igVertexData* positions = addData(IG_VERTEX_COMPONENT_POSITION, 0, Math::igVec3fList::getClassMeta(), 3);
  // Normals for two of the three vertices only: the third stays zero.
  igVertexData* normals = addData(IG_VERTEX_COMPONENT_NORMAL, 0, Math::igVec3fList::getClassMeta(), 2);
  igVertexData* colours = addData(IG_VERTEX_COMPONENT_COLOR, 0, Math::igVec4ucList::getClassMeta(), 3);
  igVertexData* weights = addData(IG_VERTEX_COMPONENT_WEIGHT, 0, igFloatList::getClassMeta(), 6);
  // Six floats at 2 per vertex cover the three vertices. Weight w of vertex v lies at 2 * v + w,
  // so weight 1 of vertex 2 is element 5, which is 0.625.
  weights->_componentSize = 2;
  igVertexData* texture = addData(IG_VERTEX_COMPONENT_TEXCOORD, 0, Math::igVec2fList::getClassMeta(), 3);
  // These pointers lead into the lists themselves. The values written through them are what
  // prepare reads, and they serve again as the expected results, so the lists must not be resized
  // in between.
  auto* p = static_cast<float*>(positions->_data->getData());
  auto* n = static_cast<float*>(normals->_data->getData());
  auto* w = static_cast<float*>(weights->_data->getData());
  auto* t = static_cast<float*>(texture->_data->getData());
  for (int k = 0; k < 9; ++k) p[k] = static_cast<float>(k) + 0.5f;
  for (int k = 0; k < 6; ++k) n[k] = static_cast<float>(-k);
  for (int k = 0; k < 6; ++k) w[k] = 0.125f * static_cast<float>(k);
  for (int k = 0; k < 6; ++k) t[k] = 10.0f + static_cast<float>(k);

  // The qualified name bypasses virtual dispatch. array_ is of the platform class, and a plain
  // call could run that class's own prepare instead of the generic one under test.
  EXPECT_EQ(array_->igVertexArray2::prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, nullptr), 1);
  ASSERT_NE(array_->_internalBuffer, nullptr);
  // The type is asserted before the cast below, which does no check of its own.
  ASSERT_TRUE(array_->_internalBuffer->isOfType(igVertexArray1_1::getClassMeta()));
  auto* copy = static_cast<igVertexArray1_1*>(array_->_internalBuffer);
  // The count follows the three positions, not the two normals.
  ASSERT_EQ(copy->_numVerts, 3u);
  const igVertexFormat* format = copy->getVertexFormat();
  EXPECT_TRUE(format->hasPositions() && format->hasNormals() && format->hasColors());
  EXPECT_EQ(format->getWeightCount(), 2u);
  EXPECT_EQ(format->getTextureSetCount(), 1u);
  for (unsigned int v = 0; v < 3; ++v) {
    Math::igVec3f position, normal;
    copy->getPosition(v, &position);
    EXPECT_EQ(position.x, p[3 * v]) << v;
    EXPECT_EQ(position.z, p[3 * v + 2]) << v;
    copy->getNormal(v, &normal);
    // Only six normal floats exist, so the source is read for vertices 0 and 1 alone. Vertex 1
    // gives n[4], which is -4, and vertex 2 must be zero.
    EXPECT_EQ(normal.y, v < 2 ? n[3 * v + 1] : 0.0f) << v;
    uint32_t colour = 0;
    // The colours keep the byte pattern from addData. Copying four bytes into a word compares them
    // in memory order, whatever the byte order of the machine.
    std::memcpy(&colour, static_cast<char*>(colours->_data->getData()) + 4 * v, 4);
    EXPECT_EQ(copy->getColor(v), colour) << v;
    EXPECT_EQ(copy->getBlendWeight(1, v), w[2 * v + 1]) << v;
    Math::igVec2f coord;
    copy->getTextureCoord(0, v, &coord);
    EXPECT_EQ(coord.x, t[2 * v]) << v;
    EXPECT_EQ(coord.y, t[2 * v + 1]) << v;
  }
  igObject* first = array_->_internalBuffer;
  // The extra reference keeps the first copy alive through the second prepare. Otherwise its
  // memory could be reused for the new copy, which would make the pointer comparison meaningless,
  // and its count could not be read.
  first->addRef();
  EXPECT_EQ(array_->igVertexArray2::prepare(IG_GFX_DRAW_TRIANGLES, 0, nullptr, nullptr), 1);
  EXPECT_NE(array_->_internalBuffer, first);
  // Only the reference taken above is left, which shows that the array let go of the old copy when
  // it replaced it.
  EXPECT_EQ(first->getRefCount(), 1);
  first->release();
  array_->igVertexArray2::unprepare();
  EXPECT_EQ(array_->_internalBuffer, nullptr);
}

}  // namespace
}  // namespace Gap::Gfx
