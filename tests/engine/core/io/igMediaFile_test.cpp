// Media files over a memory-backed test media: finding the media by device
// name, the search path, text files held in a buffer and written back,
// binary transfers straight to the media, and formatted text of any length.
#include "engine/core/io/igMediaFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/io/igMedia.h"
#include "engine/core/io/igMediaList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

// The files of one test media and what was asked of it.
struct MediaStore {
  explicit MediaStore(const char* name) : device(name) {}
  std::string device;
  std::map<std::string, std::string> files;
  std::vector<std::string> log;
  // igMedia::seek answers this after moving (0: moved as asked).
  int seekAnswer = 0;
};

// One per acquireHandle call. The path stays empty until open succeeds, and reads and writes find
// their file by it.
struct MediaHandle {
  int id;
  std::string path;
  int position = 0;
};

// A media keeping its files in a MediaStore the test owns.
class igTestMemoryMedia : public igMedia {
  IG_DECLARE_META(igTestMemoryMedia)

 public:
  void* acquireHandle() override {
    // Numbers start at 1 in each media, so the "#1" and "#2" in the log tell one opening from the
    // next.
    auto* handle = new MediaHandle{++_nextHandle, "", 0};
    note("acquire", handle);
    return handle;
  }
  void releaseHandle(void* handle) override {
    // Noted before the delete, because note reads the number out of the handle.
    note("release", handle);
    delete static_cast<MediaHandle*>(handle);
  }
  int open(void* handle, const igStringRef& path, igFile::OpenMode mode) override {
    auto* h = static_cast<MediaHandle*>(handle);
    const std::string name = path.getString();
    note("open " + name + " " + std::to_string(mode), handle);
    const bool creates = mode == igFile::kWrite || mode == igFile::kWriteBinary || mode == igFile::kAppend ||
                         mode == igFile::kAppendBinary;
    // Read and read-write modes need an existing file and answer 1 without one. This holds for
    // "w+" as well, since it arrives here as kReadWrite.
    if (!_store->files.count(name) && !creates) return 1;
    // Only the plain write modes empty the file; appending keeps the old bytes.
    if (mode == igFile::kWrite || mode == igFile::kWriteBinary) _store->files[name].clear();
    // The lookup alone creates an empty entry, which is how appending to a name not yet in the
    // store makes the file.
    _store->files[name];
    h->path = name;
    // Appending starts at 0 too, so moving to the end is left to the file class, and the append
    // tests can see whether it does so.
    h->position = 0;
    return 0;
  }
  void close(void* handle) override { note("close", handle); }
  int write(void* handle, const void* data, int count) override {
    auto* h = static_cast<MediaHandle*>(handle);
    note("write " + std::to_string(count), handle);
    std::string& file = _store->files[h->path];
    // Grown first, so that the replace swaps equal lengths: 4 bytes at position 10 of a 10 byte
    // file make it 14 long and then fill the last 4.
    if (file.size() < static_cast<size_t>(h->position + count)) file.resize(h->position + count);
    file.replace(h->position, count, static_cast<const char*>(data), count);
    h->position += count;
    return count;
  }
  int read(void* handle, void* buffer, int count) override {
    auto* h = static_cast<MediaHandle*>(handle);
    const std::string& file = _store->files[h->path];
    // Limited to what is left: 12 bytes asked at position 0 of 10 give 10, and at the end the
    // count is 0, not an error.
    const int n = std::max(0, std::min(count, static_cast<int>(file.size()) - h->position));
    std::memcpy(buffer, file.data() + h->position, n);
    h->position += n;
    return n;
  }
  int readWithCallback(void* handle, void* buffer, int count, igFileReadCallback callback, void* user) override {
    note("readWithCallback", handle);
    // The callback runs before this returns, and its answer, not the byte count, is the result.
    return callback(read(handle, buffer, count), user);
  }
  int seek(void* handle, int offset, int origin) override {
    auto* h = static_cast<MediaHandle*>(handle);
    const int size = static_cast<int>(_store->files[h->path].size());
    const int base = origin == 0 ? 0 : origin == 1 ? h->position : size;
    // Past the end stays at the end: the file checks where it went.
    h->position = std::max(0, std::min(base + offset, size));
    return _store->seekAnswer;
  }
  int tell(void* handle) override { return static_cast<MediaHandle*>(handle)->position; }
  bool matchesDevice(const char* name, int length) override { return std::string(name, length) == _store->device; }

