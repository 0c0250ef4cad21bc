// The handles of every kind the console context hands out: one given back is
// stale, and stays refused once its record belongs to a new handle.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace Gap::Gfx {
namespace {

// Takes handles through create, destroy and create again, and checks that the old handle is
// refused while the new one, which shares its record, keeps working. The fixture puts a report
// handler in place around each test, and the handler adds every warning to this counter. It
// captures nothing, so the count has to live outside the fixture object. Reset the counter just
// before the call whose warnings matter.
int gWarnings = 0;

class HandlesTest : public testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    gWarnings = 0;
    Core::igSetReportHandler([](int level, const char*) {
      gWarnings += level == Core::kWarning;
      return 0;
    });
  }
  void TearDown() override {
    // The handler goes before the base fixture is torn down, so reports made during that teardown
    // no longer reach the counter.
    Core::igSetReportHandler(nullptr);
    PSPContextFixture::TearDown();
  }
};

TEST_F(HandlesTest, AStaleHandleOfEveryKindIsRefusedWhileTheNewHandleOfItsRecordWorks) {
  ASSERT_EQ(configureResult, 0);
  const RenderDestinationDesc description{IG_GFX_RENDERDESTINATION_TEXTURE, 64, 64, 32, 8, 16, 0, 1.0f};
  struct Kind {
    const char* name;
    std::function<int()> create;
    std::function<void(int)> destroy;
    std::function<bool(int)> live;
  };
  // A local copy lets the lambdas below capture the pointer by value instead of capturing the
  // fixture.
  igPSPVisualContext* c = context;
  const Kind kinds[] = {
      {"texture",
       [c] {
         return c->createTexture(8, 8, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                 IG_GFX_TEXTURE_MODE_NONE, 1);
       },
       [c](int h) { c->destroyTexture(h); }, [c](int h) { return c->textureRecord(h) != nullptr; }},
      {"light", [c] { return c->createLight(IG_GFX_LIGHT_TYPE_POINT); }, [c](int h) { c->destroyLight(h); },
       [c](int h) { return c->lightRecord(h) != nullptr; }},
      {"render list", [c] { return c->createRenderList(); }, [c](int h) { c->destroyRenderList(h); },
       [c](int h) { return c->renderListRecord(h) != nullptr; }},
      {"render destination", [c, &description] { return c->createRenderDestination(&description); },
       [c](int h) { c->destroyRenderDestination(h); }, [c](int h) { return c->renderDestinationRecord(h) != nullptr; }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const int old = kind.create();
    ASSERT_GE(old, 0);
    kind.destroy(old);
    EXPECT_FALSE(kind.live(old));
    const int reused = kind.create();
    // Equal indices prove that the record really was reused; without that, the checks on the old
    // handle would not exercise a shared record. The handles themselves must still differ, and the
    // new one must stay non-negative, since negative values mean failure.
    EXPECT_EQ(handleIndex(reused), handleIndex(old));
    EXPECT_NE(reused, old);
    EXPECT_GE(reused, 0);
    EXPECT_FALSE(kind.live(old));
    ASSERT_TRUE(kind.live(reused));
    // Drops whatever was counted earlier, so the one warning expected below can only come from
    // destroying the stale handle.
    gWarnings = 0;
    kind.destroy(old);
    EXPECT_EQ(gWarnings, 1);
    EXPECT_TRUE(kind.live(reused));
    kind.destroy(reused);
    EXPECT_FALSE(kind.live(reused));
  }
}

TEST_F(HandlesTest, AStaleTextureHandleTakesNoImageAndBindsNothing) {
  ASSERT_EQ(configureResult, 0);
  auto create = [this] {
    return context->createTexture(16, 16, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, IG_GFX_TEXTURE_SOURCE_IMAGE,
                                  IG_GFX_TEXTURE_MODE_NONE, 1);
  };
  const int old = create();
  context->destroyTexture(old);
  const int reused = create();
  Core::igSmartPointer<igImage> image;
  image.adopt(igImage::instantiateFromPool(nullptr));
  image->setWidth(16);
  image->setHeight(16);
  image->setFormat(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  ASSERT_TRUE(image->allocateImageData());
  image->setOrder(IG_GFX_IMAGE_ORDER_PSP);

  EXPECT_FALSE(context->setTextureImage(old, image.get(), 0));
  // The stale handle shares its record with the new one, so a refusal that still stored the image
  // would show up here.
  EXPECT_EQ(context->getTextureImage(reused), nullptr);
  context->bindTexture(old, 0);
  EXPECT_EQ(context->getBoundTexture(), -1);
  EXPECT_TRUE(context->setTextureImage(reused, image.get(), 0));
  EXPECT_EQ(context->getTextureImage(reused), image.get());
  context->bindTexture(reused, 0);
  EXPECT_EQ(context->getBoundTexture(), reused);
  // Unbinds first, so that the texture is not the bound one when it is destroyed.
  context->bindTexture(-1, 0);
  context->destroyTexture(reused);
}

}  // namespace
}  // namespace Gap::Gfx
