// Binding attributes: the texture made on demand and bound, the bind that
// carries the texture's parameters, the sub-texture and name bindings, the
// display-list record (a bind record only for a texture with a handle), and
// the bindings' place outside the attribute pool.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/attrs/igASPClutTextureBindAttr.h"
#include "engine/attrs/igASPLookupTextureBindAttr.h"
#include "engine/attrs/igAttrPool.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igSubTextureBindAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Core::igMetaObject;
using Gfx::igImage;
using Gfx::RecordingVisualContext;
using BindLog = std::vector<std::string>;
using BindBytes = std::vector<uint8_t>;

std::string addressText(const void* pointer) {
  char text[16];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

void answerHandle(int handle) { RecordingVisualContext::values()[""] = {static_cast<double>(handle)}; }

// The counter is shared and keeps running from test to test, so tests compare it with a value read
// earlier and never with a fixed number.
int64_t textureBinds() { return *igAttr::statisticCounter(igAttr::kStatTextureBinds); }

// Creates any class with a meta object, such as the sub-texture and name bindings or the
// capability manager. The caller owns one count.
template <class T>
T* newInstance() {
  return static_cast<T*>(Core::igMetaObject::createInstance(T::getClassMeta()));
}

// A one-level texture with a 2 x 2 image, clamped in S, linear filters.
igTextureAttr* newTexture(bool withImage = true) {
  // The caller owns the returned texture by one count. Without an image the texture can never get
  // a handle, which some tests rely on.
  igTextureAttr* texture = igTextureAttr::instantiateFromPool(nullptr);
  if (withImage) {
    igImage* image = igImage::instantiateFromPool(nullptr);
    image->_px = 2;
    image->_py = 2;
    image->_pfmt = Gfx::IG_GFX_TEXTURE_FORMAT_L_8;
    texture->setImage(image, 0);
    // The texture keeps the image alive from here on.
    image->release();
  }
  // Wrap S, wrap T, minification and magnification print as 0, 1, 4 and 1. The expected calls and
  // the bind record further down contain these numbers, so they change together.
  texture->_wrapS = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;
  texture->_minFilter = Gfx::IG_GFX_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST;
  texture->_magFilter = Gfx::IG_GFX_TEXTURE_FILTER_LINEAR;
  return texture;
}

// Gives each test its own context and an empty log, since the log is shared by all contexts.
class TextureBindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    context_ = newRecordingContext();
    RecordingVisualContext::clearAll();
  }
  void TearDown() override { context_->release(); }

  // The calls a texture's first apply makes with handle h.
  static BindLog creation(igTextureAttr* texture, int h) {
    // Size 2 x 2, then format, source and mode, all 0, and one level. The text fits image textures
    // from newTexture() with their parameters unchanged.
    return {"createTexture(2, 2, 0, 0, 0, 1)",
            "setTextureImage(" + std::to_string(h) + ", " + addressText(texture->_image) + ", 0)",
            "setTextureWrap(" + std::to_string(h) + ", 0, 1)", "setTextureMinFilter(" + std::to_string(h) + ", 4)",
            "setTextureMagFilter(" + std::to_string(h) + ", 1)"};
  }

  RecordingVisualContext* context_ = nullptr;
};

