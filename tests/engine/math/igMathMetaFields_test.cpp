/*
 * Checks the meta fields that describe math values: their shape, their text form, their byte
 * swapping and their defaults. Most tests go through the type instance that each kind shares,
 * while the tests that change a field make one from the pool and release it. The swap tests work
 * by comparing two helpers, one running the real swap over counting bytes and the other computing
 * the bytes expected.
 */
#include "engine/math/igMathMetaFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/object/__internalObjectList.h"
#include "engine/math/igMatrix44f.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Math;
using Core::igMetaField;

// The characters are copied into a std::string, so the text stays valid after the result of
// toString is gone.
std::string text(igMetaField* kind, void* value) { return kind->toString(value, nullptr).getString(); }

struct Kind {
  igMetaField* (*typeInstance)();
  const char* name;
  int size;
  int components;
  int alignment;
};

template <class K>
igMetaField* instanceOf() {
  return K::getClassTypeInstance();
}

// Size and alignment are in bytes and do not follow from each other: igVec4f and igVec4i both take
// 16 bytes, but only the first needs an alignment of 16. The array kind is listed with the size of
// a single pair, as its type instance has.
const Kind kKinds[] = {
    {&instanceOf<igMatrix44fMetaField>, "igMatrix44fMetaField", 64, 16, 16},
    {&instanceOf<igVec2fMetaField>, "igVec2fMetaField", 8, 2, 4},
    {&instanceOf<igVec2fArrayMetaField>, "igVec2fArrayMetaField", 8, 2, 4},
    {&instanceOf<igVec3fMetaField>, "igVec3fMetaField", 12, 3, 4},
    {&instanceOf<igVec3fAlignedMetaField>, "igVec3fAlignedMetaField", 16, 3, 16},
    {&instanceOf<igVec3ucMetaField>, "igVec3ucMetaField", 3, 3, 1},
    {&instanceOf<igVec4fMetaField>, "igVec4fMetaField", 16, 4, 16},
    {&instanceOf<igVec4fAlignedMetaField>, "igVec4fAlignedMetaField", 16, 4, 16},
    {&instanceOf<igVec4ucMetaField>, "igVec4ucMetaField", 4, 4, 1},
    {&instanceOf<igVec4iMetaField>, "igVec4iMetaField", 16, 4, 4},
};

TEST(igMathMetaFieldsTest, EachKindHasOneListedTypeInstanceOfItsShape) {
  Gap::Math::testing::igStartMathTestCore();
  Core::__internalObjectList* list = igMetaField::getTypeInstanceList();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    igMetaField* instance = kind.typeInstance();
    ASSERT_NE(instance, nullptr);
    // Asking again must give the same object, not a new one.
    EXPECT_EQ(kind.typeInstance(), instance) << "one instance";
    EXPECT_STREQ(instance->getMeta()->getName(), kind.name);
    EXPECT_EQ(instance->getTypeInstance(), instance);
    EXPECT_EQ(instance->_size, kind.size);
    EXPECT_EQ(instance->getComponentCount(), kind.components);
    EXPECT_EQ(instance->getAlignment(), kind.alignment);
    EXPECT_EQ(instance->_offset, 0);
    // The index is checked against both ends of the list before it is used to fetch from it.
    ASSERT_GE(instance->_internalIndex, 0);
    ASSERT_LT(instance->_internalIndex, list->getCount());
    EXPECT_EQ(list->get(instance->_internalIndex), instance);
  }
  // The array kind stands for its own type, not the element's.
  EXPECT_NE(igVec2fArrayMetaField::getClassTypeInstance()->getTypeInstance(), igVec2fMetaField::getClassTypeInstance());
}

