// The texture catalogue: textures and their level-0 images named by key,
// found again by key, and a texture and its "__T_IMG " image of one IGB file
// resolved from a second file that refers to them.
#include "engine/attrs/igTextureInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/core/io/igDirEntry.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igExternalInfoEntry.h"
#include "engine/core/io/igFile.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageList.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/core/io/igMemoryFileLoads.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::igImage;

// Makes a texture whose level-0 image has the given name, from which its key is built. The texture
// keeps the image alive after the local reference is released; the caller owns the returned
// texture and must release it.
igTextureAttr* texturePictured(const char* imageName) {
  igTextureAttr* texture = igTextureAttr::instantiateFromPool(nullptr);
  igImage* image = igImage::instantiateFromPool(nullptr);
  image->setName(imageName);
  texture->setImage(image, 0);
  image->release();
  return texture;
}

// The caller owns the one reference and releases it.
igTextureInfo* newInfo() {
  return static_cast<igTextureInfo*>(Core::igMetaObject::createInstance(igTextureInfo::getClassMeta()));
}

// The keys of the directory's external entries, in entry order.
std::vector<std::string> externalKeys(Core::igDirectory* directory) {
  // Entries of other types are skipped and repeated keys are kept, so a key exported twice shows
  // up twice.
  std::vector<std::string> keys;
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    auto* entry = static_cast<Core::igDirEntry*>(directory->get(i));
    if (entry->isOfType(Core::igExternalInfoEntry::getClassMeta()))
      keys.push_back(static_cast<Core::igExternalInfoEntry*>(entry)->_key.getString());
  }
  return keys;
}

// Two textures share a key when their image file names and settings agree; the directory part of
// the name does not count, so "chara/face.tga" and "other/face.tga" both begin with "face.tga".
TEST(igTextureInfoTest, AddingListsEachKeyOnce) {
  startAttrsCore();
  igTextureInfo* info = newInfo();
  ASSERT_NE(info->_textureList, nullptr) << "made with the info";
  igTextureAttr* face = texturePictured("chara/face.tga");
  igTextureAttr* sameKey = texturePictured("other/face.tga");
  igTextureAttr* clamped = texturePictured("chara/face.tga");
  // The wrap mode is part of the key: clamping turns the fourth number from 1 to 0, which makes
  // this a separate entry despite the same image name.
  clamped->_wrapS = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;

  igTextureAttr* result = nullptr;
  // The texture to use comes back through the first parameter with a reference for the caller,
  // hence the release after each successful add. The return value is 0 in every case here, even
  // for null, so it does not tell whether the texture was new.
  EXPECT_EQ(info->addTexture(result, face), 0);
  EXPECT_EQ(result, face);
  result->release();
  EXPECT_EQ(info->addTexture(result, sameKey), 0);
  EXPECT_EQ(result, face) << "the listed texture of the same key";
  result->release();
  EXPECT_EQ(info->addTexture(result, clamped), 0);
  EXPECT_EQ(result, clamped);
  result->release();
  // A null texture clears the result, which still held the pointer from the call before, and lists
  // nothing.
  EXPECT_EQ(info->addTexture(result, nullptr), 0);
  EXPECT_EQ(result, nullptr);
  ASSERT_EQ(info->_textureList->getCount(), 2);
  // One reference from its creation and one from the list; those handed out through result have
  // been given back.
  EXPECT_EQ(face->getRefCount(), 2);

  // Unlike the result of addTexture, the pointers found here are not released.
  EXPECT_EQ(info->findReference("face.tga 0 0 0 1 1 0 0 0", nullptr), face);
  EXPECT_EQ(info->findReference("face.tga 0 0 0 0 1 0 0 0", nullptr), clamped);
  // An image has no key of its own making: it is the prefix "__T_IMG " followed by the whole key
  // of its texture, so the clamped texture's image is told apart from the other.
  EXPECT_EQ(info->findReference("__T_IMG face.tga 0 0 0 1 1 0 0 0", nullptr), face->_image);
  EXPECT_EQ(info->findReference("__T_IMG face.tga 0 0 0 0 1 0 0 0", nullptr), clamped->_image);
  // The key has to match as a whole. A different first number, a prefix without the settings and a
  // prefix without its space all find nothing.
  for (const char* miss :
       {"face.tga 1 0 0 1 1 0 0 0", "__T_IMG face.tga", "__T_IMG ", "__T_IMGface.tga 0 0 0 1 1 0 0 0", "", "__this_"})
    EXPECT_EQ(info->findReference(miss, nullptr), nullptr) << miss;
  EXPECT_EQ(info->findReference(nullptr, nullptr), nullptr);
  info->release();
  face->release();
  sameKey->release();
  clamped->release();
}

