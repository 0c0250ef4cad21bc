// Packed archives over device archives: the file format byte for byte, new
// archives with files appended, reads served as packed spans and chunks,
// and tables that do not fit their file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/io/igArchiveHeader.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "platform/io/faults.h"
#include "tests/engine/core/io/igArchiveTestSupport.h"
#include "tools/packer/igPacker.h"

namespace Gap::Core::testing {
namespace {

// The four bytes of a value, lowest first: 158 is 0x9E and gives 9E 00 00 00.
std::string word(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// Two marker bytes and five words make 22 bytes, which is why the first file's data starts at
// offset 22 throughout these tests.
std::string header(uint32_t archiveSize, uint32_t tocOffset, uint32_t tocSize) {
  return std::string("\xDA\xFA", 2) + word(0) + word(0) + word(archiveSize) + word(tocOffset) + word(tocSize);
}

// A table entry takes 12 bytes plus its name, which is stored without a terminator. The end marker
// EOFEOFE therefore takes 19 bytes, and a file named abcde takes 17.
std::string entry(const std::string& name, uint32_t offset, uint32_t size) {
  return word(static_cast<uint32_t>(name.size())) + name + word(offset) + word(size);
}

// Builds the two layers the tests need: a device archive over the sandbox and packed archives that
// reach their file through it. A device must be active before a packed archive over it is
// activated.
class PackedArchiveTest : public ArchiveTestBase {
 protected:
  // The device archive "host" on "host0:".
  igDeviceArchive* device(bool async = false, unsigned int transferBuffer = 0) {
    igDeviceArchive* archive = async ? static_cast<igDeviceArchive*>(addArchive<igAsynchronousDeviceArchive>("host"))
                                     : static_cast<igDeviceArchive*>(addArchive<igSynchronousDeviceArchive>("host"));
    // The size is set before the activation, and only for the asynchronous kind; a synchronous
    // device keeps its own.
    if (async) archive->_bufferSize = transferBuffer;
    EXPECT_TRUE(archive->activate());
    return archive;
  }
  // A packed archive of the file under the scheduler name, over `target`.
  igPackedArchive* packed(const char* name, const char* file, bool fresh, const char* target = "host") {
    // Returned without being activated, so that a test can still set the buffer size or distance
    // limit first.
    igPackedArchive* archive = addArchive<igPackedArchive>(name);
    archive->_target.adopt(igInternShared(target));
    archive->_archiveFilename.adopt(igInternShared(file));
    archive->_newArchive = fresh;
    return archive;
  }
  // A new archive of the files, written and closed again.
  void pack(const char* file, const std::vector<std::pair<std::string, std::string>>& files) {
    igPackedArchive* archive = packed("writer", file, true);
    // A buffer of its own: a device without one lends none.
    archive->_bufferSize = 512;
    ASSERT_TRUE(archive->activate());
    for (const auto& [name, bytes] : files)
      ASSERT_TRUE(igPackFile(context_, "writer", name.c_str(), bytes.data(), bytes.size()));
    // Deactivating finishes the file on the device, so that a reader can then be activated over
    // it.
    archive->deactivate();
  }
  // Takes over the caller's reference to the list and releases it. A null list gives no names, and
  // sorting makes the result independent of the table's order.
  std::vector<std::string> names(igStringRefList* list) {
    std::vector<std::string> result;
    for (int i = 0; list && i < list->getCount(); ++i) result.push_back(list->get(i).getString());
    if (list) list->release();
    std::sort(result.begin(), result.end());
    return result;
  }
};

TEST_F(PackedArchiveTest, ANewArchiveIs41BytesAnd158AfterOne100ByteFile) {
  device();
  igPackedArchive* archive = packed("pack", "new.pak", true);
  ASSERT_TRUE(archive->activate());
  // The header already counts the table, 22 + 19 = 41, while the file holds only its 22 header
  // bytes; the end marker's entry follows on deactivation.
  EXPECT_EQ(sandbox.read("host0/new.pak"), header(41, 22, 19));
  archive->deactivate();
  EXPECT_EQ(sandbox.read("host0/new.pak"), header(41, 22, 19) + entry("EOFEOFE", 22, 0));

  igPackedArchive* second = packed("pack2", "second.pak", true);
  ASSERT_TRUE(second->activate());
  const std::string data = pattern(100, 7);
  ASSERT_TRUE(igPackFile(context_, "pack2", "abcde", data.data(), data.size()));
  // The data takes 22 to 122 and the table moves behind it: 17 + 19 = 36 bytes, which makes 158 in
  // all.
  EXPECT_EQ(second->_archiveHeader->_tocOffset, 122u);
  EXPECT_EQ(second->_archiveHeader->_tocSize, 36u);
  EXPECT_EQ(second->_archiveHeader->_archiveSize, 158u);
  EXPECT_EQ(second->getEndOffset(), 122u);
  const std::string file = sandbox.read("host0/second.pak");
  ASSERT_EQ(file.size(), 158u);
  EXPECT_EQ(file.substr(0, 22), header(158, 122, 36));
  EXPECT_EQ(file.substr(22, 100), data);
  // The table in index order: each entry is one of the two.
  const std::string table = file.substr(122);
  EXPECT_TRUE(table == entry("abcde", 22, 100) + entry("EOFEOFE", 122, 0) ||
              table == entry("EOFEOFE", 122, 0) + entry("abcde", 22, 100));
  second->deactivate();
  // Packing the file had already written the table, so deactivating must change nothing.
  EXPECT_EQ(sandbox.read("host0/second.pak"), file);
}

TEST_F(PackedArchiveTest, AnArchiveReadsBackEveryFileAndListsItsNames) {
  device();
  const std::vector<std::pair<std::string, std::string>> files = {
      {"small/a.txt", "alpha"}, {"small/b.txt", "bravo!"}, {"big.bin", pattern(20000, 3)}, {"empty", ""}};
  pack("all.pak", files);
  igPackedArchive* archive = packed("pack", "all.pak", false);
  ASSERT_TRUE(archive->activate());
  // The end marker is an entry of the table but not a file, so it must not be listed.
  EXPECT_EQ(names(archive->listFiles()), (std::vector<std::string>{"big.bin", "empty", "small/a.txt", "small/b.txt"}));
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    igFileDescriptor* descriptor = open("pack", name.c_str());
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->_fileSize, bytes.size());
    EXPECT_TRUE(sameBytes(readBytes(descriptor, bytes.size(), 0), bytes));
    EXPECT_EQ(descriptor->_status, igFileDescriptor::kComplete);
  }
  // Asking an empty file for bytes ends at once with none.
  igFileDescriptor* empty = open("pack", "empty");
  EXPECT_EQ(readBytes(empty, 3, 0), "");
  EXPECT_EQ(empty->_state, igFileDescriptor::kReady);
  // Zero of three bytes is a partial read, whereas asking the empty file for its full length of
  // zero above completes.
  EXPECT_EQ(empty->_status, igFileDescriptor::kPartial);
  // Names not stored do not open for reading; stored ones not for writing.
  EXPECT_EQ(open("pack", "missing"), nullptr);
  EXPECT_EQ(open("pack", "big.bin", igFileDescriptor::kWrite), nullptr);
}

// One combination of device kind and buffer sizes. A packedBuffer of 0 makes the packed archive
// borrow from the device; polls applies to asynchronous transfers.
struct OverDevice {
  bool async;
  unsigned int deviceBuffer;
  unsigned int packedBuffer;
  int polls;
};

class PackedArchiveOverDevices : public PackedArchiveTest, public ::testing::WithParamInterface<OverDevice> {};

TEST_P(PackedArchiveOverDevices, ServesPackedSpansAndChunks) {
  const OverDevice& c = GetParam();
  igDeviceArchive* target = device(c.async, c.deviceBuffer);
  std::vector<std::pair<std::string, std::string>> files;
  // The six sizes run from 100 to 285 bytes and add up to 1155, which fits the smallest buffer
  // used, 2048, so one span can hold them all.
  for (int i = 0; i < 6; ++i) files.push_back({"f" + std::to_string(i), pattern(100 + 37 * i, i)});
  files.push_back({"large", pattern(15000, 11)});
  pack("spans.pak", files);
  // Set after packing, so that the delay affects the reads under test and not the writing of the
  // archive.
  platform::io::setAsyncPollsInFlight(c.polls);
  igPackedArchive* archive = packed("pack", "spans.pak", false);
  archive->_bufferSize = c.packedBuffer;
  ASSERT_TRUE(archive->activate());
  // With no buffer size of its own, the archive takes the device below as its lender and adopts
  // that device's size.
  if (c.packedBuffer == 0) {
    EXPECT_EQ(archive->_nextAvailableArchive, target);
    EXPECT_EQ(archive->_bufferSize, target->_bufferSize);
  }
  // All at once: the small neighbours share one transfer.
  std::map<std::string, std::vector<char>> buffers;
  std::vector<igFileDescriptor*> requests;
  for (const auto& [name, bytes] : files) {
    igFileDescriptor* descriptor = open("pack", name.c_str());
    ASSERT_NE(descriptor, nullptr);
    buffers[name].assign(bytes.size(), '\0');
    context_->setBufferWithSize(descriptor, buffers[name].data(), static_cast<unsigned int>(bytes.size()));
    context_->read(descriptor, bytes.size(), 0);
    requests.push_back(descriptor);
  }
  igFileScheduler* scheduler = context_->findScheduler(requests[0]->_target);
  // A single service step builds the work list but does not finish it, which lets the test look at
  // the list while requests are pending.
  context_->service(scheduler);
  ASSERT_FALSE(archive->isIdle());
  // The list is worked from its end, so the last item is the first set made.
  EXPECT_EQ(archive->_workList->getItem(archive->_workList->getCount() - 1)->_schedulerFileDescriptors->getCount(), 6)
      << "one span for the six small files";
  for (igFileDescriptor* descriptor : requests) serve(descriptor);
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].first);
    EXPECT_EQ(requests[i]->_state, igFileDescriptor::kReady);
    EXPECT_EQ(requests[i]->_status, igFileDescriptor::kComplete);
    EXPECT_TRUE(
        sameBytes(std::string(buffers[files[i].first].begin(), buffers[files[i].first].end()), files[i].second));
  }
  // Part of a file: never more than asked, never past the file.
  igFileDescriptor* part = open("pack", "f2");
  // Only the first 10 of the 64 bytes are offered to the read. The other 54 must keep their '#',
  // even though the transfer may carry more of the file than was asked for.
  std::vector<char> guarded(64, '#');
  context_->setBufferWithSize(part, guarded.data(), 10);
  context_->read(part, 10, 5);
  // f3 is stored right behind f2, so both requests are pending together and can be served from one
  // span, each getting only its own bytes.
  igFileDescriptor* next = open("pack", "f3");
  std::vector<char> rest(files[3].second.size());
  context_->setBufferWithSize(next, rest.data(), static_cast<unsigned int>(rest.size()));
  context_->read(next, rest.size(), 0);
  serve(part);
  serve(next);
  EXPECT_EQ(std::string(guarded.data(), 10), files[2].second.substr(5, 10));
  EXPECT_EQ(std::string(guarded.data() + 10, 54), std::string(54, '#'));
  EXPECT_TRUE(sameBytes(std::string(rest.begin(), rest.end()), files[3].second));
  // Asking for 20000 bytes at 14000 of a 15000-byte file gives the 1000 that are left.
  EXPECT_TRUE(sameBytes(readBytes(open("pack", "large"), 20000, 14000), files.back().second.substr(14000)));
  // A small part of a file larger than the buffer reads only that part.
  EXPECT_TRUE(sameBytes(readBytes(open("pack", "large"), 100, 7000), files.back().second.substr(7000, 100)));
  // Nothing may linger once the requests are served: no work in either archive and no lock on the
  // device.
  EXPECT_TRUE(archive->isIdle());
  EXPECT_TRUE(target->isIdle());
  EXPECT_FALSE(target->_lock);
}

