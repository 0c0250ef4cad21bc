/*
 * Checks raw reference descriptors and their rows, along with the reflected fields and kind tests
 * of the object and memory reference kinds. Most tests put made-up addresses into the slots of one
 * igRefTestSlots object, run a descriptor over it, and look at the slots, the returned number or
 * an igTestDirectory. The operations run on those addresses do not follow them, so nothing has to
 * live there. The fixture starts the class model before it makes objects or descriptors. Pointers
 * are four bytes here, so a row of three takes 12.
 */
#include "engine/core/object/igRefMetaField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/igMemoryRefArrayMetaField.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/core/object/igRawRefArrayMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {
namespace {

// Raw references, and through them what every reference kind shares.
class RefFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartReferenceModel();
    pool_ = std::make_unique<igScopedTestPool>();
    a_ = igRefTestSlots::create(pool_->get());
  }
  // The pool goes last because a_ was made in it; destroying the pool first would leave
  // a_->release() working on memory that is gone.
  void TearDown() override {
    for (igMetaField* field : fields_) field->release();
    a_->release();
    pool_.reset();
  }

  igRawRefMetaField* raw(int slot = 0) { return keep(igMakeDescriptor<igRawRefMetaField>(slot)); }
  igRawRefArrayMetaField* rawRow(int num) { return keep(igMakeArrayDescriptor<igRawRefArrayMetaField>(0, num)); }
  // Hands the descriptor over to the fixture, which releases it in TearDown. A test must neither
  // release it itself nor pass in one it does not own, such as a class's shared type instance.
  template <class T>
  T* keep(T* field) {
    fields_.push_back(field);
    return field;
  }
  static void* address(uintptr_t value) { return reinterpret_cast<void*>(value); }

  std::unique_ptr<igScopedTestPool> pool_;
  igRefTestSlots* a_ = nullptr;
  std::vector<igMetaField*> fields_;
};

TEST_F(RefFieldTest, AReferenceIsOnePointerThatHoldsNoCount) {
  igRawRefMetaField* ref = raw();
  EXPECT_EQ(ref->getSize(), 4);
  EXPECT_EQ(ref->getAlignment(), 4);
  EXPECT_EQ(ref->getTypeInstance(), igRawRefMetaField::getClassTypeInstance());
  // 0x1234 is no object, so both constructField and releaseField have to clear the slot without
  // touching what it points at. A descriptor that counted references would read that address and
  // crash.
  a_->_slot[0] = address(0x1234);
  ref->constructField(a_);
  EXPECT_EQ(a_->_slot[0], nullptr);
  a_->_slot[0] = address(0x1234);
  ref->releaseField(a_);
  EXPECT_EQ(a_->_slot[0], nullptr);
  // Text conversion does nothing for a raw reference: "0x10" is not taken as an address, and the
  // string that comes back is null rather than empty.
  EXPECT_EQ(ref->fromString(&a_->_slot[0], "0x10", nullptr), 0);
  EXPECT_EQ(ref->toString(&a_->_slot[0], nullptr).getString(), nullptr);
  EXPECT_FALSE(ref->skipResetOnCreate());
  ref->_construct = true;
  EXPECT_TRUE(ref->skipResetOnCreate());
}

TEST_F(RefFieldTest, DiffersIsThePointerDifference) {
  igRawRefMetaField* ref = raw(0);
  igRefTestSlots* b = igRefTestSlots::create(pool_->get());
  // 0x2000 against 0x1000 gives a positive result and the swapped call a negative one, so callers
  // can order by the sign as well as test for zero.
  a_->_slot[0] = address(0x2000);
  b->_slot[0] = address(0x1000);
  EXPECT_GT(ref->differs(a_, b), 0);
  EXPECT_LT(ref->differs(b, a_), 0);
  b->_slot[0] = address(0x2000);
  EXPECT_EQ(ref->differs(a_, b), 0);
  b->release();
}

TEST_F(RefFieldTest, EndianSwapReversesEachWord) {
  igRawRefArrayMetaField* row = rawRow(2);
  uint32_t words[4] = {0x01020304, 0x05060708, 0x0A0B0C0D, 0x11223344};
  // The count is in rows, not words: two rows of two references cover all four words, which is why
  // words[3] is reversed too.
  row->endianSwap(words, 2);
  EXPECT_EQ(words[0], 0x04030201u);
  EXPECT_EQ(words[3], 0x44332211u);
}