// An export answers whether the object belongs to the catalogue and, if so, adds an external entry
// with its key to the directory.
TEST(igTextureInfoTest, ExportedTexturesAndImagesAreRecordedUnderTheirKeys) {
  startAttrsCore();
  igTextureInfo* info = newInfo();
  igTextureAttr* listed = texturePictured("maps/wood.png");
  igTextureAttr* sameKey = texturePictured("wood.png");
  igTextureAttr* stranger = texturePictured("stone.png");
  // Appended straight to the list, so the test does not depend on addTexture.
  info->_textureList->append(listed);
  Core::igDirectory* directory = Core::igDirectory::instantiateFromPool(nullptr);

  EXPECT_TRUE(info->exportReference(directory, listed));
  EXPECT_TRUE(info->exportReference(directory, listed->_image));
  // Not listed, but its key finds a listed texture.
  EXPECT_TRUE(info->exportReference(directory, sameKey));
  EXPECT_FALSE(info->exportReference(directory, stranger));
  EXPECT_FALSE(info->exportReference(directory, stranger->_image));
  // A texture is matched by key but an image by identity: this one belongs to a texture with a
  // listed key, yet is not the listed texture's own image.
  EXPECT_FALSE(info->exportReference(directory, sameKey->_image)) << "only the images of listed textures";
  EXPECT_FALSE(info->exportReference(directory, info->_textureList));
  EXPECT_FALSE(info->exportReference(nullptr, listed));
  std::vector<std::string> keys = externalKeys(directory);
  // Sorted so that the check does not depend on entry order. The texture key is expected twice,
  // once for the listed texture and once for its equal; the export does not merge them.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"__T_IMG wood.png 0 0 0 1 1 0 0 0", "wood.png 0 0 0 1 1 0 0 0",
                                            "wood.png 0 0 0 1 1 0 0 0"}));
  EXPECT_EQ(listed->getRefCount(), 2) << "held only while recorded, besides the list and the entry";
  directory->release();
  info->release();
  listed->release();
  sameKey->release();
  stranger->release();
}

using Core::testing::MemoryFileLoads;