// The rows cover borrowed and own buffers over both device kinds, including an asynchronous device
// without a buffer under an archive that has one. The 15000-byte file exceeds the own sizes given
// here: it takes four chunks of 4096 or eight of 2048.
INSTANTIATE_TEST_SUITE_P(SynchronousAndAsynchronous, PackedArchiveOverDevices,
                         ::testing::Values(OverDevice{false, 0, 0, 0}, OverDevice{false, 0, 4096, 0},
                                           OverDevice{true, 4096, 0, 2}, OverDevice{true, 4096, 2048, 1},
                                           OverDevice{true, 0, 4096, 0}));

// Files lie back to back in the order packed: a at 22, b at 32, c at 52, d at 82 and e at 4178.
// The expected shapes below follow from these offsets and the 4096-byte buffer.
TEST_F(PackedArchiveTest, WorkSetsJoinNeighboursAndCutLargeRequests) {
  device();
  pack("sets.pak", {{"a", std::string(10, 'a')},
                    {"b", std::string(20, 'b')},
                    {"c", std::string(30, 'c')},
                    {"d", std::string(4096, 'd')},
                    {"e", std::string(4097, 'e')}});
  igPackedArchive* archive = packed("pack", "sets.pak", false);
  archive->_bufferSize = 4096;
  ASSERT_TRUE(archive->activate());
  // Fills in the size and offset by hand instead of calling read, so that makeWorkList can be
  // tried without the scheduler serving anything.
  auto request = [&](const char* name, uint64_t size) {
    igFileDescriptor* descriptor = open("pack", name);
    descriptor->_size = size;
    descriptor->_readOffset = 0;
    return descriptor;
  };
  // Returns the sets in the order they would be served. In the last case c and d start 30 apart,
  // within the limit, but 30 + 4096 exceeds the buffer, so they split; d's set covers its whole
  // 4096 bytes though only 100 were asked for.
  auto shapes = [&](std::vector<igFileDescriptor*> batch) {
    auto* list = igFileDescriptorList::instantiateFromPool(pool_->get());
    for (igFileDescriptor* d : batch) list->append(d);
    archive->makeWorkList(list);
    list->release();
    std::vector<std::pair<int, unsigned int>> result;  // requests, size
    // Walks backwards because the first set made sits at the end of the list.
    for (int i = archive->_workList->getCount() - 1; i >= 0; --i) {
      igWorkItem* item = archive->_workList->getItem(i);
      result.push_back({item->_schedulerFileDescriptors->getCount(), item->_size});
    }
    // Empties the list so that the next batch shows only its own sets.
    archive->_workList->clear();
    return result;
  };
  using Shapes = std::vector<std::pair<int, unsigned int>>;
  // Adjacent files join with a distance limit of 0; one stored before the
  // last starts a new set.
  EXPECT_EQ(shapes({request("a", 10), request("b", 20), request("c", 30)}), (Shapes{{3, 60}}));
  // c starts 20 bytes after the end of a, so it cannot join; b lies before c, so it cannot join
  // either.
  EXPECT_EQ(shapes({request("a", 10), request("c", 30), request("b", 20)}), (Shapes{{1, 10}, {1, 30}, {1, 20}}));
  // Within the distance limit (start to start) files join across a gap.
  archive->_fileDistanceLimit = 30;
  // The starts 22 and 52 are exactly 30 apart. The span runs from 22 to 82, so its 60 bytes
  // include the 20 of b, which nobody asked for.
  EXPECT_EQ(shapes({request("a", 10), request("c", 30)}), (Shapes{{2, 60}}));
  // A request of the buffer's size is one chunk; a byte more makes two.
  EXPECT_EQ(shapes({request("d", 4096)}), (Shapes{{1, 4096}}));
  EXPECT_EQ(shapes({request("e", 4097)}), (Shapes{{1, 4096}, {1, 1}}));
  // A span beyond the buffer starts a new set.
  EXPECT_EQ(shapes({request("c", 30), request("d", 100)}), (Shapes{{1, 30}, {1, 4096}}));
}

