// The packer packs a host folder through the engine's packed archive; the
// archive it makes reads back every file of the folder.
#include "tools/packer/igPackFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igPackedArchive.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "game/app/EngineStart.h"
#include "tools/packer/igArchiveSetup.h"

namespace Gap::Core {
namespace {

namespace fs = std::filesystem;

// Packs a small folder tree with igPackFolder and checks the archive through the engine's own
// reader. Each test works in a temporary folder of its own: put writes a source file under "in"
// and keeps the same bytes in files_, which is the expected content. readBack opens the finished
// archive and returns name and bytes for each file it could read, so comparing that map with
// files_ shows lost, extra or changed files. TearDown removes the whole folder.
class PackFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startEngineCore());
    // mkdtemp writes the chosen name into this array, so it must be writable; base_ takes a copy
    // before the array goes out of scope.
    char pattern[] = "/tmp/koru2-packer-XXXXXX";
    base_ = mkdtemp(pattern);
  }
  void TearDown() override {
    // With an error code remove_all reports failures instead of throwing, so a failed cleanup does
    // not fail the test.
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  void put(const std::string& relative, const std::string& bytes) {
    const fs::path path = fs::path(base_) / "in" / relative;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before packing starts.
    std::ofstream(path, std::ios::binary) << bytes;
    files_[relative] = bytes;
  }
  // Reads every stored file back through a packed archive over "host0:".
  std::map<std::string, std::string> readBack(const std::string& archivePath) {
    std::map<std::string, std::string> result;
    igFileContext* context = igFileContext::getFileContext();
    auto* device = static_cast<igDeviceArchive*>(
        igMetaObject::createInstance(igSynchronousDeviceArchive::getClassMeta(), nullptr));
    auto* packed = igPackedArchive::instantiateFromPool(nullptr);
    igRegisterArchiveScheduler(context, "test.host", device);
    igRegisterArchiveScheduler(context, "test.pack", packed);
    device->_buildFileIndices = false;
    // The packed archive reaches its file through the scheduler registered as "test.host"; target
    // and file name are set before activate.
    packed->_target.adopt(igInternShared("test.host"));
    packed->_archiveFilename.adopt(igInternShared(archivePath.c_str()));
    // The device goes first because the packed archive targets it; if either fails, the result
    // stays empty.
    if (device->activate() && packed->activate()) {
      igStringRefList* names = packed->listFiles();
      igStringRef target;
      target.adopt(igInternShared("test.pack"));
      for (int i = 0; names && i < names->getCount(); ++i) {
        const char* name = names->get(i).getString();
        igFileDescriptor* descriptor = context->open(target, name, igFileDescriptor::kRead);
        // A file that does not open is left out, which the caller's count then shows.
        if (!descriptor) continue;
        std::string bytes(static_cast<size_t>(descriptor->_fileSize), '\0');
        context->setBufferWithSize(descriptor, bytes.data(), static_cast<unsigned int>(bytes.size()));
        context->read(descriptor, bytes.size(), 0);
        context->finishFor(descriptor);
        // An empty file counts whatever its status; any other must have completed, or it is left
        // out.
        if (descriptor->_status == igFileDescriptor::kComplete || bytes.empty()) result[name] = bytes;
        context->close(descriptor);
        descriptor->release();
      }
      igObject::releaseIfSet(names);
    }
    // Shut down in the reverse order of activation, also when activation failed.
    packed->deactivate();
    device->deactivate();
    packed->release();
    device->release();
    return result;
  }

  std::string base_;
  std::map<std::string, std::string> files_;
};

TEST_F(PackFolderTest, APackedFolderReadsBackEveryFile) {
  put("readme.txt", "a packed folder\n");
  put("empty.bin", "");
  put("data/level1.bin", std::string(30000, '\x5A'));
  std::string mixed;
  // The cast keeps the low byte, and as 7 is odd the pattern runs through all 256 byte values
  // before it repeats.
  for (int i = 0; i < 9000; ++i) mixed += static_cast<char>(i * 7);
  put("data/deeper/mixed.bin", mixed);
  // file0 gets 0 bytes, a second empty file, and file19 gets 247 times 't'.
  for (int i = 0; i < 20; ++i) put("many/file" + std::to_string(i), std::string(i * 13, static_cast<char>('a' + i)));
  const std::string archive = base_ + "/out/folder.pak";
  fs::create_directories(base_ + "/out");
  // An older, longer file is replaced, not overwritten in part.
  std::ofstream(archive, std::ios::binary) << std::string(100000, 'x');

  std::vector<std::string> stored;
  std::string message;
  ASSERT_TRUE(igPackFolder((base_ + "/in").c_str(), archive.c_str(), stored, message)) << message;
  EXPECT_EQ(stored.size(), files_.size());
  EXPECT_EQ(stored.front(), "data/deeper/mixed.bin") << "in name order";
  std::ifstream in(archive, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 22u);
  // The size is little-endian at offset 10; going through unsigned char keeps bytes of 0x80 and up
  // from sign-extending.
  const uint32_t archiveSize = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8 |
                               static_cast<unsigned char>(bytes[12]) << 16 |
                               static_cast<unsigned char>(bytes[13]) << 24;
  // Leftovers of the 100000-byte file would make the file longer than its header says.
  EXPECT_EQ(archiveSize, bytes.size());

  const std::map<std::string, std::string> read = readBack(archive);
  // Equal counts, with each name found below, mean the two sets of names are the same.
  EXPECT_EQ(read.size(), files_.size());
  for (const auto& [name, content] : files_) {
    SCOPED_TRACE(name);
    auto found = read.find(name);
    ASSERT_NE(found, read.end());
    EXPECT_TRUE(found->second == content);
  }
}

TEST_F(PackFolderTest, AMissingFolderIsRefused) {
  std::vector<std::string> stored;
  std::string message;
  EXPECT_FALSE(igPackFolder((base_ + "/nowhere").c_str(), (base_ + "/x.pak").c_str(), stored, message));
  EXPECT_NE(message.find("nowhere"), std::string::npos);
  // A refused pack must not leave an archive behind.
  EXPECT_FALSE(fs::exists(base_ + "/x.pak"));
}

}  // namespace
}  // namespace Gap::Core
