/*
 * Tests a field descriptor for a raw struct embedded in a larger object. Without callbacks the
 * struct is handled as plain bytes for copying, comparing, writing and resetting; with them,
 * creation, reset and destruction go through the constructor and destructor functions. The
 * callbacks record their calls in a shared log and leave marks in the first byte of the value, so
 * both the order of calls and their effect on memory can be checked.
 */
#include "engine/core/object/igStructMetaField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/core/object/igMetaFieldTestKit.h"

namespace Gap::Core::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// A nonzero offset makes the holder and the value different addresses, so mixing them up shows in
// the tests.
constexpr int kAt = 4;
constexpr unsigned short kStructSize = 52;  // an ELF file header

// The callbacks are plain functions without access to the fixture, so they share this log. SetUp
// empties it, as it would otherwise carry entries from one test to the next.
std::vector<std::string>& events() {
  static std::vector<std::string> log;
  return log;
}

// The value's first byte counts the constructions; the holder is checked.
void construct(void* value, void* holder) {
  events().push_back(static_cast<char*>(value) - static_cast<char*>(holder) == kAt ? "construct" : "wrong holder");
  // Adds to the byte instead of setting it, so the result also shows what was there before: 0
  // becomes 1, and 0xDD left by destruct becomes 0xDE.
  ++*static_cast<unsigned char*>(value);
}

void destruct(void* value, void*) {
  events().push_back("destruct");
  std::memset(value, 0xDD, kStructSize);
}

class StructMetaFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events().clear();
    std::memset(a_, 0, sizeof a_);
    std::memset(b_, 0, sizeof b_);
  }
  // With both arguments left null, the descriptor treats its struct as plain bytes.
  igStructMetaField* block(igStructMetaField::Function constructor = nullptr,
                           igStructMetaField::Function destructor = nullptr) {
    return kit_.make<igStructMetaField>(kAt, [&](igStructMetaField* field) {
      field->_size = kStructSize;
      field->_alignment = 4;
      field->_cppConstructor = constructor;
      field->_cppDestructor = destructor;
    });
  }

  igFieldKit kit_;
  // The struct covers bytes 4 to 55 of the 64, leaving room on both sides.
  alignas(8) unsigned char a_[64];
  alignas(8) unsigned char b_[64];
};

TEST_F(StructMetaFieldTest, PlainStructsArePlainBytes) {
  igStructMetaField* field = block();
  EXPECT_EQ(field->getSize(), kStructSize);
  EXPECT_EQ(field->getAlignment(), 4);
  EXPECT_FALSE(field->skipResetOnCreate());
  ASSERT_NE(field->getTypeInstance(), nullptr);
  EXPECT_EQ(field->getTypeInstance()->getMeta(), igStructMetaField::_Meta);

  for (int i = 0; i < kStructSize; ++i) a_[kAt + i] = static_cast<unsigned char>(i + 1);
  field->copyField(b_, a_, 0);
  EXPECT_EQ(std::memcmp(a_, b_, sizeof a_), 0) << "52 bytes, nothing around them";
  EXPECT_TRUE(field->isAlikeExactlyField(a_, b_));
  // Flips a bit in the last byte of the struct, so a comparison that stops short would miss it.
  b_[kAt + kStructSize - 1] ^= 1;
  EXPECT_FALSE(field->isAlikeExactlyField(a_, b_));

  // The eight extra bytes keep their 0xCC filling unless the write runs past the struct.
  Bytes record(kStructSize + 8, 0xCC);
  EXPECT_EQ(field->getFileSize(a_), kStructSize);
  EXPECT_EQ(field->writeField(a_, record.data(), nullptr, false), kStructSize);
  EXPECT_EQ(std::memcmp(record.data(), a_ + kAt, kStructSize), 0);
  EXPECT_EQ(record[kStructSize], 0xCC);

  Bytes defaults(kStructSize, 0x5A);
  field->setDefault(defaults.data());
  for (int method : {0, 2}) {
    field->_resetMethod = static_cast<int8_t>(method);
    // Cleared on each pass, so the second reset method cannot pass on bytes left by the first.
    std::memset(b_, 0, sizeof b_);
    field->resetField(b_);
    EXPECT_EQ(Bytes(b_ + kAt, b_ + kAt + kStructSize), defaults) << method;
  }
}

TEST_F(StructMetaFieldTest, ConstructedStructsAreBuiltInPlace) {
  igStructMetaField* field = block(&construct, &destruct);
  EXPECT_TRUE(field->skipResetOnCreate()) << "a new holder only constructs it";
  field->initializeField(a_);
  EXPECT_EQ(events(), (std::vector<std::string>{"construct"}));
  EXPECT_EQ(a_[kAt], 1);

  // Both methods rebuild the value instead of copying default bytes. The order matters:
  // constructing first would leave 0xDD rather than 0xDE.
  for (int method : {0, 2}) {
    events().clear();
    field->_resetMethod = static_cast<int8_t>(method);
    field->resetField(a_);
    EXPECT_EQ(events(), (std::vector<std::string>{"destruct", "construct"})) << method;
    EXPECT_EQ(a_[kAt], 0xDE) << "destroyed, then built again";
  }

  events().clear();
  field->destructField(a_);
  EXPECT_EQ(events(), (std::vector<std::string>{"destruct"}));

  // With no destructor set, a reset goes straight to construction, and destructField logs nothing.
  igStructMetaField* constructorOnly = block(&construct);
  events().clear();
  a_[kAt] = 0;
  constructorOnly->resetField(a_);
  constructorOnly->destructField(a_);
  EXPECT_EQ(events(), (std::vector<std::string>{"construct"}));
}

TEST_F(StructMetaFieldTest, TextIsTheFieldsName) {
  igStructMetaField* field = block();
  a_[kAt] = 9;
  EXPECT_EQ(field->setValueFromString(a_, "whatever it says", nullptr), 16);
  EXPECT_EQ(a_[kAt], 9) << "nothing changes";
  // block() sets no name, so "_v" is the one the kit gives its fields.
  EXPECT_STREQ(field->getValueAsString(a_, nullptr).getString(), "_v");
  igStructMetaField* unnamed = kit_.make<igStructMetaField>(kAt, "");
  EXPECT_EQ(unnamed->toString(a_, nullptr).getString(), nullptr);
}

TEST_F(StructMetaFieldTest, ClassDeclaresAlignmentAndFunctions) {
  igMetaObject* meta = igStructMetaField::getClassMeta();
  struct Case {
    const char* name;
    int offset;
    bool persistent;
  };
  const Case cases[] = {{"_alignment", 48, false}, {"_cppConstructor", 52, true}, {"_cppDestructor", 56, true}};
  for (const Case& c : cases) {
    igMetaField* field = meta->getMetaFieldByName(c.name);
    ASSERT_NE(field, nullptr) << c.name;
    EXPECT_EQ(field->_offset, c.offset) << c.name;
    EXPECT_EQ(field->_persistent, c.persistent) << c.name;
  }
  int alignment = 0;
  // The default is stored as raw bytes, so it is copied into an int rather than read through a
  // cast pointer.
  std::memcpy(&alignment, meta->getMetaFieldByName("_alignment")->_default, 4);
  EXPECT_EQ(alignment, 1);
  // No setup runs here, so this is the size before block() would replace it with 52.
  EXPECT_EQ(kit_.create<igStructMetaField>()->_size, 1) << "a new struct descriptor has size 1";
}

}  // namespace
}  // namespace Gap::Core::testing