TEST(igMathMetaFieldsTest, TextsAreWrittenInTheirFormsAndReadBack) {
  Gap::Math::testing::igStartMathTestCore();
  igVec3f vec3(1.0f, 2.5f, -3.0f);
  igMetaField* vec3Kind = igVec3fMetaField::getClassTypeInstance();
  const std::string vec3Text = text(vec3Kind, &vec3);
  EXPECT_EQ(vec3Text, "1.000000,2.500000,-3.000000");
  igVec3f vec3Read(0, 0, 0);
  // fromString answers the number of characters it used, here the whole text of 27.
  EXPECT_EQ(vec3Kind->fromString(&vec3Read, vec3Text.c_str(), nullptr), static_cast<int>(vec3Text.size()));
  EXPECT_EQ(vec3Read.x, 1.0f);
  EXPECT_EQ(vec3Read.y, 2.5f);
  EXPECT_EQ(vec3Read.z, -3.0f);

  igMatrix44f identity;
  igMatrix44f::makeIdentity(identity);
  igMetaField* matrixKind = igMatrix44fMetaField::getClassTypeInstance();
  const std::string matrixText = text(matrixKind, &identity);
  EXPECT_EQ(matrixText,
            "\n1.000000,0.000000,0.000000,0.000000,\n0.000000,1.000000,0.000000,0.000000,\n"
            "0.000000,0.000000,1.000000,0.000000,\n0.000000,0.000000,0.000000,1.000000\n");
  igMatrix44f matrixRead;
  // The target starts with a pattern that is not the identity, so an element the reader skipped
  // would fail the comparison.
  std::memset(&matrixRead, 0x7f, sizeof matrixRead);
  EXPECT_GT(matrixKind->fromString(&matrixRead, matrixText.c_str(), nullptr), 0);
  EXPECT_EQ(std::memcmp(&matrixRead, &identity, sizeof identity), 0);

  igVec3uc bytes{255, 128, 0};
  EXPECT_EQ(text(igVec3ucMetaField::getClassTypeInstance(), &bytes), "255,128,0");
  igVec4uc colour{1, 2, 3, 250};
  EXPECT_EQ(text(igVec4ucMetaField::getClassTypeInstance(), &colour), "1,2,3,250");
  // The smallest int is included because its magnitude does not fit a positive int, which a reader
  // that negates afterwards could get wrong.
  igVec4i ints{-1, 0, 7, -2147483647 - 1};
  const std::string intsText = text(igVec4iMetaField::getClassTypeInstance(), &ints);
  EXPECT_EQ(intsText, "-1,0,7,-2147483648");
  igVec4i intsRead{};
  EXPECT_GT(igVec4iMetaField::getClassTypeInstance()->fromString(&intsRead, intsText.c_str(), nullptr), 0);
  EXPECT_EQ(std::memcmp(&intsRead, &ints, sizeof ints), 0);
  igVec2f pair{0.5f, -0.25f};
  EXPECT_EQ(text(igVec2fMetaField::getClassTypeInstance(), &pair), "0.500000,-0.250000");
  igVec4f four(1, 2, 3, 4);
  EXPECT_EQ(text(igVec4fMetaField::getClassTypeInstance(), &four), "1.000000,2.000000,3.000000,4.000000");
}

TEST(igMathMetaFieldsTest, ByteVectorsStoreTheLowByteOfEachNumber) {
  Gap::Math::testing::igStartMathTestCore();
  igVec3uc bytes{9, 9, 9};
  // 256 is 0x100 and keeps its low byte 0, and -1 keeps 0xff, which is 255. Nothing is limited to
  // the byte range. The result 10 is the length of the text.
  EXPECT_EQ(igVec3ucMetaField::getClassTypeInstance()->fromString(&bytes, "255,256,-1", nullptr), 10);
  EXPECT_EQ(bytes.x, 255);
  EXPECT_EQ(bytes.y, 0);
  EXPECT_EQ(bytes.z, 255);
}

TEST(igMathMetaFieldsTest, AlignedVectorReadLeavesItsPaddingWord) {
  Gap::Math::testing::igStartMathTestCore();
  // The fourth word is padding. Reading text must leave it alone, although a byte swap does turn
  // it.
  uint32_t words[4] = {0, 0, 0, 0xdeadbeef};
  EXPECT_EQ(igVec3fAlignedMetaField::getClassTypeInstance()->fromString(words, "1,2,3", nullptr), 5);
  float first;
  std::memcpy(&first, &words[0], 4);
  EXPECT_EQ(first, 1.0f);
  EXPECT_EQ(words[3], 0xdeadbeefu);
}

// Swaps `count` values of the kind over words 0x00010203, 0x04050607, ...
std::string swapped(igMetaField* kind, int count, int bytes) {
  std::string memory(static_cast<std::size_t>(bytes), '\0');
  // The bytes count up from 0, so each one tells where it came from after the swap.
  for (int i = 0; i < bytes; ++i) memory[static_cast<std::size_t>(i)] = static_cast<char>(i);
  kind->endianSwap(memory.data(), count);
  return memory;
}

