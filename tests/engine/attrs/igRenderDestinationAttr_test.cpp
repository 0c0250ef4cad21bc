// Render-destination attributes: making, borrowing and releasing a
// destination, making it current, and a texture that receives it.
#include "engine/attrs/igRenderDestinationAttr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/attrs/igTextureAttr.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Calls = std::vector<std::string>;

// Gives each test a context with a known current destination, so that a borrowed handle, 2, can be
// told from a newly made one, 9.
class RenderDestinationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    context_ = newRecordingContext();
    ASSERT_NE(context_, nullptr);
    context_->addRef();
    RecordingVisualContext::clearAll();
    // The current destination is 2, 320 x 240; every other answer (a new
    // handle, the bit counts) is 9.
    context_->setRenderDestination(2);
    context_->setRenderDestinationSize(2, 320, 240);
    RecordingVisualContext::values()[""] = {9};
    // Removes the calls logged by the setup, so a test sees only what it causes itself.
    RecordingVisualContext::log().clear();
  }
  void TearDown() override { Core::igObject::releaseIfSet(context_); }

  // The caller owns the result. Tests that store it in _pRDAttr hand that reference over and then
  // release only the attribute that holds it.
  static igRenderDestinationAttr* destination(RENDERDESTINATION_CREATE_MODE mode, bool enabled = true) {
    auto* made = igRenderDestinationAttr::instantiateFromPool(nullptr);
    made->_iCreateMode = mode;
    made->_bEnabled = enabled;
    return made;
  }
  // The printed form of a pointer differs between platforms, so the expected text is built at run
  // time instead of being written out.
  static std::string pointer(const void* p) {
    char text[16];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
  }
  // Takes the log and empties it, so each call returns what has happened since the last one. Tests
  // also call it without using the result, just to discard earlier calls.
  Calls calls() {
    Calls out = RecordingVisualContext::log();
    RecordingVisualContext::log().clear();
    return out;
  }

  RecordingVisualContext* context_ = nullptr;
};

// The queries that a destination makes when it takes its size and bit counts from the current one,
// in the order they are logged.
const Calls kInherit = {
    "getRenderDestinationSize(2)",      "getRenderDestinationColorBits(2)",   "getRenderDestinationAlphaBits(2)",
    "getRenderDestinationDepthBits(2)", "getRenderDestinationStencilBits(2)",
};

TEST_F(RenderDestinationTest, ADisabledDestinationIsNeverMadeNorSet) {
  igRenderDestinationAttr* d = destination(RENDERDESTINATION_CREATE_MODE_INHERIT, false);
  auto* set = igSetRenderDestinationAttr::instantiateFromPool(nullptr);
  // The set attribute takes over the only reference to d, so releasing set at the end releases
  // both.
  set->_pRDAttr = d;
  d->apply(context_);
  set->apply(context_);
  EXPECT_EQ(calls(), Calls{});
  EXPECT_EQ(d->_iRDHandle, -1);
  EXPECT_EQ(d->_vc, nullptr);
  set->release();
}