TEST_F(TextureBindTest, TheFirstApplyCreatesAndBindsLaterOnesBindWithParameters) {
  igTextureBindAttr* bind = igTextureBindAttr::instantiateFromPool(nullptr);
  int64_t binds = textureBinds();
  bind->apply(context_);
  EXPECT_TRUE(RecordingVisualContext::log().empty());
  // The counter is raised after the check for a texture, so an empty binding does not count.
  EXPECT_EQ(textureBinds(), binds) << "no texture, no statistic";

  igTextureAttr* texture = newTexture();
  bind->setTexture(texture);
  // The binding holds a count of its own, unlike the unload attribute, which borrows its texture.
  EXPECT_EQ(texture->getRefCount(), 2);
  bind->setUnitID(3);
  answerHandle(12);
  bind->apply(context_);
  BindLog expected = creation(texture, 12);
  // Creating the texture has just sent its parameters, so this first bind goes without them.
  expected.push_back("bindTexture(12, 3)");
  EXPECT_EQ(RecordingVisualContext::log(), expected);
  RecordingVisualContext::clearAll();
  bind->apply(context_);
  // One call now does the work of four: handle 12, unit 3, wrap S 0, wrap T 1, minification 4 and
  // magnification 1.
  EXPECT_EQ(RecordingVisualContext::log(), BindLog{"bindTextureWithParameters(12, 3, 0, 1, 4, 1)"});
  // Both applies count, whichever of the two bind calls they used.
  EXPECT_EQ(textureBinds(), binds + 2);

  // Releasing the binding's resources releases the texture's handle.
  RecordingVisualContext::clearAll();
  // The release passes through to the texture, so any other binding of the same texture loses the
  // handle too.
  bind->releaseResources();
  EXPECT_EQ(RecordingVisualContext::log(), BindLog{"destroyTexture(12)"});
  EXPECT_EQ(texture->_texId, -1);
  // Configuring creates it again, without binding.
  RecordingVisualContext::clearAll();
  answerHandle(13);
  // configure prepares the texture ahead of use: the same calls as a first apply, but no bind and
  // a new handle.
  bind->configure(context_);
  EXPECT_EQ(RecordingVisualContext::log(), creation(texture, 13));
  bind->release();
  texture->release();
}

TEST_F(TextureBindTest, ABindingWhoseTextureGetsNoHandleBindsNothingButCounts) {
  // Two ways to end without a handle: with no image nothing is tried, and with an image the
  // context answers -1.
  for (bool withImage : {false, true}) {
    SCOPED_TRACE(withImage);
    igTextureAttr* texture = newTexture(withImage);
    igTextureBindAttr* bind = igTextureBindAttr::instantiateFromPool(nullptr);
    bind->setTexture(texture);
    // With an image the context refuses the texture.
    RecordingVisualContext::clearAll();
    answerHandle(-1);
    const int64_t binds = textureBinds();
    bind->apply(context_);
    bind->apply(context_);
    // A texture is set, which is enough for the statistic, even though no bind call is made.
    EXPECT_EQ(textureBinds(), binds + 2);
    for (const std::string& call : RecordingVisualContext::log())
      EXPECT_EQ(call.find("bind"), std::string::npos) << call;
    // A failure is not remembered, so two applies make two createTexture calls. Without an image
    // not even the first is made.
    EXPECT_EQ(RecordingVisualContext::log().size(), withImage ? 2u : 0u) << "one creation try per apply";
    bind->release();
    texture->release();
  }
}

TEST_F(TextureBindTest, AVideoTextureGetsItsBufferBeforeEveryBind) {
  igTextureAttr* texture = newTexture();
  texture->_source = Gfx::IG_GFX_TEXTURE_SOURCE_VIDEO;
  texture->_videoBuffer = reinterpret_cast<void*>(0x9100000);
  const std::string buffer = "setTextureVideoBuffer(5, " + addressText(texture->_videoBuffer) + ")";
  igTextureBindAttr* bind = igTextureBindAttr::instantiateFromPool(nullptr);
  bind->setTexture(texture);
  answerHandle(5);
  bind->apply(context_);
  // The texture has an image, but a video source (the 2 in createTexture) sends the buffer in
  // place of loading it.
  EXPECT_EQ(RecordingVisualContext::log(),
            (BindLog{"createTexture(2, 2, 0, 2, 0, 1)", buffer, "setTextureWrap(5, 0, 1)", "setTextureMinFilter(5, 4)",
                     "setTextureMagFilter(5, 1)", "bindTexture(5, 0)"}));
  RecordingVisualContext::clearAll();
  bind->apply(context_);
  // The frame in the buffer may have changed, so it is sent again ahead of the bind, although the
  // handle already exists.
  EXPECT_EQ(RecordingVisualContext::log(), (BindLog{buffer, "bindTextureWithParameters(5, 0, 0, 1, 4, 1)"}));
  bind->release();
  texture->release();
}

