// The disc's sprite sets: each description in data/sprites parses as the
// game reads it, its texture is a PNG of the described size, and the
// sprite manager loads the pair; a frame's label picks how it is drawn.
#include "tools/discgen/KruSpriteSetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/image/igImage.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/SpriteSetText.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruHostFile.h"

namespace koru2::discgen {
namespace {

std::string DataPath(const char* file) { return koru2SourcePath(std::string("data/sprites/") + file).string(); }

class SpriteSetWriterTest : public Gap::Gfx::testing::PSPContextFixture {};

// The start-up picture, the three boot logos, the UI's own sets, the notice
// banner's two, the loading indicator's, the scroll list's icons, the
// background panels, the picture stage, the fifty loading illustrations
// 1141, 1143, ..., 1239, the play HUD's sets, every built-in song's card,
// the room's head-up set, the item picture and plate sets and the profile
// cards' two.
TEST_F(SpriteSetWriterTest, TheDiscHoldsTheStartUpPictureAndTheLogoSets) {
  std::set<int> numbers;
  for (const SpriteSetSource& source : kSpriteSets) numbers.insert(source.number);
  std::set<int> expected{1,  21,  23,   25,   27,   29,   31,   33,   35,   85,   87,   89,   91,   93,   95,   97,
                         99, 937, 2667, 2669, 2671, 2673, 2675, 2677, 1547, 1549, 1645, 1647, 1649, 1651, 1653, 1655};
  for (int song = 0; song <= 46; ++song) expected.insert(1551 + 2 * song);
  for (int r = 0; r < 50; ++r) expected.insert(1141 + 2 * r);
  for (int slot = 0; slot < 4; ++slot) expected.insert(2275 + 2 * slot);
  for (int set : {2489, 2287, 2289, 2291, 2293, 2283, 2285}) expected.insert(set);
  EXPECT_EQ(numbers, expected);
}

// The edit screens' four sets, loaded into set slots 0 to 3 of their group:
// each holds every frame the screens show (the highest plus one), and the
// backdrop (slot 2, frame 6) covers the screen from its top-left corner.
TEST_F(SpriteSetWriterTest, TheEditSetsHoldEveryFrameTheEditScreensShow) {
  struct EditSet {
    const char* file;
    int frames;
  };
  const EditSet kEditSets[] = {{"set2275_edit_parts0.txt", 64},
                               {"set2277_edit_parts1.txt", 42},
                               {"set2279_edit_parts2.txt", 14},
                               {"set2281_edit_parts3.txt", 41}};
  ui::CSpriteManager manager;
  manager.Init(context);
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(kEditSets[slot].file);
    SpriteSetFiles files;
    std::string message;
    ASSERT_TRUE(WriteSpriteSetFile(DataPath(kEditSets[slot].file), files, message)) << message;
    const int32_t index = manager.LoadSpriteSetFromData(
        13, slot, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
        reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size());
    ASSERT_GE(index, 0);
    const ui::SpriteSetRecord& set = manager.GetSetRecord(index);
    EXPECT_EQ(set.frameCount, kEditSets[slot].frames);
    if (slot == 2) {
      EXPECT_EQ(set.frames[6].w, 480);
      EXPECT_EQ(set.frames[6].h, 272);
    }
  }
  manager.Shutdown();
}

TEST_F(SpriteSetWriterTest, EverySetLoadsIntoTheSpriteManagerAtItsDescribedSize) {
  ui::CSpriteManager manager;
  manager.Init(context);
  // One slot, freed after each set: the disc holds more sets than a group
  // has slots.
  for (const SpriteSetSource& source : kSpriteSets) {
    SCOPED_TRACE(source.descriptionFile);
    SpriteSetFiles files;
    std::string message;
    ASSERT_TRUE(WriteSpriteSetFile(DataPath(source.descriptionFile), files, message)) << message;
    ASSERT_EQ(files.texture.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    const int32_t index = manager.LoadSpriteSetFromData(
        1, 0, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
        reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size());
    ASSERT_GE(index, 0);
    const ui::SpriteSetRecord& set = manager.GetSetRecord(index);
    ASSERT_NE(set.image.get(), nullptr);
    EXPECT_EQ(static_cast<int>(set.image->_px), set.textureWidth);
    EXPECT_EQ(static_cast<int>(set.image->_py), set.textureHeight);
    EXPECT_GE(set.frameCount, 1);
    ASSERT_NE(set.textureAttr.get(), nullptr);
    manager.FreeSpriteSet(1, 0);
  }
  manager.Shutdown();
}

// A solid frame, a plate and an outline side by side, each the texture's
// full height (so that the texture's row order does not matter), through the
// game's texture path: the alpha the label's first character asks for
// reaches the loaded image.
TEST_F(SpriteSetWriterTest, TheLabelsFirstCharacterSetsTheFramesAlpha) {
  SpriteSetFiles files;
  std::string message;
  ASSERT_TRUE(WriteSpriteSet("t.png\r\n64 x 16\r\n3\r\nSOLID 0 0 16 16\r\n~PLATE 16 0 16 16\r\n#OUTLINE 32 0 16 16\r\n",
                             files, message))
      << message;
  ui::CSpriteManager manager;
  manager.Init(context);
  const int32_t index = manager.LoadSpriteSetFromData(
      1, 0, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
      reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size());
  ASSERT_GE(index, 0);
  const Gap::Gfx::igImage* image = manager.GetSetRecord(index).image.get();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->_px, 64u);
  ASSERT_EQ(image->_bitsAlpha, 8u);
  ASSERT_EQ(image->_bytesPerRow, 64 * 4);
  const auto alpha = [&](int x, int y) { return image->_pImage[y * image->_bytesPerRow + x * 4 + 3]; };
  const struct {
    int x, y;
    uint8_t alpha;
  } pixels[] = {
      {0, 8, 255},  {8, 8, 255},   // solid: border, interior
      {16, 8, 112}, {24, 8, 112},  // plate: the same alpha throughout
      {33, 8, 255}, {40, 1, 255},  // outline: a side and an end of the border
      {40, 8, 0},   {45, 13, 0},   // outline: interior
  };
  for (const auto& p : pixels) EXPECT_EQ(alpha(p.x, p.y), p.alpha) << p.x << "," << p.y;
  manager.Shutdown();
}

// A colour suffix colours a frame without showing; a tint piece is opaque
// white inside a grey rim (the game colours it); a shape is drawn in white
// (or its suffix's colour) with a dark outline on a transparent ground:
// an arrow's point is where its name says, a greyed shape is grey.
TEST_F(SpriteSetWriterTest, SuffixesTintPiecesAndShapesDrawAsNamed) {
  SpriteSetFiles files;
  std::string message;
  ASSERT_TRUE(
      WriteSpriteSet("t.png\r\n128 x 16\r\n6\r\nAB%102030 0 0 32 16\r\n*TINT 32 0 16 16\r\n"
                     "^ARROW_LEFT 48 0 16 16\r\n^ARROW_UP_GREY 64 0 16 16\r\n^CIRCLE%FF0000 80 0 16 16\r\n"
                     "^DOT 96 0 16 16\r\n",
                     files, message))
      << message;
  std::vector<std::vector<FrameBox>> boxes;
  ASSERT_TRUE(SpriteSetTextBoxes(
      "t.png\r\n128 x 16\r\n3\r\nAB%102030 0 0 32 16\r\n*TINT 32 0 16 16\r\n^DOT 48 0 16 16\r\n", boxes, message));
  EXPECT_EQ(boxes[0].size(), 1u) << "the suffix is not shown, the label is";
  EXPECT_TRUE(boxes[1].empty() && boxes[2].empty());
  ui::CSpriteManager manager;
  manager.Init(context);
  const int32_t index = manager.LoadSpriteSetFromData(
      1, 0, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
      reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size());
  ASSERT_GE(index, 0);
  const Gap::Gfx::igImage* image = manager.GetSetRecord(index).image.get();
  ASSERT_NE(image, nullptr);
  // Rows may run either way: every probe is on the frames' middle rows.
  const auto pixel = [&](int x, int y) { return &image->_pImage[y * image->_bytesPerRow + x * 4]; };
  const auto rgba = [&](int x, int y) {
    const uint8_t* p = pixel(x, y);
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
  };
  EXPECT_EQ(rgba(3, 3) & 0xFFFFFF00u, 0x10203000u) << "the suffix's colour fills the solid frame";
  EXPECT_EQ(rgba(32, 8), 0xB4B4B4FFu) << "the tint piece's rim";
  EXPECT_EQ(rgba(40, 8), 0xFFFFFFFFu) << "the tint piece's inside";
  EXPECT_EQ(rgba(52, 8), 0xFFFFFFFFu) << "a left arrow is lit near its left point";
  EXPECT_EQ(rgba(49, 2) & 0xFFu, 0u) << "and open in the left corners";
  EXPECT_EQ(rgba(72, 8), 0x808080FFu) << "a greyed arrow is grey";
  EXPECT_EQ(rgba(88, 8) & 0xFFu, 0u) << "a circle is a ring, open in the middle";
  EXPECT_EQ(rgba(82, 8), 0xFF0000FFu) << "in its suffix's colour";
  EXPECT_EQ(rgba(104, 8), 0xFFFFFFFFu) << "a dot is filled";
  EXPECT_EQ(rgba(97, 8), 0x101010FFu) << "with a dark outline";
  manager.Shutdown();
}

// Letters alone: white (or the suffix's colour) letters on a dark outline
// over a transparent ground; a box after the frames draws into its frame by its own label's rules, and
// the disc's copy of the description stops at the last frame.
TEST_F(SpriteSetWriterTest, LettersAndBoxesDrawInsideTheirFrames) {
  const std::string frames = "t.png\r\n128 x 16\r\n3\r\n=1 0 0 16 16\r\n= 16 0 48 16\r\n=1%FFD040 64 0 16 16\r\n";
  SpriteSetFiles files;
  std::string message;
  ASSERT_TRUE(WriteSpriteSet(frames + "@1 24 0 16 16 #GLOW\r\n", files, message)) << message;
  EXPECT_EQ(files.description, frames);
  ui::CSpriteManager manager;
  manager.Init(context);
  const int32_t index = manager.LoadSpriteSetFromData(
      1, 0, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
      reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size());
  ASSERT_GE(index, 0);
  const Gap::Gfx::igImage* image = manager.GetSetRecord(index).image.get();
  ASSERT_NE(image, nullptr);
  const auto pixel = [&](int x, int y) { return &image->_pImage[y * image->_bytesPerRow + x * 4]; };
  // "1" scaled 2 x 2 from (3, 1): its stem is the glyph's middle column.
  EXPECT_EQ(pixel(8, 8)[3], 255);
  EXPECT_EQ(pixel(8, 8)[0], 255) << "a letter is white";
  EXPECT_EQ(pixel(0, 8)[3], 0) << "the ground is transparent";
  EXPECT_EQ(pixel(20, 8)[3], 0) << "\"=\" alone draws nothing";
  EXPECT_EQ(pixel(40, 8)[3], 255) << "the box's outline";
  EXPECT_EQ(pixel(48, 8)[3], 0) << "the box's inside";
  const uint8_t* gold = pixel(64 + 8, 8);
  EXPECT_EQ(gold[0] << 16 | gold[1] << 8 | gold[2], 0xFFD040) << "a letter in its suffix's colour";
  EXPECT_EQ(gold[3], 255);
  EXPECT_EQ(pixel(64, 8)[3], 0) << "on a transparent ground, not a solid frame";
  manager.Shutdown();
}

// '/' (as in "L/R" and "UP/DOWN") is a diagonal stroke: one lit pixel a row
// through all seven rows, stepping from one side of the letter to the other.
// A label with a character the letters lack is told apart.
TEST_F(SpriteSetWriterTest, TheSlashIsADiagonalStroke) {
  EXPECT_TRUE(DrawsEveryLetter("L/R_PAGE%102030"));
  EXPECT_TRUE(DrawsEveryLetter("~PLATE\\")) << "a plate shows no letters";
  EXPECT_FALSE(DrawsEveryLetter("L\\R"));
  SpriteSetFiles files;
  std::string message;
  ASSERT_TRUE(WriteSpriteSet("t.png\r\n8 x 9\r\n1\r\n=/ 0 0 7 9\r\n", files, message)) << message;
  ui::CSpriteManager manager;
  manager.Init(context);
  const int32_t index = manager.LoadSpriteSetFromData(
      1, 0, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
      reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size());
  ASSERT_GE(index, 0);
  const Gap::Gfx::igImage* image = manager.GetSetRecord(index).image.get();
  ASSERT_NE(image, nullptr);
  const auto white = [&](int x, int y) {
    const uint8_t* p = &image->_pImage[y * image->_bytesPerRow + x * 4];
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
  };
  // The letter lies at (1, 1) to (5, 7), at scale 1; rows may run either way.
  std::vector<int> columns;
  for (int y = 1; y <= 7; ++y) {
    std::vector<int> lit;
    for (int x = 1; x <= 5; ++x) {
      if (white(x, y)) lit.push_back(x - 1);
    }
    ASSERT_EQ(lit.size(), 1u) << "row " << y;
    columns.push_back(lit[0]);
  }
  const bool rising = std::is_sorted(columns.begin(), columns.end());
  const bool falling = std::is_sorted(columns.rbegin(), columns.rend());
  EXPECT_TRUE(rising || falling);
  EXPECT_EQ(std::abs(columns.front() - columns.back()), 4) << "from one side to the other";
  manager.Shutdown();
}

// The notice banner's message pictures each read as a button and what it
// does ("O DECIDE", "L/R MEASURE"): no placeholder "NOTICE" is left, the
// letters have every character, and the words fit their frame inside its
// border (a label wider than its frame would be left out).
TEST_F(SpriteSetWriterTest, EveryNoticeNamesAButtonAndWhatItDoes) {
  for (const char* file : {"set025_notices_a.txt", "set027_notices_b.txt"}) {
    std::string text, message;
    ASSERT_TRUE(readHostFile(DataPath(file), text, message)) << message;
    ui::SpriteSetDescription parsed;
    ASSERT_EQ(ui::ParseSpriteSetText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), parsed),
              ui::SpriteSetTextResult::kOk);
    const std::vector<std::string> labels = SpriteSetLabels(text);
    std::vector<std::vector<FrameBox>> boxes;
    ASSERT_TRUE(SpriteSetTextBoxes(text, boxes, message)) << message;
    ASSERT_EQ(labels.size(), static_cast<size_t>(parsed.frameCount));
    int messages = 0;
    for (int frame = 0; frame < parsed.frameCount; ++frame) {
      const std::string& label = labels[frame];
      if (label.empty() || label[0] == '~') continue;  // the strip behind the messages
      SCOPED_TRACE(std::string(file) + ", frame " + std::to_string(frame) + ": " + label);
      ++messages;
      EXPECT_EQ(label.find("NOTICE"), std::string::npos);
      const std::string words = label.substr(0, label.rfind('%'));
      EXPECT_NE(words.find('_'), std::string::npos) << "a button, then what it does";
      EXPECT_TRUE(DrawsEveryLetter(label));
      EXPECT_EQ(boxes[frame].size(), 1u) << "the words are drawn";
      // 6 pixels a letter less the last gap, clear of the 2-pixel border.
      EXPECT_LE(6 * static_cast<int>(words.size()) - 1 + 8, parsed.frames[frame].w);
    }
    EXPECT_GT(messages, 0);
  }
}

