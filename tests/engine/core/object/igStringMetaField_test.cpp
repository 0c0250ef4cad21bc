/*
 * Checks the string field descriptor and its array form: how they count references, compare,
 * convert to text and move strings through records. Texts are interned in the shared string table
 * by pooled(), placed in a Holder, and handled through descriptors made by the fixture's kit. The
 * reference count of a separate probe shows who still holds a text. In records a string is
 * normally an index into the directory's string table, and in compatibility mode a length followed
 * by the characters. The directory's read end must be set before reading, since it bounds both
 * forms. The last tests repeat this with whole objects while the Core is marked as running.
 */
#include "engine/core/object/igStringMetaField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igRecordFieldList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igMetaFieldTestKit.h"

namespace Gap::Core::testing {

// A holder of a string member (default "unnamed") and an int.
class igTestLabel : public igObject {
  IG_DECLARE_META(igTestLabel)

 public:
  igStringRef _label;
  int _number;
};

IG_FIELDS(igTestLabel) = {
    IG_FIELD(igStringMetaField, _label).value("unnamed"),
    IG_FIELD(igIntMetaField, _number),
};
IG_DEFINE_META(igTestLabel, igObject, .fields = &igTestLabel::_fields)

namespace {

using Bytes = std::vector<unsigned char>;

// Interning hands back a counted string, and adopt takes over that count without adding one. The
// result therefore accounts for exactly one reference, which the expected counts in the tests
// build on.
igStringRef pooled(const char* text) {
  igStringRef result;
  result.adopt(igGetSharedStringTable()->intern(text));
  return result;
}

// Reads the count from the string's header, so use it on pooled strings, not on null or static
// text.
int countOf(const igStringRef& string) { return string.getHeader()->refCount; }

// The directory of a file being read or written: its string table, mode
// and read end.
struct FileDirectory {
  igDirectory* directory = igDirectory::instantiateFromPool(nullptr);

  FileDirectory() = default;
  // The struct owns one reference to the directory and releases it in its destructor, so a copy
  // would release it twice.
  FileDirectory(const FileDirectory&) = delete;
  FileDirectory& operator=(const FileDirectory&) = delete;
  ~FileDirectory() { directory->release(); }

  igDirectory* handle() { return directory; }
  igDirectory* operator->() { return directory; }
  // Appends in file order, as a reader fills a table read from a file.
  void append(const igStringRef& text) {
    // The table receives the raw 32-bit value and takes no count of its own from that. The retain
    // below supplies it; without it the entry would outlive its string when a temporary such as
    // pooled("zero") goes away.
    const uint32_t word = text.getValue();
    directory->_stringTable->insertAt(directory->_stringTable->getCount(), 1, &word);
    text.retain();
  }
  int count() const { return directory->getStringCount(); }
  // The position of the text in the table, or -1.
  int indexOf(const char* text) const {
    // A table may contain null entries, which strcmp cannot take, so they are compared as empty
    // text. Searching for "" therefore finds a null entry as well.
    for (int i = 0; i < count(); ++i)
      if (std::strcmp(directory->getString(i).getString() ? directory->getString(i).getString() : "", text) == 0)
        return i;
    return -1;
  }
};

// The value at offset 8, two more strings after it for the array form.
struct Holder {
  // These eight bytes put value[0] at offset 8, where the descriptors are made to look. With
  // 4-byte references the next two elements lie at 12 and 16.
  uint32_t header[2] = {0, 0};
  igStringRef value[3];
};

class StringMetaFieldTest : public ::testing::Test {
 protected:
  // Each call makes a new descriptor, so changes to its methods or default do not carry over to
  // another one.
  igStringMetaField* field() { return kit_.make<igStringMetaField>(8); }
  igStringArrayMetaField* array(int num) {
    return kit_.make<igStringArrayMetaField>(8, [num](igStringArrayMetaField* f) { f->_num = num; });
  }

