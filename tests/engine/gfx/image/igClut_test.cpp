// Palettes: entries, copies, alpha scaling and ".act" files.
#include "engine/gfx/image/igClut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/gfx/psp/igPSPClut.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Core;
using namespace Gap::Gfx;

// Serves files from memory while a test runs, by pointing the proxy of igFile at igMemoryFile. The
// proxy belongs to the class and not to a test, so it is saved first and put back afterwards.
class ClutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igMemoryFile::registerClass();
    proxy_ = igFile::getClassMeta()->_abstractProxy;
    igFile::getClassMeta()->_abstractProxy = &igProxyTo<igMemoryFile>;
  }
  void TearDown() override {
    // Names go before the members of the fixture are destroyed, so no registered name outlives the
    // bytes in files_.
    for (const std::string& name : names_) igMemoryFile::unregisterMemoryFile(name.c_str());
    igFile::getClassMeta()->_abstractProxy = proxy_;
  }

  static igSmartPointer<igClut> newClut() {
    igSmartPointer<igClut> clut;
    // Asking igClut for an instance yields the platform's igPSPClut, which the tests reach by a
    // cast when they need its own fields.
    clut.adopt(igClut::instantiateFromPool(nullptr));
    return clut;
  }
  void addFile(const std::string& name, std::vector<unsigned char> bytes) {
    // The registered pointer is into files_, which keeps the bytes until after TearDown. Later
    // additions may move the inner vectors, but a moved vector keeps its heap buffer, so earlier
    // pointers stay valid.
    files_.push_back(std::move(bytes));
    names_.push_back(name);
    igMemoryFile::registerMemoryFile(name.c_str(), files_.back().data(),
                                     static_cast<unsigned int>(files_.back().size()));
  }
  // An RGBA_8888_32 palette with the given alphas (colours 1, 2, 3).
  static igSmartPointer<igClut> alphaClut(const std::vector<unsigned char>& alphas,
                                          IG_GFX_TEXTURE_FORMAT format = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32) {
    std::vector<unsigned char> entries;
    for (unsigned char a : alphas) entries.insert(entries.end(), {1, 2, 3, a});
    igSmartPointer<igClut> clut = newClut();
    // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT.
    EXPECT_TRUE(clut->setPalette(format, static_cast<unsigned int>(alphas.size()), entries.data()));
    return clut;
  }
  static std::vector<unsigned char> alphas(igClut* clut) {
    std::vector<unsigned char> result;
    // Alpha is the fourth byte of an entry, so this fits only palettes with 4-byte entries and a
    // data block.
    for (unsigned int i = 0; i < clut->_numEntries; ++i) result.push_back(clut->_pData[4 * i + 3]);
    return result;
  }

  Core::igAbstractProxy proxy_ = nullptr;
  std::vector<std::vector<unsigned char>> files_;
  std::vector<std::string> names_;
};

TEST_F(ClutTest, ANewPaletteIsAnEmptyPlatformPalette) {
  igSmartPointer<igClut> clut = newClut();
  ASSERT_NE(clut.get(), nullptr);
  // ASSERT, because the cast to igPSPClut further down is valid only for that class.
  ASSERT_EQ(clut->getMeta(), igPSPClut::getClassMeta());
  EXPECT_EQ(clut->_fmt, IG_GFX_TEXTURE_FORMAT_INVALID);
  EXPECT_EQ(clut->_numEntries, 0u);
  // -1 marks a size not yet set. It differs from the -2 that getEntrySize gives for a format
  // without an entry size.
  EXPECT_EQ(clut->_stride, -1);
  EXPECT_EQ(clut->_clutSize, -1);
  EXPECT_EQ(clut->_pData, nullptr);
  EXPECT_TRUE(clut->_clutDirty);
  EXPECT_FALSE(clut->_isAlphaScaled);
  auto* psp = static_cast<igPSPClut*>(clut.get());
  EXPECT_EQ(psp->_mask, 255);
  EXPECT_EQ(psp->_shift, 0);
  EXPECT_EQ(igPSPClut::getClassMeta()->_writeProxy(), igClut::getClassMeta());
}

