// Images in object files: the "image info" that names images by reference,
// the image resolver and the external image entry, with a test loader that
// knows a few file paths.
#include "engine/gfx/image/igImageInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/io/igDirEntry.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igExternalInfoEntry.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igExternalImageEntry.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageList.h"
#include "engine/gfx/image/igImageLoader.h"
#include "engine/gfx/image/igImageRefResolver.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {

// The paths that load, and every path asked for.
struct igKnownImageFiles {
  std::set<std::string> present;
  std::vector<std::string> asked;
};

igKnownImageFiles gKnownImageFiles;

// "Loads" the paths the test lists as present (a 1 x 1 L_8 image).
class igKnownPathLoader : public igImageLoader {
  IG_DECLARE_META(igKnownPathLoader)

 public:
  bool load(const char* fileName, igImage* image) override {
    gKnownImageFiles.asked.push_back(fileName);
    if (!gKnownImageFiles.present.count(fileName)) return false;
    static const unsigned char kPixel = 7;
    return image->setImage(&kPixel, IG_GFX_TEXTURE_FORMAT_L_8, IG_GFX_IMAGE_ORDER_DEFAULT, 1, 1);
  }
};

IG_DEFINE_META(igKnownPathLoader, igImageLoader)

namespace {

using namespace Core;

class ImageInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    ASSERT_TRUE(igImage::registerLoader("png", igKnownPathLoader::getClassMeta()));
    gKnownImageFiles = igKnownImageFiles();
    info_ = findImageInfo();
    ASSERT_NE(info_, nullptr);
  }

  // The info the registration put into "system".
  static igImageInfo* findImageInfo() {
    igDirectory* system = igResource::getInstance()->getDirectory("system");
    if (!system) return nullptr;
    igInfo* info = system->getInfo(igImageInfo::kName);
    system->release();
    return info && info->isOfType(igImageInfo::getClassMeta()) ? static_cast<igImageInfo*>(info) : nullptr;
  }
  // An image named `name`, listed in the info.
  igImage* listImage(const char* name) {
    igImage* image = igImage::instantiateFromPool(nullptr);
    image->setName(name);
    info_->_imageList->append(image);
    image->release();
    return image;
  }
  // An IGB file object being read from the folder (no folder: none).
  static igIGBFile* fileIn(const char* folder) {
    igIGBFile* file = igIGBFile::instantiateFromPool(nullptr);
    if (folder) {
      file->_basePath = static_cast<char*>(igMalloc(static_cast<unsigned int>(std::string(folder).size() + 1)));
      std::strcpy(file->_basePath, folder);
    }
    return file;
  }

  igImageInfo* info_ = nullptr;
};

TEST_F(ImageInfoTest, ExportedImagesAreReferredToByTheirBaseName) {
  igImage* tree = listImage("data/maps/tree.png");
  igImage* rock = listImage("data\\rock.png");
  igImage* unlisted = igImage::instantiateFromPool(nullptr);
  igDirectory* directory = igDirectory::instantiateFromPool(nullptr);

  EXPECT_TRUE(info_->exportReference(directory, tree));
  EXPECT_TRUE(info_->exportReference(directory, rock));
  // Once recorded, the same object is not recorded again.
  EXPECT_FALSE(info_->exportReference(directory, tree));
  EXPECT_FALSE(info_->exportReference(directory, unlisted));
  EXPECT_FALSE(info_->exportReference(directory, directory));
  std::set<std::string> keys;
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    auto* entry = static_cast<igDirEntry*>(directory->get(i));
    ASSERT_TRUE(entry->isOfType(igExternalInfoEntry::getClassMeta()));
    keys.insert(static_cast<igExternalInfoEntry*>(entry)->_key.getString());
    EXPECT_STREQ(static_cast<igExternalInfoEntry*>(entry)->_infoName.getString(), igImageInfo::kName);
  }
  EXPECT_EQ(keys, (std::set<std::string>{"__IMAGE_tree.png", "__IMAGE_rock.png"}));

  // An empty list exports nothing.
  tree->addRef();
  info_->clearImages();
  EXPECT_EQ(info_->_imageList->getCount(), 0);
  igDirectory* other = igDirectory::instantiateFromPool(nullptr);
  EXPECT_FALSE(info_->exportReference(other, tree));
  other->release();
  tree->release();
  unlisted->release();
  directory->release();
}

