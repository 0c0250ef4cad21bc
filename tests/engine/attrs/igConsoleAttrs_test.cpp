// The attributes that act only on the console context: mip-map slope and
// bias, and the culling volume lists. On another context they do nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igMipMapAttrs.h"
#include "engine/attrs/igVolumeListAttr.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igVolumeLists.h"
#include "engine/utils/igStacks.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {

// Logs how many volume lists are pushed when it is applied, as a draw would
// see them.
class VolumeDepthTestAttr : public igVisualAttribute {
  IG_DECLARE_META(VolumeDepthTestAttr)

 public:
  void apply(Gfx::igVisualContext* context) override {
    // The cast is unchecked, so this attribute may only be applied to a PSP context.
    auto* psp = static_cast<Gfx::igPSPVisualContext*>(context);
    seen().push_back("draw at depth " + std::to_string(psp->_volumePopAddrStack->_count));
  }
  void capture(Gfx::igVisualContext*) override {}
  // One log shared by the instances, in the order they are applied. It lives as long as the
  // process, so a test clears it before the apply it measures.
  static std::vector<std::string>& seen() {
    static std::vector<std::string> log;
    return log;
  }
};
IG_DEFINE_META(VolumeDepthTestAttr, igVisualAttribute, .libraryGuard = &igAttrsLibraryGuard)

namespace {

// Creates the PSP context once the classes are registered, then sets up the command shadow from
// which the mip-map test reads arguments back. The destructor releases the context at the end of
// the test, after the test's own releases.
struct ConsoleFixture {
  Gfx::igPSPVisualContext* context;

  ConsoleFixture() {
    startAttrsCore();
    context =
        static_cast<Gfx::igPSPVisualContext*>(Core::igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta()));
    Gfx::initializeCommandShadow();
  }
  ~ConsoleFixture() { context->release(); }
  int depth() const { return context->_volumePopAddrStack->_count; }
};

Math::igVolumeList* newVolumeList() { return Math::igVolumeList::instantiateFromPool(nullptr); }

// The attribute gets its own reference to the list, because a direct field write counts nothing.
// The caller keeps its reference and releases it separately. A null list is allowed, as for a pop.
igVolumeListAttr* newVolumeAttr(IG_VOLUME_LIST_ATTR_TYPE type, Math::igVolumeList* list) {
  igVolumeListAttr* attr = igVolumeListAttr::instantiateFromPool(nullptr);
  attr->_type = type;
  Core::igObject::addRefIfSet(list);
  attr->_volumeList = list;
  return attr;
}

TEST(igConsoleAttrsTest, MipMapSetsTheBiasAndSlopeAndReadsThemBack) {
  ConsoleFixture f;
  igMipMapAttr* mip = igMipMapAttr::instantiateFromPool(nullptr);
  // A non-zero bias beforehand, so that the 0 read back below must come from the apply.
  f.context->setMipmapOffset(2.0f);
  mip->apply(f.context);
  EXPECT_EQ((Gfx::commandArgument(0xC8) >> 16) & 0xFF, 0u) << "default bias 0";
  EXPECT_EQ(Gfx::commandArgument(0xD0), Gfx::geFloat24(-4.0f)) << "default slope -4";

  mip->_k = 0.5f;
  mip->_offset = -1.0f;
  mip->apply(f.context);
  // The bias sits in bits 16 to 23 as a signed byte of sixteenths: -1.0 times 16 is -16, which is
  // 0xF0 in two's complement.
  EXPECT_EQ((Gfx::commandArgument(0xC8) >> 16) & 0xFF, 0xF0u) << "-16 sixteenths";
  igMipMapAttr* captured = igMipMapAttr::instantiateFromPool(nullptr);
  captured->capture(f.context);
  EXPECT_TRUE(captured->isAlikeShallow(mip));

  // Record: the slope, then the bias, aligned to 4; replay sets both.
  CompiledRecord stream = compileAttribute(mip, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT);
  // Three bytes before the opcode, the opcode, two floats of 4 bytes and the end record: 3 + 1 + 8
  // + 1 = 13.
  ASSERT_EQ(stream.bytes.size(), 13u);
  EXPECT_EQ(stream.bytes[3], kDLOpMipMap);
  float slope, bias;
  std::memcpy(&slope, &stream.bytes[4], 4);
  std::memcpy(&bias, &stream.bytes[8], 4);
  EXPECT_EQ(slope, 0.5f);
  EXPECT_EQ(bias, -1.0f);
  // Both are zeroed so that the values checked after the replay can only come from the record.
  f.context->setMipmapOffset(0.0f);
  f.context->setMipmapSlope(0.0f);
  igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                      f.context);
  EXPECT_EQ(f.context->_mipmapSlope, 0.5f);
  EXPECT_EQ(f.context->_mipmapOffset, -1.0f);

  // Another context: nothing applied, nothing captured.
  Gfx::RecordingVisualContext* other = newRecordingContext();
  Gfx::RecordingVisualContext::clearAll();
  mip->apply(other);
  // 9 is neither the default slope nor the 0.5 captured earlier, so finding it unchanged shows
  // that capture wrote nothing.
  captured->_k = 9.0f;
  captured->capture(other);
  EXPECT_TRUE(Gfx::RecordingVisualContext::log().empty());
  EXPECT_EQ(captured->_k, 9.0f);
  other->release();
  captured->release();
  mip->release();
}