TEST_F(ClutTest, PaletteBlocksReadFromFilesTakeTheClutDataAlignment) {
  // No palette is created in this test, so the class is registered by hand before its field is
  // looked up.
  igClut::registerClass();
  auto* field = static_cast<igMemoryRefMetaField*>(igClut::getClassMeta()->getMetaFieldByName("_pData"));
  ASSERT_NE(field, nullptr);
  // A negative type would index before the start of the lists below.
  ASSERT_GE(field->_alignmentType, 0);
  igResource* resource = igResource::getInstance();
  // The alignment type is an index into two parallel lists: the same position holds the name in
  // one and the byte count in the other.
  EXPECT_STREQ(resource->_alignmentStrings->getString(field->_alignmentType)->getText(), "ClutData");
  EXPECT_EQ(static_cast<int*>(resource->_alignmentValues->getData())[field->_alignmentType], 16);
}

TEST_F(ClutTest, MaskAndShiftMarkThePaletteChanged) {
  igSmartPointer<igClut> clut = newClut();
  // A new palette begins dirty, so the flag is cleared before each setter; otherwise the checks
  // would pass without the setter doing anything.
  clut->_clutDirty = false;
  clut->setMask(0x0F);
  EXPECT_TRUE(clut->_clutDirty);
  clut->_clutDirty = false;
  clut->setShift(4);
  EXPECT_TRUE(clut->_clutDirty);
  auto* psp = static_cast<igPSPClut*>(clut.get());
  EXPECT_EQ(psp->_mask, 0x0F);
  EXPECT_EQ(psp->_shift, 4);
}

TEST_F(ClutTest, EntrySizesFollowTheFormat) {
  struct Case {
    IG_GFX_TEXTURE_FORMAT format;
    int stride;
  };
  // Entries take whole bytes, so the 4-bit X_4 still has a stride of 1. Z_8 has eight bits as
  // well, yet it is no palette format and gets -2 like the compressed one.
  const Case cases[] = {
      {IG_GFX_TEXTURE_FORMAT_L_8, 1},          {IG_GFX_TEXTURE_FORMAT_A_8, 1},
      {IG_GFX_TEXTURE_FORMAT_LA_44_8, 1},      {IG_GFX_TEXTURE_FORMAT_RGB_332_8, 1},
      {IG_GFX_TEXTURE_FORMAT_RGBA_2222_8, 1},  {IG_GFX_TEXTURE_FORMAT_X_8, 1},
      {IG_GFX_TEXTURE_FORMAT_X_4, 1},          {IG_GFX_TEXTURE_FORMAT_LA_88_16, 2},
      {IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, 2}, {IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, 2},
      {IG_GFX_TEXTURE_FORMAT_RGB_565_16, 2},   {IG_GFX_TEXTURE_FORMAT_RGB_888_24, 3},
      {IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 4}, {IG_GFX_TEXTURE_FORMAT_Z_8, -2},
      {IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, -2},   {IG_GFX_TEXTURE_FORMAT_INVALID, -2},
  };
  for (const Case& c : cases) {
    int size = 0;
    int stride = 0;
    igClut::getEntrySize(c.format, 10, &size, &stride);
    EXPECT_EQ(stride, c.stride) << static_cast<int>(c.format);
    // For ten entries RGB_888_24 gives 30 bytes. Without a stride the size is -2 too, and not ten
    // times -2.
    EXPECT_EQ(size, c.stride > 0 ? 10 * c.stride : -2) << static_cast<int>(c.format);
  }
}

TEST_F(ClutTest, SetPaletteMakesZeroEntriesWithoutData) {
  igSmartPointer<igClut> clut = newClut();
  // 16 entries of 2 bytes make the 32 bytes checked below. A null source asks for zeroed entries.
  ASSERT_TRUE(clut->configure(IG_GFX_TEXTURE_FORMAT_RGB_565_16, 16, nullptr));
  EXPECT_EQ(clut->_clutSize, 32);
  EXPECT_EQ(clut->_stride, 2);
  EXPECT_EQ(clut->_numEntries, 16u);
  EXPECT_EQ(clut->_fmt, IG_GFX_TEXTURE_FORMAT_RGB_565_16);
  ASSERT_NE(clut->_pData, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(clut->_pData[i], 0) << i;
}

TEST_F(ClutTest, SetPaletteWithItsOwnEntriesOnlyResizes) {
  igSmartPointer<igClut> clut = alphaClut({10, 20});
  unsigned char* before = clut->_pData;
  // The source is the palette's own block, so its bytes have to survive the resize: 8 bytes grow
  // to 12, the first two entries stay and the third is zero.
  ASSERT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, 3, before));
  EXPECT_EQ(clut->_numEntries, 3u);
  EXPECT_EQ(clut->_clutSize, 12);
  EXPECT_EQ(alphas(clut.get()), (std::vector<unsigned char>{10, 20, 0}));

  // Its own entries read as another format hold only their own bytes.
  ASSERT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_L_8, 20, clut->_pData));
  EXPECT_EQ(clut->_clutSize, 20);
  EXPECT_EQ(clut->_pData[3], 10);
  EXPECT_EQ(clut->_pData[12], 0);
}

