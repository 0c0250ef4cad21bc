// The texture attribute: creation of its handle from its images, the
// parameters every apply re-sends, release, image levels, the cube
// attribute's sphere-map fallback and the unload attribute.
#include "engine/attrs/igTextureAttr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/attrs/igTextureCubeAttr.h"
#include "engine/attrs/igTextureUnloadAttr.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/image/igImage.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::igImage;
using Gfx::RecordingVisualContext;
using TextureLog = std::vector<std::string>;

// How the recording context prints an address.
std::string addressText(const void* pointer) {
  char text[16];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

// The answer createTexture gives next (the recording context answers the
// value stored under "").
void answerHandle(int handle) { RecordingVisualContext::values()[""] = {static_cast<double>(handle)}; }

// Returns an image that the caller owns by one count. The default size of 8 x 4 and the RGBA
// format are what createCall() expects in the log, so they must change together. A null name
// leaves the image unnamed.
igImage* newImage(const char* name, unsigned int width = 8, unsigned int height = 4) {
  igImage* image = igImage::instantiateFromPool(nullptr);
  image->_px = width;
  image->_py = height;
  image->_pfmt = Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
  if (name) image->setName(name);
  return image;
}

// A texture of `levels` levels, each with an image of its own; the texture
// holds the only counts.
igTextureAttr* newTexture(int levels, std::vector<igImage*>* images = nullptr) {
  // The level count has to be set before the loop, because setImage refuses a level at or beyond
  // _imageCount. The pointers put into `images` are not counted and stay valid while the texture
  // keeps those images.
  igTextureAttr* texture = igTextureAttr::instantiateFromPool(nullptr);
  texture->_imageCount = levels;
  for (int level = 0; level < levels; ++level) {
    igImage* image = newImage(("level" + std::to_string(level) + ".png").c_str());
    texture->setImage(image, level);
    if (images) images->push_back(image);
    // setImage has taken a count of its own, so dropping this one leaves the texture as the sole
    // owner.
    image->release();
  }
  return texture;
}

// Gives each test a recording context and an empty log. The log, the answers and the capabilities
// are reached through static functions, so they do not belong to one context and a test has to set
// or clear what it relies on.
class TextureAttrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    context_ = newRecordingContext();
    // Cleared after the context is made, so that calls recorded during startup do not appear in a
    // test's expectations.
    RecordingVisualContext::clearAll();
  }
  void TearDown() override { context_->release(); }

  // The text the recording context logs for createTexture: width, height, format, source, mode and
  // level count. Size and format are fixed to those of newImage().
  std::string createCall(int source, int mode, int levels) {
    return "createTexture(8, 4, " + std::to_string(Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32) + ", " +
           std::to_string(source) + ", " + std::to_string(mode) + ", " + std::to_string(levels) + ")";
  }

  RecordingVisualContext* context_ = nullptr;
};

TEST_F(TextureAttrTest, WithoutAnImageNothingIsCreated) {
  igTextureAttr* texture = igTextureAttr::instantiateFromPool(nullptr);
  // A handle of -1 stands for no texture in the context, and apply takes it as the sign that one
  // is still to be created.
  EXPECT_EQ(texture->_texId, -1);
  EXPECT_EQ(texture->_imageCount, 1);
  ASSERT_NE(texture->_imageMipMaps, nullptr) << "made with the texture";
  texture->apply(context_);
  texture->configure(context_);
  EXPECT_TRUE(RecordingVisualContext::log().empty());
  EXPECT_EQ(texture->_texId, -1);
  // The context is remembered along with a created handle, so an attempt that creates nothing
  // leaves it null.
  EXPECT_EQ(texture->_vc, nullptr);
  texture->release();
}

