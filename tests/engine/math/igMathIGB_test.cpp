// Math values and math lists written to IGB files by the engine's writer and
// read back by its reader, in both byte orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igVolumeFunctionLists.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::igbgen {
IG_DEFINE_META(igIGBSinkFile, igFile)
}  // namespace Gap::Core::igbgen

namespace Gap::Math::testing {

// One field of every math type.
class igMathFieldHolder : public Core::igObject {
  IG_DECLARE_META(igMathFieldHolder)

 public:
  igMatrix44f _matrix;
  igVec4f _vec4;
  igVec4fAligned _vec4Aligned;
  igVec3fAligned _vec3Aligned;
  igVec4i _vec4i;
  igVec3f _vec3;
  igVec2f _pair;
  igVec2f _pairs[3];
  igVec4uc _vec4uc;
  igVec3uc _vec3uc;
};

// Pairs each member with the meta field kind that describes it. A member added to the class needs
// an entry here, and a value and a comparison in the test below, to be covered.
IG_FIELDS(igMathFieldHolder) = {
    IG_FIELD(igMatrix44fMetaField, _matrix),
    IG_FIELD(igVec4fMetaField, _vec4),
    IG_FIELD(igVec4fAlignedMetaField, _vec4Aligned),
    IG_FIELD(igVec3fAlignedMetaField, _vec3Aligned),
    IG_FIELD(igVec4iMetaField, _vec4i),
    IG_FIELD(igVec3fMetaField, _vec3),
    IG_FIELD(igVec2fMetaField, _pair),
    IG_FIELD(igVec2fArrayMetaField, _pairs),
    IG_FIELD(igVec4ucMetaField, _vec4uc),
    IG_FIELD(igVec3ucMetaField, _vec3uc),
};
IG_DEFINE_META(igMathFieldHolder, Core::igObject, .fields = &igMathFieldHolder::_fields)

namespace {

using Core::igIGBFile;

// Writes the file's objects into a string, with the words in the other byte order when swap is
// true. The count is checked with EXPECT because ASSERT cannot be used in a function that returns
// a value, so a failed write still hands its bytes to the caller.
std::string write(igIGBFile* file, bool swap) {
  int written = 0;
  std::string bytes = Core::igbgen::writeDirectoryBytes(file, swap, &written);
  EXPECT_GT(written, 0);
  return bytes;
}

// The directory read from the bytes; null when the read fails.
igIGBFile* read(std::string& bytes) {
  Core::igMemoryFile::registerClass();
  int result = 0;
  igIGBFile* file = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "math.igb", &result);
  // A file can come back together with a failing result. It is released here, so callers need only
  // test for null and own whatever else they get.
  if (file && result <= 0) {
    file->release();
    file = nullptr;
  }
  return file;
}

// The array reference admits only literals of four characters plus the terminator. The explicit
// length of 4 drops that terminator and would keep a zero byte inside the pattern.
bool has(const std::string& bytes, const char (&pattern)[5]) {
  return bytes.find(std::string(pattern, 4)) != std::string::npos;
}

// Byte i becomes seed + 7 * i, cut to eight bits: seed 1 gives 1, 8, 15, 22. As 7 is odd, no value
// repeats within 256 bytes, so a shifted, swapped or lost byte shows up in a comparison.
void fill(void* memory, int bytes, int seed) {
  auto* at = static_cast<unsigned char*>(memory);
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(seed + 7 * i);
}

// Compares raw bytes, since the filled patterns are not chosen as floats and a NaN would never
// equal itself. sizeof covers the whole member, so all three pairs of the array and the padding of
// the aligned vector count too.
#define EXPECT_SAME_FIELD(a, b, field) EXPECT_EQ(std::memcmp(&(a)->field, &(b)->field, sizeof((a)->field)), 0) << #field

TEST(igMathIGBTest, EveryMathFieldReadsBackInBothByteOrders) {
  igStartMathTestCore();
  auto* holder = static_cast<igMathFieldHolder*>(Core::igMetaObject::createInstance(igMathFieldHolder::getClassMeta()));
  ASSERT_NE(holder, nullptr);
  fill(&holder->_matrix, 64, 1);
  holder->_vec4 = igVec4f(0.5f, -1.5f, 2.0f, 1e-3f);
  fill(&holder->_vec4Aligned, 16, 2);
  fill(&holder->_vec3Aligned, 16, 3);
  // The first number is a marker for the byte order check below: a little-endian host stores it as
  // 04 03 02 01, and the swapped file must hold 01 02 03 04. The last is the smallest int, written
  // as a subtraction because 2147483648 does not fit an int.
  holder->_vec4i = {0x01020304, -1, 7, -2147483647 - 1};
  holder->_vec3 = igVec3f(1, 2.5f, -3);
  holder->_pair = {4, 5};
  fill(holder->_pairs, sizeof holder->_pairs, 4);
  // These four bytes are the second marker, expected in the same order in both files.
  holder->_vec4uc = {0x11, 0x22, 0x33, 0x44};
  holder->_vec3uc = {255, 0, 128};
  Core::igMetaField* pairs = igMathFieldHolder::_Meta->getMetaFieldByName("_pairs");
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs->_size, 24) << "three pairs";