  igFieldKit kit_;
  Holder a_;
  Holder b_;
  FileDirectory directory_;
};

TEST_F(StringMetaFieldTest, KindValuesAndDefaults) {
  igStringMetaField* string = field();
  EXPECT_EQ(string->getSize(), 4);
  EXPECT_EQ(string->getAlignment(), 4);
  // A string needs no construction step of its own, but it holds a count that must be given back,
  // so only the destruct flag is set.
  EXPECT_TRUE(string->_destruct);
  EXPECT_FALSE(string->_construct);
  EXPECT_EQ(string->_shallowCopyMethod, 2);
  EXPECT_EQ(string->_deepCopyMethod, 0);
  EXPECT_EQ(string->_resetMethod, 0);
  ASSERT_NE(string->getTypeInstance(), nullptr);
  EXPECT_EQ(string->getTypeInstance()->getMeta(), igStringMetaField::_Meta);
  EXPECT_EQ(igStringMetaField::_Meta->_parent, igRefMetaField::_Meta);
  EXPECT_EQ(array(3)->getTypeInstance()->getMeta(), igStringArrayMetaField::_Meta);
}

TEST_F(StringMetaFieldTest, ResetInternsTheDefaultForEitherMethod) {
  igStringMetaField* string = field();
  for (int method : {0, 2}) {
    string->_resetMethod = static_cast<int8_t>(method);
    // Puts another string in first, so the reset has to replace something even when the default is
    // null.
    a_.value[0] = pooled("old");
    string->resetField(&a_);
    EXPECT_EQ(a_.value[0].getString(), nullptr) << "a null default gives null";

    string->setDefaultString("fresh");
    string->resetField(&a_);
    ASSERT_TRUE(a_.value[0].isPooled());
    EXPECT_STREQ(a_.value[0].getString(), "fresh");
    igStringRef probe = pooled("fresh");
    EXPECT_EQ(countOf(probe), 3) << "default, field and probe";
    // Clears the default again, because the next round starts by checking that a null default
    // gives null.
    string->setDefaultString(nullptr);
  }
}

TEST_F(StringMetaFieldTest, CopiesShareTheStringCounted) {
  igStringMetaField* string = field();
  string->setDefaultString("default");
  struct Case {
    int method;
    const char* expected;
    // Methods 0 to 2 share the source's text, so source, probe and copy make 3. Method 3 takes the
    // default and 4 keeps the old string, which leaves source and probe, so 2.
    int sourceCount;  // counts on the source's text afterwards (source + probe + copy)
  };
  const Case cases[] = {{0, "source", 3}, {1, "source", 3}, {2, "source", 3}, {3, "default", 2}, {4, "before", 2}};
  for (const Case& c : cases) {
    igStringRef before = pooled("before");
    b_.value[0] = pooled("source");
    a_.value[0] = before;
    // Two at this point, for the local variable and the field. After a copy that replaces the
    // field's string only the local one remains.
    const int beforeCount = countOf(before);
    string->copyField(&a_, &b_, c.method);
    EXPECT_STREQ(a_.value[0].getString(), c.expected) << "method " << c.method;
    igStringRef probe = pooled("source");
    EXPECT_EQ(countOf(probe), c.sourceCount) << "method " << c.method;
    if (c.method != 4) { EXPECT_EQ(countOf(before), beforeCount - 1) << "the old string is released"; }
    // Gives the counts back, so the numbers expected in the next round start from the same state.
    a_.value[0].release();
    b_.value[0].release();
  }
}

TEST_F(StringMetaFieldTest, ComparisonsLookAtTheTexts) {
  igStringMetaField* string = field();
  alignas(2) static const char kStatic[] = "same";
  struct Case {
    igStringRef a;
    igStringRef b;
    bool alike;
    int differsSign;
  };
  igStringRef staticSame;
  // Static text lies at another address than the pooled string with the same characters, so this
  // pair is equal only if the texts are compared and not the references.
  staticSame.set(kStatic);
  const Case cases[] = {
      {igStringRef(), igStringRef(), true, 0},   {igStringRef(), pooled("a"), false, -1},
      {pooled("a"), igStringRef(), false, 1},    {pooled("a"), pooled("b"), false, -1},
      {pooled("b"), pooled("a"), false, 1},      {staticSame, pooled("same"), true, 0},
      {pooled("same"), pooled("same"), true, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    a_.value[0] = cases[i].a;
    b_.value[0] = cases[i].b;
    for (int method : {0, 1, 2}) EXPECT_EQ(string->isAlikeField(&a_, &b_, method), cases[i].alike) << i;
    const int sign = string->differs(&a_, &b_);
    // Reduces the result to -1, 0 or 1, because only its sign is specified here. Null sorts before
    // text.
    EXPECT_EQ((sign > 0) - (sign < 0), cases[i].differsSign) << i;
  }
  a_.value[0].release();
  b_.value[0].release();
}

TEST_F(StringMetaFieldTest, DestructionReleasesOnlyWhenDestructIsSet) {
  igStringMetaField* string = field();
  igStringRef probe = pooled("held");
  a_.value[0] = probe;
  // With the flag off the call must leave the field's reference alone, so field and probe still
  // make 2.
  string->_destruct = false;
  string->destructField(&a_);
  EXPECT_EQ(countOf(probe), 2);
  string->_destruct = true;
  string->destructField(&a_);
  EXPECT_EQ(countOf(probe), 1);
  EXPECT_EQ(a_.value[0].getString(), nullptr);

  igStringArrayMetaField* row = array(3);
  // Three elements raise the count from 1 to 4, so releasing just the first would leave 3.
  for (igStringRef& value : a_.value) value = probe;
  row->destructField(&a_);
  EXPECT_EQ(countOf(probe), 1) << "every element of an array is released";
}

TEST_F(StringMetaFieldTest, TextAndValueForms) {
  igStringMetaField* string = field();
  EXPECT_EQ(string->setValueFromString(&a_, "hello", nullptr), 5);
  EXPECT_STREQ(a_.value[0].getString(), "hello");
  igStringRef text = string->getValueAsString(&a_, nullptr);
  EXPECT_EQ(text.getString(), a_.value[0].getString()) << "the string itself, counted";
  EXPECT_EQ(countOf(text), 2);
  // Null text returns 0, but it is not a failed parse that keeps the old value: the field becomes
  // null. The variable text still holds its own count on "hello".
  EXPECT_EQ(string->fromString(&a_.value[0], nullptr, nullptr), 0);
  EXPECT_EQ(a_.value[0].getString(), nullptr);

  const char* cText = "given";
  // setValue takes the address of the value, which for a string is a pointer to a C string, hence
  // the address of cText. The text is interned on the way in.
  string->setValue(&a_, &cText);
  EXPECT_TRUE(a_.value[0].isPooled());
  EXPECT_STREQ(a_.value[0].getString(), "given");

  ::testing::internal::CaptureStdout();
  string->printField(&a_, 0, nullptr);
  const std::string line = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(line.rfind("_v = ", 0), 0u) << "printed as a reference: " << line;

  // Keeps the raw bytes of the whole holder. The word in the field refers to a string in memory,
  // so reversing it would leave a reference to nothing, and the release below would then use it.
  Bytes before(reinterpret_cast<unsigned char*>(&a_), reinterpret_cast<unsigned char*>(&a_) + sizeof a_);
  string->endianSwapField(&a_);
  string->endianSwap(&a_.value[0], 1);
  EXPECT_EQ(std::memcmp(before.data(), &a_, sizeof a_), 0) << "strings are never reversed";
  a_.value[0].release();
}

TEST_F(StringMetaFieldTest, RetainAndReleaseReference) {
  igStringMetaField* string = field();
  a_.value[0] = pooled("counted");
  igStringRef probe = a_.value[0];
  string->retainReference(&a_);
  EXPECT_EQ(countOf(probe), 3);
  string->releaseReference(&a_);
  EXPECT_EQ(countOf(probe), 2);
  EXPECT_STREQ(a_.value[0].getString(), "counted") << "not freed: the field keeps the text";
  // Drops the probe, so the field holds the last count and the next release is the one that ends
  // the string's use.
  probe.release();
  string->releaseReference(&a_);
  EXPECT_EQ(a_.value[0].getValue(), 0u) << "the last release leaves the field null";

  alignas(2) static const char kStatic[] = "static";
  a_.value[0].set(kStatic);
  string->releaseReference(&a_);
  // Static text carries no count, so there is nothing to drop and the field keeps pointing at it.
  EXPECT_EQ(a_.value[0].getString(), kStatic) << "static text is left alone";
}

TEST_F(StringMetaFieldTest, DescriptorCopiesCountTheirDefault) {
  igStringMetaField* string = field();
  string->setDefaultString("kept");
  igStringRef probe = pooled("kept");
  auto* copy = static_cast<igStringMetaField*>(string->createCopy(1));
  ASSERT_NE(copy, nullptr);
  // Three are the original's default, the copy's default and the probe. A descriptor copied byte
  // by byte without counting would leave 2 here, and releasing it would take away a count it never
  // had.
  EXPECT_EQ(countOf(probe), 3);
  EXPECT_STREQ(copy->getDefaultString(), "kept");
  copy->release();
  EXPECT_EQ(countOf(probe), 2);
}

// --- Records -----------------------------------------------------------------------

Bytes word(int32_t value, bool swap) {
  // Works on unsigned bits, since the value may be negative. word(1, true) gives the bytes 0 0 0
  // 1, while -1 is the same in either order.
  uint32_t bits = static_cast<uint32_t>(value);
  if (swap) bits = __builtin_bswap32(bits);
  Bytes out(4);
  std::memcpy(out.data(), &bits, 4);
  return out;
}

TEST_F(StringMetaFieldTest, RecordsHoldStringTableIndices) {
  igStringMetaField* string = field();
  // Takes index 0, so "second" gets 1 and a record that merely held zero would not pass.
  directory_->addString(pooled("first"));
  a_.value[0] = pooled("second");
  // In the second round the text is already in the table, so the count must stay at 2 and the same
  // index is used again.
  for (bool swap : {false, true}) {
    Bytes record(4, 0xCC);
    EXPECT_EQ(string->getFileSize(&a_), 4);
    EXPECT_EQ(string->writeField(&a_, record.data(), directory_.handle(), swap), 4);
    EXPECT_EQ(record, word(directory_.indexOf("second"), swap)) << "added to the table";
    EXPECT_EQ(directory_.count(), 2);

    // Tells the directory where the readable bytes end. Reading checks against this, so it has to
    // be moved whenever another buffer is read.
    directory_->setReadEnd(record.data() + record.size());
    EXPECT_EQ(string->readField(&b_, record.data(), directory_.handle(), swap), 4);
    EXPECT_EQ(b_.value[0], a_.value[0]);
  }
  Bytes record(4);
  EXPECT_EQ(string->writeField(&a_, record.data(), nullptr, false), 4);
  EXPECT_EQ(record, word(-1, false)) << "no directory: -1";

  // b_ holds "second", which the table already has, so collecting it adds nothing. The new text
  // "third" below does add an entry.
  string->collectReferences(&b_, directory_.handle());
  EXPECT_EQ(directory_.count(), 2);
  b_.value[0] = pooled("third");
  EXPECT_EQ(string->collectReferences(&b_, directory_.handle()), 0);
  EXPECT_EQ(directory_.count(), 3);
  EXPECT_GE(directory_.indexOf("third"), 0);
  a_.value[0].release();
  b_.value[0].release();
}

TEST_F(StringMetaFieldTest, IndicesFromARecordAreBoundedByTheTable) {
  igStringMetaField* string = field();
  // With two entries the valid indices are 0 and 1, and -1 stands for null. Anything else, such as
  // 2 or -2, must fail.
  directory_.append(pooled("zero"));
  directory_.append(pooled("one"));
  struct Case {
    const char* name;
    int32_t index;
    int recordBytes;  // bytes left in the record
    bool withDirectory;
    int result;
    const char* expected;
  };
  const Case cases[] = {
      {"valid", 1, 4, true, 4, "one"},
      {"none", -1, 4, true, 4, nullptr},
      {"past the table", 2, 4, true, -1, nullptr},
      {"far past", 0x7FFFFFFF, 4, true, -1, nullptr},
      {"negative", -2, 4, true, -1, nullptr},
      {"record ends early", 0, 3, true, -1, nullptr},
      {"no directory", 1, 4, false, 4, nullptr},
  };
  igReportCapture reports;
  for (const Case& c : cases) {
    Bytes record = word(c.index, false);
    directory_->setReadEnd(record.data() + c.recordBytes);
    // A stale string is placed first, to show that a failed read sets the field to null and does
    // not keep what was there.
    b_.value[0] = pooled("stale");
    EXPECT_EQ(string->readField(&b_, record.data(), c.withDirectory ? directory_.handle() : nullptr, false), c.result)
        << c.name;
    EXPECT_STREQ(b_.value[0].getString(), c.expected) << c.name;
    const std::vector<std::string> texts = reports.take();
    // Each failed read reports once. Index -1 and a missing directory count as success: both
    // return 4, give null and report nothing.
    EXPECT_EQ(texts.size(), c.result < 0 ? 1u : 0u) << c.name;
    for (const std::string& text : texts) EXPECT_NE(text.find("::_v: "), std::string::npos) << text;
  }
}

TEST_F(StringMetaFieldTest, InlineStringsAreBoundedByTheBytesLeft) {
  igStringMetaField* string = field();
  // Switches the directory to inline strings: a 4-byte length and then that many characters, with
  // no table index.
  directory_->setStringRefCompatibilityMode(true);
  struct Case {
    const char* name;
    int32_t length;
    Bytes text;
    bool swap;
    // The raw size is 4 plus the length, and the field size rounds that up to four: length 5 gives
    // 9 and 12. A NUL inside ends the text early but all 5 bytes are still consumed. A negative
    // length is read as an empty string.
    int raw;    // readRawFieldMem / readInlineString
    int field;  // readField (padded)
    const char* expected;
  };
  const Case cases[] = {
      {"NUL inside", 5, {'a', 'b', 'c', 0, 'x'}, false, 9, 12, "abc"},
      {"no NUL", 3, {'a', 'b', 'c'}, false, 7, 8, "abc"},
      {"swapped length", 2, {'h', 'i'}, true, 6, 8, "hi"},
      {"empty", 0, {}, false, 4, 4, nullptr},
      {"negative", -7, {}, false, 4, 4, nullptr},
      {"longer than the record", 6, {'a', 'b', 'c'}, false, -1, -1, nullptr},
      {"huge", 0x7FFFFFFF, {'a'}, false, -1, -1, nullptr},
  };
  igReportCapture reports;
  for (const Case& c : cases) {
    Bytes record = word(c.length, c.swap);
    record.insert(record.end(), c.text.begin(), c.text.end());
    // The end is set right behind the last character, without padding. In the case without a NUL
    // just 7 bytes exist, yet readField returns 8, so the padding is not required to be there.
    directory_->setReadEnd(record.data() + record.size());
    b_.value[0] = pooled("stale");
    EXPECT_EQ(string->readRawFieldMem(&b_.value[0], record.data(), directory_.handle(), c.swap), c.raw) << c.name;
    EXPECT_STREQ(b_.value[0].getString(), c.expected) << c.name;
    b_.value[0] = pooled("stale");
    EXPECT_EQ(string->readField(&b_, record.data(), directory_.handle(), c.swap), c.field) << c.name;
    EXPECT_STREQ(b_.value[0].getString(), c.expected) << c.name;
    // Both reads above fail in the bad cases and each reports once, hence 2.
    EXPECT_EQ(reports.take().size(), c.raw < 0 ? 2u : 0u) << c.name;
  }

  const Bytes shortRecord = {5, 0};
  directory_->setReadEnd(shortRecord.data() + shortRecord.size());
  EXPECT_EQ(string->readInlineString(&b_.value[0], shortRecord.data(), directory_.handle(), false), -1)
      << "not even the length fits";
  const Bytes record = word(1, false);
  // A null read end means no known bound. The length and character checks would have nothing to
  // compare with, so the read fails.
  directory_->setReadEnd(nullptr);
  EXPECT_EQ(string->readInlineString(&b_.value[0], record.data(), directory_.handle(), false), -1)
      << "an unbounded read is refused";
  EXPECT_EQ(reports.take().size(), 2u);

  Bytes withHeader = {0, 0, 0, 0};  // the field header of an old record
  // Claims 40 characters while just one follows, so the bound must also hold when the string is
  // read behind a field header.
  const Bytes tooLong = word(40, false);
  withHeader.insert(withHeader.end(), tooLong.begin(), tooLong.end());
  withHeader.push_back('a');
  directory_->setReadEnd(withHeader.data() + withHeader.size());
  EXPECT_EQ(string->readFieldWithHeader(&b_, withHeader.data(), directory_.handle(), false), -1);
  EXPECT_EQ(reports.take().size(), 1u);
}

TEST_F(StringMetaFieldTest, ArraysWriteAndReadEveryElement) {
  igStringArrayMetaField* row = array(3);
  EXPECT_EQ(row->_size, 12);
  EXPECT_EQ(row->getFileSize(&a_), 12) << "the record holds every element";
  a_.value[0] = pooled("x");
  // Element 1 stays null, so the round trip covers a gap between two strings.
  a_.value[2] = pooled("z");
  EXPECT_EQ(row->collectReferences(&a_, directory_.handle()), 0);
  ASSERT_EQ(directory_.count(), 3) << "every element is entered, the null one too";

  Bytes record(12, 0xCC);
  EXPECT_EQ(row->writeField(&a_, record.data(), directory_.handle(), true), 12);
  directory_->setReadEnd(record.data() + record.size());
  EXPECT_EQ(row->readField(&b_, record.data(), directory_.handle(), true), 12);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b_.value[i], a_.value[i]) << i;

  igReportCapture reports;
  Bytes bad = word(0, false);
  // The table has three entries, so 9 is out of range. The elements around it hold the valid index
  // 0, which shows that a good element does not hide a bad one.
  const Bytes past = word(9, false);
  bad.insert(bad.end(), past.begin(), past.end());
  bad.resize(12, 0);
  directory_->setReadEnd(bad.data() + bad.size());
  EXPECT_EQ(row->readField(&b_, bad.data(), directory_.handle(), false), -1) << "one bad element fails the record";

  directory_->setStringRefCompatibilityMode(true);
  Bytes inlineRecord;
  for (const char* piece : {"ab", "", "q"}) {
    const Bytes length = word(static_cast<int32_t>(std::strlen(piece)), false);
    inlineRecord.insert(inlineRecord.end(), length.begin(), length.end());
    inlineRecord.insert(inlineRecord.end(), piece, piece + std::strlen(piece));
  }
  directory_->setReadEnd(inlineRecord.data() + inlineRecord.size());
  // Elements follow each other without padding in this form: "ab" takes 4 + 2, the empty one 4 and
  // "q" 4 + 1, together 15.
  EXPECT_EQ(row->readRawFieldMem(&b_.value[0], inlineRecord.data(), directory_.handle(), false), 6 + 4 + 5)
      << "the sum of the elements' bytes";
  EXPECT_STREQ(b_.value[0].getString(), "ab");
  EXPECT_EQ(b_.value[1].getString(), nullptr);
  EXPECT_STREQ(b_.value[2].getString(), "q");

  // 16383 references of 4 bytes are 65532 and fit in the 16-bit size. One more makes 65536, which
  // does not.
  EXPECT_EQ(array(16383)->_size, 65532);
  EXPECT_EQ(array(16384)->_size, 0) << "a row that a field size cannot hold has no size";
  for (igStringRef& value : a_.value) value.release();
  for (igStringRef& value : b_.value) value.release();
}

// --- Whole records ------------------------------------------------------------------

// Objects with a string member, created and destroyed with the Core running.
class StringRecordTest : public StringMetaFieldTest {
 protected:
  void SetUp() override {
    StringMetaFieldTest::SetUp();
    // Registration comes before the first label() call, which creates its objects from
    // igTestLabel::_Meta.
    igTestLabel::registerClass();
    running_ = std::make_unique<CoreRuns>();
  }
  void TearDown() override {
    // Clears the running flag before the base fixture is torn down, the reverse of the order in
    // SetUp.
    running_.reset();
    StringMetaFieldTest::TearDown();
  }
  // The caller owns the new object and has to release it, or the string in it keeps its count.
  igTestLabel* label() { return static_cast<igTestLabel*>(igMetaObject::createInstance(igTestLabel::_Meta)); }