  void note(const std::string& what, void* handle) {
    _store->log.push_back(what + " #" + std::to_string(static_cast<MediaHandle*>(handle)->id));
  }

  // Must be set before the first handle is acquired, since acquireHandle already writes to the
  // store's log.
  MediaStore* _store = nullptr;
  int _nextHandle = 0;
};

IG_DEFINE_META(igTestMemoryMedia, igMedia)

namespace {

// The reports of one test.
std::vector<std::string>& reports() {
  // Shared by all tests of the process, so SetUp clears it.
  static std::vector<std::string> texts;
  return texts;
}
int recordReport(int level, const char* text) {
  reports().push_back(std::to_string(level) + " " + text);
  return 0;
}

class MediaFileTest : public ObjectListTestBase {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    igMediaFile::registerClass();
    igTestMemoryMedia::registerClass();
    ObjectListTestBase::SetUp();
    igSetReportHandler(&recordReport);
    reports().clear();
    igFile::setSearchPath(".");
  }
  void TearDown() override {
    // The media list and the default media are reached through static functions and outlive the
    // test, while the stores behind them are members of the fixture. Both are emptied here so that
    // no later test finds a media whose store is gone.
    igMediaList* list = igMediaFile::getMediaList();
    if (list->getCount() > 0) list->removeRange(0, list->getCount());
    igMediaFile::setDefaultMedia(nullptr);
    igSetReportHandler(nullptr);
    igFile::setSearchPath(".");
    ObjectListTestBase::TearDown();
  }

  // A media on the store, entered in the media list (or made the default).
  igTestMemoryMedia* media(MediaStore& store, bool asDefault = false) {
    auto* made = make<igTestMemoryMedia>();
    // Set before the media can be found, so no open reaches it without a store.
    made->_store = &store;
    if (asDefault)
      igMediaFile::setDefaultMedia(made);
    else
      igMediaFile::getMediaList()->append(made);
    return made;
  }
  // A store of device "mem" whose media is in the media list.
  MediaStore& memMedia() {
    MediaStore& made = store("mem");
    media(made);
    return made;
  }
  igMediaFile* file() { return make<igMediaFile>(); }
  // A store that outlives the test's files (released after the test body).
  MediaStore& store(const char* device) { return stores_.emplace_back(device); }

  static std::string readAll(igFile* f) {
    std::string text;
    for (int c; (c = f->getc()) != -1;) text += static_cast<char>(c);
    return text;
  }

  // A list because the media keep pointers to its elements and tests hold references to them;
  // adding another store must not move the earlier ones, as a growing vector would.
  std::list<MediaStore> stores_;
};

TEST_F(MediaFileTest, WithoutMediaEveryOpenFailsAfterOneReport) {
  igMediaFile* f = file();
  EXPECT_EQ(f->openNamed("mem:a.txt", "r"), nullptr);
  EXPECT_EQ(f->openNamed("a.txt", "w"), nullptr);
  // One report for each failed open, at level 7, with the name as it was given.
  EXPECT_EQ(reports(),
            (std::vector<std::string>{"7 Could not open file \"mem:a.txt\".", "7 Could not open file \"a.txt\"."}));
  EXPECT_FALSE(f->_isOpen);
  EXPECT_EQ(f->_media, nullptr);
  // The null buffer does no harm here: a file that is not open is expected to answer -1 before it
  // touches the buffer.
  EXPECT_EQ(f->read(nullptr, 1, 1), -1);
  EXPECT_EQ(f->tell(), -1);
}