  // The file is filled once and written twice, so the second round also relies on the first write
  // leaving the holder unchanged.
  auto* file = igIGBFile::instantiateFromPool(nullptr);
  file->addObject(holder, "holder");
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    std::string bytes = write(file, swap);
    // Words turn with the file's order; bytes of byte vectors never do.
    EXPECT_TRUE(has(bytes, swap ? "\x01\x02\x03\x04" : "\x04\x03\x02\x01"));
    EXPECT_TRUE(has(bytes, "\x11\x22\x33\x44"));
    igIGBFile* back = read(bytes);
    ASSERT_NE(back, nullptr);
    auto* readHolder = static_cast<igMathFieldHolder*>(back->getRefByName("holder"));
    ASSERT_NE(readHolder, nullptr);
    // The object must be a new one; otherwise the comparisons below would compare the holder with
    // itself.
    ASSERT_NE(readHolder, holder);
    EXPECT_SAME_FIELD(readHolder, holder, _matrix);
    EXPECT_SAME_FIELD(readHolder, holder, _vec4);
    EXPECT_SAME_FIELD(readHolder, holder, _vec4Aligned);
    EXPECT_SAME_FIELD(readHolder, holder, _vec3Aligned);
    EXPECT_SAME_FIELD(readHolder, holder, _vec4i);
    EXPECT_SAME_FIELD(readHolder, holder, _vec3);
    EXPECT_SAME_FIELD(readHolder, holder, _pair);
    EXPECT_SAME_FIELD(readHolder, holder, _pairs);
    EXPECT_SAME_FIELD(readHolder, holder, _vec4uc);
    EXPECT_SAME_FIELD(readHolder, holder, _vec3uc);
    back->release();
  }
  file->release();
  holder->release();
}

// Gives the creation of every list class the same signature, so that one table of function
// pointers can hold them all. The caller releases the list it gets.
template <class L>
Core::igDataList* makeList() {
  return L::instantiateFromPool(nullptr);
}

Core::igDataList* (*const kLists[])() = {
    &makeList<igVec2fList>,
    &makeList<igVec3fList>,
    &makeList<igVec3fAlignedList>,
    &makeList<igVec3ucList>,
    &makeList<igVec4fList>,
    &makeList<igVec4fAlignedList>,
    &makeList<igVec4ucList>,
    &makeList<igQuaternionfList>,
    &makeList<igMatrix44fList>,
    &makeList<igIntersectionFunctionList>,
    &makeList<igExtendByFunctionList>,
    &makeList<igContainsFunctionList>,
    &makeList<igRayIntersectionFunctionList>,
    &makeList<igExtendByRayFunctionList>,
    &makeList<igContainsRayFunctionList>,
    &makeList<igExtendByVecFunctionList>,
    &makeList<igContainsVecFunctionList>,
    &makeList<igTransformFunctionList>,
    &makeList<igEmptyFunctionList>,
    &makeList<igIsEmptyFunctionList>,
    &makeList<igGetCenterFunctionList>,
};

TEST(igMathIGBTest, EveryMathListReadsBackInBothByteOrders) {
  igStartMathTestCore();
  auto* file = igIGBFile::instantiateFromPool(nullptr);
  std::vector<Core::igDataList*> lists;
  int seed = 0;
  for (auto make : kLists) {
    Core::igDataList* list = make();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->setCount(3, list->getElementSize()), 0);
    // The function lists get arbitrary bytes as well. Their entries are only compared, never
    // called.
    fill(list->_data, 3 * list->getElementSize(), ++seed);
    // Each list is stored under its class name, which the reading loop uses to find it again. This
    // works because each class stands in kLists once.
    file->addObject(list, list->getMeta()->getName());
    lists.push_back(list);
  }
  // The inner list is not added to the file by name; it can only come back through the list that
  // holds it. Its data is two vectors of 12 bytes, 24 in all.
  auto* nested = igVec3fListList::instantiateFromPool(nullptr);
  auto* inner = static_cast<igVec3fList*>(makeList<igVec3fList>());
  ASSERT_EQ(inner->setCount(2, 12), 0);
  fill(inner->_data, 24, 99);
  nested->append(inner);
  file->addObject(nested, "igVec3fListList");

  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    std::string bytes = write(file, swap);
    igIGBFile* back = read(bytes);
    ASSERT_NE(back, nullptr);
    for (Core::igDataList* list : lists) {
      const char* name = list->getMeta()->getName();
      SCOPED_TRACE(name);
      auto* readList = static_cast<Core::igDataList*>(back->getRefByName(name));
      ASSERT_NE(readList, nullptr);
      EXPECT_EQ(readList->getMeta(), list->getMeta());
      ASSERT_EQ(readList->getCount(), 3);
      EXPECT_EQ(std::memcmp(readList->_data, list->_data, 3 * list->getElementSize()), 0);
    }
    auto* readNested = static_cast<igVec3fListList*>(back->getRefByName("igVec3fListList"));
    ASSERT_NE(readNested, nullptr);
    ASSERT_EQ(readNested->getCount(), 1);
    auto* readInner = static_cast<igVec3fList*>(readNested->get(0));
    ASSERT_NE(readInner, nullptr);
    // The inner list must return as its own class, not merely as some data list.
    EXPECT_EQ(readInner->getMeta(), igVec3fList::_Meta);
    ASSERT_EQ(readInner->getCount(), 2);
    EXPECT_EQ(std::memcmp(readInner->_data, inner->_data, 24), 0);
    back->release();
  }
  // The originals are the reference for both rounds, so they are released only after the loop. The
  // inner list is released separately from the list that holds it.
  file->release();
  inner->release();
  nested->release();
  for (Core::igDataList* list : lists) list->release();
}

}  // namespace

}  // namespace Gap::Math::testing