// The places that show text: a solid frame with a label, letters alone, or
// the boxes added to a frame (which then stand for it); plates, outlines,
// blank labels and frames too small for their letters show none.
TEST_F(SpriteSetWriterTest, TextBoxesAreWhereLettersAreDrawn) {
  std::vector<std::vector<FrameBox>> boxes;
  std::string message;
  ASSERT_TRUE(
      SpriteSetTextBoxes("t.png\r\n256 x 64\r\n7\r\nWORD 0 0 40 16\r\n=7 40 0 8 16\r\n~PLATE 48 0 40 16\r\n"
                         "#EDGE 88 0 40 16\r\n__ 128 0 40 16\r\nLONG_LABEL 168 0 20 16\r\n"
                         "= 0 16 100 40\r\n@6 10 20 60 16 =SCORE\r\n@6 0 0 100 10 #GLOW\r\n",
                         boxes, message))
      << message;
  ASSERT_EQ(boxes.size(), 7u);
  const auto only = [](const std::vector<FrameBox>& list, FrameBox want) {
    return list.size() == 1 && list[0].x == want.x && list[0].y == want.y && list[0].w == want.w && list[0].h == want.h;
  };
  EXPECT_TRUE(only(boxes[0], {0, 0, 40, 16}));
  EXPECT_TRUE(only(boxes[1], {0, 0, 8, 16}));
  for (int frame : {2, 3, 4, 5}) EXPECT_TRUE(boxes[frame].empty()) << frame;
  EXPECT_TRUE(only(boxes[6], {10, 20, 60, 16}));
}

