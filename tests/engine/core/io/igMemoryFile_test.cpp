/*
 * Checks files that are read straight from registered memory buffers. A test registers bytes under
 * a name with addFile, opens them through openFile or on an igMemoryFile it makes, and then checks
 * both the answers and the position. Calls on one file share that position, so most steps depend
 * on where the step before left off, and reordering them changes the expected numbers. The last
 * test goes through the abstract igFile class instead, with its proxy swapped while the file is
 * made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igMemoryFile.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/core/io/igFileTestSupport.h"

namespace Gap::Core::testing {
namespace {

class MemoryFileTest : public FileTestBase {};

// Stops at a 0xFF byte as well as at the end, since getc answers -1 for both, so use it only on
// texts without that byte.
std::string readAll(igFile* file) {
  std::string text;
  for (int c; (c = file->getc()) != -1;) text += static_cast<char>(c);
  return text;
}

TEST_F(MemoryFileTest, RegisteredBuffersAreFoundByExactName) {
  const char* first = addFile("a.ini", "first");
  const char* second = addFile("a.ini", "second");
  igMemoryFile::registerMemoryFile("null.ini", nullptr, 5);

  void* buffer = nullptr;
  unsigned int size = 1;
  igMemoryFile::getMemoryFile("a.ini", &buffer, &size);
  EXPECT_EQ(buffer, first) << "a second registration hides behind the first";
  EXPECT_EQ(size, 5u);
  for (const char* missing : {"A.ini", "a.in", "null.ini", ""}) {
    // Both outputs start with values other than the expected ones, so a lookup that failed without
    // clearing them would be noticed.
    buffer = &size;
    size = 1;
    igMemoryFile::getMemoryFile(missing, &buffer, &size);
    EXPECT_EQ(buffer, nullptr) << missing;
    EXPECT_EQ(size, 0u) << missing;
  }
  EXPECT_EQ(openFile("null.ini"), nullptr) << "a null buffer is never registered";

  igStringRef name = igMemoryFile::getMemoryFileName(second);
  EXPECT_STREQ(name.getString(), "a.ini");
  EXPECT_EQ(igMemoryFile::getMemoryFileName(first + 1).getString(), nullptr) << "only a buffer's first byte";

  igMemoryFile* file = openFile("a.ini");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(readAll(file), "first");
  // Removes one registration, the one found first, and not all of that name. An unknown name is
  // accepted without effect.
  igMemoryFile::unregisterMemoryFile("a.ini");
  igMemoryFile::unregisterMemoryFile("unknown.ini");
  file = openFile("a.ini");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(readAll(file), "second") << "after one unregistration the second shows";
  igMemoryFile::getMemoryFile("a.ini", &buffer, &size);
  EXPECT_EQ(buffer, second);
}

TEST_F(MemoryFileTest, OnlyReadModesOpen) {
  addFile("data.bin", "bytes");
  struct ModeCase {
    igFile::OpenMode mode;
    bool opens;
  };
  const ModeCase cases[] = {{igFile::kRead, true},           {igFile::kReadBinary, true},
                            {igFile::kWrite, false},         {igFile::kAppend, false},
                            {igFile::kReadWrite, false},     {igFile::kWriteBinary, false},
                            {igFile::kAppendBinary, false},  {igFile::kReadWriteBinary, false},
                            {static_cast<igFile::OpenMode>(42), false}};
  // A new object for each case, so that an earlier successful open cannot hide a refusal. open
  // answers 0 when it worked and 1 when it did not.
  for (const ModeCase& c : cases) {
    auto* file = make<igMemoryFile>();
    file->setFileName("data.bin");
    EXPECT_EQ(file->open(c.mode), c.opens ? 0 : 1) << c.mode;
    EXPECT_EQ(file->_bIsOpen, c.opens) << c.mode;
  }

  // The default mode is the file's own.
  auto* binary = make<igMemoryFile>();
  binary->setFileName("data.bin");
  binary->setOpenMode(igFile::kReadBinary);
  // kDefaultOpenMode stands for the mode set on the file, which goes through the same check:
  // kReadBinary opens, and kWrite below is refused.
  EXPECT_EQ(binary->open(igFile::kDefaultOpenMode), 0);
  auto* writing = make<igMemoryFile>();
  writing->setFileName("data.bin");
  writing->setOpenMode(igFile::kWrite);
  EXPECT_EQ(writing->open(igFile::kDefaultOpenMode), 1);

  auto* unnamed = make<igMemoryFile>();
  EXPECT_EQ(unnamed->open(igFile::kRead), 1) << "the default name is not registered";

  for (const char* mode : {"r", "rb"}) {
    igMemoryFile* file = openFile("data.bin", mode);
    ASSERT_NE(file, nullptr) << mode;
    EXPECT_EQ(readAll(file), "bytes") << mode;
    EXPECT_STREQ(file->getFileName(), "data.bin");
    // The handle is the buffer's own address.
    EXPECT_EQ(file->_fileHandle, file->_buffer);
  }
  // Mode texts are case-sensitive, and one that would also allow writing, such as "r+", is refused
  // even though it reads.
  for (const char* mode : {"w", "r+", "a+", "wb", "R", ""}) EXPECT_EQ(openFile("data.bin", mode), nullptr) << mode;
  auto* noMode = make<igMemoryFile>();
  EXPECT_EQ(noMode->openNamed("data.bin", nullptr), nullptr);
  auto* missing = make<igMemoryFile>();
  EXPECT_EQ(missing->openNamed("missing.bin", "r"), nullptr);
  EXPECT_STREQ(missing->getFileName(), "missing.bin") << "the name is kept; the object stays usable";
}

TEST_F(MemoryFileTest, OpeningAnOpenFileKeepsItsPosition) {
  addFile("a.txt", "abcdef");
  addFile("b.txt", "uvwxyz");
  igMemoryFile* file = openFile("a.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getc(), 'a');
  // Opening again answers 0 and changes nothing, while igMediaFile answers 1 in the same
  // situation.
  EXPECT_EQ(file->open(igFile::kRead), 0);
  EXPECT_EQ(file->tell(), 1);
  EXPECT_EQ(file->getc(), 'b');

  // Named anew, an open file reads the new name's buffer.
  EXPECT_EQ(file->openNamed("b.txt", "r"), file);
  EXPECT_EQ(readAll(file), "uvwxyz");

  file->close();
  EXPECT_FALSE(file->_bIsOpen);
  // A second close is harmless.
  file->close();
  EXPECT_EQ(file->getc(), -1);
  // The name survives the close, so open needs no new one, and reading starts at 0 again.
  EXPECT_EQ(file->open(igFile::kRead), 0) << "a closed file opens again";
  EXPECT_EQ(file->tell(), 0);
  file->closeFile();
  EXPECT_FALSE(file->_bIsOpen);
}

TEST_F(MemoryFileTest, ReadCountsWholeElements) {
  addFile("nine.bin", "123456789");
  igMemoryFile* file = openFile("nine.bin", "rb");
  ASSERT_NE(file, nullptr);
  char buffer[64] = {};
  // 40 bytes are asked and 9 are there. All 9 are copied and the position moves to 9, but 9 / 4
  // counts only 2 whole elements. igMediaFile would stay at 8 here.
  EXPECT_EQ(file->read(buffer, 4, 10), 2) << "the trailing byte is consumed but not counted";
  EXPECT_EQ(std::string(buffer, 9), "123456789");
  EXPECT_EQ(file->tell(), 9);
  EXPECT_EQ(file->read(buffer, 1, 1), 0) << "at the end";

  file->seek(0, 0);
  EXPECT_EQ(file->read(buffer, 3, 2), 2);
  EXPECT_EQ(file->tell(), 6);
  EXPECT_EQ(file->read(buffer, 0, 5), 0);
  // The product of -1 and -5 is 5, which would pass for a proper byte count, so the signs must be
  // checked before multiplying.
  EXPECT_EQ(file->read(buffer, -1, -5), 0) << "no negative sizes multiplied into a byte count";
  // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits. The read must take the 3 bytes left
  // from position 6 instead, and 3 / 65536 makes no whole element.
  EXPECT_EQ(file->read(buffer, 1 << 16, 1 << 16), 0) << "a product beyond an int: the rest, a part element";
  EXPECT_EQ(file->tell(), 9);
  file->seek(0, 0);
  EXPECT_EQ(file->read(buffer, 1 << 16, 1 << 16), 0);
  EXPECT_EQ(file->tell(), 9);
  file->seek(0, 0);
  // 3 * 2^30 does not fit an int either; the 9 bytes present make 3 elements of 3.
  EXPECT_EQ(file->read(buffer, 3, 1 << 30), 3) << "a product beyond an int, whole elements";

  file->close();
  EXPECT_EQ(file->read(buffer, 1, 1), -1) << "not open";
}

TEST_F(MemoryFileTest, CharactersAreSignedBytes) {
  // The length is given so that the string is built from exactly these 4 bytes.
  addFile("bytes.bin", std::string("A\x95\xFFZ", 4));
  igMemoryFile* file = openFile("bytes.bin", "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getc(), 'A');
  // 0x95 is 149 unsigned and -107 as a signed byte.
  EXPECT_EQ(file->getc(), static_cast<signed char>(0x95));
  // This -1 cannot be told from the end by the answer alone, only by the position, which moved
  // from 2 to 3.
  EXPECT_EQ(file->getc(), -1) << "0xFF reads as -1";
  EXPECT_EQ(file->tell(), 3);
  EXPECT_EQ(file->getc(), 'Z');
  EXPECT_EQ(file->getc(), -1);
  EXPECT_EQ(file->tell(), 4) << "nothing consumed at the end";
}

TEST_F(MemoryFileTest, LinesAsFgetsReadsThem) {
  addFile("lines.txt", "one\ntwo-long\nlast");
  igMemoryFile* file = openFile("lines.txt");
  ASSERT_NE(file, nullptr);
  char buffer[16];
  // Filled with 'x' so that the empty string below can only come from a terminator written by
  // gets.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(file->gets(buffer, 1), buffer);
  EXPECT_STREQ(buffer, "") << "size 1: an empty string";
  EXPECT_EQ(file->tell(), 0) << "and nothing consumed";
  EXPECT_EQ(file->gets(buffer, 0), nullptr);
  EXPECT_EQ(file->gets(nullptr, 8), nullptr);

  struct LineCase {
    int size;
    const char* line;
  };
  // Size 5 leaves room for 4 characters, so "two-long" is cut after "two-" and the next call takes
  // the rest up to and including the newline.
  const LineCase lines[] = {{16, "one\n"}, {5, "two-"}, {16, "long\n"}, {16, "last"}};
  for (const LineCase& c : lines) {
    ASSERT_EQ(file->gets(buffer, c.size), buffer) << c.line;
    EXPECT_STREQ(buffer, c.line);
  }
  EXPECT_EQ(file->gets(buffer, 16), nullptr) << "at the end";
  file->close();
  file->seek(0, 0);
  EXPECT_EQ(file->gets(buffer, 16), nullptr) << "not open";
}

TEST_F(MemoryFileTest, SeekAndTell) {
  addFile("ten.bin", "0123456789");
  igMemoryFile* file = openFile("ten.bin", "rb");
  ASSERT_NE(file, nullptr);
  struct SeekCase {
    int start;
    int offset;
    int origin;
    int result;
    int position;
  };
  // Each row is start, offset, origin, answer and position, in a 10 byte file. 0 to 10 are good
  // positions, 10 being the end. A target outside still becomes the position but answers -1, as 5
  // + 6 = 11 does. An unknown origin, 7, moves nothing and answers 0. 2 + INT32_MAX overflows an
  // int, so that row answers -1 and stays at 2.
  const SeekCase cases[] = {
      {0, 4, 0, 0, 4},   {4, 3, 1, 0, 7},     {7, -7, 1, 0, 0},    {0, -2, 2, 0, 8},
      {0, 0, 2, 0, 10},  {3, 5, 7, 0, 3},     {0, -1, 0, -1, -1},  {0, 11, 0, -1, 11},
      {5, 6, 1, -1, 11}, {0, 1, 2, -1, 11},   {2, INT32_MAX, 1, -1, 2},
  };
  for (const SeekCase& c : cases) {
    ASSERT_EQ(file->seek(c.start, 0), 0);
    EXPECT_EQ(file->seek(c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
    EXPECT_EQ(file->tell(), c.position) << c.offset << " from " << c.origin;
  }

  // A position outside the buffer reads as the end.
  char buffer[4];
  for (int outside : {-1, 11}) {
    // The seek fails but leaves the position outside, which is the state the reads below must cope
    // with, without moving it.
    file->seek(outside, 0);
    EXPECT_EQ(file->read(buffer, 1, 4), 0) << outside;
    EXPECT_EQ(file->getc(), -1) << outside;
    EXPECT_EQ(file->gets(buffer, 4), nullptr) << outside;
    EXPECT_EQ(file->tell(), outside);
  }

  file->seek(3, 0);
  EXPECT_EQ(file->getSize(), 10);
  EXPECT_EQ(file->tell(), 3) << "getSize leaves the position";
}

TEST_F(MemoryFileTest, MemoryFilesAreReadOnly) {
  addFile("ro.txt", "abc");
  igMemoryFile* file = openFile("ro.txt");
  ASSERT_NE(file, nullptr);
  int assigned = 0;
  EXPECT_EQ(file->write("x", 1, 1), -1);
  EXPECT_EQ(file->printf("%d", 1), -1);
  EXPECT_EQ(file->scanf("%d", &assigned), -1);
  EXPECT_EQ(file->putc('x'), -1);
  EXPECT_EQ(file->puts("x"), -1);
  EXPECT_EQ(file->getc(), 'a');
  // Unlike in a text igMediaFile, nothing is stepped back, so the rest read below is "bc" and not
  // "abc".
  EXPECT_EQ(file->ungetc('a'), -1);
  EXPECT_EQ(file->flush(), 0);
  EXPECT_EQ(readAll(file), "bc") << "the file stays usable";
}

TEST_F(MemoryFileTest, SkipToAndReadWithCallback) {
  // The literal is split after \xFF because 'e' and 'f' are hex digits and would be taken into the
  // escape. The length of 8 counts the 0xFF as one byte.
  addFile("skip.bin", std::string("ab;cd\xFF" "ef", 8));
  igMemoryFile* file = openFile("skip.bin", "rb");
  ASSERT_NE(file, nullptr);
  file->skipTo(';');
  EXPECT_EQ(file->tell(), 3) << "just after the byte";
  file->skipTo('e');
  // From 3 the search passes 'c' and 'd', consumes the 0xFF at 5 and stops at 6, just before the
  // 'e' it was looking for.
  EXPECT_EQ(file->tell(), 6) << "a 0xFF byte ends the search";

  file->seek(0, 0);
  char buffer[8];
  struct Seen {
    // Starts at -2, neither a byte count nor the -1 of a failure, so a callback that was not
    // called would show.
    int count = -2;
  } seen;
  const int result = file->readWithCallback(
      buffer, 5,
      [](int count, void* user) {
        static_cast<Seen*>(user)->count = count;
        return count * 10;
      },
      &seen);
  EXPECT_EQ(seen.count, 5);
  EXPECT_EQ(result, 50);
  EXPECT_EQ(std::string(buffer, 5), "ab;cd");
}

TEST_F(MemoryFileTest, FilesMadeThroughTheAbstractClassAreMemoryFilesWhileTheProxySaysSo) {
  addFile("scene.igb", "IGB bytes");
  igMetaObject* meta = igFile::getClassMeta();
  const igAbstractProxy previous = meta->_abstractProxy;
  meta->_abstractProxy = &igProxyTo<igMemoryFile>;
  igFile* file = igFile::instantiateFromPool(pool_->get());
  // Put back before the first ASSERT, since a failing ASSERT leaves the function at once and would
  // otherwise keep the proxy set for later tests.
  meta->_abstractProxy = previous;
  ASSERT_NE(file, nullptr);
  made_.push_back(file);
  ASSERT_TRUE(file->isOfType(igMemoryFile::getClassMeta()));
  ASSERT_EQ(file->openNamed("scene.igb", "rb"), file);
  char buffer[16] = {};
  // 16 single bytes are asked and 9 exist. The buffer was zeroed, so the text compared below is
  // terminated.
  EXPECT_EQ(file->read(buffer, 1, sizeof buffer), 9);
  EXPECT_STREQ(buffer, "IGB bytes");
  file->closeFile();
}

}  // namespace
}  // namespace Gap::Core::testing