TEST(igConsoleAttrsTest, VolumeListsPushPopAndSetByType) {
  ConsoleFixture f;
  Math::igVolumeList* list = newVolumeList();
  igVolumeListAttr* set = igVolumeListAttr::instantiateFromPool(nullptr);
  EXPECT_EQ(set->_type, IG_VOLUME_LIST_ATTR_SET);
  set->_volumeList = list;
  // Pays for the reference stored on the line above, which the attribute gives up when it is
  // released.
  list->addRef();
  set->apply(f.context);
  EXPECT_EQ(f.context->_volumeList, list);

  // Capture takes the current list, counted; none gives null.
  igVolumeListAttr* captured = igVolumeListAttr::instantiateFromPool(nullptr);
  const int before = list->getRefCount();
  captured->capture(f.context);
  EXPECT_EQ(captured->_volumeList, list);
  EXPECT_EQ(list->getRefCount(), before + 1);
  // The context drops its reference here, and the next capture replaces the attribute's with null.
  // From `before` + 1 the count thus falls by two, to `before` - 1.
  f.context->setVolumeList(nullptr);
  captured->capture(f.context);
  EXPECT_EQ(captured->_volumeList, nullptr);
  EXPECT_EQ(list->getRefCount(), before - 1);

  igVolumeListAttr* push = newVolumeAttr(IG_VOLUME_LIST_ATTR_PUSH, list);
  igVolumeListAttr* pop = newVolumeAttr(IG_VOLUME_LIST_ATTR_POP, nullptr);
  igVolumeListAttr* other = newVolumeAttr(static_cast<IG_VOLUME_LIST_ATTR_TYPE>(3), list);
  push->apply(f.context);
  EXPECT_EQ(f.depth(), 1);
  other->apply(f.context);
  EXPECT_EQ(f.depth(), 1) << "type 3 does nothing";
  // The current list was set to null earlier and stays so: the push raised the depth without
  // making its list the current one.
  EXPECT_EQ(f.context->_volumeList, nullptr);
  pop->apply(f.context);
  EXPECT_EQ(f.depth(), 0);

  // Not the console context: nothing.
  Gfx::RecordingVisualContext* recording = newRecordingContext();
  Gfx::RecordingVisualContext::clearAll();
  push->apply(recording);
  set->apply(recording);
  // A counted list is put in first so that the null afterwards is a visible change. Unlike the
  // mip-map attribute, which keeps its fields on another context, this one clears its list.
  captured->_volumeList = list;
  list->addRef();
  captured->capture(recording);
  EXPECT_EQ(captured->_volumeList, nullptr);
  EXPECT_TRUE(Gfx::RecordingVisualContext::log().empty());
  recording->release();

  for (igVolumeListAttr* a : {set, captured, push, pop, other}) a->release();
  list->release();
}

TEST(igConsoleAttrsTest, VolumeListsStayInEveryCompiledListAndReplayInOrder) {
  ConsoleFixture f;
  Math::igVolumeList* list = newVolumeList();
  igVolumeListAttr* push = newVolumeAttr(IG_VOLUME_LIST_ATTR_PUSH, list);
  for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
    SCOPED_TRACE(mode);
    CompiledRecord stream = compileAttribute(push, mode);
    EXPECT_TRUE(stream.handled);
    EXPECT_TRUE(stream.pointerRecorded);
    // Padded so the address starts on a multiple of 4.
    ASSERT_EQ(stream.bytes.size(), 9u);
    EXPECT_EQ(stream.bytes[3], kDLOpPointer);
    uint32_t address;
    std::memcpy(&address, &stream.bytes[4], sizeof address);
    // Compared as 32 bits, the width of the address in the record. The record refers to the
    // attribute itself, so the attribute must outlive the stream.
    EXPECT_EQ(address, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(push)));
  }

  // Push, two draws, pop, compiled in ATTRIBUTE mode.
  igVolumeListAttr* pop = newVolumeAttr(IG_VOLUME_LIST_ATTR_POP, nullptr);
  auto* first = VolumeDepthTestAttr::instantiateFromPool(nullptr);
  auto* second = VolumeDepthTestAttr::instantiateFromPool(nullptr);
  igDisplayListAttr* display = igDisplayListAttr::instantiateFromPool(nullptr);
  // appendArray takes a pointer to the first element, so each attribute is added as an array of
  // one. The order here is the order of replay.
  for (igAttr* a : std::initializer_list<igAttr*>{push, first, second, pop}) display->_contents->appendArray(1, &a);
  display->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
  display->configure(f.context);
  ASSERT_EQ(display->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
  EXPECT_EQ(display->_contents->getCount(), 4) << "every one stays behind a pointer record";
  VolumeDepthTestAttr::seen().clear();
  display->apply(f.context);
  // Both draws see depth 1 only if the push is replayed before them and the pop after them. A pop
  // replayed too early would show a 0 here, and a lost one would leave the final depth at 1.
  EXPECT_EQ(VolumeDepthTestAttr::seen(), (std::vector<std::string>{"draw at depth 1", "draw at depth 1"}));
  EXPECT_EQ(f.depth(), 0);

  // The list goes before the attributes whose addresses its stream holds.
  display->release();
  for (igAttr* a : std::initializer_list<igAttr*>{push, first, second, pop}) a->release();
  list->release();
}

// Needs the registered classes but no context, as only the element type that the list reports is
// checked.
TEST(igConsoleAttrsTest, TheVolumeListAttrListHoldsVolumeListAttrs) {
  startAttrsCore();
  igVolumeListAttrList* attrs = igVolumeListAttrList::instantiateFromPool(nullptr);
  EXPECT_EQ(attrs->getElementMeta(), igVolumeListAttr::getClassMeta());
  attrs->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