// Follows one texture through its whole life: created by the first apply, reused by the next,
// released by hand, created again and at last destroyed with the attribute.
TEST_F(TextureAttrTest, TheFirstApplyCreatesAndLoadsEveryLevelLaterOnesOnlySendParameters) {
  std::vector<igImage*> images;
  igTextureAttr* texture = newTexture(3, &images);
  texture->_mipmapMode = Gfx::IG_GFX_TEXTURE_MODE_AUTO_LOAD_MIPMAPS;
  texture->_wrapS = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;
  texture->_minFilter = Gfx::IG_GFX_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
  texture->_magFilter = Gfx::IG_GFX_TEXTURE_FILTER_LINEAR;
  answerHandle(7);
  texture->apply(context_);
  // Wrap S was set to clamp and prints as 0, while wrap T keeps its default of repeat and prints
  // as 1. The filters print as 5 and 1. All carry the handle 7 that createTexture answered.
  const TextureLog parameters{"setTextureWrap(7, 0, 1)", "setTextureMinFilter(7, 5)", "setTextureMagFilter(7, 1)"};
  // The order matters: the handle must exist before images can be loaded into it, levels go up
  // from 0, and the parameters follow last.
  TextureLog expected{createCall(0, 2, 3), "setTextureImage(7, " + addressText(images[0]) + ", 0)",
                      "setTextureImage(7, " + addressText(images[1]) + ", 1)",
                      "setTextureImage(7, " + addressText(images[2]) + ", 2)"};
  expected.insert(expected.end(), parameters.begin(), parameters.end());
  EXPECT_EQ(RecordingVisualContext::log(), expected);
  EXPECT_EQ(texture->_texId, 7);
  EXPECT_EQ(texture->_vc, context_);

  // Replacing an image does not reload the existing texture.
  igImage* other = newImage("other.png");
  // Replacing level 1 changes the attribute's list alone. With a handle present, apply skips
  // creation and loading, so a new image reaches the context after the handle has been released
  // and made again.
  texture->setImage(other, 1);
  other->release();
  RecordingVisualContext::clearAll();
  texture->apply(context_);
  EXPECT_EQ(RecordingVisualContext::log(), parameters);

  // Released through the context that made it.
  const int before = context_->getRefCount();
  RecordingVisualContext::clearAll();
  texture->releaseResources();
  EXPECT_EQ(RecordingVisualContext::log(), TextureLog{"destroyTexture(7)"});
  EXPECT_EQ(texture->_texId, -1);
  EXPECT_EQ(texture->_vc, nullptr);
  // The texture holds one count on its context while it remembers it, and releaseResources gives
  // back exactly that one.
  EXPECT_EQ(context_->getRefCount(), before - 1);
  // Without handle only the context is forgotten.
  texture->setVisualContext(context_);
  RecordingVisualContext::clearAll();
  // The handle is already -1 here, so there is nothing to destroy and the log stays empty.
  texture->releaseResources();
  EXPECT_TRUE(RecordingVisualContext::log().empty());
  EXPECT_EQ(texture->_vc, nullptr);

  // Destruction releases the handle too.
  answerHandle(2);
  // The images are still attached after releaseResources, so this apply can create the texture
  // anew, now with handle 2.
  texture->apply(context_);
  RecordingVisualContext::clearAll();
  // This drops the last count, and the destructor has to free the handle while the context is
  // still alive.
  texture->release();
  EXPECT_EQ(RecordingVisualContext::log(), TextureLog{"destroyTexture(2)"});
}