TEST_F(SpriteSetWriterTest, BadBoxLinesAreReported) {
  const std::string frames = "t.png\r\n64 x 16\r\n1\r\n= 0 0 16 16\r\n";
  for (const char* line : {"@1 0 0 4 4 X", "@0 10 0 8 8 X", "@0 0 0 0 8 X", "box 0 0 4 4 X", "@0 0 0 4"}) {
    SpriteSetFiles files;
    std::vector<std::vector<FrameBox>> boxes;
    std::string message;
    EXPECT_FALSE(WriteSpriteSet(frames + line + "\r\n", files, message)) << line;
    EXPECT_NE(message.find(line), std::string::npos) << message;
    EXPECT_FALSE(SpriteSetTextBoxes(frames + line + "\r\n", boxes, message)) << line;
  }
}

TEST_F(SpriteSetWriterTest, LabelsComeInFrameOrder) {
  EXPECT_EQ(SpriteSetLabels("t.png\r\n8 x 8\r\n2\r\nFIRST 0 0 4 4\r\nSECOND_ONE 4 0 4 4\r\n"),
            (std::vector<std::string>{"FIRST", "SECOND_ONE"}));
  EXPECT_TRUE(SpriteSetLabels("t.png\r\n8 x 8\r\n2\r\nFIRST 0 0 4 4\r\n").empty());
}

