/*
 * Packs contents with the archive writer and checks what a reader gets back. One test writes the
 * archive into a sandboxed disc0: device, binds it through the file system kit and loads each
 * content by id; the other offers ids and names that the writer must refuse. The kit needs its
 * calls in order: initialize, create binder and loader, analyse, bind, run a step, then look up
 * and load.
 */
#include "tools/discgen/KruArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit/cri_fs.h"
#include "platform/kit/kru_archive.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

// One content to pack, and also what the kit must give back for its id.
struct Content {
  uint16_t id;
  std::string name;
  std::string bytes;
};

TEST(KruArchiveWriter, PackedContentsReadBackThroughTheKitById) {
  // Two contents of the same bytes (41 and 9000) share one copy of them.
  const std::vector<Content> contents = {{40, "logo/sound36.ogg", std::string(1000, 's')},
                                         {0, "sprite1.txt", "a\r\nb"},
                                         {65535, "last", std::string(1, '\0')},
                                         {7, "empty", ""},
                                         {41, "logo/again.ogg", std::string(1000, 's')},
                                         {9000, "after.bin", std::string(1000, 's')}};
  // The ids are added out of order, with both ends of the 16-bit range, 0 and 65535, among them.
  discgen::KruArchiveWriter writer;
  for (const Content& c : contents) ASSERT_TRUE(writer.add(c.id, c.name, c.bytes));
  // A second copy of the 1000 bytes would bring the archive to 2000 bytes or more, so this bound
  // holds with one copy alone.
  EXPECT_LT(writer.bytes().size(), 2000u) << "the repeated bytes are held once";

  io_test::DeviceSandbox devices;
  ASSERT_TRUE(writer.write(devices.host("disc0/test.cpk")));
  const CriFsConfig config{0, 4, 3, 0, 1, 0, 4, 7, 256};
  int32_t size = 0;
  criFs_CalculateWorkSizeForLibrary(&config, &size);
  std::vector<uint8_t> work(size);
  ASSERT_EQ(criFs_Initialize(&config, work.data(), size), CRIERR_OK);
  CriFsBinderHn binder = nullptr;
  CriFsLoaderHn loader = nullptr;
  ASSERT_EQ(criFsBinder_Create(&binder), CRIERR_OK);
  ASSERT_EQ(criFsLoader_Create(&loader), CRIERR_OK);
  std::vector<uint8_t> area(platform::kit::kKruHeaderSize);
  int32_t needed = 0;
  ASSERT_EQ(criFsBinder_AnalyzeWorkSizeForBindCpk(nullptr, "disc0:/test.cpk", area.data(), 16, &needed), CRIERR_OK);
  std::vector<uint8_t> bindWork(needed);
  CriFsBindId bindId = 0;
  ASSERT_EQ(criFsBinder_BindCpk(binder, nullptr, "disc0:/test.cpk", bindWork.data(), needed, &bindId), CRIERR_OK);
  criFs_ExecuteMain();
  CriFsBinderStatus bound = CRIFSBINDER_STATUS_NONE;
  criFsBinder_GetStatus(bindId, &bound);
  ASSERT_EQ(bound, CRIFSBINDER_STATUS_COMPLETE);

  for (const Content& c : contents) {
    SCOPED_TRACE(c.name);
    CriFsBinderFileInfo info{};
    ASSERT_EQ(criFsBinder_GetFileInfoById(binder, c.id, &info), CRIERR_OK);
    EXPECT_STREQ(info.path, c.name.c_str());
    EXPECT_EQ(info.offset % platform::kit::kKruDataAlignment, 0);
    // One byte longer than the content and filled with '*'. A load that writes past the content's
    // end changes the last '*'; for the empty content the buffer must stay a lone "*".
    std::string buffer(c.bytes.size() + 1, '*');
    ASSERT_EQ(criFsLoader_LoadById(loader, binder, c.id, 0, c.bytes.size(), buffer.data(), buffer.size()), CRIERR_OK);
    // Starts at a value other than the expected one, so a status that is not filled in fails the
    // check.
    CriFsLoaderStatus status = CRIFSLOADER_STATUS_STOP;
    criFsLoader_GetStatus(loader, &status);
    EXPECT_EQ(status, CRIFSLOADER_STATUS_COMPLETE);
    EXPECT_EQ(buffer, c.bytes + "*");
  }
  // The kit was given `work` and `bindWork`, so it is shut down while both are still alive.
  platform::kit::finishFileSystemKit();
}

TEST(KruArchiveWriter, RefusesWhatTheContainerCannotHold) {
  discgen::KruArchiveWriter writer;
  ASSERT_TRUE(writer.add(1, "one", "1"));
  struct Case {
    const char* what;
    uint16_t id;
    std::string name;
  };
  // The name with a zero is built with its length, 3; from the literal alone the string would end
  // at "a" and be a valid name.
  for (const Case& c :
       {Case{"taken id", 1, "other"}, Case{"empty name", 2, ""}, Case{"256-character name", 3, std::string(256, 'n')},
        Case{"zero inside the name", 4, std::string("a\0b", 3)}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(writer.add(c.id, c.name, "x"));
  }
  // 255 characters is the longest name taken, one less than the refused case above.
  EXPECT_TRUE(writer.add(5, std::string(255, 'n'), "x"));
  // Ids 1 and 5 were taken; the four refused contents must leave no trace in the count.
  EXPECT_EQ(writer.count(), 2u);
  // An empty archive is a sound one: the script archive may hold nothing.
  const std::string empty = discgen::KruArchiveWriter().bytes();
  platform::kit::KruIndex index;
  EXPECT_TRUE(index.parse(reinterpret_cast<const uint8_t*>(empty.data()), empty.size(), empty.size()));
  EXPECT_EQ(index.count(), 0u);
}

}  // namespace