// Every case starts from the same two-level texture with the mipmap hint, which differs in its
// source alone. Image sources pass both levels and mode 8 on. Video and buffer sources are created
// with mode 0 and one level and load no images, although the texture has two.
TEST_F(TextureAttrTest, TheSourceChoosesHowTheTextureIsCreated) {
  struct Case {
    // The source set on the attribute. The two reference variants reach the context as their plain
    // forms, so IMAGE_REF is created as 0 and BUFFER_REF as 3.
    Gfx::IG_GFX_TEXTURE_SOURCE source;
    int createdSource, mode, levels;
    bool loadsImages, sendsVideoBuffer;
  } cases[] = {
      {Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE, 0, 8, 2, true, false},
      {Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE_REF, 0, 8, 2, true, false},
      {Gfx::IG_GFX_TEXTURE_SOURCE_VIDEO, 2, 0, 1, false, true},
      {Gfx::IG_GFX_TEXTURE_SOURCE_BUFFER, 3, 0, 1, false, false},
      {Gfx::IG_GFX_TEXTURE_SOURCE_BUFFER_REF, 3, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<igImage*> images;
    igTextureAttr* texture = newTexture(2, &images);
    texture->_source = c.source;
    texture->_mipmapMode = Gfx::IG_GFX_TEXTURE_MODE_GENERATE_MIPMAPS_HINT;
    // A made-up address that is merely compared as text. It is set for all sources, so the cases
    // without sendsVideoBuffer also show that a buffer is not sent just because one is there.
    texture->_videoBuffer = reinterpret_cast<void*>(0x9000000);
    RecordingVisualContext::clearAll();
    answerHandle(4);
    texture->apply(context_);
    TextureLog expected{createCall(c.createdSource, c.mode, c.levels)};
    if (c.loadsImages)
      for (int level = 0; level < 2; ++level)
        expected.push_back("setTextureImage(4, " + addressText(images[level]) + ", " + std::to_string(level) + ")");
    const std::string video = "setTextureVideoBuffer(4, " + addressText(texture->_videoBuffer) + ")";
    // The video buffer takes the place of the images, between creation and parameters.
    if (c.sendsVideoBuffer) expected.push_back(video);
    // These are the defaults, as this test sets neither wrap modes nor filters.
    const TextureLog parameters{"setTextureWrap(4, 1, 1)", "setTextureMinFilter(4, 0)", "setTextureMagFilter(4, 0)"};
    expected.insert(expected.end(), parameters.begin(), parameters.end());
    EXPECT_EQ(RecordingVisualContext::log(), expected);
    // Every later apply sends the video buffer again.
    RecordingVisualContext::clearAll();
    texture->apply(context_);
    expected = parameters;
    if (c.sendsVideoBuffer) expected.insert(expected.begin(), video);
    EXPECT_EQ(RecordingVisualContext::log(), expected);
    texture->release();
  }
}

TEST_F(TextureAttrTest, ACreationThatFailsSendsNothingAndTheNextApplyTriesAgain) {
  igTextureAttr* texture = newTexture(2);
  // An answer of -1 is how the context reports that it could not create the texture.
  answerHandle(-1);
  texture->apply(context_);
  // The failed attempt stops right after createTexture: no image and no parameter may be sent to a
  // handle of -1.
  EXPECT_EQ(RecordingVisualContext::log(), TextureLog{createCall(0, 0, 2)});
  EXPECT_EQ(texture->_texId, -1);
  EXPECT_EQ(texture->_vc, nullptr);
  answerHandle(3);
  texture->apply(context_);
  // Seven calls: the failed creation, the second creation, two images and three parameters. It is
  // an ASSERT because the next line indexes the log.
  ASSERT_EQ(RecordingVisualContext::log().size(), 7u);
  EXPECT_EQ(RecordingVisualContext::log()[1], createCall(0, 0, 2));
  EXPECT_EQ(texture->_texId, 3);
  texture->release();
}

TEST_F(TextureAttrTest, LevelsOutsideTheListGiveNoImageAndAreNotLoaded) {
  // As a file may hold it: four levels, one mip image.
  igTextureAttr* texture = newTexture(2);
  // Raising the count afterwards makes it disagree with the list. Levels 2 and 3 are now inside
  // the count but have no entry.
  texture->_imageCount = 4;
  igImage* level0 = texture->getImage(0);
  igImage* level1 = texture->getImage(1);
  EXPECT_NE(level1, nullptr);
  // Covers a negative level, levels inside the count but past the list, the count itself and one
  // far beyond it. All must give null rather than read outside the list.
  for (int level : {-1, 2, 3, 4, 100}) EXPECT_EQ(texture->getImage(level), nullptr) << level;
  answerHandle(1);
  texture->apply(context_);
  // The texture is still created with the four levels that the count names, while the two levels
  // without an image are skipped on loading.
  EXPECT_EQ(RecordingVisualContext::log(),
            (TextureLog{createCall(0, 0, 4), "setTextureImage(1, " + addressText(level0) + ", 0)",
                        "setTextureImage(1, " + addressText(level1) + ", 1)", "setTextureWrap(1, 1, 1)",
                        "setTextureMinFilter(1, 0)", "setTextureMagFilter(1, 0)"}));
  // A level beyond the count is not listed either.
  texture->_imageCount = 1;
  // The mip image is still in the list, so it is the count that hides it here.
  EXPECT_EQ(texture->getImage(1), nullptr);
  texture->release();
}

TEST_F(TextureAttrTest, SetImageFillsTheListUpToTheCountAndRefusesOtherLevels) {
  igTextureAttr* texture = igTextureAttr::instantiateFromPool(nullptr);
  texture->_imageCount = 3;
  igImage* image = newImage("mip.png");
  // Level 0 is kept apart from the mip list, so level n sits at index n - 1. Setting level 2 in an
  // empty list therefore makes two entries: a null one for level 1 and this image.
  texture->setImage(image, 2);
  EXPECT_EQ(texture->_imageMipMaps->getCount(), 2);
  EXPECT_EQ(texture->getImage(1), nullptr);
  EXPECT_EQ(texture->getImage(2), image);
  // One count belongs to the test and one to the texture's list.
  EXPECT_EQ(image->getRefCount(), 2);
  // A refused level must neither grow the list nor add a count, since nothing would ever give that
  // count back.
  for (int level : {-1, 3, 9}) texture->setImage(image, level);
  EXPECT_EQ(texture->_imageMipMaps->getCount(), 2);
  EXPECT_EQ(image->getRefCount(), 2);
  // Replacing releases the image replaced.
  texture->setImage(nullptr, 2);
  EXPECT_EQ(image->getRefCount(), 1);
  texture->setImage(image, 0);
  // Level 0 goes to _image and not into the mip list.
  EXPECT_EQ(texture->_image, image);
  EXPECT_EQ(image->getRefCount(), 2);
  texture->release();
  // The texture's destruction gives back its count, which leaves the test's own.
  EXPECT_EQ(image->getRefCount(), 1);
  image->release();
}

TEST_F(TextureAttrTest, CopiesKeepTheirOwnHandleAndCompareWithoutIt) {
  igTextureAttr* texture = newTexture(1);
  answerHandle(6);
  texture->apply(context_);
  auto* copy = static_cast<igTextureAttr*>(texture->createCopy(0));
  ASSERT_NE(copy, nullptr);
  // An attribute destroys its handle when it goes, so a copy that took over handle 6 would have it
  // destroyed twice. The copy starts at -1 and creates its own when applied.
  EXPECT_EQ(copy->_texId, -1);
  EXPECT_EQ(copy->_vc, context_) << "copies share the context";
  // The copy is shallow: both attributes point to the same image.
  EXPECT_EQ(copy->_image, texture->_image);
  // The handles are 6 and -1 at this point, so the comparison must leave them out, while a
  // different wrap mode has to count.
  EXPECT_TRUE(copy->isAlikeShallow(texture));
  copy->_wrapT = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;
  EXPECT_FALSE(copy->isAlikeShallow(texture));
  copy->release();
  texture->release();
}

TEST_F(TextureAttrTest, ADefaultTextureIsRecordedByPointerInAttributeModeOnly) {
  igTextureAttr* texture = newTexture(1);
  EXPECT_EQ(texture->getRecordSize(context_), 8);
  // Without a capability manager there is no stage count to ask for, and the answer is one unit.
  EXPECT_EQ(texture->getUnitCount(nullptr), 1);
  CompiledRecord attribute = compileAttribute(texture, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
  EXPECT_TRUE(attribute.handled);
  EXPECT_TRUE(attribute.pointerRecorded);
  CompiledRecord visual = compileAttribute(texture, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT);
  EXPECT_TRUE(visual.handled);
  EXPECT_FALSE(visual.pointerRecorded);
  // The texture writes nothing in this mode, so the end opcode is the whole stream.
  EXPECT_EQ(visual.bytes, std::vector<uint8_t>{kDLOpEnd});
  texture->release();
}

// Each case applies a fresh cube attribute once and counts the calls by kind. The expected numbers
// differ by the path taken, but whenever a texture is created at all, there is one creation and
// the attribute ends as a sphere map.
TEST_F(TextureAttrTest, ACubeTextureEndsAsASphereMapOfItsOwnImages) {
  struct Case {
    const char* name;
    igTextureCubeAttr::ApplyType type;
    int cubeSupport;
    bool face0;
    int creates;     // createTexture calls of the first apply
    int parameters;  // parameter rounds of the first apply
  } cases[] = {
      {"unset, no cube support", igTextureCubeAttr::NOT_SET, 0, true, 1, 3},
      {"unset, support, no face", igTextureCubeAttr::NOT_SET, 1, false, 1, 3},
      {"unset, support and face", igTextureCubeAttr::NOT_SET, 1, true, 1, 4},
      {"cube map", igTextureCubeAttr::CUBE_MAP, 1, true, 1, 3},
      {"sphere map", igTextureCubeAttr::SPHERE_MAP, 0, false, 1, 2},
      {"unknown type", static_cast<igTextureCubeAttr::ApplyType>(7), 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* cube = static_cast<igTextureCubeAttr*>(Core::igMetaObject::createInstance(igTextureCubeAttr::getClassMeta()));
    igImage* image = newImage("sky.png");
    // This is the attribute's plain level-0 image, the one the sphere map is made from. The cube
    // faces are kept separately in _cubeImage.
    cube->setImage(image, 0);
    if (c.face0) cube->_cubeImage[0] = image;  // not counted: dropped before release
    cube->_applyType = c.type;
    RecordingVisualContext::clearAll();
    // The capability table is shared by all cases, so each sets its own value instead of relying
    // on what the previous one left.
    RecordingVisualContext::capabilities()[Gfx::IG_GFX_CAPABILITY_CUBE_MAP_SUPPORT] = c.cubeSupport;
    answerHandle(5);
    cube->apply(context_);
    int creates = 0;
    int parameters = 0;
    for (const std::string& call : RecordingVisualContext::log()) {
      // rfind with position 0 tests whether the call starts with this text, and the comparison
      // adds 1 or 0.
      creates += call.rfind("createTexture(", 0) == 0;
      // The magnification filter is sent once in a round of parameters, so counting it counts the
      // rounds.
      parameters += call == "setTextureMagFilter(5, 0)";
      // A call passes if it starts with the load of this image at level 0 or if it is no image
      // load at all.
      EXPECT_EQ(call.find("setTextureImage(5, " + addressText(image) + ", 0)") == 0 ||
                    call.find("setTextureImage") == std::string::npos,
                true)
          << call << ": only the level-0 image is loaded";
    }
    EXPECT_EQ(creates, c.creates);
    EXPECT_EQ(parameters, c.parameters);
    // Holds even for the case that starts as CUBE_MAP with support present. The unknown type
    // creates nothing and is left out.
    if (c.creates) { EXPECT_EQ(cube->_applyType, igTextureCubeAttr::SPHERE_MAP); }
    // The face was stored without a count. Left in place, the cube's destruction would give back a
    // count it never took.
    cube->_cubeImage[0] = nullptr;
    image->release();
    cube->release();
  }
}

TEST_F(TextureAttrTest, ACubeTextureReleasesItsFacesOrItsImage) {
  auto* cube = static_cast<igTextureCubeAttr*>(Core::igMetaObject::createInstance(igTextureCubeAttr::getClassMeta()));
  igImage* image = newImage("face.png");
  for (igImage*& face : cube->_cubeImage) {
    face = image;
    // Writing to the array directly takes no count, so one is added for each face that
    // releaseImages will later give back.
    image->addRef();
  }
  cube->setImage(image, 0);
  // One count for the test, six for the faces and one for the level-0 image.
  EXPECT_EQ(image->getRefCount(), 8);
  // NOT_SET names neither the faces nor the image, so nothing is released.
  cube->releaseImages(igTextureCubeAttr::NOT_SET);
  EXPECT_EQ(image->getRefCount(), 8);
  cube->releaseImages(igTextureCubeAttr::CUBE_MAP);
  // The six face counts are gone, 8 - 6 = 2. The slots are set to null as well, so the destructor
  // does not release them a second time.
  EXPECT_EQ(image->getRefCount(), 2);
  for (igImage* face : cube->_cubeImage) EXPECT_EQ(face, nullptr);
  EXPECT_EQ(cube->_image, image);
  cube->releaseImages(igTextureCubeAttr::SPHERE_MAP);
  EXPECT_EQ(cube->_image, nullptr);
  // SPHERE_MAP releases the level-0 image, and the test's own count is what remains.
  EXPECT_EQ(image->getRefCount(), 1);
  cube->release();
  image->release();
}

TEST_F(TextureAttrTest, AnUnloadAttributeUnloadsAHandleAndKeepsItsUnit) {
  igTextureAttr* texture = newTexture(1);
  auto* unload =
      static_cast<igTextureUnloadAttr*>(Core::igMetaObject::createInstance(igTextureUnloadAttr::getClassMeta()));
  // With no texture set, apply must return without a call.
  unload->apply(context_);
  unload->setTexture(texture);
  // The attribute borrows the texture without keeping it alive, so the texture has to outlive its
  // use here. The end of the test releases the two in that order.
  EXPECT_EQ(texture->getRefCount(), 1) << "not counted";
  // A texture is set now, but its handle is still -1, so there is nothing to unload.
  unload->apply(context_);
  EXPECT_TRUE(RecordingVisualContext::log().empty());
  answerHandle(9);
  texture->apply(context_);
  RecordingVisualContext::clearAll();
  unload->apply(context_);
  EXPECT_EQ(RecordingVisualContext::log(), TextureLog{"unloadTexture(9)"});
  // Unloading leaves the handle with the texture, unlike releaseResources, which destroys it and
  // sets it to -1.
  EXPECT_EQ(texture->_texId, 9);

  // The unit is passed as a short: 65537 is 65536 + 1 and becomes 1, -1 stays negative, and 3
  // passes unchanged. Both fields must hold the shortened value.
  for (int unit : {65537, -1, 3}) {
    unload->setUnitID(static_cast<short>(unit));
    EXPECT_EQ(unload->_unitID, static_cast<short>(unit));
    EXPECT_EQ(unload->_cachedUnitID, static_cast<short>(unit));
  }
  // Set through reflection (a data pump runs the field's invariance
  // function after storing), and after a file read.
  Core::igMetaField* unitField = igTextureUnloadAttr::getClassMeta()->getMetaFieldByName("_unitID");
  // An ASSERT, because the function is called through this pointer below.
  ASSERT_NE(unitField->_invarianceFunction, nullptr);
  const int two = 2;
  unitField->setValue(unload, &two);
  // setValue goes past setUnitID, so this call is what brings _cachedUnitID in line with the
  // stored unit.
  unitField->_invarianceFunction(unload);
  EXPECT_EQ(unload->_cachedUnitID, 2);
  // Spoiled on purpose, so that the 2 below can come from userResolve alone, which takes it from
  // _unitID.
  unload->_cachedUnitID = 0;
  unload->userResolve();
  EXPECT_EQ(unload->_cachedUnitID, 2);

  auto* capabilities = static_cast<Gfx::igVisualContextCapabilityManager*>(
      Core::igMetaObject::createInstance(Gfx::igVisualContextCapabilityManager::getClassMeta()));
  // The pointer is stored directly, so the count that goes with it is taken by hand on the next
  // line.
  capabilities->_visualContext = context_;
  context_->addRef();
  RecordingVisualContext::capabilities()[Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES] = 4;
  // The number of units is the context's limit on texture stages, here 4.
  EXPECT_EQ(unload->getUnitCount(capabilities), 4);
  capabilities->release();
  unload->release();
  texture->release();
}

TEST_F(TextureAttrTest, ATextureReadWithoutLevelsHasOne) {
  igTextureAttr* texture = igTextureAttr::instantiateFromPool(nullptr);
  // Zero levels would leave even level 0 outside the count, so userResolve raises it to one. A
  // count that is already usable, such as the 5 below, stays as it is.
  texture->_imageCount = 0;
  texture->_cachedUnitID = 2;
  texture->userResolve();
  EXPECT_EQ(texture->_imageCount, 1);
  // Resolving also puts the cached unit back to 0, whatever it held before.
  EXPECT_EQ(texture->_cachedUnitID, 0);
  texture->_imageCount = 5;
  texture->userResolve();
  EXPECT_EQ(texture->_imageCount, 5);
  texture->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
