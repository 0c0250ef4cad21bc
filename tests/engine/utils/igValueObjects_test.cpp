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
    EXPECT_EQ(std::memcmp(&(object->*member), &zero, sizeof(V)), 0) << "a fresh object holds zero";
    object->*member = value;
    igRoundTrip trip(object, swap);
    T* read = trip.get<T>();
    ASSERT_NE(read, nullptr) << T::getClassMeta()->getName() << " swap " << swap;
    EXPECT_EQ(std::memcmp(&(read->*member), &value, sizeof(V)), 0) << T::getClassMeta()->getName() << " swap " << swap;
    object->release();
  }
}

TEST_F(ValueObjectTest, ValuesTravelThroughFiles) {
  expectRoundTrip(&igIntObject::_value, int32_t{-123456789});
  expectRoundTrip(&igFloatObject::_value, -2.5e-7f);
  expectRoundTrip(&igBoolObject::_value, true);
}

// Each list names its element class, counts references or not, and travels
// through files with its elements.
template <class List, class Element>
void expectList(bool counted) {
  SCOPED_TRACE(List::getClassMeta()->getName());
  List* list = List::instantiateFromPool(nullptr);
  EXPECT_EQ(list->getElementMeta(), Element::getClassMeta()) << "empty";
  Element* element = Element::instantiateFromPool(nullptr);
  if constexpr (std::is_base_of_v<igObjectList, List>) {
    list->append(element);
  } else {
    list->setCountAndGrow(1, 4);
    list->set(0, element);
  }
  EXPECT_EQ(element->getRefCount(), counted ? 2 : 1);
  EXPECT_EQ(list->getElementMeta(), Element::getClassMeta()) << "filled";
  if (counted) {
    for (bool swap : {false, true}) {
      igRoundTrip trip(list, swap);
      List* read = trip.get<List>();
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->getCount(), 1);
      EXPECT_EQ(read->get(0)->getMeta(), Element::getClassMeta());
    }
  }
  list->release();
  EXPECT_EQ(element->getRefCount(), 1);
  element->release();
}

TEST_F(ValueObjectTest, ListsNameTheirElementClass) {
  expectList<igIntObjectList, igIntObject>(true);
  expectList<igFloatObjectList, igFloatObject>(true);
  expectList<igBoolObjectList, igBoolObject>(true);
  expectList<igNonRefCountedIntObjectList, igIntObject>(false);
  expectList<igNonRefCountedFloatObjectList, igFloatObject>(false);
  expectList<igNonRefCountedBoolObjectList, igBoolObject>(false);
}

}  // namespace
}  // namespace Gap::Utils::testing