// Writes a catalogue, loads it back, writes a scene that refers to it and reads that too. Both
// files are written with the same swap setting in each round.
TEST(igTextureInfoTest, ATextureAndItsImageResolveFromASecondFile) {
  startAttrsCore();
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    // The first file: a catalogue of one texture.
    std::string textureBytes;
    {
      igTextureInfo* info = newInfo();
      igTextureAttr* wood = texturePictured("maps/wood.png");
      // Linear filtering changes the third number of the key from 0 to 1, giving "wood.png 0 0 1 1
      // 1 0 0 0".
      wood->_minFilter = Gfx::IG_GFX_TEXTURE_FILTER_LINEAR;
      igTextureAttr* added = nullptr;
      info->addTexture(added, wood);
      added->release();
      Core::igIGBFile* file = Core::igIGBFile::instantiateFromPool(nullptr);
      file->addInfo(info);
      int written = 0;
      textureBytes = Core::igbgen::writeDirectoryBytes(file, swap, &written);
      ASSERT_GT(written, 0);
      // With the file, the catalogue and the texture released, just the bytes carry over, so the
      // texture met later is one made by the load.
      file->release();
      info->release();
      wood->release();
    }
    // The bytes belong to the loop body and so stay in place until the file is unregistered at its
    // end.
    Core::igMemoryFile::registerMemoryFile("textures.igb", textureBytes.data(),
                                           static_cast<unsigned int>(textureBytes.size()));
    Core::igResource* resource = Core::igResource::getInstance();
    Core::igDirectory* textures = nullptr;
    {
      MemoryFileLoads loads;
      textures = resource->loadSynchronous("textures.igb");
    }
    ASSERT_NE(textures, nullptr);
    ASSERT_EQ(textures->getInfoCount(), 1);
    Core::igInfo* loadedInfo = textures->getInfo(0);
    ASSERT_TRUE(loadedInfo->isOfType(igTextureInfo::getClassMeta()));
    igTextureList* listed = static_cast<igTextureInfo*>(loadedInfo)->_textureList;
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->getCount(), 1);
    // The loaded texture, borrowed from the catalogue's list and not released here. The pointer
    // checks at the end compare against this object.
    auto* wood = static_cast<igTextureAttr*>(listed->get(0));
    ASSERT_NE(wood->_image, nullptr);

    // The second file binds that texture, binds an equal texture of its own,
    // and lists the texture's image; all three stay in the first file.
    std::string sceneBytes;
    {
      igTextureBindAttr* bind = igTextureBindAttr::instantiateFromPool(nullptr);
      bind->setTexture(wood);
      // The twin needs the linear filter as well as the file name to arrive at the same key; with
      // the default filter its third number would be 0 and the catalogue would not know it.
      igTextureAttr* twin = texturePictured("elsewhere/wood.png");
      twin->_minFilter = Gfx::IG_GFX_TEXTURE_FILTER_LINEAR;
      igTextureBindAttr* twinBind = igTextureBindAttr::instantiateFromPool(nullptr);
      twinBind->setTexture(twin);
      Gfx::igImageList* images = Gfx::igImageList::instantiateFromPool(nullptr);
      images->append(wood->_image);
      Core::igIGBFile* file = Core::igIGBFile::instantiateFromPool(nullptr);
      // Makes the loaded first file known to the scene as an external directory, whose catalogue
      // can then claim the textures and the image while the scene is written.
      file->_externalDirectoryList->append(textures);
      file->addObject(bind, "bind");
      file->addObject(twinBind, "twin");
      file->addObject(images, "images");
      int written = 0;
      sceneBytes = Core::igbgen::writeDirectoryBytes(file, swap, &written);
      ASSERT_GT(written, 0);
      // The image is written as a reference, so its key must appear among the scene's bytes.
      EXPECT_NE(sceneBytes.find("__T_IMG wood.png 0 0 1 1 1 0 0 0"), std::string::npos);
      EXPECT_EQ(sceneBytes.find("elsewhere"), std::string::npos) << "the twin is not written";
      file->release();
      images->release();
      twinBind->release();
      twin->release();
      bind->release();
    }
    int result = 0;
    // The first file is still loaded at this point, so the references can resolve to the objects
    // already in memory.
    Core::igIGBFile* scene =
        Core::igbgen::readDirectoryBytes(sceneBytes.data(), sceneBytes.size(), "scene.igb", &result);
    ASSERT_GT(result, 0);
    auto* bind = static_cast<igTextureBindAttr*>(scene->getRefByName("bind"));
    auto* twinBind = static_cast<igTextureBindAttr*>(scene->getRefByName("twin"));
    auto* images = static_cast<Gfx::igImageList*>(scene->getRefByName("images"));
    ASSERT_NE(bind, nullptr);
    ASSERT_NE(twinBind, nullptr);
    ASSERT_NE(images, nullptr);
    // Compares identity, not content: both bindings must point at the loaded texture itself. The
    // second was bound to the twin when written and comes back with the catalogue's texture in its
    // place.
    EXPECT_EQ(bind->_texture, wood);
    EXPECT_EQ(twinBind->_texture, wood);
    ASSERT_EQ(images->getCount(), 1);
    EXPECT_EQ(images->get(0), wood->_image);
    // The scene goes first because its objects refer to the texture and image of the first file.
    // Unloading and unregistering that file then frees its name for the next round.
    Core::igbgen::releaseReadDirectory(scene);
    resource->unloadDirectory("textures.igb");
    Core::igMemoryFile::unregisterMemoryFile("textures.igb");
  }
}

}  // namespace
}  // namespace Gap::Attrs::testing