TEST_F(TextureBindTest, ASubTextureBindingMakesAPlainBindAndCountsNothing) {
  auto* sub = newInstance<igSubTextureBindAttr>();
  EXPECT_EQ(sub->_wrapS, Gfx::IG_GFX_TEXTURE_WRAP_REPEAT);
  EXPECT_EQ(sub->_wrapT, Gfx::IG_GFX_TEXTURE_WRAP_REPEAT);
  // Without a texture this must do nothing. The log is not cleared afterwards, but the next check
  // looks at its last entry alone.
  sub->apply(context_);
  igTextureAttr* texture = newTexture();
  texture->_source = Gfx::IG_GFX_TEXTURE_SOURCE_VIDEO;
  sub->setTexture(texture);
  sub->setUnitID(1);
  // Neither this wrap mode nor _maxU shows up in the calls below; the binding just stores them.
  sub->_wrapS = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;
  sub->_maxU = 16;
  const int64_t binds = textureBinds();
  answerHandle(8);
  sub->apply(context_);
  // An ASSERT, because back() on an empty log would be undefined.
  ASSERT_FALSE(RecordingVisualContext::log().empty());
  EXPECT_EQ(RecordingVisualContext::log().back(), "bindTexture(8, 1)");
  RecordingVisualContext::clearAll();
  sub->apply(context_);
  // Even a video texture gets the bare bind on later applies: no buffer and no parameters, unlike
  // with igTextureBindAttr.
  EXPECT_EQ(RecordingVisualContext::log(), BindLog{"bindTexture(8, 1)"});
  EXPECT_EQ(textureBinds(), binds);
  sub->release();
  texture->release();
}

TEST_F(TextureBindTest, ANameBindingReachesOnlyAContextWithATextureManager) {
  auto* named = newInstance<igTextureBindAttr1_5>();
  EXPECT_STREQ(named->_logicalName.getString(), "");
  named->_logicalName = Core::igPooledString("hero_face");
  named->_hashValue = 77;
  // 65538 is 65536 + 2, so the manager call below receives unit 2.
  named->_unitID = 65538;  // as a file may hold it: the low 16 bits count
  igTextureAttr* texture = newTexture();
  named->setTexture(texture);
  named->apply(context_);
  // Neither call falls back to the texture set above. Without a manager the binding stays silent
  // altogether.
  named->configure(context_);
  EXPECT_TRUE(RecordingVisualContext::log().empty());
  // Any manager will do: the binding only asks whether there is one.
  context_->_textureManager = reinterpret_cast<Gfx::igTextureManager*>(context_);
  named->apply(context_);
  // The pointer is no real manager, so it is taken back at once, before teardown or any other call
  // could use it.
  context_->_textureManager = nullptr;
  EXPECT_STREQ(named->_logicalName.getString(), "hero_face");
  // The log prints the name as an address. This matches because the context is handed the very
  // string that _logicalName still points to.
  EXPECT_EQ(RecordingVisualContext::log(),
            BindLog{"setTextureBind1_5(" + addressText(named->_logicalName.getString()) + ", 77, 2)"});
  named->release();
  texture->release();
}

TEST_F(TextureBindTest, TheUnitIsKeptIn16BitsAndComesBackAfterAFileRead) {
  // The three classes share the unit handling of igTextureBindAttr, so one body tests them through
  // the base type.
  for (igMetaObject* meta : {igTextureBindAttr::getClassMeta(), igTextureBindAttr1_5::getClassMeta(),
                             igSubTextureBindAttr::getClassMeta()}) {
    SCOPED_TRACE(meta->getName());
    auto* bind = static_cast<igTextureBindAttr*>(Core::igMetaObject::createInstance(meta));
    // 65537 is cut to 1, -1 keeps its sign and 2 is unchanged.
    for (int unit : {65537, -1, 2}) {
      bind->setUnitID(static_cast<short>(unit));
      EXPECT_EQ(bind->_unitID, static_cast<short>(unit));
      EXPECT_EQ(bind->_cachedUnitID, static_cast<short>(unit));
    }
    EXPECT_EQ(bind->_unitID, 2);
    Core::igMetaField* field = meta->getMetaFieldByName("_unitID");
    ASSERT_NE(field->_invarianceFunction, nullptr);
    const int five = 5;
    // Storing through the field does not go through setUnitID, so the invariance function on the
    // next line has to bring the cached unit up to date.
    field->setValue(bind, &five);
    field->_invarianceFunction(bind);
    EXPECT_EQ(bind->_cachedUnitID, 5);
    // Zeroed so that the 5 below can come from userResolve alone.
    bind->_cachedUnitID = 0;
    bind->userResolve();
    EXPECT_EQ(bind->_cachedUnitID, 5);

    auto* capabilities = newInstance<Gfx::igVisualContextCapabilityManager>();
    capabilities->_visualContext = context_;
    // The manager received the pointer by plain assignment, so its count is added by hand.
    context_->addRef();
    RecordingVisualContext::capabilities()[Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES] = 6;
    EXPECT_EQ(bind->getUnitCount(capabilities), 6);
    EXPECT_EQ(bind->getRecordSize(context_), 8);
    capabilities->release();
    bind->release();
  }
}