  // Ties the global running flag to an object's lifetime, so that it does not stay set for other
  // tests. It ends as false whatever it was before.
  struct CoreRuns {
    CoreRuns() { igCoreState::getInstance()->_running = true; }
    ~CoreRuns() { igCoreState::getInstance()->_running = false; }
  };
  std::unique_ptr<CoreRuns> running_;
};

TEST_F(StringRecordTest, HoldersTakeTheDefaultAndReleaseTheirString) {
  igTestLabel* first = label();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->_label.getString(), "unnamed");
  first->_label = pooled("mine");
  igStringRef probe = first->_label;
  EXPECT_EQ(countOf(probe), 2);
  igTestLabel* copy = static_cast<igTestLabel*>(first->createCopy(1));
  // The copy has its own count on the shared text. Releasing both holders must therefore drop the
  // count from 3 to 1, the probe's own.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->_label, probe);
  EXPECT_EQ(countOf(probe), 3) << "the copy shares the text";
  copy->release();
  first->release();
  EXPECT_EQ(countOf(probe), 1) << "destroying a holder releases its string";
}

TEST_F(StringRecordTest, ARecordWithABadStringIndexFailsAsAWhole) {
  igTestLabel* source = label();
  source->_label = pooled("written");
  source->_number = 7;
  const int size = source->getRecordSize();
  ASSERT_EQ(size, 16);
  Bytes record(static_cast<std::size_t>(size));
  ASSERT_EQ(source->writeRecord(record.data(), directory_.handle(), nullptr, false), 16);
  static const int16_t numbers[] = {0, 1};
  const igRecordFieldList fields[] = {{numbers, 2}};
  // Lets the record be read up to its full 16 bytes. The string index lies at byte 8 and is
  // checked against this end.
  directory_->setReadEnd(record.data() + record.size());

  igTestLabel* target = label();
  EXPECT_EQ(target->readRecord(record.data(), size, directory_.handle(), fields, 1, false), 16);
  EXPECT_EQ(target->_label, source->_label);
  EXPECT_EQ(target->_number, 7);

  igReportCapture reports;
  // Overwrites the string's index with 99, far beyond the table. The same target is read again, so
  // its earlier string must be replaced by null and not survive the failure.
  std::memcpy(record.data() + 8, word(99, false).data(), 4);
  EXPECT_EQ(target->readRecord(record.data(), size, directory_.handle(), fields, 1, false), -1);
  EXPECT_EQ(target->_label.getString(), nullptr);
  EXPECT_EQ(reports.take().size(), 1u);
  target->release();
  source->release();
}

}  // namespace
}  // namespace Gap::Core::testing
