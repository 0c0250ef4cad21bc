/*
 * Checks the value objects and their lists, mostly through two templates that each test calls with
 * the classes to cover. expectRoundTrip() sends one value through a file in both byte orders;
 * expectList() checks a list's element class, its reference counting and its way through a file. A
 * separate test compares a matrix object made from the pool with one that was constructed.
 */
#include "engine/utils/igValueObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "engine/core/object/igMetaObject.h"
#include "engine/utils/igValueObjectLists.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using namespace Core;

class ValueObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { startUtils(); }
};

// Writes a value into a fresh object, sends it through a file in both byte
// orders and compares the value read back byte for byte.
template <class T, class V>
void expectRoundTrip(V T::*member, const V& value) {
  for (bool swap : {false, true}) {
    T* object = T::instantiateFromPool(nullptr);
    V zero{};
    // Compared before the value is written, so this sees what instantiateFromPool() left in the
    // member.
    EXPECT_EQ(std::memcmp(&(object->*member), &zero, sizeof(V)), 0) << "a fresh object holds zero";
    object->*member = value;
    igRoundTrip trip(object, swap);
    T* read = trip.get<T>();
    ASSERT_NE(read, nullptr) << T::getClassMeta()->getName() << " swap " << swap;
    // Bytes are compared rather than values, which also tells -0.0f from 0.0f; the two are equal
    // under ==.
    EXPECT_EQ(std::memcmp(&(read->*member), &value, sizeof(V)), 0) << T::getClassMeta()->getName() << " swap " << swap;
    object->release();
  }
}

TEST_F(ValueObjectTest, ValuesTravelThroughFiles) {
  expectRoundTrip(&igIntObject::_value, int32_t{-123456789});
  expectRoundTrip(&igFloatObject::_value, -2.5e-7f);
  expectRoundTrip(&igBoolObject::_value, true);
  expectRoundTrip(&igVec3fObject::_value, Math::igVec3f{1.5f, -2.25f, 1e-30f});
  expectRoundTrip(&igVec4fObject::_value, Math::igVec4f{-0.0f, 3.0f, 7e20f, -1.0f / 3.0f});
  Math::igMatrix44f matrix;
  // Sixteen different values from -3.0 to 4.5 in steps of 0.5, all exact in a float, so swapped or
  // transposed elements show.
  for (int i = 0; i < 16; ++i) matrix.m[i] = 0.5f * static_cast<float>(i) - 3.0f;
  expectRoundTrip(&igMatrixObject::_m, matrix);
}

// An object from the pool holds a zero matrix, while one built by its constructor holds the
// identity: the ones stand at 0, 5, 10 and 15, where i % 5 is 0.
TEST_F(ValueObjectTest, AMatrixObjectStartsZeroUnlessItsConstructorRan) {
  igMatrixObject* created = igMatrixObject::instantiateFromPool(nullptr);
  for (float element : created->_m.m) EXPECT_EQ(element, 0.0f);
  created->release();
  const igMatrixObject built;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(built._m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

// Each list names its element class, counts references or not, and travels
// through files with its elements.
template <class List, class Element>
void expectList(bool counted) {
  SCOPED_TRACE(List::getClassMeta()->getName());
  List* list = List::instantiateFromPool(nullptr);
  EXPECT_EQ(list->getElementMeta(), Element::getClassMeta()) << "empty";
  Element* element = Element::instantiateFromPool(nullptr);
  // Lists derived from igObjectList are filled with append(); for the others the count is set
  // first, so that slot 0 exists when it is written.
  if constexpr (std::is_base_of_v<igObjectList, List>) {
    list->append(element);
  } else {
    list->setCountAndGrow(1, 4);
    list->set(0, element);
  }
  // The test holds one reference, and a counting list adds its own.
  EXPECT_EQ(element->getRefCount(), counted ? 2 : 1);
  EXPECT_EQ(list->getElementMeta(), Element::getClassMeta()) << "filled";
  for (bool swap : {false, true}) {
    igRoundTrip trip(list, swap);
    List* read = trip.get<List>();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getCount(), 1);
    ASSERT_NE(read->get(0), nullptr);
    EXPECT_EQ(read->get(0)->getMeta(), Element::getClassMeta());
  }
  list->release();
  // Back to 1 in both cases: a counting list gave up its reference, and the other had none to
  // give.
  EXPECT_EQ(element->getRefCount(), 1);
  element->release();
}

// The flag is true for the lists that hold references and false for the igNonRefCounted ones; both
// kinds name the same element class.
TEST_F(ValueObjectTest, ListsNameTheirElementClass) {
  expectList<igIntObjectList, igIntObject>(true);
  expectList<igFloatObjectList, igFloatObject>(true);
  expectList<igBoolObjectList, igBoolObject>(true);
  expectList<igNonRefCountedIntObjectList, igIntObject>(false);
  expectList<igNonRefCountedFloatObjectList, igFloatObject>(false);
  expectList<igNonRefCountedBoolObjectList, igBoolObject>(false);
  expectList<igVec3fObjectList, igVec3fObject>(true);
  expectList<igVec4fObjectList, igVec4fObject>(true);
  expectList<igMatrixObjectList, igMatrixObject>(true);
  expectList<igNonRefCountedVec3fObjectList, igVec3fObject>(false);
  expectList<igNonRefCountedVec4fObjectList, igVec4fObject>(false);
  expectList<igNonRefCountedMatrixObjectList, igMatrixObject>(false);
}

}  // namespace
}  // namespace Gap::Utils::testing