TEST_F(ImageInfoTest, AReferenceFindsTheListedImageOrLoadsItFromTheBasePath) {
  igImage* listed = listImage("tree.png");
  gKnownImageFiles.present = {"scenes/tree.png", "scenes/rock.png", "rock.png"};
  igIGBFile* scene = fileIn("scenes");

  EXPECT_EQ(info_->findReference("__IMAGE_tree.png", scene), listed);
  EXPECT_TRUE(gKnownImageFiles.asked.empty());
  // Other keys name nothing here.
  EXPECT_EQ(info_->findReference("tree.png", scene), nullptr);
  EXPECT_EQ(info_->findReference(nullptr, scene), nullptr);

  // Not listed: loaded from the file's folder and listed under that path.
  igObject* rock = info_->findReference("__IMAGE_rock.png", scene);
  ASSERT_NE(rock, nullptr);
  EXPECT_STREQ(static_cast<igImage*>(rock)->_pNameString.getString(), "scenes/rock.png");
  EXPECT_EQ(info_->_imageList->getCount(), 2);
  // So the same key does not match it and loads the file again.
  igObject* again = info_->findReference("__IMAGE_rock.png", scene);
  EXPECT_NE(again, nullptr);
  EXPECT_NE(again, rock);
  EXPECT_EQ(gKnownImageFiles.asked, (std::vector<std::string>{"scenes/rock.png", "scenes/rock.png"}));

  // No directory, a file without a folder, or a directory that is no file:
  // the name alone; the image loaded so is named by it, and then matches.
  gKnownImageFiles.present.insert({"stone.png", "cliff.png"});
  gKnownImageFiles.asked.clear();
  igIGBFile* bare = fileIn(nullptr);
  igDirectory* plain = igDirectory::instantiateFromPool(nullptr);
  igObject* bareRock = info_->findReference("__IMAGE_rock.png", nullptr);
  ASSERT_NE(bareRock, nullptr);
  EXPECT_STREQ(static_cast<igImage*>(bareRock)->_pNameString.getString(), "rock.png");
  EXPECT_NE(info_->findReference("__IMAGE_stone.png", bare), nullptr);
  EXPECT_NE(info_->findReference("__IMAGE_cliff.png", plain), nullptr);
  EXPECT_EQ(info_->findReference("__IMAGE_rock.png", scene), bareRock);
  EXPECT_EQ(gKnownImageFiles.asked, (std::vector<std::string>{"rock.png", "stone.png", "cliff.png"}));

  // A missing file, or a name that leaves the file's folder, gives none.
  gKnownImageFiles.present.insert("secret.png");
  gKnownImageFiles.asked.clear();
  EXPECT_EQ(info_->findReference("__IMAGE_missing.png", scene), nullptr);
  EXPECT_EQ(info_->findReference("__IMAGE_../secret.png", scene), nullptr);
  EXPECT_EQ(info_->findReference("__IMAGE_/secret.png", scene), nullptr);
  EXPECT_EQ(gKnownImageFiles.asked, std::vector<std::string>{"scenes/missing.png"});
  plain->release();
  bare->release();
  scene->release();
}

TEST_F(ImageInfoTest, AnExternalInfoEntryOfAFileLoadsRelativeToItsBasePath) {
  gKnownImageFiles.present = {"scenes/tree.png"};
  igIGBFile* scene = fileIn("scenes");
  igDirectory* system = igResource::getInstance()->getDirectory("system");
  scene->_externalDirectoryList->append(system);
  system->release();
  igExternalInfoEntry* entry = igExternalInfoEntry::instantiateFromPool(nullptr);
  entry->_directoryIndex = 0;
  entry->_infoName = igPooledString(igImageInfo::kName);
  entry->_key = igPooledString("__IMAGE_tree.png");
  EXPECT_EQ(entry->allocateRef(scene), 0);
  ASSERT_NE(entry->_ref, nullptr);
  EXPECT_STREQ(static_cast<igImage*>(entry->_ref)->_pNameString.getString(), "scenes/tree.png");
  entry->release();
  scene->release();
}