TEST_F(MediaFileTest, TheLastMediaThatKnowsTheDeviceAnswers) {
  MediaStore& a = store("mem");
  MediaStore& b = store("mem");
  MediaStore& other = store("disk");
  MediaStore& fallback = store("");
  igTestMemoryMedia* first = media(a);
  igTestMemoryMedia* second = media(b);
  media(other);
  igTestMemoryMedia* byDefault = media(fallback, true);
  // Both a and b answer to "mem", and the one appended later wins. The part before the ':' must
  // match whole, so "me" and "memory" below both fall through to the default media.
  EXPECT_EQ(igMediaFile::findMedia("mem:x"), second);
  EXPECT_EQ(igMediaFile::findMedia("mem"), byDefault) << "no ':' names no device";
  EXPECT_EQ(igMediaFile::findMedia("me:x"), byDefault);
  EXPECT_EQ(igMediaFile::findMedia("memory:x"), byDefault);
  igMediaFile::getMediaList()->remove(second);
  EXPECT_EQ(igMediaFile::findMedia("mem:x"), first);

  // Only b holds this file, so the successful open shows that the media appended again is
  // preferred over the first once more.
  b.files["mem:x"] = "from b";
  igMediaList* list = igMediaFile::getMediaList();
  list->append(second);
  igMediaFile* f = file();
  ASSERT_NE(f->openNamed("mem:x", "r"), nullptr);
  EXPECT_EQ(f->_media, second);
  EXPECT_EQ(readAll(f), "from b");
}

TEST_F(MediaFileTest, RelativeNamesWalkTheSearchPathAcrossMedia) {
  MediaStore& host = store("host");
  MediaStore& mem = store("mem");
  media(host);
  media(mem);
  mem.files["mem:data/a.txt"] = "found";
  // Two entries split at the comma: "a.txt" is tried as "host:one/a.txt" and then as
  // "mem:data/a.txt".
  igFile::setSearchPath("host:one,mem:data");
  igMediaFile* f = file();
  ASSERT_NE(f->openNamed("a.txt", "r"), nullptr);
  EXPECT_EQ(readAll(f), "found");
  // The failed try gives its handle back without a close, since nothing was opened on it.
  EXPECT_EQ(host.log, (std::vector<std::string>{"acquire #1", "open host:one/a.txt 0 #1", "release #1"}));
  EXPECT_EQ(mem.log, (std::vector<std::string>{"acquire #1", "open mem:data/a.txt 0 #1"}));
  f->close();
  EXPECT_EQ(mem.log.back(), "release #1") << "a read-only text file is not written back";
  EXPECT_EQ(mem.log[mem.log.size() - 2], "close #1");
  // After a close the handle is -1, not null, and the text buffer is gone.
  EXPECT_EQ(f->_fileHandle, reinterpret_cast<void*>(-1));
  EXPECT_EQ(f->_fBuf, nullptr);

  // An absolute name is tried once, as given.
  EXPECT_EQ(f->openNamed("mem:a.txt", "r"), nullptr);
  // The number is 2 because the media hands out a new handle for each try; the ':' in the name
  // keeps the search path out of it.
  EXPECT_EQ(mem.log.back(), "release #2");
  EXPECT_EQ(mem.log[mem.log.size() - 2], "open mem:a.txt 0 #2");
}

