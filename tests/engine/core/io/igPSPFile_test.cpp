/*
 * Runs the file and folder classes against sandboxed device folders. Tests put files on a device,
 * open them by name through the search path and the current device, and check the results through
 * the file's methods or straight from the sandbox. Reading in text mode works on a copy in memory
 * that ends with a 0xFF byte, while binary mode talks to the device, so seek, ungetc and scanf
 * behave differently in the two. The current device, its kind and the search path are static
 * state; the fixture sets a known start and restores it afterwards.
 */
#include "engine/core/io/igPSPFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/io/igPSPFolder.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igStringObj.h"
#include "platform/io/devices.h"
#include "platform/io/io.h"
#include "platform/kernel/errors.h"
#include "tests/engine/core/io/igPSPFileTestSupport.h"

namespace Gap::Core::testing {
namespace {

class PSPFileTest : public DeviceFileTestBase {};

TEST_F(PSPFileTest, NeutralClassesYieldTheConsoleClasses) {
  igObject* file = make<igFile>();
  EXPECT_EQ(file->getMeta(), igPSPFile::getClassMeta());
  EXPECT_EQ(igPSPFile::getClassMeta()->_writeProxy(), igFile::getClassMeta());
  igObject* folder = make<igFolder>();
  EXPECT_EQ(folder->getMeta(), igPSPFolder::getClassMeta());
  // The cast relies on the class check above: the object asked for as igFile was made as
  // igPSPFile.
  const auto* pspFile = static_cast<igPSPFile*>(file);
  EXPECT_EQ(pspFile->_fileHandle, nullptr);
  EXPECT_STREQ(pspFile->getFileName(), "DefaultFileName");

  // Registering again runs no initializer, which would select "host0:".
  igPSPFolder::setDevice(4);
  igPSPFile::registerClass();
  EXPECT_STREQ(igPSPFolder::getDevicePrefix(), "ms0:");
}

TEST_F(PSPFileTest, TheDiscIsTheDeviceWhenTheDriveHasOne) {
  // The same relative name exists on both devices with different contents, so the text read back
  // tells which device served it.
  sandbox.put("disc0/PSP_GAME/USRDIR/data/a.ini", "disc");
  sandbox.put("host0/data/a.ini", "host");
  struct Case {
    bool disc;
    const char* complete;
    const char* text;
  };
  const Case cases[] = {{true, "disc0:/PSP_GAME/USRDIR/data/a.ini", "disc"}, {false, "host0:data/a.ini", "host"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complete);
    platform::io::resetFileSystem();
    platform::io::setDiscInserted(c.disc);
    // The kind is cleared so that checkMedium has to settle it from the drive, not from the
    // previous case.
    igPSPFolder::setDeviceKind(igPSPFolder::kDeviceUnknown);
    igPSPFolder::checkMedium();
    EXPECT_EQ(igPSPFolder::getDeviceKind(), c.disc ? igPSPFolder::kDeviceDisc : igPSPFolder::kDeviceHost);
    // The fixture starts on host0:, so the disc case passes only if the device has really been
    // switched by the time the file opens.
    EXPECT_EQ(igPSPFolder::activateUmd(), 0);
    igPSPFile* file = newFile();
    ASSERT_EQ(file->openNamed("data/a.ini", "r"), file);
    EXPECT_STREQ(file->getCompleteFilename(), c.complete);
    EXPECT_EQ(readText(file), c.text);
    file->close();
  }
  // The kind stays once known; unknown still selects the host.
  platform::io::setDiscInserted(false);
  igPSPFolder::checkMedium();
  EXPECT_EQ(igPSPFolder::getDeviceKind(), igPSPFolder::kDeviceHost);
  igPSPFolder::setDeviceKind(igPSPFolder::kDeviceUnknown);
  // For an unknown kind the result is that kind rather than 0, yet the host is still selected.
  EXPECT_EQ(igPSPFolder::activateUmd(), igPSPFolder::kDeviceUnknown);
  EXPECT_STREQ(igPSPFolder::getDevicePrefix(), "host0:");
  igPSPFolder::setDevice(0);  // keeps the device
  igPSPFolder::setDevice(9);  // ignored
  EXPECT_STREQ(igPSPFolder::getDevicePrefix(), "host0:");
}

TEST_F(PSPFileTest, NamesAreTriedAlongTheSearchPath) {
  sandbox.put("host0/tools/b.ini", "tools b");
  sandbox.put("host0/a/b.ini", "a b");
  sandbox.put("host0/data/a/b.ini", "data a b");
  sandbox.put("host0/c.ini", "c");
  struct Case {
    const char* searchPath;
    const char* name;
    const char* complete;  // null: does not open
  };
  // A bare name is tried in each folder of the path in turn: b.ini is missing from data and from
  // ".", then found in tools/, whose slash is not doubled. A name with a folder part opens as
  // given, even though data/a/b.ini exists and data comes first. Backslashes become slashes. With
  // an empty path a bare name has nowhere to be looked for, so c.ini does not open although it
  // exists.
  const Case cases[] = {
      {"data,.,tools/", "b.ini", "host0:tools/b.ini"},
      {"data,.,tools/", "c.ini", "host0:c.ini"},
      {"data,.,tools/", "a/b.ini", "host0:a/b.ini"},
      {"data", "a\\b.ini", "host0:a/b.ini"},
      {"", "c.ini", nullptr},
      {"", "a/b.ini", "host0:a/b.ini"},
      {"", "/c.ini", "host0:/c.ini"},
      {"tools", "/b.ini", nullptr},  // absolute: tried once, as given
      {"tools", "missing.ini", nullptr},
      {"tools", "host0:c.ini", "host0:c.ini"},  // names the device already
      {"", "ms0:c.ini", nullptr},               // another device stays under this one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.searchPath) + " " + c.name);
    igFile::setSearchPath(c.searchPath);
    igPSPFile* file = newFile();
    igFile* opened = file->openNamed(c.name, "r");
    // The name is kept as it was passed, backslashes included and also after a failed open; the
    // resolved path is held separately.
    EXPECT_STREQ(file->getFileName(), c.name);
    if (c.complete) {
      EXPECT_EQ(opened, file);
      EXPECT_STREQ(file->getCompleteFilename(), c.complete);
    } else {
      EXPECT_EQ(opened, nullptr);
      // -1 after a failed try; 0 when there was nothing to try.
      EXPECT_LE(reinterpret_cast<intptr_t>(file->_fileHandle), 0);
    }
    // Closing is allowed after a failed open too, and puts the handle back to null from whatever
    // the attempt left there.
    file->close();
    EXPECT_EQ(file->_fileHandle, nullptr);
  }
  EXPECT_EQ(newFile()->openNamed(nullptr, "r"), nullptr);
}

TEST_F(PSPFileTest, PathsOutsideTheDeviceDoNotOpen) {
  sandbox.put("outside/secret.txt", "secret");
  sandbox.put("host0/data/ok.txt", "ok");
  // The names climb out of the device folder directly, after first entering a folder, and with
  // backslashes.
  for (const char* name : {"../outside/secret.txt", "data/../../outside/secret.txt", "..\\outside\\secret.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(newFile()->openNamed(name, "rb"), nullptr);
    // Opening for writing would create or empty the target, so the unchanged contents are checked
    // after the loop.
    EXPECT_EQ(newFile()->openNamed(name, "w"), nullptr);
  }
  EXPECT_EQ(sandbox.read("outside/secret.txt"), "secret");
  // A ".." that stays inside the device is still accepted.
  EXPECT_NE(newFile()->openNamed("data/../data/ok.txt", "r"), nullptr);
}

TEST_F(PSPFileTest, TextModeServesTheCopy) {
  sandbox.put("host0/empty.txt", "");
  igPSPFile* file = newFile();
  ASSERT_NE(file->openNamed("empty.txt", "r"), nullptr);
  EXPECT_FALSE(file->_isBinary);
  EXPECT_EQ(file->_size, 0u);
  // Even an empty file gets a buffer, because the end marker needs its one byte.
  ASSERT_NE(file->_fBuf, nullptr);
  // Plain char may be signed, in which case the marker would read as -1 and not compare equal to
  // 0xFF.
  EXPECT_EQ(static_cast<unsigned char>(file->_fBuf[0]), 0xFF);
  EXPECT_EQ(file->getc(), -1);
  char line[10];
  EXPECT_EQ(file->gets(line, sizeof line), nullptr);
  file->close();
  EXPECT_EQ(file->_fBuf, nullptr);

  sandbox.put("host0/lines.txt", "ab\ncd");
  ASSERT_NE(file->openNamed("lines.txt", "r"), nullptr);
  // The newline is kept as part of the line, so a caller can tell a full line from one cut short
  // by the size or by the end of the file.
  EXPECT_STREQ(file->gets(line, 10), "ab\n");
  EXPECT_STREQ(file->gets(line, 10), "cd");
  EXPECT_EQ(file->gets(line, 10), nullptr);
  EXPECT_EQ(file->seek(0, 0), 0);
  EXPECT_STREQ(file->gets(line, 3), "ab");  // size - 1 bytes
  EXPECT_STREQ(file->gets(line, 3), "\n");
  EXPECT_EQ(file->gets(nullptr, 3), nullptr);
  file->close();

  sandbox.put("host0/ten.bin", "0123456789");
  ASSERT_NE(file->openNamed("ten.bin", "r"), nullptr);
  int words[3] = {};
  // Ten bytes hold two whole 4-byte elements. The two bytes left over are consumed as well, so the
  // position is 10 and the next read returns 0.
  EXPECT_EQ(file->read(words, 4, 3), 2);
  EXPECT_EQ(file->tell(), 10);
  EXPECT_EQ(file->read(words, 4, 3), 0);
  file->close();
  EXPECT_EQ(file->read(words, 4, 1), -1);  // closed
}

TEST_F(PSPFileTest, TextSeekClampsToTheCopy) {
  sandbox.put("host0/twenty.txt", "abcdefghijklmnopqrst");
  igPSPFile* file = newFile();
  ASSERT_NE(file->openNamed("twenty.txt", "r"), nullptr);
  struct Case {
    int start;
    int offset;
    int origin;
    int result;
    int position;
  };
  // From the end (origin 2) the offset is subtracted: 5 gives 20 - 5 = 15, 30 goes below zero and
  // stops at 0, and -4 goes past the end and stops at 20. From the start or the current position a
  // negative target lands at the end: 7 - 8 = -1 gives 20. An unknown origin fails and leaves the
  // position alone.
  const Case cases[] = {
      {0, 5, 2, 0, 15}, {0, 30, 0, 0, 20}, {0, -1, 0, 0, 20}, {0, 7, 0, 0, 7},   {7, 3, 1, 0, 10},
      {7, -3, 1, 0, 4}, {7, -8, 1, 0, 20}, {0, 30, 2, 0, 0},  {3, -4, 2, 0, 20}, {5, 0, 3, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset << " from " << c.origin);
    ASSERT_EQ(file->seek(c.start, 0), 0);
    EXPECT_EQ(file->seek(c.offset, c.origin), c.result);
    EXPECT_EQ(file->tell(), c.position);
  }
  EXPECT_EQ(file->getSize(), 20);
  EXPECT_EQ(file->seek(19, 0), 0);
  EXPECT_EQ(file->getc(), 't');
  EXPECT_EQ(file->getc(), -1);
  // Reading at the end did not advance, so this steps back onto the last byte and overwrites it in
  // the copy: the next read gives 'T' instead of 't'.
  EXPECT_EQ(file->ungetc('T'), 'T');
  EXPECT_EQ(file->getc(), 'T');
  ASSERT_EQ(file->seek(0, 0), 0);
  // At position 0 there is nothing to step back over.
  EXPECT_EQ(file->ungetc('x'), -1);
  // Stops just behind the character found: 'e' is at index 4, so the position becomes 5.
  file->skipTo('e');
  EXPECT_EQ(file->tell(), 5);
}

TEST_F(PSPFileTest, AByteFFEndsTheText) {
  // The literal is split because a hex escape takes every hex digit that follows, and "c" and "d"
  // would join it. The explicit length counts a, b, the 0xFF byte, c, d and the newline.
  sandbox.put("host0/ff.txt", std::string("ab\xff"
                                          "cd\n",
                                          6));
  igPSPFile* file = newFile();
  ASSERT_NE(file->openNamed("ff.txt", "r"), nullptr);
  char line[16];
  // A 0xFF byte in the data looks the same as the end marker, so the text behind it is out of
  // reach. Further calls stay at that byte rather than stepping over it.
  EXPECT_STREQ(file->gets(line, sizeof line), "ab");
  EXPECT_EQ(file->gets(line, sizeof line), nullptr);
  EXPECT_EQ(file->gets(line, sizeof line), nullptr);
}

TEST_F(PSPFileTest, ModesMapToTheirOpenFlags) {
  sandbox.put("host0/m.txt", "text");
  struct Case {
    const char* mode;
    bool binary;
    bool readable;
    bool writable;
  };
  // The plus sign does not add the same right everywhere: "w+" can read, but "a+" can only write.
  const Case cases[] = {
      {"r", false, true, false},  {"rb", true, true, false},  {"w+", false, true, true}, {"w+b", true, true, true},
      {"a+", false, false, true}, {"a+b", true, false, true}, {"w", false, false, true}, {"wb", true, false, true},
      {"rt", false, true, false}, {"R", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Written afresh for each case, since the modes before it may have emptied or extended the
    // file.
    sandbox.put("host0/m.txt", "text");
    igPSPFile* file = newFile();
    ASSERT_NE(file->openNamed("m.txt", c.mode), nullptr);
    EXPECT_EQ(file->_isBinary, c.binary);
    char buffer[8] = {};
    const bool truncated = c.mode[0] == 'w';
    // One 4-byte element is expected from "text", or none once a "w" mode has emptied it. Without
    // read access binary mode gets the device's error, -1, while text mode just finds nothing and
    // returns 0.
    const int expectedRead = c.readable ? (truncated ? 0 : 1) : (c.binary ? -1 : 0);
    EXPECT_EQ(file->read(buffer, 4, 1), expectedRead);
    EXPECT_EQ(file->write("XY", 1, 2), c.writable ? 2 : -1);
    file->close();
  }
  sandbox.put("host0/m.txt", "abc");
  igPSPFile* file = newFile();
  ASSERT_NE(file->openNamed("m.txt", "a+"), nullptr);
  EXPECT_EQ(file->puts("def"), 3);
  file->close();
  EXPECT_EQ(sandbox.read("host0/m.txt"), "abcdef");
}

TEST_F(PSPFileTest, OpenUsesTheModeOrTheFilesOwn) {
  sandbox.put("host0/o.bin", "bytes");
  igPSPFile* file = newFile();
  file->setFileName("o.bin");
  file->setOpenMode(igFile::kReadBinary);
  // The default mode defers to the one set on the file, here binary. An explicit mode overrides
  // it, and if both are the default the file opens as "r".
  EXPECT_EQ(file->open(igFile::kDefaultOpenMode), 0);
  EXPECT_TRUE(file->_isBinary);
  EXPECT_STREQ(file->getFileName(), "o.bin");
  EXPECT_EQ(file->open(igFile::kRead), 0);
  EXPECT_FALSE(file->_isBinary);
  file->setOpenMode(igFile::kDefaultOpenMode);
  EXPECT_EQ(file->open(igFile::kDefaultOpenMode), 0);  // "r"
  EXPECT_FALSE(file->_isBinary);
  file->setFileName("none.bin");
  // This call reports success as 0 and failure as 1, unlike openNamed, which returns the file or
  // null.
  EXPECT_EQ(file->open(igFile::kRead), 1);
}

TEST_F(PSPFileTest, BinaryModeReadsAndWritesTheDevice) {
  igPSPFile* file = newFile();
  ASSERT_NE(file->openNamed("b.bin", "w+b"), nullptr);
  // The result counts elements, not bytes: five elements of two bytes write all ten digits.
  EXPECT_EQ(file->write("0123456789", 2, 5), 5);
  // Only the low byte is written, and it is also what comes back: 0x1FF becomes 0xFF.
  EXPECT_EQ(file->putc(0x1FF), 0xFF);
  EXPECT_EQ(file->tell(), 11);
  EXPECT_EQ(file->getSize(), 11);
  // Asked again because finding the size must not move the position.
  EXPECT_EQ(file->tell(), 11);
  EXPECT_EQ(file->seek(2, 0), 0);
  EXPECT_EQ(file->getc(), '2');
  // In binary mode this steps back one byte, from 3 to 2, and returns that position, whereas text
  // mode returns the character.
  EXPECT_EQ(file->ungetc('2'), 2);  // the new position
  EXPECT_EQ(file->seek(3, 1), 0);
  EXPECT_EQ(file->getc(), '5');
  // Here the offset from the end is added, so -1 reaches the last byte. Text mode subtracts it and
  // would need 1.
  EXPECT_EQ(file->seek(-1, 2), 0);
  // A stored 0xFF comes back as 255 and stays distinct from the -1 that marks the end.
  EXPECT_EQ(file->getc(), 0xFF);
  EXPECT_EQ(file->getc(), -1);
  EXPECT_EQ(file->seek(-1, 0), -1);
  EXPECT_EQ(file->seek(0, 5), -1);
  char buffer[16] = {};
  ASSERT_EQ(file->seek(0, 0), 0);
  EXPECT_EQ(file->read(buffer, 4, 4), 2);  // 11 bytes: two whole elements
  EXPECT_EQ(file->gets(buffer, 4), nullptr);
  EXPECT_EQ(file->flush(), 0);
  file->close();
  EXPECT_EQ(sandbox.read("host0/b.bin"), std::string("0123456789\xff", 11));
  EXPECT_EQ(file->getc(), -1);
  EXPECT_EQ(file->tell(), -1);
  EXPECT_EQ(file->seek(0, 0), -1);
  EXPECT_EQ(file->putc('x'), -1);
  EXPECT_EQ(file->puts("x"), -1);
}

TEST_F(PSPFileTest, ScanfReadsPieceByPieceFromTheCopy) {
  sandbox.put("host0/values.txt", "count = 42 name 3.5 100% x7 tail");
  igPSPFile* file = newFile();
  ASSERT_NE(file->openNamed("values.txt", "r"), nullptr);
  int count = 0;
  char name[16] = {};
  float value = 0;
  // The width 15 leaves room for the terminator in the 16-byte array.
  EXPECT_EQ(file->scanf("count = %d %15s %f", &count, name, &value), 3);
  EXPECT_EQ(count, 42);
  EXPECT_STREQ(name, "name");
  EXPECT_FLOAT_EQ(value, 3.5f);
  int skipped = -1;
  int seven = 0;
  // "%%" matches a percent sign; "%*d" takes no argument.
  EXPECT_EQ(file->scanf(" %*d%% x%d", &seven), 1);
  EXPECT_EQ(seven, 7);
  EXPECT_EQ(skipped, -1);
  char word[16] = {};
  EXPECT_EQ(file->scanf("%15s", word), 1);
  EXPECT_STREQ(word, "tail");  // not run into the end marker
  EXPECT_EQ(file->tell(), static_cast<int>(file->_size));
  // The marker has to survive the scan, since later reads depend on it to find the end.
  EXPECT_EQ(static_cast<unsigned char>(file->_fBuf[file->_size]), 0xFF);
  EXPECT_EQ(file->scanf("%d", &count), 0);  // end of input
  EXPECT_EQ(file->scanf(nullptr), 0);
  file->close();

  ASSERT_NE(file->openNamed("values.txt", "rb"), nullptr);
  // Scanning needs the text copy, so a file opened in binary mode answers -1.
  EXPECT_EQ(file->scanf("%d", &count), -1);
}

TEST_F(PSPFileTest, PrintfWritesTextOfAnyLength) {
  igPSPFile* file = newFile();
  ASSERT_NE(file->openNamed("out.txt", "w"), nullptr);
  const std::string longText(10000, 'z');
  EXPECT_EQ(file->printf("%d:%s", 12, "ab"), 5);
  // 10000 characters plus two brackets; the output must be neither cut off nor limited by a buffer
  // of fixed size.
  EXPECT_EQ(file->printf("[%s]", longText.c_str()), 10002);
  file->close();
  EXPECT_EQ(sandbox.read("host0/out.txt"), "12:ab[" + longText + "]");
}

TEST_F(PSPFileTest, OpeningAgainClosesTheEarlierDescriptor) {
  sandbox.put("host0/again.txt", "again");
  igPSPFile* file = newFile();
  // There are 64 descriptors, so 100 opens in a row would fail partway if reopening did not give
  // the earlier one back.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(file->openNamed("again.txt", "r"), file) << i;
  file->close();
  // A file released while open gives its descriptor back too.
  for (int i = 0; i < 100; ++i) {
    // Passing false leaves the release to the test, which drops the file below without closing it.
    igPSPFile* dropped = newFile(false);
    ASSERT_NE(dropped->openNamed("again.txt", "rb"), nullptr) << i;
    dropped->release();
  }
  // All 64 descriptors are free again.
  std::vector<SceUID> open;
  // Opens until the system refuses. Reaching exactly 64 shows that neither loop above kept a
  // descriptor.
  for (SceUID fd; (fd = sceIoOpen("host0:again.txt", PSP_O_RDONLY, 0)) > 0;) open.push_back(fd);
  EXPECT_EQ(open.size(), 64u);
  for (SceUID fd : open) sceIoClose(fd);
}

TEST_F(PSPFileTest, DeviceErrorsEndAfterBoundedRetries) {
  sandbox.put("disc0/PSP_GAME/USRDIR/data.bin", "0123456789");
  igPSPFolder::setDevice(2);
  igPSPFile* file = newFile();
  ASSERT_NE(file->openNamed("data.bin", "rb"), nullptr);
  // Removing the disc after the open makes reads fail while the file still holds its descriptor.
  platform::io::setDiscInserted(false);
  // A host thread unknown to the thread manager does not sleep between
  // tries, so the bound shows without waiting.
  int result = 0;
  int byte = 0;
  std::thread reader([&] {
    char buffer[4];
    result = file->read(buffer, 1, 4);
    byte = file->getc();
  });
  // The join must come before the checks: result and byte are written by the other thread without
  // a lock.
  reader.join();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(byte, -1);
  platform::io::setDiscInserted(true);
  char buffer[4];
  // The same open file reads again once the disc is back, so the failed tries did not close it.
  EXPECT_EQ(file->read(buffer, 1, 4), 4);
  file->close();

  // An error no retry can mend fails at once: reading a write-only file.
  igPSPFolder::setDevice(3);
  ASSERT_NE(file->openNamed("w.bin", "wb"), nullptr);
  EXPECT_EQ(file->read(buffer, 1, 4), -1);
  EXPECT_EQ(file->getc(), -1);
}

TEST_F(PSPFileTest, FoldersJoinPathsAndList) {
  sandbox.put("host0/data/b.txt", "b");
  sandbox.put("host0/data/a.txt", "a");
  std::filesystem::create_directories(sandbox.host("host0/data/sub"));
  auto* folder = make<igFolder>();
  static_cast<igFolder*>(folder)->setFolderName("data");
  igStringObj* path = nullptr;
  // The folder and the name are joined with a slash into a string object, which the caller
  // releases.
  EXPECT_EQ(folder->makePath("b.ini", path), 0);
  ASSERT_NE(path, nullptr);
  EXPECT_STREQ(path->getText(), "data/b.ini");
  path->release();

  struct Case {
    int (igFolder::*list)(igStringRefList*&);
    std::vector<std::string> names;
  };
  // The files were created with b.txt first, yet the lists are expected in sorted order. "." and
  // ".." count as folders.
  const Case cases[] = {
      {&igFolder::listFiles, {"a.txt", "b.txt"}},
      {&igFolder::listFolders, {".", "..", "sub"}},
      {&igFolder::listAll, {".", "..", "a.txt", "b.txt", "sub"}},
  };
  for (const Case& c : cases) {
    igStringRefList* names = nullptr;
    EXPECT_EQ((folder->*c.list)(names), 0);
    ASSERT_NE(names, nullptr);
    std::vector<std::string> got;
    // The names are copied into std::string, so they remain valid after the list is released.
    for (int i = 0; i < names->getCount(); ++i) got.push_back(names->get(i).getString());
    EXPECT_EQ(got, c.names);
    names->release();
  }

  folder->setFolderName("missing");
  // An address that is not null and must not be dereferenced: it shows that the call sets the
  // pointer to null itself. A missing folder still returns 0, so callers have to check the list
  // and not just the result.
  igStringRefList* names = reinterpret_cast<igStringRefList*>(1);
  EXPECT_EQ(folder->listAll(names), 0);
  EXPECT_EQ(names, nullptr);

  // The neutral folder lists nothing.
  names = reinterpret_cast<igStringRefList*>(1);
  // The qualified name bypasses virtual dispatch and runs the base class's method on a console
  // folder.
  EXPECT_EQ(folder->igFolder::listFiles(names), 0);
  EXPECT_EQ(names, nullptr);
}

TEST_F(PSPFileTest, MemoryDumpsGoToTheNamedFile) {
  const unsigned char bytes[6] = {1, 2, 3, 4, 5, 6};
  ::testing::internal::CaptureStdout();
  // Groups of two bytes, two groups to a line, printed as little-endian values: bytes 1 and 2
  // appear as 0201. Six bytes make three groups, so the second line holds only 0605.
  igDumpMemory(2, 2, 0, bytes, 6, "dump.txt");
  // A name that does not open gets nothing, nor does the standard output.
  igDumpMemory(1, 16, 0, bytes, 6, "../dump.txt");
  igDumpMemory(1, 16, 0, bytes, 6, "no/such/folder/dump.txt");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(sandbox.read("host0/dump.txt"), "0201 0403 \n0605 \n");
  // This is where "../dump.txt" would have landed, next to the host0 folder.
  EXPECT_FALSE(std::filesystem::exists(sandbox.host("dump.txt")));
}

}  // namespace
}  // namespace Gap::Core::testing
