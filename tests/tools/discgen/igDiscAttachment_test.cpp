// The edit's attachment model reads back as the game reads it.
#include "tools/discgen/igDiscAttachment.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igResource.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"

namespace Gap::Sg::discgen {
namespace {

TEST(DiscAttachment, TheModelIsAHaloOfBlocksUnderOneRoot) {
  Math::testing::igStartMathTestCore();
  igSgLibraryInit();
  std::vector<DiscSceneFile> files;
  std::string message;
  ASSERT_TRUE(writeAttachmentModelFile(files, message)) << message;
  // Fatal because the lines below index files[0], which an empty list does not have.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].id, 2210);
  igSceneInfo* scene = testing::loadScene(files[0].name, files[0].bytes);
  ASSERT_NE(scene, nullptr);
  // The static_cast below checks nothing itself, so the type is settled first.
  ASSERT_TRUE(scene->_sceneGraph->isOfType(igGroup::getClassMeta()));
  auto* root = static_cast<igGroup*>(scene->_sceneGraph);
  EXPECT_STREQ(root->getName(), "attachment");
  // Fatal so that the loop asks only for children that exist, 0 to kAttachmentBlocks - 1.
  ASSERT_EQ(root->getChildCount(), kAttachmentBlocks);
  for (int i = 0; i < kAttachmentBlocks; ++i) EXPECT_TRUE(root->getChild(i)->isOfType(igGeometry::getClassMeta()));
  // Takes the same name the scene was loaded under; a fatal check that fails above returns before
  // this runs.
  Core::igResource::getInstance()->unloadDirectory(files[0].name);
}

}  // namespace
}  // namespace Gap::Sg::discgen
