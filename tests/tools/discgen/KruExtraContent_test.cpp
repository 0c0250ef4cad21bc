// The generated extra content read back through the game's catalogue, and
// the broken packages each taking their own failure path.
#include "tools/discgen/KruExtraContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/vorbis_memory.h"
#include "tests/game/app/DlcPackageFixture.h"
#include "tests/test_paths.h"

namespace {

using discgen::DlcBreak;
using discgen::ExtraTrack;

TEST(KruExtraContent, TrackFilesNeedEachFieldOnceWithinItsBounds) {
  struct Case {
    std::string text;
    bool parses;
  };
  const std::string music = "music\ttone 440 1\n";
  const Case cases[] = {
      {"# a track\n\nname\tA track\r\nvalue2\t-1.5\n" + music, true},
      {"name\tA track\nvalue2\t1\n", false},
      {"name\tA track\nname\tB\nvalue2\t1\n" + music, false},
      {"name\tA track\nvalue2\t1\ntempo\t1\n" + music, false},
      {"name A track\nvalue2\t1\n" + music, false},
      {"name\t" + std::string(36, 'n') + "\nvalue2\t1\n" + music, true},
      {"name\t" + std::string(37, 'n') + "\nvalue2\t1\n" + music, false},
      {"name\t\nvalue2\t1\n" + music, false},
      {"name\tcaf\xC3\xA9\nvalue2\t1\n" + music, false},
      {"name\tA track\nvalue2\t12x\n" + music, false},
      {"name\tA track\nvalue2\t\n" + music, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExtraTrack track;
    std::string message;
    EXPECT_EQ(discgen::parseExtraTrack(c.text, track, message), c.parses) << message;
    EXPECT_EQ(message.empty(), c.parses);
  }
  ExtraTrack track;
  std::string message;
  ASSERT_TRUE(discgen::parseExtraTrack("name\tA track\nvalue2\t-1.5\n" + music, track, message));
  EXPECT_EQ(track.name, "A track");
  EXPECT_EQ(track.value2, "-1.5");
  EXPECT_EQ(track.music, "tone 440 1");
}

class ExtraContentTest : public dlc_test::DlcPackageTest {};

TEST_F(ExtraContentTest, TheGeneratedTrackIsDiscoveredAndItsMusicReadBack) {
  std::string message;
  ASSERT_TRUE(discgen::writeExtraContent(devices.host("ms0"), koru2SourcePath("data").string(), message)) << message;
  scan(3);
  const CDlcCatalogue& catalogue = GetDlcCatalogue();
  ASSERT_EQ(found(), (std::vector<int32_t>{0}));
  EXPECT_TRUE(catalogue.IsFoundAny());
  EXPECT_STREQ(catalogue.GetItemName(0), "Extra Track: Harbour Lights");
  EXPECT_EQ(catalogue.GetItemValue(0, 2), 132.0f);

  ASSERT_TRUE(GetDlcCatalogue().SelectListItem(0));
  ASSERT_TRUE(loadHeader());
  EXPECT_EQ(catalogue.GetGroupCount(), 1);
  EXPECT_EQ(catalogue.GetFileCount(0), 1);
  const int32_t music = catalogue.GetFileIndex(0, 0);
  EXPECT_EQ(music, 1000000 + 3 * 255000 + 0 * 1000 + 4);
  GetKruFile().SetLoaderExtraArchive(true);
  ASSERT_EQ(GetKruFile().RequestAlt(music), 0);
  ASSERT_GT(framesToEnd([] { return GetKruFile().IsDone(); }), 0);
  ASSERT_TRUE(GetKruFile().IsLoadOk());
  platform::audio::VorbisMemory decoder;
  ASSERT_TRUE(decoder.open(GetKruFile().GetData(), GetKruFile().GetSize())) << decoder.error();
  float block[2 * 512];
  int64_t frames = 0;
  for (int got; (got = decoder.read(block, 512)) > 0;) frames += got;
  EXPECT_EQ(decoder.error(), "");
  EXPECT_GT(frames, 44100 * 5) << "several seconds of music";
}

TEST_F(ExtraContentTest, BrokenPackagesTakeTheirOwnPaths) {
  std::string message;
  for (int category : {1, 3}) {
    SCOPED_TRACE(category);
    ASSERT_TRUE(discgen::writeBrokenDlcPackage(devices.host("ms0"), category, 1, DlcBreak::kWrongCheck, message));
    ASSERT_TRUE(discgen::writeBrokenDlcPackage(devices.host("ms0"), category, 2, DlcBreak::kShortHeader, message));
    ASSERT_TRUE(discgen::writeBrokenDlcPackage(devices.host("ms0"), category, 3, DlcBreak::kOversizedHeader, message));
    scan(category);
    EXPECT_EQ(found(), (std::vector<int32_t>{2, 3})) << "the wrong check is skipped";
    for (int32_t number : {2, 3}) {
      ASSERT_TRUE(GetDlcCatalogue().SelectItem(category, number));
      EXPECT_FALSE(loadHeader()) << number;
    }
  }
  EXPECT_FALSE(discgen::writeBrokenDlcPackage(devices.host("ms0"), 0, 1, DlcBreak::kShortHeader, message))
      << "category A has no header";
}

}  // namespace
