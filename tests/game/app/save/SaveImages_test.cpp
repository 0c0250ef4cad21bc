// The images the save classes read from the data archive before a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/files/CKruFile.h"
#include "game/app/save/CKr1EditSave.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/app/save/SaveUtilityFixture.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace {

// Puts an archive of six images into the sandbox before the loader's Init reads it. Each image has
// its own size and is filled with the low byte of its id, so both the length and the content of a
// result tell which image it came from.
class SaveImagesTest : public save_test::SaveUtilityTest {
 protected:
  void SetUp() override {
    SaveUtilityTest::SetUp();
    discgen::KruArchiveWriter writer;
    for (const auto& [id, size] : std::vector<std::pair<uint16_t, size_t>>{
             {59, 100}, {60, 200}, {61, 300}, {2331, 6000}, {2332, 10}, {2333, 200000}})
      ASSERT_TRUE(writer.add(id, "image" + std::to_string(id) + ".png", std::string(size, static_cast<char>(id))));
    files_test::putDiscArchives(sandbox, writer.bytes());
    ASSERT_EQ(GetKruFile().Init(), 1);
  }

  // Runs `operation` with the loader pumped each frame.
  static int32_t RunPumped(CTovPspSave& save, int32_t operation) {
    // The loader has to be updated in the same frames as the save, because the save waits on
    // images that arrive through it; the fixture's RunOperation does not do this.
    if (!save.Start(operation)) return -1;
    FramesToEnd([&] {
      GetKruFile().Update();
      return save.Update();
    });
    return save.GetResultClass();
  }
};

TEST_F(SaveImagesTest, TheSystemSaveWritesItsIconAndPictureFromTheArchive) {
  CKruSystemSave save;
  save.SetSlot(0);
  save.SetData(&GetGameData().GetSaveData(), static_cast<int32_t>(sizeof(CKruSaveData)));
  ASSERT_EQ(RunPumped(save, CTovPspSave::kAutoSave), CTovPspSave::kClassOk);
  // Image 60 becomes the icon and 61 the picture, told apart by 200 and 300 bytes.
  EXPECT_EQ(sandbox.read("ms0/PSP/SAVEDATA/KRUA00012MAIN00/ICON0.PNG"), std::string(200, static_cast<char>(60)));
  EXPECT_EQ(sandbox.read("ms0/PSP/SAVEDATA/KRUA00012MAIN00/PIC1.PNG"), std::string(300, static_cast<char>(61)));
  EXPECT_TRUE(GetKruFile().IsIdle()) << "the loader's buffer is released";
}

TEST_F(SaveImagesTest, PredecessorEditImagesTakeAtMostTheirBuffers) {
  CKr1EditSave save;
  std::vector<uint8_t> edit(kKr1EditBytes);
  save.SetData(edit.data(), kKr1EditBytes);
  save.SetSlot(0);
  // Twice: the second run reads the images again into the same buffers.
  for (int run = 0; run < 2; ++run) {
    // Nothing was saved in this sandbox, so the load ends without data, yet the images have been
    // read by then.
    EXPECT_EQ(RunPumped(save, CTovPspSave::kAutoLoad), CTovPspSave::kClassNoData);
    // The 6000 bytes of image 2331 are cut to 5476 and the 200000 of 2333 to 155230, while the 10
    // bytes of 2332 keep their own size.
    EXPECT_EQ(save.GetImage(0).size, 5476u);
    EXPECT_EQ(save.GetImage(1).size, 10u);
    EXPECT_EQ(save.GetImage(2).size, 155230u);
    // The last byte kept is 2333 & 0xFF = 29, so the buffer is filled to its end.
    EXPECT_EQ(static_cast<const uint8_t*>(save.GetImage(2).buffer)[155229], static_cast<uint8_t>(2333 & 0xFF));
  }
}

}  // namespace