TEST_F(MediaFileTest, ModeTextsSetTheFlags) {
  MediaStore& mem = memMedia();
  struct ModeCase {
    const char* text;
    igFile::OpenMode mode;
    bool binary, write, read;
  };
  // The table pins two things that are easy to miss: "r+" and "w+" end in the same mode, and "a+"
  // does not set the read flag.
  const ModeCase cases[] = {
      {"r", igFile::kRead, false, false, true},
      {"rb", igFile::kReadBinary, true, false, true},
      {"w", igFile::kWrite, false, true, false},
      {"wb", igFile::kWriteBinary, true, true, false},
      {"r+", igFile::kReadWrite, false, true, true},
      {"w+", igFile::kReadWrite, false, true, true},
      {"r+b", igFile::kReadWriteBinary, true, true, true},
      {"w+b", igFile::kReadWriteBinary, true, true, true},
      {"a", igFile::kAppend, false, true, false},
      {"a+", igFile::kAppend, false, true, false},
      {"ab", igFile::kAppendBinary, true, true, false},
      {"a+b", igFile::kAppendBinary, true, true, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Put back on each pass, because "w" and "wb" empty the file and the reading modes would fail
    // without one.
    mem.files["mem:f"] = "x";
    igMediaFile* f = file();
    ASSERT_NE(f->openNamed("mem:f", c.text), nullptr);
    EXPECT_EQ(f->_openMode, c.mode);
    EXPECT_EQ(f->_isBinary, c.binary);
    EXPECT_EQ(f->_write, c.write);
    EXPECT_EQ(f->_read, c.read);
    EXPECT_EQ(f->open(igFile::kRead), 1) << "an open file does not open again";
  }
  for (const char* bad : {"rw", "", "x"}) EXPECT_EQ(file()->openNamed("mem:f", bad), nullptr) << bad;
  EXPECT_EQ(file()->openNamed("mem:f", nullptr), nullptr);
}

TEST_F(MediaFileTest, TextAppendFollowsTheOldBytesAndFlushWritesTheWhole) {
  MediaStore& mem = memMedia();
  mem.files["mem:log.txt"] = "old\n";
  igMediaFile* f = file();
  ASSERT_NE(f->openNamed("mem:log.txt", "a"), nullptr);
  // The buffer is loaded with the 4 old bytes and the position stands after them.
  EXPECT_EQ(f->tell(), 4);
  f->seek(0, 0);
  EXPECT_EQ(f->write("new\n", 1, 4), 4) << "appending moves to the end first";
  EXPECT_EQ(f->puts("line\n"), 5);
  EXPECT_EQ(mem.files["mem:log.txt"], "old\n") << "writes change the buffer only";
  EXPECT_EQ(f->flush(), 0);
  EXPECT_EQ(mem.files["mem:log.txt"], "old\nnew\nline\n");
  // Flushing rewrites the whole text, not just the new part: 4 old bytes, 4 from write and 5 from
  // puts are 13.
  EXPECT_EQ(mem.log.back(), "write 13 #1");
  EXPECT_EQ(f->putc('!'), '!');
  f->close();
  EXPECT_EQ(mem.files["mem:log.txt"], "old\nnew\nline\n!") << "close writes back";
  EXPECT_FALSE(f->_isOpen);
  EXPECT_EQ(f->_bufSize, 0);
}

TEST_F(MediaFileTest, TextReadsCountWholeElements) {
  MediaStore& mem = memMedia();
  mem.files["mem:t"] = "0123456789";
  igMediaFile* f = file();
  ASSERT_NE(f->openNamed("mem:t", "r"), nullptr);
  char buffer[16] = {};
  // Twelve bytes are asked and ten exist, so two elements of 4 are copied and counted. The last
  // two bytes stay unread, and the position is 8, not 10.
  EXPECT_EQ(f->read(buffer, 4, 3), 2);
  EXPECT_EQ(std::string(buffer), "01234567");
  EXPECT_EQ(f->tell(), 8);
  // Two bytes are left, less than one element, so nothing is consumed and the next getc still
  // gives '8'.
  EXPECT_EQ(f->read(buffer, 4, 1), 0);
  EXPECT_EQ(f->getc(), '8');
  // ungetc steps back whether or not the byte matches.
  EXPECT_EQ(f->ungetc('x'), -1);
  EXPECT_EQ(f->tell(), 8);
  EXPECT_EQ(f->ungetc('7'), '7');
  EXPECT_EQ(f->tell(), 7);
  struct SeekCase {
    int offset, origin, result, position;
  };
  // Each case starts where the one before ended. From 3, two further is 5; one before the end is
  // 9; 100 stops at the end, 10; 100 back from there stops at 0. Origin 3 is refused and leaves
  // the position alone.
  for (const SeekCase& c : {SeekCase{3, 0, 0, 3}, SeekCase{2, 1, 0, 5}, SeekCase{-1, 2, 0, 9}, SeekCase{100, 0, 0, 10},
                            SeekCase{-100, 1, 0, 0}, SeekCase{0, 3, -1, 0}}) {
    EXPECT_EQ(f->seek(c.offset, c.origin), c.result) << c.offset << " " << c.origin;
    EXPECT_EQ(f->tell(), c.position) << c.offset << " " << c.origin;
  }
  f->seek(0, 2);
  EXPECT_EQ(f->getc(), -1);
  EXPECT_EQ(f->gets(buffer, sizeof buffer), nullptr);
  // At the end of the text the callback's count is 0. The user pointer is borrowed from
  // seekAnswer, which is 0 here, so the sum is 0.
  EXPECT_EQ(f->readWithCallback(
                buffer, 4, [](int count, void* user) { return count + *static_cast<int*>(user); }, &mem.seekAnswer),
            0);
}

TEST_F(MediaFileTest, LinesCharactersAndFormattedText) {
  MediaStore& mem = memMedia();
  mem.files["mem:t"] = "12 apples\nsecond line\nend";
  igMediaFile* f = file();
  ASSERT_NE(f->openNamed("mem:t", "r+"), nullptr);
  int count = 0;
  char word[16] = {};
  EXPECT_EQ(f->scanf("%d %15s", &count, word), 2);
  EXPECT_EQ(count, 12);
  EXPECT_STREQ(word, "apples");
  char line[8];
  // scanf stopped right after "apples", so the first line read is only the newline it left behind.
  EXPECT_STREQ(f->gets(line, sizeof line), "\n");
  // A buffer of 8 holds 7 characters and the terminator, which cuts the line after "second "; the
  // next call carries on with the rest.
  EXPECT_STREQ(f->gets(line, sizeof line), "second ");
  EXPECT_STREQ(f->gets(line, sizeof line), "line\n");
  EXPECT_STREQ(f->gets(line, sizeof line), "end");
  // The answer is 0 here, unlike the C library's fscanf, which answers EOF when the input ends
  // before the first conversion.
  EXPECT_EQ(f->scanf("%d", &count), 0) << "the end of the text ends the conversion";

  // A text far beyond any local buffer is stored whole.
  const std::string long_text(40000, 'z');
  f->seek(0, 2);
  // The count is 40000 for the text plus one each for '<', ':', '7' and '>'. Seeking back by the
  // same 40004 lands exactly on the '<'.
  EXPECT_EQ(f->printf("<%s:%d>", long_text.c_str(), 7), 40004);
  f->seek(-40004, 2);
  std::string back(40004, '\0');
  EXPECT_EQ(f->read(back.data(), 1, 40004), 40004);
  EXPECT_EQ(back, "<" + long_text + ":7>");
  f->close();
  // The old text has 10 + 12 + 3 = 25 bytes, and the printed text follows it because of the seek
  // to the end.
  EXPECT_EQ(mem.files["mem:t"].size(), 25u + 40004u);
}

TEST_F(MediaFileTest, BinaryTransfersGoStraightToTheMedia) {
  MediaStore& mem = memMedia();
  mem.files["mem:b"] = "0123456789";
  igMediaFile* f = file();
  ASSERT_NE(f->openNamed("mem:b", "r+b"), nullptr);
  EXPECT_EQ(f->_fBuf, nullptr);
  char buffer[16] = {};
  // The media delivers all 10 bytes, but only two elements of 4 are whole, so the file must end at
  // 8 although the media had moved to 10.
  EXPECT_EQ(f->read(buffer, 4, 3), 2);
  EXPECT_EQ(f->tell(), 8) << "the partial element is read again next time";
  EXPECT_EQ(f->getc(), '8');
  int word = 0;
  // The text calls answer -1 or null on a binary file, and none of them may move the position or
  // change the bytes. getc above is the exception and works on both kinds.
  EXPECT_EQ(f->printf("%d", 1), -1);
  EXPECT_EQ(f->scanf("%d", &word), -1);
  EXPECT_EQ(f->puts("x"), -1);
  EXPECT_EQ(f->putc('x'), -1);
  EXPECT_EQ(f->ungetc('8'), -1);
  EXPECT_EQ(f->gets(buffer, sizeof buffer), nullptr);
  EXPECT_EQ(f->seek(2, 0), 0);
  EXPECT_EQ(f->write("ab", 1, 2), 2);
  // Writing at position 2 replaces "23" and inserts nothing.
  EXPECT_EQ(mem.files["mem:b"], "01ab456789");
  // The test media stops at 10 and answers 0, so the -1 comes from the file comparing where it
  // landed with where it was sent.
  EXPECT_EQ(f->seek(20, 0), -1) << "the media stopped at the end";
  EXPECT_EQ(f->seek(-1, 1), 0);
  mem.seekAnswer = 5;
  EXPECT_EQ(f->seek(20, 0), 0) << "an answer other than 0 is taken as done";
  // The seek above left the media at its end, 10, so the callback is given 0 bytes and 0 * 10 is
  // the answer. The log line shows that the media's own callback read is used.
  EXPECT_EQ(f->readWithCallback(
                buffer, 3, [](int count, void*) { return count * 10; }, nullptr),
            0);
  EXPECT_EQ(mem.log.back(), "readWithCallback #1");
  f->close();
  EXPECT_EQ(f->readWithCallback(
                buffer, 3, [](int count, void*) { return count; }, nullptr),
            -1);

  igMediaFile* appending = file();
  ASSERT_NE(appending->openNamed("mem:b", "ab"), nullptr);
  appending->seek(0, 0);
  // The count is in elements, two of 2 bytes. The media starts at 0 and was sent there again, so
  // the file itself must go to the end before it writes.
  EXPECT_EQ(appending->write("xyz!", 2, 2), 2);
  EXPECT_EQ(mem.files["mem:b"], "01ab456789xyz!");
}

TEST_F(MediaFileTest, ReserveDoublesSmallTextsAndAddsAMegabyteToLargeOnes) {
  igMediaFile* f = file();
  ASSERT_TRUE(f->reserve(1000));
  // The buffer gets room to grow while _fileSize takes exactly the size asked. 1000 gives 2000,
  // and 3000 no longer fits and gives 6000. 10 fits, so the buffer stays and only the size
  // shrinks. Two megabytes get one more, not double.
  EXPECT_EQ(f->_bufSize, 2000);
  EXPECT_EQ(f->_fileSize, 1000);
  ASSERT_TRUE(f->reserve(3000));
  EXPECT_EQ(f->_bufSize, 6000);
  ASSERT_TRUE(f->reserve(10));
  EXPECT_EQ(f->_bufSize, 6000);
  EXPECT_EQ(f->_fileSize, 10);
  ASSERT_TRUE(f->reserve(2 * 1048576));
  EXPECT_EQ(f->_bufSize, 3 * 1048576);
}

TEST_F(MediaFileTest, ReleasingAnOpenFileWritesItBackAndGivesTheHandleBack) {
  MediaStore& mem = memMedia();
  igMediaFile* f = make<igMediaFile>(false);
  ASSERT_NE(f->openNamed("mem:new.txt", "w"), nullptr);
  EXPECT_EQ(f->printf("%s=%d\n", "value", 42), 9);
  // No close comes before this: releasing the file must write the 9 buffered bytes and return the
  // handle. Do not use f afterwards.
  f->release();
  EXPECT_EQ(mem.files["mem:new.txt"], "value=42\n");
  EXPECT_EQ(mem.log.back(), "release #1");
}

}  // namespace
}  // namespace Gap::Core::testing
