// The profile-card scene's files on the disc: its two sprite sets and its
// music in data/contents.tsv under the ids the scene asks for, and the
// sets' frames where the card drawing and the record pages place them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/ui/SpriteSetText.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace {

// "archive id kind" of every row of contents.tsv.
std::set<std::string> ContentRows() {
  std::ifstream in(koru2SourcePath("data/contents.tsv"));
  std::set<std::string> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string archive, id, name, kind;
    std::getline(fields, archive, '\t');
    std::getline(fields, id, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, kind, '\t');
    rows.insert(archive + " " + id + " " + kind);
  }
  return rows;
}

TEST(ProfileContents, TheScenesFilesAreOnTheDiscUnderTheirIds) {
  const std::set<std::string> rows = ContentRows();
  for (const char* row : {"data 2282 sprite-set description", "data 2283 sprite-set texture",
                          "data 2284 sprite-set description", "data 2285 sprite-set texture", "sound 62 stream"}) {
    EXPECT_EQ(rows.count(row), 1u) << row;
  }
  std::set<int> sets;
  for (const auto& source : koru2::discgen::kSpriteSets) sets.insert(source.number);
  EXPECT_EQ(sets.count(2283), 1u);
  EXPECT_EQ(sets.count(2285), 1u);
}

class ProfileSetsTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  ui::SpriteSetDescription Parse(const char* file) {
    koru2::discgen::SpriteSetFiles files;
    std::string message;
    EXPECT_TRUE(koru2::discgen::WriteSpriteSetFile(koru2SourcePath(file).string(), files, message)) << message;
    EXPECT_FALSE(files.texture.empty());
    ui::SpriteSetDescription set{};
    EXPECT_EQ(ui::ParseSpriteSetText(reinterpret_cast<const uint8_t*>(files.description.data()),
                                     files.description.size(), set),
              ui::SpriteSetTextResult::kOk);
    return set;
  }
  static void ExpectInside(const ui::SpriteSetDescription& set) {
    for (int frame = 0; frame < set.frameCount; ++frame) {
      EXPECT_LE(set.frames[frame].x + set.frames[frame].w, set.textureWidth) << frame;
      EXPECT_LE(set.frames[frame].y + set.frames[frame].h, set.textureHeight) << frame;
    }
  }
};

TEST_F(ProfileSetsTest, TheCardPartsStandWhereTheCardPlacesThem) {
  const ui::SpriteSetDescription set = Parse("data/sprites/set2283_card_parts.txt");
  ASSERT_GE(set.frameCount, 35);  // the badges are frames 31 to 34
  ExpectInside(set);
  // The plate behind the card, from (40, 64): under the name, title and
  // song rows from x 212 and the greeting at x 411, down past the comment
  // at y 198.
  EXPECT_GE(40 + set.frames[0].w, 475);
  EXPECT_GE(64 + set.frames[0].h, 230);
  // The protected mark at (56, 75) ends above the portrait at y 89.
  EXPECT_LE(75 + set.frames[4].h, 89);
  // The greetings at (411, 93) stay on the screen and above the title row.
  for (int frame = 5; frame <= 7; ++frame) {
    EXPECT_LE(411 + set.frames[frame].w, 480) << frame;
    EXPECT_LE(93 + set.frames[frame].h, 130) << frame;
  }
  // A singer's cell (from its corner, rows 69 pixels apart) holds its rank
  // frame at (132, 36).
  EXPECT_LE(set.frames[8].h, 69);
  for (int frame = 9; frame <= 11; ++frame) {
    EXPECT_LE(132 + set.frames[frame].w, set.frames[8].w) << frame;
    EXPECT_LE(36 + set.frames[frame].h, set.frames[8].h) << frame;
  }
  // The record marks and the badges are pictures of their own size.
  for (int frame : {13, 14, 15, 29, 30, 31, 32, 33, 34}) {
    EXPECT_GE(set.frames[frame].w, 16) << frame;
    EXPECT_GE(set.frames[frame].h, 16) << frame;
  }
}

TEST_F(ProfileSetsTest, TheNinePortraitsAreFramesOneToNine) {
  const ui::SpriteSetDescription set = Parse("data/sprites/set2285_card_portraits.txt");
  ASSERT_EQ(set.frameCount, 10);
  ExpectInside(set);
  // At (52, 89) a portrait ends left of the texts at x 212 and above the
  // comment at y 198.
  for (int frame = 1; frame <= 9; ++frame) {
    EXPECT_LE(52 + set.frames[frame].w, 212) << frame;
    EXPECT_LE(89 + set.frames[frame].h, 198) << frame;
    EXPECT_GE(set.frames[frame].w, 48) << frame;
  }
}

}  // namespace