TEST_F(ImageInfoTest, AnImageOfTheInfoTravelsThroughAnIGBFileByReference) {
  igImage* listed = listImage("maps/tree.png");
  gKnownImageFiles.present = {"scenes/tree.png"};
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    gKnownImageFiles.asked.clear();
    // A list in the file holds the image; the image itself stays outside,
    // reached through the info of the directory "system".
    igImageList* holder = igImageList::instantiateFromPool(nullptr);
    holder->append(listed);
    igIGBFile* written = igIGBFile::instantiateFromPool(nullptr);
    igDirectory* system = igResource::getInstance()->getDirectory("system");
    written->_externalDirectoryList->append(system);
    system->release();
    written->addObject(holder, "holder");
    int result = 0;
    const std::string bytes = igbgen::writeDirectoryBytes(written, swap, &result);
    ASSERT_GT(result, 0);
    EXPECT_NE(bytes.find("__IMAGE_tree.png"), std::string::npos);
    written->release();
    holder->release();

    // Read back from the folder "scenes": the key finds no image of that
    // exact name, so the image is loaded next to the file.
    igIGBFile* read = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "scenes/level.igb", &result);
    ASSERT_GT(result, 0);
    auto* back = static_cast<igImageList*>(read->getRefByName("holder"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getCount(), 1);
    auto* image = static_cast<igImage*>(back->get(0));
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, listed);
    EXPECT_STREQ(image->_pNameString.getString(), "scenes/tree.png");
    EXPECT_EQ(gKnownImageFiles.asked, std::vector<std::string>{"scenes/tree.png"});
    igbgen::releaseReadDirectory(read);
  }
}

TEST_F(ImageInfoTest, TheResolverYieldsTheLoadedImage) {
  gKnownImageFiles.present = {"tree.png"};
  igImageRefResolver* resolver = igImageRefResolver::instantiateFromPool(nullptr);
  resolver->_filename = igPooledString("missing.png");
  EXPECT_FALSE(resolver->resolve());
  EXPECT_EQ(resolver->_resolvedObject, nullptr);
  resolver->_filename = igPooledString("tree.png");
  ASSERT_TRUE(resolver->resolve());
  ASSERT_NE(resolver->_resolvedObject, nullptr);
  auto* image = static_cast<igImage*>(resolver->_resolvedObject);
  EXPECT_STREQ(image->_pNameString.getString(), "tree.png");
  // The resolver holds the only count.
  EXPECT_EQ(image->getRefCount(), 1);
  resolver->release();
}

TEST_F(ImageInfoTest, AnExternalImageEntryLoadsItsNameThenWithinTheBasePath) {
  igExternalImageEntry* entry = igExternalImageEntry::instantiateFromPool(nullptr);
  EXPECT_STREQ(entry->_directoryName.getString(), igResource::kImageDirectoryName);

  struct Case {
    const char* name;
    const char* folder;
    std::vector<std::string> asked;
    const char* loaded;
  } cases[] = {
      {"tree.png", "scenes", {"tree.png", "scenes/tree.png"}, "scenes/tree.png"},
      {"rock.png", "scenes", {"rock.png"}, "rock.png"},
      {"missing.png", "scenes", {"missing.png", "scenes/missing.png"}, nullptr},
      {"missing.png", "", {"missing.png"}, nullptr},
      {"../secret.png", "scenes", {}, nullptr},
  };
  gKnownImageFiles.present = {"scenes/tree.png", "rock.png", "secret.png", "scenes/../secret.png"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gKnownImageFiles.asked.clear();
    entry->setRef(nullptr);
    entry->_entryName = igPooledString(c.name);
    entry->_externalFilePath = igPooledString(c.folder);
    EXPECT_EQ(entry->loadExternal(nullptr), c.loaded ? 1 : 0);
    EXPECT_EQ(gKnownImageFiles.asked, c.asked);
    if (c.loaded) {
      ASSERT_NE(entry->_ref, nullptr);
      EXPECT_STREQ(static_cast<igImage*>(entry->_ref)->_pNameString.getString(), c.loaded);
    } else {
      EXPECT_EQ(entry->_ref, nullptr);
    }
  }
  entry->release();

  // Read from a file, the entry takes the file's folder.
  entry = igExternalImageEntry::instantiateFromPool(nullptr);
  entry->_entryName = igPooledString("tree.png");
  igIGBFile* scene = fileIn("scenes");
  EXPECT_EQ(entry->allocateRef(scene), 0);
  ASSERT_NE(entry->_ref, nullptr);
  EXPECT_STREQ(static_cast<igImage*>(entry->_ref)->_pNameString.getString(), "scenes/tree.png");
  entry->release();
  scene->release();
}

}  // namespace
}  // namespace Gap::Gfx