TEST_F(ClutTest, SetPaletteRefusesAFormatWithoutAnEntrySize) {
  igSmartPointer<igClut> clut = alphaClut({7});
  // The format is judged before anything is stored, so the old palette stays whole through both
  // refusals.
  EXPECT_FALSE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_Z_8, 4, nullptr));
  EXPECT_FALSE(clut->configure(IG_GFX_TEXTURE_FORMAT_DDS, 4, nullptr));
  EXPECT_EQ(clut->_fmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32) << "unchanged";
  EXPECT_EQ(clut->_numEntries, 1u);
  EXPECT_EQ(clut->_clutSize, 4);
  EXPECT_EQ(alphas(clut.get()), std::vector<unsigned char>{7});
}

TEST_F(ClutTest, CopiesTakeTheDescriptionAndDeepCopiesTheEntries) {
  igSmartPointer<igClut> source = alphaClut({1, 255});
  source->_isAlphaScaled = true;
  source->_clutDirty = false;
  igSmartPointer<igClut> copy = alphaClut({9, 9, 9});
  // A shallow copy drops the three entries held before and takes only the description. It ends
  // with a count of 2 and no data, so a reader has to check the pointer and not just the count.
  ASSERT_TRUE(copy->copy(source.get(), false));
  EXPECT_EQ(copy->_pData, nullptr);
  EXPECT_EQ(copy->_numEntries, 2u);
  EXPECT_EQ(copy->_clutSize, 8);
  EXPECT_TRUE(copy->_isAlphaScaled);
  // The source was marked clean above, so a true flag here can only be the copy's own.
  EXPECT_TRUE(copy->_clutDirty) << "not copied";
  ASSERT_TRUE(copy->copy(source.get(), true));
  ASSERT_NE(copy->_pData, nullptr);
  EXPECT_NE(copy->_pData, source->_pData);
  EXPECT_EQ(std::memcmp(copy->_pData, source->_pData, 8), 0);
  unsigned char* held = copy->_pData;
  // Copying a palette onto itself must keep its block; releasing the old data first would destroy
  // the source.
  ASSERT_TRUE(copy->copy(copy.get(), true));
  EXPECT_EQ(copy->_pData, held);
}

TEST_F(ClutTest, ResolvingDropsEntriesTheBlockDoesNotHold) {
  igSmartPointer<igClut> clut = alphaClut({1, 2});
  clut->userResolve();
  EXPECT_EQ(clut->_numEntries, 2u) << "a whole palette stays";
  ASSERT_NE(clut->_pData, nullptr);
  // Two entries fill 8 bytes, so a recorded size of 4096 claims more than the block holds. The
  // palette is then emptied whole and not cut to the part that exists.
  clut->_clutSize = 4096;
  clut->userResolve();
  EXPECT_EQ(clut->_pData, nullptr);
  EXPECT_EQ(clut->_numEntries, 0u);
  EXPECT_EQ(clut->_clutSize, 0);
}

TEST_F(ClutTest, AlphaScalingHalvesAndRestores) {
  igSmartPointer<igClut> clut = alphaClut({0, 1, 2, 254, 255});
  // Halving rounds up: (255 + 1) / 2 is 128 and (1 + 1) / 2 is 1, so only a zero alpha becomes
  // zero.
  ASSERT_TRUE(clut->scaleAlpha());
  EXPECT_EQ(alphas(clut.get()), (std::vector<unsigned char>{0, 1, 1, 127, 128}));
  // _isAlphaScaled guards the second call, which still answers true but changes nothing.
  ASSERT_TRUE(clut->scaleAlpha());
  EXPECT_EQ(alphas(clut.get()), (std::vector<unsigned char>{0, 1, 1, 127, 128})) << "halved once";
  EXPECT_TRUE(clut->_isAlphaScaled);

  igSmartPointer<igClut> scaled = alphaClut({0, 1, 127, 128, 255});
  scaled->_isAlphaScaled = true;
  // Restoring is not exact: 255 halves to 128, which comes back as 254, and 1 halves to 1, which
  // comes back as 2.
  ASSERT_TRUE(scaled->unscaleAlpha());
  EXPECT_EQ(alphas(scaled.get()), (std::vector<unsigned char>{0, 2, 254, 254, 0}));
  EXPECT_FALSE(scaled->_isAlphaScaled);
  ASSERT_TRUE(scaled->unscaleAlpha());
  EXPECT_EQ(alphas(scaled.get()), (std::vector<unsigned char>{0, 2, 254, 254, 0})) << "restored once";
}