TEST_F(PackedArchiveTest, ANameWrittenTwiceNamesItsSecondCopyAndCountsOnce) {
  device();
  igPackedArchive* archive = packed("writer", "twice.pak", true);
  ASSERT_TRUE(archive->activate());
  igStringRef target;
  target.adopt(igInternShared("writer"));
  igFileDescriptor* descriptor = context_->open(target, "twice", igFileDescriptor::kWrite);
  ASSERT_NE(descriptor, nullptr);
  std::string first = "first copy", second = "second!";
  EXPECT_TRUE(archive->write(descriptor, first.data(), first.size(), 0));
  // Both writes pass offset 0, yet the second lands behind the first: the copies take 22 to 32 and
  // 32 to 39.
  EXPECT_TRUE(archive->write(descriptor, second.data(), second.size(), 0));
  descriptor->release();
  archive->deactivate();
  const std::string file = sandbox.read("host0/twice.pak");
  // Two entries: the name once, the end marker.
  const uint32_t tocSize = 2 * 12 + 5 + 7;
  EXPECT_EQ(file.size(), 22 + first.size() + second.size() + tocSize);
  // The first copy's bytes stay in the file, so the table starts at 39 and the file is 22 + 17 +
  // 36 = 75 bytes long.
  EXPECT_EQ(file.substr(0, 22), header(static_cast<uint32_t>(file.size()), 22 + 17, tocSize));

  igPackedArchive* reader = packed("pack", "twice.pak", false);
  ASSERT_TRUE(reader->activate());
  igFileDescriptor* copy = open("pack", "twice");
  EXPECT_EQ(readBytes(copy, second.size(), 0), second);
  // A stored name of an archive that is not new is never replaced.
  EXPECT_FALSE(reader->write(copy, first.data(), first.size(), 0));
}

