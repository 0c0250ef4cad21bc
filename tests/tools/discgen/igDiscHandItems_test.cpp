// The hand-item and song effect files read back as the game reads them.
#include "tools/discgen/igDiscHandItems.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/io/igResource.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "game/app/BuiltInCatalogues.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscEffects.h"

namespace Gap::Sg::discgen {
namespace {

TEST(DiscHandItems, EachModelIsOneShapeOfACatalogueItem) {
  Math::testing::igStartMathTestCore();
  igSgLibraryInit();
  // The models are files the built-in hand-item catalogue names.
  std::set<int> catalogue;
  // A row names one file for each hand. The set merges repeats, so a model shared by both hands or
  // by several rows is held once.
  for (const stage::HandItemCatalogueRow& row : stage::kBuiltInHandItemRows) {
    catalogue.insert(row.leftFileId);
    catalogue.insert(row.rightFileId);
  }
  std::vector<DiscSceneFile> files;
  std::string message;
  ASSERT_TRUE(writeHandItemFiles(files, message)) << message;
  // One file for each entry of kHandItemModels. The check below runs one way only: catalogue ids
  // without a generated model are not reported.
  ASSERT_EQ(files.size(), std::size(kHandItemModels));
  for (const DiscSceneFile& file : files) {
    SCOPED_TRACE(file.id);
    EXPECT_EQ(catalogue.count(file.id), 1u);
    EXPECT_EQ(std::string(file.name), "hand" + std::to_string(file.id) + ".igb");
    // The bytes are loaded from memory under the file's own name, and the unload at the end of the
    // loop uses that same name.
    igSceneInfo* scene = testing::loadScene(file.name, file.bytes);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->_sceneGraph->isOfType(igGroup::getClassMeta()));
    auto* root = static_cast<igGroup*>(scene->_sceneGraph);
    EXPECT_STREQ(root->getName(), "handItem");
    ASSERT_EQ(root->getChildCount(), 1);
    EXPECT_TRUE(root->getChild(0)->isOfType(igGeometry::getClassMeta()));
    Core::igResource::getInstance()->unloadDirectory(file.name);
  }
}

TEST(DiscHandItems, SongEffectFilesHaveFiveEntriesAndTheirPumps) {
  Math::testing::igStartMathTestCore();
  igSgLibraryInit();
  Core::igResource* resources = Core::igResource::getInstance();
  // Both ends of the id range and one fixed id, each written, loaded and unloaded in turn.
  for (int id : {kSongEffectFirstId, 1361, kSongEffectLastId}) {
    SCOPED_TRACE(id);
    std::string bytes, message;
    ASSERT_TRUE(writeSongEffectBytes(id, bytes, message)) << message;
    const std::string name = songEffectFileName(id);
    igSceneInfo* scene = testing::loadScene(name.c_str(), bytes);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(static_cast<igGroup*>(scene->_sceneGraph)->getChildCount(), kEffectCopies);
    // With five copies this is index 9, the burst pump of the last copy, so the infos must reach
    // the end of the list.
    EXPECT_NE(resources->getInfo(name.c_str(), "igDataPumpInfo", 2 * kEffectCopies - 1), nullptr);
    // A song effect runs as long as effect kind 0, whatever its id.
    EXPECT_EQ(scene->_animationEnd, kEffectLengths[0]);
    resources->unloadDirectory(name.c_str());
  }
  std::string bytes, message;
  // One below the first id and one above the last are refused, while the loop above accepts both
  // ends, so the range is inclusive.
  EXPECT_FALSE(writeSongEffectBytes(kSongEffectFirstId - 1, bytes, message));
  EXPECT_FALSE(writeSongEffectBytes(kSongEffectLastId + 1, bytes, message));
}

}  // namespace
}  // namespace Gap::Sg::discgen