TEST_F(RefFieldTest, RawReferencesBecomeRawEntries) {
  igTestDirectory directory;
  igRawRefMetaField* ref = raw();
  a_->_slot[0] = address(0x5000);
  // The result is the index of the entry just added, or -1 when nothing was added. A null pointer,
  // an address already listed and a field that is not persistent all end in -1.
  EXPECT_EQ(ref->collectReferences(a_, directory.get()), 0);
  EXPECT_EQ(directory.entry(0)->_refType, igDirEntry::kRawRef);
  EXPECT_EQ(ref->collectReferences(a_, directory.get()), -1) << "already present";
  a_->_slot[0] = nullptr;
  EXPECT_EQ(ref->collectReferences(a_, directory.get()), -1);
  // 0x6000 is neither null nor listed yet, so only the cleared _persistent can explain the -1 that
  // follows.
  a_->_slot[0] = address(0x6000);
  ref->_persistent = false;
  EXPECT_EQ(ref->collectReferences(a_, directory.get()), -1);
  EXPECT_EQ(directory.count(), 1);
}

TEST_F(RefFieldTest, RowsWriteAndReadOneIndexPerElement) {
  igTestDirectory directory;
  directory.add(igDirEntry::kRawRef, address(0x100));
  directory.add(igDirEntry::kObjectRef, address(0x200));
  igRawRefArrayMetaField* row = rawRow(3);
  EXPECT_EQ(row->getSize(), 12);
  // The slots hold 0x200, null and 0x100, which the directory lists at 1, nowhere and 0, hence 1,
  // -1, 0. Writing looks up the address alone: the entry for 0x200 is an object entry and still
  // gives its index.
  a_->_slot[0] = address(0x200);
  a_->_slot[1] = nullptr;
  a_->_slot[2] = address(0x100);
  int32_t out[3];
  EXPECT_EQ(row->writeField(a_, out, directory.get(), false), 12);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], -1);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(row->writeField(a_, out, directory.get(), true), 12);
  EXPECT_EQ(out[0], 0x01000000) << "each word reversed by itself";

  std::memset(a_->_slot, 0, sizeof a_->_slot);
  // Index 9 lies beyond the two entries and becomes null, yet the row still reports all 12 bytes
  // as read, so the reader stays in step with the data.
  const int32_t in[3] = {0, 1, 9};
  EXPECT_EQ(row->readField(a_, in, directory.get(), false), 12);
  EXPECT_EQ(a_->_slot[0], address(0x100));
  EXPECT_EQ(a_->_slot[2], nullptr) << "outside the directory";
}

// An address has no entry a file can fill: a raw reference takes raw
// entries only, never an object or a block of the file (whose bytes would
// then be taken for code, say).
TEST_F(RefFieldTest, ARawReferenceTakesOnlyARawEntry) {
  igTestDirectory directory;
  // Adding in rising address order makes the returned indices 0, 1 and 2 and keeps them valid,
  // since an entry inserted lower down would shift the later ones. The array then serves directly
  // as the row's file data.
  const int entries[3] = {directory.add(igDirEntry::kRawRef, address(0x100)),
                          directory.add(igDirEntry::kObjectRef, address(0x200)),
                          directory.add(igDirEntry::kMemoryRef, address(0x300))};
  igRawRefArrayMetaField* row = rawRow(3);
  // With every slot filled with 0xFF first, a null afterwards proves that readField wrote it, and
  // did not just pass over the entry of the wrong kind.
  std::memset(a_->_slot, 0xFF, sizeof a_->_slot);
  EXPECT_EQ(row->readField(a_, entries, directory.get(), false), 12);
  EXPECT_EQ(a_->_slot[0], address(0x100));
  EXPECT_EQ(a_->_slot[1], nullptr) << "an object";
  EXPECT_EQ(a_->_slot[2], nullptr) << "a block";
}

TEST_F(RefFieldTest, RowsThatDoNotFitAFieldSizeTouchNothing) {
  struct Case {
    int num;
    unsigned short size;
  };
  // The size is an unsigned short: 16383 references take 65532 bytes and still fit, while 16384
  // would need 65536. That count, zero and negative counts all give size 0.
  const Case cases[] = {{1, 4}, {4, 16}, {16383, 65532}, {16384, 0}, {0, 0}, {-2, 0}};
  for (const Case& c : cases) EXPECT_EQ(rawRow(c.num)->getSize(), c.size) << c.num;
}