TEST_F(PackedArchiveTest, TablesThatDoNotFitTheirFileFailTheActivation) {
  device();
  const std::string data = "0123456789";
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Ten data bytes behind the 22 of the header put the table at 32, unless a case passes another
  // offset.
  auto file = [&](const std::string& table, uint32_t tocOffset = 32) {
    return header(static_cast<uint32_t>(32 + table.size()), tocOffset, static_cast<uint32_t>(table.size())) + data +
           table;
  };
  // Each case breaks one rule. The name claims 200 bytes in a 16-byte table; the 13-byte entry is
  // cut to 10; the file at 30 with 4 bytes ends at 34, past the table's start at 32; the top bit
  // makes a size or offset negative when signed; and a table of 50 bytes at 32 needs 82 of a file
  // that has 45, whatever its header says.
  const Case cases[] = {
      {"a name longer than the table", file(word(200) + "name" + word(22) + word(4))},
      {"an entry cut short", file(entry("a", 22, 4).substr(0, 10))},
      {"a file past the table", file(entry("a", 30, 4) + entry("EOFEOFE", 32, 0))},
      {"a negative size", file(entry("a", 22, 0x80000000u))},
      {"a negative offset", file(entry("a", 0xFFFFFFF0u, 4))},
      {"a table past the file's end", header(100, 32, 50) + data + entry("a", 22, 4)},
      {"a table inside the header", file(entry("a", 0, 4), 4)},
      {"a file shorter than its header", std::string("\xDA\xFA\x01", 3)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "bad" + std::to_string(n) + ".pak";
    sandbox.put("host0/" + name, c.bytes);
    // n is raised only here, after the file name was built from it, so the scheduler and the file
    // share one number.
    igPackedArchive* archive = packed(("bad" + std::to_string(n++)).c_str(), name.c_str(), false);
    EXPECT_FALSE(archive->activate());
    // A failed activation must leave no sizes and no open file behind, even if it had read some
    // entries.
    EXPECT_EQ(archive->_fileSizes->getCount(), 0);
    EXPECT_EQ(archive->_fileDescriptor, nullptr);
  }
  // A failed activation keeps no transfer buffer: a later one that borrows
  // a larger chunk size must not read into it.
  // (A file of the same length: the device keeps the size it indexed.)
  igPackedArchive* retried = packed("retried", "bad2.pak", false);
  retried->_bufferSize = 512;
  EXPECT_FALSE(retried->activate());
  EXPECT_EQ(retried->_buffer, nullptr);
  // Repairs the table by moving the file from 30 to 22, which keeps every length the same.
  sandbox.put("host0/bad2.pak", file(entry("a", 22, 4) + entry("EOFEOFE", 32, 0)));
  retried->_bufferSize = 0;
  ASSERT_TRUE(retried->activate());
  EXPECT_EQ(retried->_buffer, nullptr);
  // With its own size back at 0, the archive borrows the device's 6144 and allocates no buffer. A
  // leftover 512-byte one would be overrun by chunks of that size.
  EXPECT_EQ(retried->_bufferSize, 6144u);
  // The same file with a sound table activates.
  sandbox.put("host0/good.pak", file(entry("a", 22, 4) + entry("EOFEOFE", 32, 0)));
  igPackedArchive* good = packed("good", "good.pak", false);
  ASSERT_TRUE(good->activate());
  // The entry points at offset 22, the first data byte, and covers four bytes.
  EXPECT_EQ(readBytes(open("good", "a"), 4, 0), "0123");
}

TEST_F(PackedArchiveTest, WithoutALenderDownTheChainTheActivationFails) {
  // Packing still works over this device because the writer brings its own 512-byte buffer; the
  // readers below set none.
  device(true, 0);
  pack("chain.pak", {{"x", "x"}});
  igPackedArchive* inner = packed("inner", "chain.pak", false);
  EXPECT_FALSE(inner->activate()) << "the asynchronous device has no transfer buffer";
  igPackedArchive* outer = packed("outer", "chain.pak", false, "inner");
  // The search for a lender goes through inner to the device and finds no buffer at either.
  EXPECT_FALSE(outer->activate());
}

}  // namespace
}  // namespace Gap::Core::testing
