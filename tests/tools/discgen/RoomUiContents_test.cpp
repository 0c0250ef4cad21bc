// The room's head-up set, item picture sets, model, sound banks, sounds and
// music, and the catalogue's picture sets, sound banks and music, in
// data/contents.tsv under the ids the room and the catalogue ask for, and the
// head-up set's frames in the sizes the room's sprite code places them by.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "engine/gfx/image/igImage.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/SpriteSetText.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace {

// {archive, id} -> kind, from contents.tsv.
std::map<std::pair<std::string, int>, std::string> ContentKinds() {
  std::ifstream in(koru2SourcePath("data/contents.tsv"));
  std::map<std::pair<std::string, int>, std::string> kinds;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string archive, id, name, kind;
    std::getline(fields, archive, '\t');
    std::getline(fields, id, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, kind, '\t');
    kinds[{archive, std::stoi(id)}] = kind;
  }
  return kinds;
}

TEST(RoomUiContents, TheRoomsFilesAreOnTheDiscUnderTheirIds) {
  const auto kinds = ContentKinds();
  const struct {
    const char* archive;
    int first, last;
    const char* kind;
  } cases[] = {
      {"data", 2489, 2489, "sprite-set texture"},
      {"data", 2488, 2488, "sprite-set description"},
      {"data", 2490, 2490, "IGB scene"},
      {"data", 2491, 2492, "sound effect"},
      {"sound", 57, 57, "stream"},
      {"data", 2630, 2665, "sound effect"},  // room sounds 0-35
      {"data", 2687, 2698, "sound effect"},  // room sounds 36-47
      {"data", 2287, 2287, "sprite-set texture"},
      {"data", 2289, 2289, "sprite-set texture"},
      {"data", 2291, 2291, "sprite-set texture"},
      {"data", 2293, 2293, "sprite-set texture"},
      // The catalogue's own: its room, extra and module pictures, its two
      // sound banks and its music.
      {"data", 703, 703, "sprite-set description"},
      {"data", 704, 704, "sprite-set texture"},
      {"data", 706, 706, "sprite-set texture"},
      {"data", 708, 708, "sprite-set texture"},
      {"data", 2685, 2686, "sound effect"},
      {"sound", 61, 61, "stream"},
  };
  for (const auto& c : cases) {
    for (int id = c.first; id <= c.last; ++id) {
      const auto row = kinds.find({c.archive, id});
      ASSERT_NE(row, kinds.end()) << c.archive << " " << id;
      EXPECT_EQ(row->second, c.kind) << c.archive << " " << id;
    }
  }
}

class RoomHudSetTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    std::string message;
    ASSERT_TRUE(koru2::discgen::WriteSpriteSetFile(koru2SourcePath("data/sprites/set2489_room_hud.txt").string(), files,
                                                   message))
        << message;
    ASSERT_EQ(ui::ParseSpriteSetText(reinterpret_cast<const uint8_t*>(files.description.data()),
                                     files.description.size(), set),
              ui::SpriteSetTextResult::kOk);
  }
  ui::SpriteSetDescription set{};
  koru2::discgen::SpriteSetFiles files;
};

TEST_F(RoomHudSetTest, FramesFitWhereTheRoomPlacesThem) {
  ASSERT_GE(set.frameCount, 42);  // the separator is frame 41
  // The title plate: the middle piece is scaled from 14 pixels about its
  // centre, so it spans 30 + its width after a 30-pixel left cap.
  EXPECT_EQ(set.frames[17].w, 30);
  EXPECT_EQ(set.frames[18].w, 14);
  EXPECT_EQ(set.frames[17].h, set.frames[18].h);
  EXPECT_EQ(set.frames[19].h, set.frames[18].h);
  // Tray icons stand 23 pixels apart.
  for (int frame : {13, 14, 15, 16}) EXPECT_LE(set.frames[frame].w, 23) << frame;
  // Digits stand at 210, 222, 242 and 254, lit or not the same size; the
  // separator at 232 sits between the pairs.
  for (int frame = 21; frame <= 40; ++frame) {
    EXPECT_LE(222 + set.frames[frame].w, 232) << frame;
    EXPECT_EQ(set.frames[frame].h, set.frames[21].h) << frame;
  }
  EXPECT_LE(232 + set.frames[41].w, 242);
  // Every frame lies inside the texture.
  for (int frame = 0; frame < set.frameCount; ++frame) {
    EXPECT_LE(set.frames[frame].x + set.frames[frame].w, set.textureWidth) << frame;
    EXPECT_LE(set.frames[frame].y + set.frames[frame].h, set.textureHeight) << frame;
  }
}

// The time-entry screens light the pair being set: a lit digit is the same
// letter as its plain one, in the highlight colour, so that the lit pair
// reads as the same number.
TEST_F(RoomHudSetTest, ALitDigitIsItsPlainDigitInGold) {
  ui::CSpriteManager manager;
  manager.Init(context);
  const int32_t index = manager.LoadSpriteSetFromData(
      1, 0, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
      reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size());
  ASSERT_GE(index, 0);
  const Gap::Gfx::igImage* image = manager.GetSetRecord(index).image.get();
  ASSERT_NE(image, nullptr);
  // Rows may run either way: the clock plate (frame 0, alpha 112) is in the
  // picture's top-left corner.
  const bool topDown = image->_pImage[5 * 4 + 3] == 112;
  const auto pixel = [&](const ui::SpriteFrame& frame, int x, int y) {
    const int row = topDown ? frame.y + y : static_cast<int>(image->_py) - 1 - (frame.y + y);
    return &image->_pImage[row * image->_bytesPerRow + (frame.x + x) * 4];
  };
  for (int digit = 0; digit <= 9; ++digit) {
    SCOPED_TRACE(digit);
    const ui::SpriteFrame& plain = set.frames[21 + 2 * digit];
    const ui::SpriteFrame& lit = set.frames[22 + 2 * digit];
    int gold = 0;
    for (int y = 0; y < plain.h; ++y) {
      for (int x = 0; x < plain.w; ++x) {
        const uint8_t* p = pixel(plain, x, y);
        const uint8_t* l = pixel(lit, x, y);
        ASSERT_EQ(p[3], l[3]) << "the same letter at " << x << ", " << y;
        if (p[3] == 0 || p[0] != 255 || p[1] != 255 || p[2] != 255) continue;
        EXPECT_EQ(l[0] << 16 | l[1] << 8 | l[2], 0xFFD040) << x << ", " << y;
        ++gold;
      }
    }
    EXPECT_GT(gold, 0);
  }
  manager.Shutdown();
}

}  // namespace