TEST_F(RefFieldTest, ReferenceListsNameDirectoryIndices) {
  igTestDirectory directory;
  for (int i = 0; i < 4; ++i) directory.add(igDirEntry::kRawRef, address(0x100 * (i + 1)));
  igRawRefMetaField* ref = raw();
  struct Case {
    std::vector<uintptr_t> pointers;
    const char* prefix;
    int width;
    bool withDirectory;
    const char* expected;
  };
  // A width of -1 puts five spaces after the prefix, whatever its length. Otherwise the prefix is
  // padded up to the width but not cut: "x" at 3 gains two spaces, "abc" at 2 stays whole. Only a
  // list of several elements gets the extra opening brace. An address that is not listed, or a
  // missing directory, shows as -1.
  const Case cases[] = {
      {{0x400}, "ab", -1, true, "ab     { Reference[ 3 ]"},
      {{0x100, 0x999}, "", -1, true, "     {{ Reference[ 0 ]     { Reference[ -1 ]"},
      {{0x200}, nullptr, 0, true, "{ Reference[ 1 ]"},
      {{0x200}, "abc", 2, true, "abc{ Reference[ 1 ]"},
      {{0x200}, "x", 3, false, "x  { Reference[ -1 ]"},
  };
  for (const Case& c : cases) {
    std::vector<void*> values;
    for (uintptr_t p : c.pointers) values.push_back(address(p));
    const igStringRef text = ref->toStringList(values.data(), static_cast<int>(values.size()),
                                               c.withDirectory ? directory.get() : nullptr, c.prefix, c.width);
    EXPECT_STREQ(text.getString(), c.expected);
  }
}

TEST_F(RefFieldTest, ReferenceListsParseBackWithinTheDirectory) {
  igTestDirectory directory;
  directory.add(igDirEntry::kRawRef, address(0x100));
  directory.add(igDirEntry::kRawRef, address(0x200));
  igRawRefMetaField* ref = raw();
  struct Case {
    const char* text;
    int count;
    bool withDirectory;
    std::vector<uintptr_t> expected;
    int consumed;
  };
  // The last number is how many characters were consumed, up to the index digits: "{ Reference[ 2
  // ]" ends after the 2, at 14, leaving the closing bracket. Index 2 is outside the two entries,
  // so it is consumed but gives null. With no number, parsing stops after the bracket, at 12;
  // without a directory it stops after the brace, at 1. A list that runs out early keeps the
  // elements already found, but returns 0.
  const Case cases[] = {
      {"{ Reference[ 2 ]", 1, true, {0}, 14},
      {"{ Reference[ 1 ]", 1, true, {0x200}, 14},
      {"{{ Reference[ 0 ] { Reference[ 1 ]", 2, true, {0x100, 0x200}, 32},
      {"{ Reference[ x ]", 1, true, {0}, 12},
      {"{ Reference[ 1 ]", 1, false, {0}, 1},
      {"Reference[ 1 ]", 1, true, {0}, 0},
      {"{ Reference[ 1 ]", 2, true, {0x200, 0}, 0},
      {"{ Reference\xFF[ 1 ]", 1, true, {0}, 0},
  };
  for (const Case& c : cases) {
    // 0xDEAD marks elements the parser left alone; the expected nulls therefore show that it
    // clears each one it cannot resolve.
    void* values[2] = {address(0xDEAD), address(0xDEAD)};
    EXPECT_EQ(ref->fromStringList(c.text, values, c.count, c.withDirectory ? directory.get() : nullptr), c.consumed)
        << c.text;
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(values[i], address(c.expected[i])) << c.text << " element " << i;
  }
}

TEST_F(RefFieldTest, SkipPastStopsAtTheEndOfTheText) {
  const char text[] = "ab{cd";
  // The result points just after the character found: the brace is at index 2, so text + 3. A 0xFF
  // byte ends the search as the terminator does, even with a match behind it.
  EXPECT_EQ(igRefMetaField::skipPast(text, '{'), text + 3);
  EXPECT_EQ(igRefMetaField::skipPast(text, '['), nullptr);
  EXPECT_EQ(igRefMetaField::skipPast("a\xFF{", '{'), nullptr);
}

TEST_F(RefFieldTest, PrintingShowsThePointer) {
  igRawRefMetaField* ref = raw();
  a_->_slot[0] = address(0x1230);
  ::testing::internal::CaptureStdout();
  ref->printField(a_, 2, "\t");
  char expected[64];
  // The expected text goes through %p as well, because each C library prints pointers in its own
  // way.
  std::snprintf(expected, sizeof expected, "\t_slot = %p\n", address(0x1230));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}

