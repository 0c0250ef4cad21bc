// The texture manager: made through its meta object as the platform's
// manager, set up from the registry as the rendering context does it, bound
// to the default rendering context, and driving the image loaders.
#include "engine/gfx/texture/igTextureManager.h"

#include <gtest/gtest.h>

#include "engine/core/io/igAssetPager.h"
#include "engine/core/io/igAssetRequest.h"
#include "engine/core/io/igAssetRequestList.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringAssetHashTable.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/psp/igPSPAssetTexture.h"
#include "engine/gfx/psp/igPSPTextureManager.h"
#include "engine/gfx/texture/igTextureLoaderPng.h"
#include "engine/gfx/texture/igTextureLoaderTga.h"
#include "tests/engine/gfx/texture/igTextureTestSupport.h"

namespace Gap::Gfx {
namespace {

using Core::igAssetRequest;

using testing::TextureTest;

TEST_F(TextureTest, TheManagerIsMadeAsThePlatformManagerWithoutAContext) {
  start();
  Core::igObject* manager = Core::igMetaObject::createInstance(igTextureManager::getClassMeta());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->getMeta(), igPSPTextureManager::getClassMeta());
  EXPECT_EQ(static_cast<igTextureManager*>(manager)->_visualContext, nullptr);
  EXPECT_EQ(static_cast<igTextureManager*>(manager)->getAssetMeta(), igPSPAssetTexture::getClassMeta());
  manager->release();
}

TEST_F(TextureTest, TheManagerIsMadeOnlyWhenTheRegistryEnablesIt) {
  start();
  EXPECT_EQ(igTextureManager::createFromSettings(nullptr), nullptr);
}

TEST_F(TextureTest, TheManagerSetUpFromTheRegistryBindsToTheDefaultContext) {
  start(
      "[GFX]\nenableTextureManager = true\ntextureExpectedLogicalNameCount = 9\ntextureExpectedAssetCount = 7\n"
      "textureUnloadPerUpdateCount = 3\n");
  auto* context = static_cast<igVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  ASSERT_EQ(igVisualContext::getDefault(), context);

  igTextureManager* manager = igTextureManager::createFromSettings(nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->getMeta(), igPSPTextureManager::getClassMeta());
  EXPECT_EQ(manager->_visualContext, context);
  EXPECT_TRUE(manager->_activated);
  ASSERT_NE(manager->_assetPager, nullptr);
  EXPECT_EQ(manager->_assetPager->_assetManager, manager);
  EXPECT_NE(manager->_defaultCatchallPlaceholder, nullptr);
  EXPECT_EQ(manager->_unloadPerUpdateCount, 3);
  EXPECT_GE(manager->_assetRequestList->_capacity, 7);
  // The logical-name table takes the first count, the file-name table the second.
  EXPECT_EQ(manager->_logicalNameHashTable->getCount(), 9);
  EXPECT_EQ(manager->_filenameHashTable->getCount(), 7);
  EXPECT_EQ(manager->findLoader(Core::igPooledString("TGA"))->getMeta(), igTextureLoaderTga::getClassMeta());
  EXPECT_EQ(manager->findLoader(Core::igPooledString("png"))->getMeta(), igTextureLoaderPng::getClassMeta());
  // "txb" has no loader: a request for such a file answers false.
  EXPECT_EQ(manager->findLoader(Core::igPooledString("txb")), nullptr);
  EXPECT_FALSE(manager->requestAsset(Core::igPooledString(kDevice), Core::igPooledString("a.txb"),
                                     Core::igPooledString("a"), manager->getMemoryPool(), Core::igStringRef()));
  // Shutting down unbinds.
  EXPECT_EQ(manager->shutdown(), 1);
  EXPECT_EQ(manager->_visualContext, nullptr);
  manager->release();
  context->release();
}

TEST_F(TextureTest, ARequestedTextureIsReadAndThenFailsWithoutKeepingItsBuffer) {
  start("[GFX]\nenableTextureManager = true\n");
  igTextureManager* manager = igTextureManager::createFromSettings(nullptr);
  ASSERT_NE(manager, nullptr);
  igSizedFileArchive::sizes["tree.png"] = 16;
  Core::igMemoryPool* readPool = manager->findLoader(Core::igPooledString("png"))->getMemoryPool();
  // Each round requests the file, lets the device read it and updates the
  // manager until the request is over; answers the bytes then in use.
  auto round = [&]() -> unsigned int {
    EXPECT_TRUE(manager->requestAsset(Core::igPooledString(kDevice), Core::igPooledString("tree.png"),
                                      Core::igPooledString("tree"), manager->getMemoryPool(), Core::igStringRef()));
    EXPECT_EQ(manager->_assetRequestList->getCount(), 1);
    auto* pending = static_cast<igAssetRequest*>(manager->_assetRequestList->get(0));
    EXPECT_EQ(pending->_state, igAssetRequest::kReading);
    EXPECT_NE(pending->_fileReadBuffer, nullptr);
    Core::igFileContext::getFileContext()->service(scheduler_);
    for (int i = 0; i < 3; ++i) manager->update();
    // No texture is made from the bytes read: the request ends and the
    // name stays on the catch-all placeholder.
    EXPECT_EQ(manager->_assetRequestList->getCount(), 0);
    EXPECT_TRUE(manager->isIdle());
    return readPool->getNetAllocated();
  };
  const unsigned int afterFirst = round();
  // The read buffer went back: a second round ends where the first did.
  EXPECT_EQ(round(), afterFirst);
  manager->release();
}

}  // namespace
}  // namespace Gap::Gfx