TEST_F(TextureBindTest, OnlyABoundImageTextureWritesABindRecord) {
  // Bind record of handle 0x0102 on unit -1: padding to offset 3, opcode 37,
  // handle, unit, wrap S, wrap T, minification and magnification filters.
  const BindBytes bindRecord{1, 1, 1, kDLOpTextureBind, 0x02, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 4, 1, kDLOpEnd};
  // `texture` tells whether a texture is set, `created` whether it is applied once beforehand to
  // get its handle, and `inlineRecord` whether the bind record is expected. That takes all three
  // together: a texture, a handle and the plain image source.
  struct Case {
    const char* name;
    bool texture, created;
    Gfx::IG_GFX_TEXTURE_SOURCE source;
    bool inlineRecord;
  } cases[] = {
      {"image texture with a handle", true, true, Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE, true},
      {"image texture without handle", true, false, Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE, false},
      {"video texture", true, true, Gfx::IG_GFX_TEXTURE_SOURCE_VIDEO, false},
      {"image reference", true, true, Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE_REF, false},
      {"no texture", false, false, Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE, false},
  };
  for (igMetaObject* meta : {igTextureBindAttr::getClassMeta(), igTextureBindAttr1_5::getClassMeta(),
                             igSubTextureBindAttr::getClassMeta()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(meta->getName()) + ": " + c.name);
      auto* bind = static_cast<igTextureBindAttr*>(Core::igMetaObject::createInstance(meta));
      // A negative unit shows that it is written in 32 bits with its sign, as the four 0xFF bytes
      // of the record.
      bind->setUnitID(-1);
      igTextureAttr* texture = c.texture ? newTexture() : nullptr;
      if (texture) {
        texture->_source = c.source;
        if (c.created) {
          answerHandle(0x0102);
          // Applied before recording, since the record stores the handle the texture has at that
          // moment.
          texture->apply(context_);
        }
        bind->setTexture(texture);
      }
      for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT,
                        IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL}) {
        SCOPED_TRACE(mode);
        // The writer gets the addresses of both variables and starts with no buffer. It allocates
        // as it writes and leaves the final address here, which is why `data` is read after the
        // recording.
        char* data = nullptr;
        int capacity = 0;
        int32_t counts[4] = {};
        igDisplayListWriter writer;
        writer.reset();
        writer._mode = mode;
        writer._buffer = &data;
        writer._capacity = &capacity;
        writer._statistics = counts;
        EXPECT_TRUE(bind->recordToDisplayList(&writer));
        // Set even where no byte is written, so a binding is kept in the list in all modes, unlike
        // a plain texture.
        EXPECT_TRUE(writer._pointerRecorded) << "a binding stays in the list";
        EXPECT_EQ(counts[3], 1) << "one texture-bind record";
        // Recording one attribute does not end the stream, and the replay below needs the end
        // opcode to stop.
        writer.putByte(kDLOpEnd);
        // Takes the bytes up to the write position, as the buffer's capacity may be larger.
        const BindBytes bytes(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(writer._writePosition));
        if (c.inlineRecord) {
          EXPECT_EQ(bytes, bindRecord);
        } else if (mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) {
          // Three bytes of padding, the opcode at offset 3, a pointer of four bytes at offset 4
          // and the end opcode: 3 + 1 + 4 + 1 = 9. The padding puts the pointer on a multiple of
          // four.
          ASSERT_EQ(bytes.size(), 9u);
          EXPECT_EQ(bytes[3], kDLOpPointer);
        } else {
          // Outside ATTRIBUTE mode no pointer is written, so a video, an image reference or a
          // missing handle leaves no trace in the bytes.
          EXPECT_EQ(bytes, BindBytes{kDLOpEnd});
        }
        // Replay binds the handle, or applies the binding (which binds no
        // handle it does not have), or does nothing.
        RecordingVisualContext::clearAll();
        // Creation during the replay must fail, so that a binding without a handle is tested for
        // binding nothing.
        answerHandle(-1);
        igReplayDisplayList(data, static_cast<int>(bytes.size()), context_);
        for (const std::string& call : RecordingVisualContext::log()) {
          EXPECT_NE(call.rfind("bindTexture(-1", 0), 0u) << call;
          EXPECT_NE(call.rfind("bindTextureWithParameters(-1", 0), 0u) << call;
        }
        if (c.inlineRecord) {
          // 0x0102 is 258, read back from the low byte first, and the unit returns as -1.
          EXPECT_EQ(RecordingVisualContext::log(), BindLog{"bindTexture(258, -1)"});
        }
        // The buffer came from the engine's allocator through the writer and belongs to this loop.
        // It is freed after the replay has read it, once per mode.
        Core::igFree(data);
      }
      bind->release();
      if (texture) texture->release();
    }
  }
}