// The bytes 0 .. bytes - 1 with each of the first `words` words reversed.
std::string wordsReversed(int words, int bytes) {
  std::string memory(static_cast<std::size_t>(bytes), '\0');
  for (int i = 0; i < bytes; ++i) {
    const int word = i / 4;
    // Within a swapped word the offset runs backwards: for i = 5 the word is 1 and the value 4 + 3
    // - 1 = 6, so 4 5 6 7 becomes 7 6 5 4. Later bytes keep their own index.
    memory[static_cast<std::size_t>(i)] = static_cast<char>(word < words ? word * 4 + 3 - i % 4 : i);
  }
  return memory;
}

TEST(igMathMetaFieldsTest, SwapsReverseEveryWordAndLeaveBytes) {
  Gap::Math::testing::igStartMathTestCore();
  // Two matrices are 128 bytes or 32 words, and the buffer has one word more. That extra word must
  // stay as it was, which catches a swap that runs too far; the next four checks are built the
  // same way.
  EXPECT_EQ(swapped(igMatrix44fMetaField::getClassTypeInstance(), 2, 132), wordsReversed(32, 132));
  EXPECT_EQ(swapped(igVec3fMetaField::getClassTypeInstance(), 3, 40), wordsReversed(9, 40));
  EXPECT_EQ(swapped(igVec3fAlignedMetaField::getClassTypeInstance(), 2, 36), wordsReversed(8, 36))
      << "the padding word is swapped too";
  EXPECT_EQ(swapped(igVec4iMetaField::getClassTypeInstance(), 1, 20), wordsReversed(4, 20));
  EXPECT_EQ(swapped(igVec2fMetaField::getClassTypeInstance(), 1, 12), wordsReversed(2, 12));
  // With no words to reverse, the expected bytes are simply the ones put in.
  EXPECT_EQ(swapped(igVec4ucMetaField::getClassTypeInstance(), 3, 12), wordsReversed(0, 12));
  EXPECT_EQ(swapped(igVec3ucMetaField::getClassTypeInstance(), 3, 9), wordsReversed(0, 9));
}

TEST(igMathMetaFieldsTest, ArrayOfPairsCoversNumPairs) {
  Gap::Math::testing::igStartMathTestCore();
  // A field of its own is made here because the test changes `_num`, which in the shared type
  // instance would affect other users.
  auto* array = igVec2fArrayMetaField::instantiateFromPool(nullptr);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->_num, 1) << "the reflected default";
  EXPECT_EQ(array->getSize(), 8);
  array->_num = 3;
  EXPECT_EQ(array->getSize(), 24);
  // Two arrays of three pairs are 2 x 24 = 48 bytes, so 12 words turn and the last four bytes
  // stay.
  EXPECT_EQ(swapped(array, 2, 52), wordsReversed(12, 52));
  // 8191 pairs of 8 bytes are 65528, the largest such size that fits in 16 bits; one more pair
  // makes 65536.
  array->_num = 8191;
  EXPECT_EQ(array->getSize(), 65528);
  // A size that 16 bits cannot hold describes no memory rather than less.
  array->_num = 8192;
  EXPECT_EQ(array->getSize(), 0);
  array->_num = 0;
  EXPECT_EQ(array->getSize(), 0);
  // Text: the first pair only.
  array->_num = 2;
  igVec2f pairs[2] = {{1, 2}, {3, 4}};
  EXPECT_EQ(text(array, pairs), "1.000000,2.000000");
  array->release();
}

TEST(igMathMetaFieldsTest, TypedDefaultsFillTheDefaultBlock) {
  Gap::Math::testing::igStartMathTestCore();
  auto* field = igVec3fMetaField::instantiateFromPool(nullptr);
  field->completeSetup();
  field->setDefault(igVec3f(1, 2, 3));
  uint32_t object[8] = {};
  // The offset is in bytes, so the vector lands in words 1 to 3 of the object. Words 0 and 4 are
  // checked afterwards to show that nothing was written on either side.
  field->_offset = 4;
  field->resetFromDefault(object);
  float read[3];
  std::memcpy(read, &object[1], sizeof read);
  EXPECT_EQ(read[0], 1.0f);
  EXPECT_EQ(read[1], 2.0f);
  EXPECT_EQ(read[2], 3.0f);
  EXPECT_EQ(object[0], 0u);
  EXPECT_EQ(object[4], 0u);
  field->release();
}

}  // namespace