// An intro card names its song: the template's "SONG_..." frames take the
// title, the other frames and the line ends stay.
TEST_F(SpriteSetWriterTest, TitlingRelabelsTheSongsFramesOnly) {
  const std::string card = "c.png\r\n8 x 8\r\n3\r\nSONG_0 0 0 4 4\r\nBACK 4 0 4 4\r\nSONG_0 0 4 8 4\r\n";
  const std::string titled = TitleSpriteSet(card, "Paper Lanterns");
  EXPECT_EQ(titled, "c.png\r\n8 x 8\r\n3\r\nPaper_Lanterns 0 0 4 4\r\nBACK 4 0 4 4\r\nPaper_Lanterns 0 4 8 4\r\n");
  EXPECT_EQ(SpriteSetLabels(titled), (std::vector<std::string>{"Paper_Lanterns", "BACK", "Paper_Lanterns"}));
}

TEST_F(SpriteSetWriterTest, BadDescriptionsAreReported) {
  for (const char* text : {"t.png\r\n8 x 8\r\n1\r\n", "t.png\r\n0 x 8\r\n0\r\n", "t.png\r\n1024 x 8\r\n0\r\n"}) {
    SpriteSetFiles files;
    std::string message;
    EXPECT_FALSE(WriteSpriteSet(text, files, message)) << text;
    EXPECT_FALSE(message.empty());
  }
  SpriteSetFiles files;
  std::string message;
  EXPECT_FALSE(WriteSpriteSetFile(DataPath("no-such-set.txt"), files, message));
  EXPECT_NE(message.find("no-such-set.txt"), std::string::npos);
}

}  // namespace
}  // namespace koru2::discgen