TEST_F(TextureBindTest, BindingsAndTexturesAreNeverPooledTheOtherBindingsAre) {
  igAttrPool* pool = igAttrPool::getInstance();
  // These two classes hold or lead to a handle of their own, and the pool hands back the very
  // object it was given, even when an equal one came before.
  for (igMetaObject* meta : {igTextureBindAttr::getClassMeta(), igTextureAttr::getClassMeta()}) {
    SCOPED_TRACE(meta->getName());
    auto* a = static_cast<igAttr*>(Core::igMetaObject::createInstance(meta));
    auto* b = static_cast<igAttr*>(Core::igMetaObject::createInstance(meta));
    igAttr* first = pool->findOrInsert(a);
    igAttr* second = pool->findOrInsert(b);
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    // findOrInsert gives its caller a count. `first` and `a` are the same object here, so it is
    // released twice: once for that count and once for its creation.
    first->release();
    second->release();
    a->release();
    b->release();
  }
  // The subclasses are shared by value.
  auto* a = newInstance<igSubTextureBindAttr>();
  auto* b = newInstance<igSubTextureBindAttr>();
  igAttr* first = pool->findOrInsert(a);
  igAttr* second = pool->findOrInsert(b);
  // The pool answers with an object other than the one passed in, and two equal bindings get the
  // same one. Changing a pooled attribute would therefore change it for all its users.
  EXPECT_NE(first, a);
  EXPECT_EQ(first, second);
  first->release();
  second->release();
  a->release();
  b->release();
}

TEST_F(TextureBindTest, TheExtendedPipelinesTextureBindingsOnlyCarryTheirTexture) {
  for (igMetaObject* meta : {igASPClutTextureBindAttr::getClassMeta(), igASPLookupTextureBindAttr::getClassMeta()}) {
    SCOPED_TRACE(meta->getName());
    auto* attr = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(meta));
    igTextureAttr* texture = newTexture();
    Core::igMetaField* field = meta->getMetaFieldByName("_texture");
    ASSERT_NE(field, nullptr);
    // setValue takes the address of the value, so for a pointer field that is the address of the
    // pointer.
    field->setValue(attr, &texture);
    texture->addRef();
    answerHandle(4);
    attr->configure(context_);
    attr->apply(context_);
    attr->capture(context_);
    // The attribute's own calls above are not expected to create anything, so the texture is
    // applied directly to get handle 4.
    texture->apply(context_);
    RecordingVisualContext::clearAll();
    // Unlike igTextureBindAttr, this does not pass on to the texture, so no destroyTexture may
    // appear.
    attr->releaseResources();
    EXPECT_TRUE(RecordingVisualContext::log().empty());
    EXPECT_EQ(texture->_texId, 4) << "the texture keeps its handle";
    // These attributes keep the default record: a pointer in ATTRIBUTE mode and nothing but the
    // end opcode in VISUALCONTEXT mode.
    EXPECT_TRUE(compileAttribute(attr, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE).pointerRecorded);
    EXPECT_EQ(compileAttribute(attr, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT).bytes, BindBytes{kDLOpEnd});
    attr->release();
    texture->release();
  }
}

}  // namespace
}  // namespace Gap::Attrs::testing
