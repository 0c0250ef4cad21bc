// The texture loaders: which classes yield loaders, the reader each image
// loader holds, and the request steps of the image loaders.
#include "engine/gfx/texture/igTextureLoader.h"

#include <gtest/gtest.h>

#include "engine/core/io/igAssetRequest.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageList.h"
#include "engine/gfx/image/igPngLoader.h"
#include "engine/gfx/image/igTgaLoader.h"
#include "engine/gfx/texture/igTextureLoaderPng.h"
#include "engine/gfx/texture/igTextureLoaderTga.h"
#include "tests/engine/gfx/texture/igTextureTestSupport.h"

namespace Gap::Gfx {

// A texture loader of the image kind that a test can create.
class igTestTextureLoader : public igTextureLoaderImage {
  IG_DECLARE_META(igTestTextureLoader)
};

IG_DEFINE_META(igTestTextureLoader, igTextureLoaderImage)

namespace {

using Core::igAssetRequest;
using testing::TextureTest;

TEST_F(TextureTest, TheAbstractLoadersYieldNothingAndTheImageLoadersShareAnImage) {
  start();
  for (Core::igMetaObject* meta :
       {igTextureLoader::getClassMeta(), igTextureLoaderImage::getClassMeta(), igTextureLoaderTxb::getClassMeta()}) {
    SCOPED_TRACE(meta->getName());
    EXPECT_EQ(Core::igMetaObject::createInstance(meta), nullptr);
  }
  // The image loaders' class-wide image, listed once.
  ASSERT_NE(igTextureLoaderImage::getClassImage(), nullptr);
  ASSERT_NE(igTextureLoaderImage::getClassImageList(), nullptr);
  EXPECT_EQ(igTextureLoaderImage::getClassImageList()->getCount(), 1);
  EXPECT_EQ(igTextureLoaderImage::getClassImageList()->get(0), igTextureLoaderImage::getClassImage());
}

TEST_F(TextureTest, TheImageLoadersHoldTheReaderOfTheirKind) {
  start();
  struct Case {
    Core::igMetaObject* loader;
    // Null: no reader (the abstract reader class yields none).
    Core::igMetaObject* reader;
  } cases[] = {
      {igTextureLoaderPng::getClassMeta(), igPngLoader::getClassMeta()},
      {igTextureLoaderTga::getClassMeta(), igTgaLoader::getClassMeta()},
      {igTestTextureLoader::getClassMeta(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loader->getName());
    auto* loader = static_cast<igTextureLoaderImage*>(Core::igMetaObject::createInstance(c.loader));
    ASSERT_NE(loader, nullptr);
    if (c.reader) {
      ASSERT_NE(loader->_imageLoader, nullptr);
      EXPECT_EQ(loader->_imageLoader->getMeta(), c.reader);
    } else {
      EXPECT_EQ(loader->_imageLoader, nullptr);
    }
    // The request steps after the read: the image is never made.
    igAssetRequest* made = request("a.png");
    EXPECT_EQ(loader->acquireMemory(made), igAssetRequest::kPostProcessing);
    EXPECT_EQ(loader->postProcess(nullptr, made), igAssetRequest::kError);
    made->release();
    loader->release();
  }
}

TEST_F(TextureTest, AReadMustBeSmallerThanWhatThePoolHasAvailable) {
  start();
  auto* loader = static_cast<igTextureLoaderImage*>(igTestTextureLoader::instantiateFromPool(nullptr));
  ASSERT_NE(loader, nullptr);
  Core::igMemoryPool* pool = loader->getMemoryPool();
  igSizedFileArchive::sizes["exact.png"] = pool->getAvailable();
  igSizedFileArchive::sizes["small.png"] = 16;

  for (const char* fileName : {"exact.png", "missing.png"}) {
    SCOPED_TRACE(fileName);
    igAssetRequest* refused = request(fileName);
    EXPECT_EQ(loader->beginRequest(refused), igAssetRequest::kError);
    EXPECT_EQ(refused->_fileReadBuffer, nullptr);
    EXPECT_EQ(refused->_fileDescriptor, nullptr);
    refused->release();
  }

  igAssetRequest* reading = request("small.png");
  ASSERT_EQ(loader->beginRequest(reading), igAssetRequest::kReading);
  ASSERT_NE(reading->_fileReadBuffer, nullptr);
  EXPECT_EQ(reading->_fileReadBufferMemoryPool, pool);
  Core::igFileDescriptor* file = reading->_fileDescriptor;
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->_buffer, reading->_fileReadBuffer);
  EXPECT_EQ(file->_size, 16u);
  EXPECT_EQ(file->_readOffset, 0u);
  // The device has read the file: a request still going keeps its buffer.
  file->_state = Core::igFileDescriptor::kReady;
  file->_status = Core::igFileDescriptor::kComplete;
  EXPECT_EQ(loader->closeRequest(igAssetRequest::kReading, reading), igAssetRequest::kIdle);
  EXPECT_EQ(file->_state, Core::igFileDescriptor::kClosed);
  EXPECT_NE(reading->_fileReadBuffer, nullptr);
  // Finished, it gives the buffer back; closing again changes nothing.
  EXPECT_EQ(loader->closeRequest(igAssetRequest::kFinished, reading), igAssetRequest::kIdle);
  EXPECT_EQ(reading->_fileReadBuffer, nullptr);
  EXPECT_EQ(loader->closeRequest(igAssetRequest::kFinished, reading), igAssetRequest::kIdle);
  reading->release();
  loader->release();
}

}  // namespace
}  // namespace Gap::Gfx