TEST_F(RefFieldTest, ReflectedFieldsFollowTheirParentsWithTheirDefaults) {
  struct Case {
    igMetaObject* meta;
    const char* name;
    int defaultValue;  // the first byte or int of the default
    bool persistent;
    int copyMethod;  // deep copy method; -1: not checked
  };
  const Case cases[] = {
      {igRawRefMetaField::_Meta, "_construct", 0, true, -1},
      {igRawRefMetaField::_Meta, "_destruct", 0, true, -1},
      {igObjectRefMetaField::_Meta, "_metaObject", 0, true, igMetaField::kCopyBits},
      {igObjectRefMetaField::_Meta, "_refCounted", 1, true, -1},
      {igObjectRefMetaField::_Meta, "_poolName", 0, true, -1},
      {igMemoryRefMetaField::_Meta, "_memSize", 0, false, -1},
      {igMemoryRefMetaField::_Meta, "_memType", 0, true, igMetaField::kCopyBits},
      {igMemoryRefMetaField::_Meta, "_releaseOnCopy", 1, true, -1},
      {igMemoryRefMetaField::_Meta, "_releaseOnReset", 1, true, -1},
      {igMemoryRefMetaField::_Meta, "_refCounted", 1, true, -1},
      {igMemoryRefMetaField::_Meta, "_alignmentType", -1, true, -1},
      {igMemoryRefMetaField::_Meta, "_memTypeRef", 0, true, igMetaField::kCopyBits},
      {igMemoryRefMetaField::_Meta, "_poolName", 0, true, -1},
      {igRawRefArrayMetaField::getClassMeta(), "_num", 1, true, -1},
      {igObjectRefArrayMetaField::getClassMeta(), "_num", 1, true, -1},
      {igMemoryRefArrayMetaField::getClassMeta(), "_num", 1, true, -1},
  };
  for (const Case& c : cases) {
    igMetaField* field = c.meta->getMetaFieldByName(c.name);
    ASSERT_NE(field, nullptr) << c.meta->getName() << "::" << c.name;
    int value = 0;
    // Copies at most four bytes, and fewer for a smaller field, so that the read stays inside the
    // default's storage.
    std::memcpy(&value, field->_default, field->_size < 4 ? field->_size : 4);
    // A one-byte default lands in the low byte of a zeroed int, where 0xFF would read as 255; the
    // cast restores the -1 the table expects.
    if (field->_size == 1) value = static_cast<int8_t>(value);
    EXPECT_EQ(value, c.defaultValue) << c.meta->getName() << "::" << c.name;
    EXPECT_EQ(field->_persistent, c.persistent) << c.name;
    if (c.copyMethod >= 0) { EXPECT_EQ(field->_deepCopyMethod, c.copyMethod) << c.name; }
  }
  // The field that names a reference's target class is itself an object reference, to
  // igMetaObject, and it holds no count on that class.
  auto* metaObject = static_cast<igObjectRefMetaField*>(igObjectRefMetaField::_Meta->getMetaFieldByName("_metaObject"));
  EXPECT_EQ(metaObject->_metaObject, igMetaObject::_Meta);
  EXPECT_FALSE(metaObject->_refCounted);
  // Inherited fields come first, in the parent's order.
  igMetaObject* arrays = igObjectRefArrayMetaField::_Meta;
  // Counting back from the end keeps the check independent of how many fields the classes above
  // the reference kinds have. The distance of 6 spans the two fields of the raw table rows, the
  // three of the object reference and _num.
  const int n = arrays->getMetaFieldCount();
  EXPECT_STREQ(arrays->getMetaField(n - 1)->getFieldName(), "_num");
  EXPECT_STREQ(arrays->getMetaField(n - 2)->getFieldName(), "_poolName");
  EXPECT_STREQ(arrays->getMetaField(n - 6)->getFieldName(), "_construct");
}

// The class tree answers a kind test as dynamic_cast does, for every
// reference kind and one that is none.
TEST_F(RefFieldTest, KindTestsAgreeWithTheCppTypes) {
  // The int descriptor is its class's shared instance and so does not go through keep(), which
  // would make TearDown release it.
  const std::vector<igMetaField*> fields = {
      raw(),
      rawRow(2),
      keep(igMakeDescriptor<igObjectRefMetaField>(0)),
      keep(igMakeArrayDescriptor<igObjectRefArrayMetaField>(0, 2)),
      keep(igMakeDescriptor<igMemoryRefMetaField>(0)),
      keep(igMakeArrayDescriptor<igMemoryRefArrayMetaField>(0, 2)),
      keep(igMakeDescriptor<igStringMetaField>(0)),
      igIntMetaField::getClassTypeInstance(),
  };
  for (igMetaField* field : fields) {
    SCOPED_TRACE(field->getMeta()->getName());
    EXPECT_EQ(igFieldAs<igRefMetaField>(field), dynamic_cast<igRefMetaField*>(field));
    EXPECT_EQ(igFieldAs<igObjectRefMetaField>(field), dynamic_cast<igObjectRefMetaField*>(field));
    EXPECT_EQ(igFieldAs<igMemoryRefMetaField>(field), dynamic_cast<igMemoryRefMetaField*>(field));
    EXPECT_EQ(igFieldAs<igStringMetaField>(field), dynamic_cast<igStringMetaField*>(field));
  }
  // A null descriptor is allowed and gives null, again as dynamic_cast does.
  EXPECT_EQ(igFieldAs<igRefMetaField>(nullptr), nullptr);
}

}  // namespace
}  // namespace Gap::Core::testing