TEST_F(RenderDestinationTest, EachCreateModeMakesOrBorrowsAndReleasesAccordingly) {
  // The expected width shows where the size came from: 320 is that of the current destination and
  // 64 that of the description. INHERIT copies the values but makes its own handle, AUTONOMOUS
  // keeps the description, and USE_DEFAULT borrows handle 2.
  const struct {
    RENDERDESTINATION_CREATE_MODE mode;
    bool inherits;
    bool creates;
    int handle;
    int width;
  } cases[] = {
      {RENDERDESTINATION_CREATE_MODE_INHERIT, true, true, 9, 320},
      {RENDERDESTINATION_CREATE_MODE_AUTONOMOUS, false, true, 9, 64},
      {RENDERDESTINATION_CREATE_MODE_USE_DEFAULT, true, false, 2, 320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    igRenderDestinationAttr* d = destination(c.mode);
    // The first entry is the type and the second the width, as the checks below show. Inheriting
    // replaces the width but not the type.
    const int32_t description[7] = {Gfx::IG_GFX_RENDERDESTINATION_TEXTURE, 64, 32, 16, 1, 16, 0};
    d->setDescription(description);
    d->apply(context_);
    Calls expected = {"getRenderDestination()"};
    if (c.inherits) expected.insert(expected.end(), kInherit.begin(), kInherit.end());
    EXPECT_EQ(RecordingVisualContext::log().size(), expected.size() + (c.creates ? 1 : 0));
    // The text of the creating call is not spelled out. The size check above proves there is one
    // more call, and its own entry is then copied, so the comparison still pins down the calls
    // before it. This must come before calls() empties the log.
    if (c.creates) expected.push_back(RecordingVisualContext::log().back());
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(d->_iRDHandle, c.handle);
    // The handle that was current is remembered in every mode, including those that make a new
    // one.
    EXPECT_EQ(d->_iPrevRDHandle, 2);
    EXPECT_EQ(d->_iSizeX, c.width);
    EXPECT_EQ(d->_iType, Gfx::IG_GFX_RENDERDESTINATION_TEXTURE);
    EXPECT_EQ(d->_vc, context_);
    // A second apply finds its handle.
    d->apply(context_);
    EXPECT_EQ(calls(), Calls{"getRenderDestination()"});
    // An owned handle is destroyed; a borrowed one is left alone.
    d->releaseResources();
    EXPECT_EQ(calls(), c.creates ? Calls{"destroyRenderDestination(9)"} : Calls{});
    // Destroying resets the handle to -1, which keeps the release below from destroying it again.
    // A borrowed handle keeps its value.
    EXPECT_EQ(d->_iRDHandle, c.creates ? -1 : 2);
    d->release();
    EXPECT_EQ(calls(), Calls{});
  }
}

TEST_F(RenderDestinationTest, ReleasingTheObjectDestroysItsDestination) {
  igRenderDestinationAttr* d = destination(RENDERDESTINATION_CREATE_MODE_AUTONOMOUS);
  // Configuring is enough to make the destination; no apply is needed.
  d->configure(context_);
  calls();
  d->release();
  EXPECT_EQ(calls(), Calls{"destroyRenderDestination(9)"});
}

TEST_F(RenderDestinationTest, SettingMakesTheDestinationFirstAndThenCurrent) {
  auto* set = igSetRenderDestinationAttr::instantiateFromPool(nullptr);
  set->apply(context_);
  EXPECT_EQ(calls(), Calls{}) << "without a destination";
  set->_pRDAttr = destination(RENDERDESTINATION_CREATE_MODE_AUTONOMOUS);
  set->apply(context_);
  Calls log = calls();
  // The three calls are the query for the current destination, the creation, and the call that
  // makes the new one current.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log.front(), "getRenderDestination()");
  EXPECT_EQ(log.back(), "setRenderDestination(9)");
  set->apply(context_);
  // The handle exists by now, so only the last of the three steps is repeated.
  EXPECT_EQ(calls(), Calls{"setRenderDestination(9)"});
  set->release();
  EXPECT_EQ(calls(), Calls{"destroyRenderDestination(9)"});
}

// The attribute pool keeps a shallow copy of a captured default, sharing its
// destination; releasing the caller's original must leave the copy able to
// make the captured destination current again.
TEST_F(RenderDestinationTest, ADestinationSharedWithACopyOutlivesTheFirstHolder) {
  auto* original = igSetRenderDestinationAttr::instantiateFromPool(nullptr);
  original->_pRDAttr = destination(RENDERDESTINATION_CREATE_MODE_AUTONOMOUS);
  original->apply(context_);
  auto* copy = igSetRenderDestinationAttr::instantiateFromPool(nullptr);
  // The copy's reference must exist before the original is released, or the destination would be
  // destroyed with its first holder.
  original->_pRDAttr->addRef();
  copy->_pRDAttr = original->_pRDAttr;
  calls();
  original->release();
  EXPECT_EQ(calls(), Calls{}) << "the copy still holds the destination";
  EXPECT_EQ(copy->_pRDAttr->_iRDHandle, 9);
  copy->apply(context_);
  EXPECT_EQ(calls(), Calls{"setRenderDestination(9)"});
  copy->release();
  EXPECT_EQ(calls(), Calls{"destroyRenderDestination(9)"}) << "the last holder lets it go";
}

TEST_F(RenderDestinationTest, ATextureDestinationRendersIntoItsTexture) {
  // A destination is set up if its texture is auto-created or already has a handle. In the third
  // case the texture is to be used as specified but has no handle, so no set-up call is made.
  const struct {
    const char* name;
    RENDERDESTINATION_TEXTURE_CREATE_MODE mode;
    Gfx::IG_GFX_TEXTURE_SOURCE source;
    int texId;
    bool setUp;
  } cases[] = {
      {"image texture made a buffer, auto-created", RENDERDESTINATION_TEXTURE_CREATE_MODE_AUTO_CREATE,
       Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE, -1, true},
      {"buffer texture with a handle", RENDERDESTINATION_TEXTURE_CREATE_MODE_USE_SPECIFIED,
       Gfx::IG_GFX_TEXTURE_SOURCE_BUFFER, 4, true},
      {"specified texture without a handle", RENDERDESTINATION_TEXTURE_CREATE_MODE_USE_SPECIFIED,
       Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* set = igSetRenderDestinationAttr::instantiateFromPool(nullptr);
    igRenderDestinationAttr* d = destination(RENDERDESTINATION_CREATE_MODE_USE_DEFAULT);
    set->_pRDAttr = d;
    d->_iType = Gfx::IG_GFX_RENDERDESTINATION_TEXTURE;
    d->_iTexCreateMode = c.mode;
    // A handle given beforehand keeps apply from making or borrowing one, so the log holds the
    // texture set-up alone.
    d->_iRDHandle = 5;
    auto* texture = igTextureAttr::instantiateFromPool(nullptr);
    texture->_texId = c.texId;
    texture->_source = c.source;
    // The destination takes over the texture's reference, and releasing set lets go of the whole
    // chain.
    d->_pTex = texture;
    set->apply(context_);
    // The source is changed to a buffer in all three cases, even the one where no set-up follows.
    EXPECT_EQ(texture->_source, Gfx::IG_GFX_TEXTURE_SOURCE_BUFFER);
    // The context receives the address of the texture's handle, not its value, so the expected
    // text contains that address.
    const Calls expected = c.setUp ? Calls{"setupRenderDestination(5, " + pointer(&texture->_texId) + ")"} : Calls{};
    EXPECT_EQ(calls(), expected);
    // A texture with a handle gives it back to the context on release.
    texture->releaseResources();
    // Only the case that began with handle 4 has something to destroy. The auto-created one still
    // holds -1, as the recording context writes no handle back.
    EXPECT_EQ(calls(), c.texId >= 0 ? Calls{"destroyTexture(4)"} : Calls{});
    set->release();
  }
}

TEST_F(RenderDestinationTest, CapturingWithoutADestinationMakesOne) {
  auto* set = igSetRenderDestinationAttr::instantiateFromPool(nullptr);
  set->capture(context_);
  ASSERT_NE(set->_pRDAttr, nullptr);
  igRenderDestinationAttr* d = set->_pRDAttr;
  // The new destination borrows the context's current handle, 2, and the size and bit counts below
  // are read from that destination too.
  EXPECT_EQ(d->_iRDHandle, 2);
  // The six values are compared as one vector. The outer parentheses keep the macro from splitting
  // its arguments at the commas inside the braces.
  EXPECT_EQ((std::vector<int>{d->_iSizeX, d->_iSizeY, d->_iColorBitCount, d->_iAlphaBitCount, d->_iDepthBitCount,
                              d->_iStencilBitCount}),
            (std::vector<int>{320, 240, 9, 9, 9, 9}));
  // Captured, not owned: its release destroys nothing.
  calls();
  set->release();
  EXPECT_EQ(calls(), Calls{});
}

}  // namespace
}  // namespace Gap::Attrs::testing
