// The gallery's files read back by the game's sprite manager: the browser's
// sets with the frames it shows, and a full picture for every collectible
// picture that opens one, each a 480 x 272 frame.
#include "tools/discgen/KruGallery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/hub/scenes/CollectionPages.h"
#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace koru2::discgen {
namespace {

class KruGalleryTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  // The set's first frame after a load through the sprite manager; its
  // frame count in `frames`.
  ui::SpriteFrame LoadSet(const std::map<int, const HubContent*>& byId, int number, int32_t& frames) {
    frames = 0;
    const auto description = byId.find(number - 1);
    const auto texture = byId.find(number);
    if (description == byId.end() || texture == byId.end()) {
      ADD_FAILURE() << "set " << number << " is not written";
      return {};
    }
    const std::string& text = description->second->bytes;
    const std::string& png = texture->second->bytes;
    const int32_t index =
        manager.LoadSpriteSetFromData(1, 0, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                      reinterpret_cast<const uint8_t*>(png.data()), png.size());
    if (index < 0) {
      ADD_FAILURE() << "set " << number << " does not load";
      return {};
    }
    const ui::SpriteSetRecord& set = manager.GetSetRecord(index);
    frames = set.frameCount;
    const ui::SpriteFrame first = set.frames[0];
    manager.FreeSpriteSet(1, 0);
    return first;
  }
  void SetUp() override {
    PSPContextFixture::SetUp();
    manager.Init(context);
  }
  void TearDown() override {
    manager.Shutdown();
    PSPContextFixture::TearDown();
  }
  ui::CSpriteManager manager;
};

TEST_F(KruGalleryTest, TheBrowsersSetsAndEveryFullPictureLoad) {
  std::vector<HubContent> contents;
  std::string message;
  ASSERT_TRUE(WriteGalleryContents(koru2SourcePath("data").string(), contents, message)) << message;
  std::map<int, const HubContent*> byId;
  for (const HubContent& content : contents) {
    EXPECT_TRUE(byId.emplace(content.id, &content).second) << "content " << content.id << " written twice";
  }

  // The browser's parts (frames 0 to 5: backdrop, cursor, two arrows, the
  // picture not collected, the new badge) and the thumbnails: 64 pictures
  // from 2, 34 from 66, 50 from 100, and 45 from 150 with 0, 1 and 12 more.
  struct Set {
    int number;
    int32_t frames;
  };
  for (const Set& expected : {Set{2295, 6}, Set{2297, 64}, Set{2299, 34}, Set{2301, 50}, Set{2303, 59}}) {
    SCOPED_TRACE(expected.number);
    int32_t frames = 0;
    const ui::SpriteFrame first = LoadSet(byId, expected.number, frames);
    EXPECT_EQ(frames, expected.frames);
    if (expected.number == 2295) { EXPECT_EQ(first.w, 480) << "the backdrop spans the screen"; }
  }

  // Every picture that opens a full picture has one: on the disc's other
  // sets (the picture stage 937, the loading illustrations 1141 to 1239) or
  // written here; pictures 195 to 206 have none.
  std::set<int> elsewhere;
  for (const SpriteSetSource& set : kSpriteSets) elsewhere.insert(set.number);
  int written = 0;
  for (int32_t picture = 2; picture < hub::kCollectionPictures; ++picture) {
    SCOPED_TRACE(picture);
    const int32_t number = hub::FullPictureSet(picture);
    ASSERT_GT(number, 0);
    if (picture >= 195) {
      EXPECT_FALSE(byId.count(number)) << "the prop files keep these ids";
      continue;
    }
    if (elsewhere.count(number)) {
      EXPECT_FALSE(byId.count(number));
      continue;
    }
    int32_t frames = 0;
    const ui::SpriteFrame first = LoadSet(byId, number, frames);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(first.w, 480);
    EXPECT_EQ(first.h, 272);
    ++written;
  }
  EXPECT_EQ(written, 97 + 45);
  EXPECT_EQ(contents.size(), 2u * (5 + 97 + 45));
}

TEST_F(KruGalleryTest, APictureRowOutOfShapeIsRefusedWithItsLine) {
  char pattern[] = "/tmp/koru2-gallery-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path root = pattern;
  std::filesystem::create_directories(root / "gallery");
  const char* kRows[] = {"939\t207\tFF0000", "939\t3\tFF00", "939\t3\tGG0000", "0\t3\tFF0000", "939\t\tFF0000"};
  for (const char* row : kRows) {
    SCOPED_TRACE(row);
    std::ofstream(root / "gallery" / "pictures.tsv", std::ios::trunc) << "set\tpicture\tcolour\n# a comment\n"
                                                                      << row << "\n";
    std::vector<HubContent> contents;
    std::string message;
    EXPECT_FALSE(WriteGalleryContents(root.string(), contents, message));
    EXPECT_NE(message.find("gallery/pictures.tsv: line 3: "), std::string::npos) << message;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace koru2::discgen