TEST_F(ClutTest, AlphaScalingOfAnotherFormatAnswersFalseButCounts) {
  igSmartPointer<igClut> clut = newClut();
  const unsigned char rgb[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(clut->setPalette(IG_GFX_TEXTURE_FORMAT_RGB_888_24, 2, rgb));
  // 3-byte entries have no alpha to scale. The flag follows the call all the same, so a false
  // result does not mean the state is unchanged.
  EXPECT_FALSE(clut->scaleAlpha());
  EXPECT_TRUE(clut->_isAlphaScaled);
  EXPECT_EQ(std::memcmp(clut->_pData, rgb, 6), 0);
  EXPECT_FALSE(clut->unscaleAlpha());
  EXPECT_FALSE(clut->_isAlphaScaled);
}

TEST_F(ClutTest, ActFilesLoadOnlyUnderTheirTwoSpellings) {
  // 256 entries of three bytes, with no alpha in the file.
  std::vector<unsigned char> bytes(768);
  for (int i = 0; i < 768; ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  addFile("a.act", bytes);
  addFile("a.ACT", bytes);
  // The refused spellings are registered too, so their failure comes from the name and not from a
  // missing file.
  addFile("a.Act", bytes);
  addFile("a.act.png", bytes);
  struct Case {
    const char* name;
    bool loads;
  };
  for (const Case& c :
       {Case{"a.act", true}, Case{"a.ACT", true}, Case{"a.Act", false}, Case{"a.act.png", false}, Case{"act", false}}) {
    igSmartPointer<igClut> clut = newClut();
    EXPECT_EQ(clut->load(c.name), c.loads) << c.name;
  }
  igSmartPointer<igClut> clut = newClut();
  ASSERT_TRUE(clut->load("a.act"));
  EXPECT_EQ(clut->_fmt, IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  EXPECT_EQ(clut->_numEntries, 256u);
  EXPECT_EQ(clut->_stride, 4);
  EXPECT_EQ(clut->_clutSize, 1024);
  // Each 3-byte file entry widens to 4 bytes with an alpha of 255: entry 2 is read from bytes 6 to
  // 8 and stored at 8 to 11.
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(clut->_pData[4 * i + 0], bytes[3 * i + 0]) << i;
    ASSERT_EQ(clut->_pData[4 * i + 1], bytes[3 * i + 1]) << i;
    ASSERT_EQ(clut->_pData[4 * i + 2], bytes[3 * i + 2]) << i;
    ASSERT_EQ(clut->_pData[4 * i + 3], 255) << i;
  }
}

TEST_F(ClutTest, AShortActFileLeavesTheMissingEntriesBlack) {
  addFile("short.act", {10, 20, 30, 40});
  igSmartPointer<igClut> clut = newClut();
  ASSERT_TRUE(clut->load("short.act"));
  EXPECT_EQ(clut->_numEntries, 256u);
  // Four bytes fill the first entry and only the red of the second. The missing channels are 0,
  // while alpha is 255 as in a full file.
  const unsigned char first[8] = {10, 20, 30, 255, 40, 0, 0, 255};
  EXPECT_EQ(std::memcmp(clut->_pData, first, 8), 0);
  for (int i = 2; i < 256; ++i) {
    ASSERT_EQ(clut->_pData[4 * i], 0) << i;
    ASSERT_EQ(clut->_pData[4 * i + 2], 0) << i;
  }
}

TEST_F(ClutTest, AFailedLoadLeavesAnEmptyPalette) {
  igSmartPointer<igClut> clut = alphaClut({1, 2, 3});
  // The name is accepted, so the old palette is already gone when the file turns out to be
  // missing. A caller who needs the old entries has to keep a copy.
  EXPECT_FALSE(clut->load("missing.act"));
  EXPECT_EQ(clut->_pData, nullptr);
  EXPECT_EQ(clut->_numEntries, 0u);
  EXPECT_EQ(clut->_clutSize, 0);

  igSmartPointer<igClut> kept = alphaClut({1, 2, 3});
  EXPECT_FALSE(kept->load("palette.pal"));
  EXPECT_EQ(kept->_numEntries, 3u) << "a foreign name is refused before anything changes";
}

}  // namespace
