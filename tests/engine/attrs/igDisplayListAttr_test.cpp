/*
 * Checks how a display list attribute turns its contents into a byte stream or a render list, and
 * what applying, copying, saving and loading it then does. Three small attribute classes stand for
 * the possible outcomes of recording: bytes in the stream, the default record, and failure. A
 * fixture fills a list with them, configure() compiles it according to _compileState, and the
 * tests compare the stream, the remaining contents and the calls logged by a recording context.
 * The contents array and the source list must agree throughout, since the source list is what
 * keeps the attributes alive.
 */
#include "engine/attrs/igDisplayListAttr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/gfx/context/RecordingVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Attrs::testing {

// Test attributes: one with an inline record (fog state on, counted as a
// material record), one with the default record, one that cannot be recorded.
class DLInlineTestAttr : public igVisualAttribute {
  IG_DECLARE_META(DLInlineTestAttr)

 public:
  // Fog state marks this class in the logs and lighting state marks the pointer class, so a log
  // shows which of the two took effect.
  void apply(Gfx::igVisualContext* context) override { context->setFogState(true); }
  void capture(Gfx::igVisualContext*) override {}
  bool recordToDisplayList(igDisplayListWriter* w) override {
    // The opcode goes out first; the operand is staged in _stagedUByte, and _layout tells
    // writePayload() which record's payload to emit. The result is the two bytes {kDLOpFogState,
    // 1}.
    w->putByte(kDLOpFogState);
    w->_stagedUByte = 1;
    w->_layout = kDLOpFogState;
    // Statistics are optional, so the pointer is tested first. Slot 1 is the material counter that
    // the ATTRIBUTE test reads back from _statisticArray.
    if (w->_statistics) ++w->_statistics[1];
    return w->writePayload();
  }
};
IG_DEFINE_META(DLInlineTestAttr, igVisualAttribute, .libraryGuard = &igAttrsLibraryGuard)

class DLPointerTestAttr : public igVisualAttribute {
  IG_DECLARE_META(DLPointerTestAttr)

 public:
  // Without an override of recordToDisplayList this class gets the default record: its address in
  // ATTRIBUTE mode, nothing in VISUALCONTEXT mode.
  void apply(Gfx::igVisualContext* context) override { context->setLightingState(true); }
  void capture(Gfx::igVisualContext*) override {}
};
IG_DEFINE_META(DLPointerTestAttr, igVisualAttribute, .libraryGuard = &igAttrsLibraryGuard)

class DLFailingTestAttr : public igVisualAttribute {
  IG_DECLARE_META(DLFailingTestAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // Returning false makes the whole compile fail, not just this attribute's record.
  bool recordToDisplayList(igDisplayListWriter*) override { return false; }
};
IG_DEFINE_META(DLFailingTestAttr, igVisualAttribute, .libraryGuard = &igAttrsLibraryGuard)

namespace {

using Bytes = std::vector<uint8_t>;
using Log = std::vector<std::string>;
using Core::igObject;
using Gfx::RecordingVisualContext;

// A started library, a recording context, the three test attributes and a
// display list whose contents are taken from a counted source list.
struct DisplayListFixture {
  RecordingVisualContext* context = nullptr;
  DLInlineTestAttr* inlined = nullptr;
  DLPointerTestAttr* pointed = nullptr;
  DLFailingTestAttr* failing = nullptr;
  igDisplayListAttr* list = nullptr;
  igAttrList* source = nullptr;

  DisplayListFixture() {
    // The core is started and the graphics and attribute classes registered before the first
    // instance is created, since creation goes through the meta objects.
    Math::testing::igStartMathTestCore();
    Gfx::igRegisterGfxLibraries();
    igRegisterAttrsClasses();
    context = static_cast<RecordingVisualContext*>(
        Core::igMetaObject::createInstance(RecordingVisualContext::getClassMeta()));
    context->addRef();
    inlined = DLInlineTestAttr::instantiateFromPool(nullptr);
    pointed = DLPointerTestAttr::instantiateFromPool(nullptr);
    failing = DLFailingTestAttr::instantiateFromPool(nullptr);
    list = igDisplayListAttr::instantiateFromPool(nullptr);
    source = igAttrList::instantiateFromPool(nullptr);
    // The list takes over the fixture's reference to the source list, which is why the destructor
    // does not release source.
    list->_sourceAttr = source;
  }
  ~DisplayListFixture() {
    // A test that releases the list early has to put a new one in its place, or this call would go
    // through a null pointer.
    list->release();
    inlined->release();
    pointed->release();
    failing->release();
    context->release();
  }
  void add(igAttr* attr) {
    // Both containers get the attribute: the contents array is what gets compiled and applied,
    // while the source list holds the counted reference.
    list->_contents->appendArray(1, &attr);
    source->append(attr);
  }
  // Copies up to and including the first zero byte, which is the end opcode; a list without a
  // stream gives an empty result.
  Bytes stream() const {
    Bytes bytes;
    for (const char* p = list->_attributeArray; p; ++p) {
      bytes.push_back(static_cast<uint8_t>(*p));
      if (*p == 0) break;
    }
    return bytes;
  }
  std::vector<igObject*> contents() const {
    std::vector<igObject*> out;
    for (int i = 0; i < list->_contents->getCount(); ++i) out.push_back(list->_contents->get(i));
    return out;
  }
  // Clearing first limits the returned log to the calls of this one apply.
  Log applyLog() {
    RecordingVisualContext::clearAll();
    list->apply(context);
    return RecordingVisualContext::log();
  }
};

// Gives the low 32 bits with the lowest byte first, as a pointer record stores them: 0x08801234
// becomes 34 12 80 08.
Bytes addressBytes(const void* p) {
  const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
  return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
          static_cast<uint8_t>(word >> 24)};
}

// The counters are shared by all lists and keep running from test to test, so callers compare the
// difference across one apply.
int64_t stat(int id) { return *igAttr::statisticCounter(id); }

TEST(igDisplayListAttrTest, CompilesByModeKeepingOnlyAttributesTheStreamPointsTo) {
  {
    SCOPED_TRACE("ATTRIBUTE");
    DisplayListFixture f;
    f.add(f.inlined);
    f.add(f.pointed);
    f.list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
    RecordingVisualContext::clearAll();
    // Clipping is switched on beforehand so that a configure() which left it off would be noticed.
    f.context->setClippingState(true);
    f.list->configure(f.context);
    EXPECT_TRUE(f.context->getClippingState()) << "clipping restored after configuring";
    // The padding byte puts the address on a four-byte boundary: the fog record fills offsets 0
    // and 1, padding 2, the pointer opcode 3, the address 4 to 7 and the end opcode 8.
    Bytes expected = {kDLOpFogState, 1, kDLOpPadding, kDLOpPointer};
    for (uint8_t b : addressBytes(f.pointed)) expected.push_back(b);
    expected.push_back(kDLOpEnd);
    EXPECT_EQ(f.stream(), expected);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(f.list->_attributeArray) % 16, 0u);
    // Both attributes count, including the inline one that no longer appears in the contents.
    EXPECT_EQ(f.list->_attributeCount, 2);
    EXPECT_EQ(f.contents(), std::vector<igObject*>{f.pointed});
    ASSERT_EQ(f.source->getCount(), 1);
    EXPECT_EQ(f.source->get(0), f.pointed) << "inline attributes leave the source list too";
    ASSERT_NE(f.list->_statisticArray, nullptr);
    int32_t counts[4];
    // Copied out as four 32-bit counters; slot 1 holds the single material record added by the fog
    // attribute.
    std::memcpy(counts, f.list->_statisticArray, sizeof counts);
    EXPECT_EQ(counts[1], 1);

    const int64_t applications = stat(igAttr::kStatDisplayListApplications);
    const int64_t attributes = stat(igAttr::kStatDisplayListAttributes);
    const int64_t compiled = stat(igAttr::kStatCompiledAttributes);
    const int64_t materials = stat(igAttr::kStatMaterialApplications);
    // The fog call comes from the inline bytes, the lighting call from the attribute that the
    // pointer record leads to.
    EXPECT_EQ(f.applyLog(), (Log{"setFogState(true)", "setLightingState(true)"}));
    // One apply of this compiled list moves the counter by 2, while the uncompiled list in the
    // failed-record test moves it by 1.
    EXPECT_EQ(stat(igAttr::kStatDisplayListApplications) - applications, 2);
    EXPECT_EQ(stat(igAttr::kStatDisplayListAttributes) - attributes, 2);
    EXPECT_EQ(stat(igAttr::kStatCompiledAttributes) - compiled, 2);
    EXPECT_EQ(stat(igAttr::kStatMaterialApplications) - materials, 1);

    // Configuration runs once; released resources leave the stream in use.
    f.list->configure(f.context);
    EXPECT_EQ(f.stream(), expected);
    f.list->releaseResources();
    EXPECT_TRUE(f.contents().empty());
    EXPECT_FALSE(f.list->_configured);
    // The contents are empty by now, so compiling again would give a bare end opcode; the
    // unchanged stream shows that an existing one is kept.
    f.list->configure(f.context);
    EXPECT_EQ(f.stream(), expected);
  }
  {
    SCOPED_TRACE("VISUALCONTEXT");
    DisplayListFixture f;
    f.add(f.inlined);
    f.add(f.pointed);
    f.list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT;
    f.list->configure(f.context);
    // The pointer class has no inline record and this mode stores no addresses, so it adds no
    // bytes, though it still counts in _attributeCount.
    EXPECT_EQ(f.stream(), (Bytes{kDLOpFogState, 1, kDLOpEnd}));
    EXPECT_EQ(f.list->_attributeCount, 2);
    EXPECT_TRUE(f.contents().empty()) << "an attribute left out of the stream leaves the list";
    EXPECT_EQ(f.applyLog(), Log{"setFogState(true)"});
  }
  {
    SCOPED_TRACE("empty");
    DisplayListFixture f;
    f.list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
    f.list->configure(f.context);
    // An empty list still gets a valid stream, so it counts as compiled and replays to nothing.
    EXPECT_EQ(f.stream(), Bytes{kDLOpEnd});
    EXPECT_EQ(f.list->_attributeCount, 0);
  }
}

TEST(igDisplayListAttrTest, AFailedRecordLeavesTheListUncompiledAndWhole) {
  DisplayListFixture f;
  f.add(f.inlined);
  // The failure sits in the middle: the first attribute has already been recorded and must be
  // kept, and the third has not been reached.
  f.add(f.failing);
  f.add(f.pointed);
  f.list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
  f.list->configure(f.context);
  EXPECT_EQ(f.list->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_NONE);
  EXPECT_EQ(f.list->_attributeArray, nullptr);
  EXPECT_EQ(f.list->_statisticArray, nullptr);
  EXPECT_EQ(f.list->_sourceAttr, f.source) << "the source list still counts the contents";
  EXPECT_EQ(f.source->getCount(), 3);
  EXPECT_EQ(f.contents(), (std::vector<igObject*>{f.inlined, f.failing, f.pointed}));
  // The refusal does not depend on the writer, so a null one will do.
  EXPECT_FALSE(f.list->recordToDisplayList(nullptr)) << "a list is never recorded into another";

  const int64_t applications = stat(igAttr::kStatDisplayListApplications);
  const int64_t attributes = stat(igAttr::kStatDisplayListAttributes);
  // Without a stream, apply goes through the contents themselves. The failing attribute logs
  // nothing but still counts, which makes the attribute total 3.
  EXPECT_EQ(f.applyLog(), (Log{"setFogState(true)", "setLightingState(true)"}));
  EXPECT_EQ(stat(igAttr::kStatDisplayListApplications) - applications, 1);
  EXPECT_EQ(stat(igAttr::kStatDisplayListAttributes) - attributes, 3);
  EXPECT_EQ(f.list->findMatrix(1, 0), nullptr);
}

// A deep copy of an uncompiled list lists the copies its own source list
// holds, so it outlives the list it was copied from and leaves no copy
// unowned; an attribute the source list does not hold is shared.
TEST(igDisplayListAttrTest, ADeepCopyListsTheCopiesItsOwnSourceListHolds) {
  DisplayListFixture f;
  f.add(f.inlined);
  f.add(f.pointed);
  igAttr* unheld = f.failing;
  // Added to the contents alone, so the source list holds no reference to it and the fixture keeps
  // it alive.
  f.list->_contents->appendArray(1, &unheld);
  const int inlinedLive = DLInlineTestAttr::getClassMeta()->getInstanceCount(false);
  auto* copy = static_cast<igDisplayListAttr*>(f.list->createCopy(1));
  ASSERT_NE(copy->_sourceAttr, f.source);
  ASSERT_EQ(copy->_sourceAttr->getCount(), 2);
  ASSERT_EQ(copy->_contents->getCount(), 3);
  EXPECT_NE(copy->_contents->get(0), f.inlined);
  // Contents and source list must name the same new object; two separate copies would leave the
  // one in the contents without an owner.
  EXPECT_EQ(copy->_contents->get(0), copy->_sourceAttr->get(0));
  EXPECT_EQ(copy->_contents->get(1), copy->_sourceAttr->get(1));
  EXPECT_EQ(copy->_contents->get(2), f.failing);
  // Exactly one more instance confirms that a single copy was made, and the count after the
  // release shows that the copied list owned it.
  EXPECT_EQ(DLInlineTestAttr::getClassMeta()->getInstanceCount(false), inlinedLive + 1);
  copy->release();
  EXPECT_EQ(DLInlineTestAttr::getClassMeta()->getInstanceCount(false), inlinedLive);
}

// LOWLEVEL replays the stream once into a render list; applications then
// call the list. A list that cannot be created leaves the stream in use.
TEST(igDisplayListAttrTest, LowLevelListsRecordARenderListOnce) {
  {
    SCOPED_TRACE("render list made");
    DisplayListFixture f;
    f.add(f.inlined);
    f.add(f.pointed);
    f.list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL;
    RecordingVisualContext::clearAll();
    RecordingVisualContext::values()[""] = {7};
    f.list->configure(f.context);
    const Log& log = RecordingVisualContext::log();
    // Configuring may log other calls first, so just the last four are compared; the range needs a
    // log of at least that length.
    const Log tail(log.end() - 4, log.end());
    // There is no lighting call: as in VISUALCONTEXT mode, an attribute without an inline record
    // is left out.
    EXPECT_EQ(tail, (Log{"createRenderList()", "beginRenderList(7)", "setFogState(true)", "endRenderList()"}));
    EXPECT_EQ(f.list->_renderListHandle, 7);
    EXPECT_EQ(f.list->_vc, f.context);
    // Once the render list exists the stream is dropped, and apply calls the handle instead of
    // replaying bytes.
    EXPECT_EQ(f.list->_attributeArray, nullptr);
    EXPECT_TRUE(f.contents().empty());
    EXPECT_EQ(f.list->findMatrix(1, 0), nullptr) << "only a console context searches its lists";
    RecordingVisualContext::clearAll();
    f.list->apply(f.context);
    EXPECT_EQ(RecordingVisualContext::log(), Log{"callRenderList(7)"});
    RecordingVisualContext::clearAll();
    f.list->release();
    // The release also ends the source list, so f.source is not to be used from here on. The new
    // list below gives the fixture's destructor something to release.
    f.list = nullptr;
    EXPECT_EQ(RecordingVisualContext::log(), Log{"destroyRenderList(7)"});
    f.list = igDisplayListAttr::instantiateFromPool(nullptr);
  }
  {
    SCOPED_TRACE("failed recompile");
    DisplayListFixture f;
    f.add(f.inlined);
    f.list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL;
    RecordingVisualContext::clearAll();
    RecordingVisualContext::values()[""] = {7};
    f.list->configure(f.context);
    ASSERT_EQ(f.list->_renderListHandle, 7);
    // The stream is gone, so configuring again compiles again; this time a
    // record fails and the list is released once.
    f.list->releaseResources();
    // The failing attribute goes into the contents alone, which is enough to make the second
    // compile fail; the fixture still owns it.
    f.list->_contents->appendArray(1, &f.failing);
    RecordingVisualContext::clearAll();
    f.list->configure(f.context);
    EXPECT_EQ(f.list->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_NONE);
    // Resetting the handle to -1 is what stops the later release from destroying render list 7 a
    // second time.
    EXPECT_EQ(f.list->_renderListHandle, -1);
    f.list->release();
    f.list = nullptr;
    int destroyed = 0;
    // The log spans both the failed configure and the final release, so a destroy made by each of
    // them would add up to 2.
    for (const std::string& call : RecordingVisualContext::log()) destroyed += call == "destroyRenderList(7)";
    EXPECT_EQ(destroyed, 1) << "the handle is destroyed once";
    f.list = igDisplayListAttr::instantiateFromPool(nullptr);
  }
  {
    SCOPED_TRACE("no render list");
    DisplayListFixture f;
    f.add(f.inlined);
    f.list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL;
    RecordingVisualContext::clearAll();
    RecordingVisualContext::values()[""] = {-1};
    f.list->configure(f.context);
    // A handle of -1 means that there is no render list, so the stream is kept and apply replays
    // it.
    EXPECT_EQ(f.list->_renderListHandle, -1);
    EXPECT_EQ(f.stream(), (Bytes{kDLOpFogState, 1, kDLOpEnd}));
    EXPECT_EQ(f.applyLog(), Log{"setFogState(true)"});
  }
}

// A stream read from a file is used only when it passes the check; otherwise
// it is dropped and the list reads as uncompiled.
TEST(igDisplayListAttrTest, AStoredStreamIsCheckedWhenResolved) {
  struct Case {
    const char* name;
    Bytes stream;
    bool kept;
  };
  const Case cases[] = {
      {"inline records", {kDLOpFogState, 1, kDLOpEnd}, true},
      {"pointer record", {kDLOpPadding, kDLOpPadding, kDLOpPadding, kDLOpPointer, 0, 0, 0x80, 0x08, kDLOpEnd}, false},
      {"unknown opcode", {200, kDLOpEnd}, false},
      {"no end", {kDLOpFogState, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayListFixture f;
    f.list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
    f.list->_attributeCount = 1;
    // The list takes ownership of this block, so it comes from the engine's aligned allocator,
    // with the 16-byte alignment that compiled streams have.
    f.list->_attributeArray = static_cast<char*>(Core::igMallocAligned(static_cast<unsigned>(c.stream.size()), 16));
    std::memcpy(f.list->_attributeArray, c.stream.data(), c.stream.size());
    // The block may be larger than asked: fill its tail so a missing end
    // opcode stays missing.
    for (unsigned i = static_cast<unsigned>(c.stream.size()); i < Core::igGetSize(f.list->_attributeArray); ++i)
      f.list->_attributeArray[i] = static_cast<char>(kDLOpPadding);
    // Called by hand to stand for the step that follows loading. Pointer records are rejected
    // because an address from a file means nothing in this process.
    f.list->userResolve();
    if (c.kept) {
      EXPECT_EQ(f.list->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE);
      EXPECT_EQ(f.stream(), c.stream);
      EXPECT_EQ(f.applyLog(), Log{"setFogState(true)"});
    } else {
      EXPECT_EQ(f.list->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_NONE);
      EXPECT_EQ(f.list->_attributeArray, nullptr);
      EXPECT_EQ(f.list->_attributeCount, 0);
      // The contents are empty as well, so falling back to them makes no calls.
      EXPECT_TRUE(f.applyLog().empty());
    }
  }
}

// Written to a file and read back in both byte orders: a stream of inline
// records comes back compiled in a 16-byte aligned block; a stream holding
// an address is not written (the list itself stays compiled) and the list
// reads as uncompiled.
TEST(igDisplayListAttrTest, CompiledListsReadBackFromFiles) {
  // Four combinations run, each with its own fixture, since compiling changes the contents and the
  // source list.
  for (const bool swap : {false, true}) {
    for (const auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE}) {
      SCOPED_TRACE(::testing::Message() << "swap " << swap << ", mode " << mode);
      DisplayListFixture f;
      f.add(f.inlined);
      f.add(f.pointed);
      f.list->_compileState = mode;
      f.list->configure(f.context);
      const Bytes written = f.stream();
      int size = 0;
      const std::string bytes = Core::igbgen::writeObjectBytes(f.list, "list", swap, &size);
      ASSERT_GT(size, 0);
      int result = 0;
      Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "list.igb", &result);
      ASSERT_NE(directory, nullptr);
      igDisplayListAttr* read = nullptr;
      for (int i = 0; i < directory->getEntryCount() && !read; ++i) {
        // The directory also lists entries that are not objects; they are skipped before the
        // reference is treated as an igObject.
        if (!directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
        auto* object = static_cast<igObject*>(directory->getRef(i));
        if (object && object->isOfType(igDisplayListAttr::getClassMeta()))
          read = static_cast<igDisplayListAttr*>(object);
      }
      ASSERT_NE(read, nullptr);
      if (mode == IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT) {
        EXPECT_EQ(read->_compileState, mode);
        ASSERT_NE(read->_attributeArray, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(read->_attributeArray) % 16, 0u);
        Bytes back;
        // The loop ends at the end opcode, so it depends on the reader having kept a complete
        // stream; the null case is ruled out above.
        for (const char* p = read->_attributeArray;; ++p) {
          back.push_back(static_cast<uint8_t>(*p));
          if (*p == 0) break;
        }
        EXPECT_EQ(back, written);
        EXPECT_EQ(read->_attributeCount, 2);
      } else {
        // The search is for the opcode together with the address, the same five bytes that the
        // compiled stream holds.
        Bytes pointerRecord = {kDLOpPointer};
        for (uint8_t b : addressBytes(f.pointed)) pointerRecord.push_back(b);
        EXPECT_EQ(bytes.find(std::string(pointerRecord.begin(), pointerRecord.end())), std::string::npos)
            << "the file holds no address";
        EXPECT_EQ(f.list->_compileState, mode);
        EXPECT_EQ(f.stream(), written) << "writing leaves the list compiled";
        EXPECT_EQ(read->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_NONE);
        EXPECT_EQ(read->_attributeArray, nullptr);
        EXPECT_EQ(read->_attributeCount, 0);
        // Compiling had already taken the inline attribute out of the contents, so the pointer
        // attribute is the one left to be written.
        ASSERT_EQ(read->_contents->getCount(), 1) << "the attribute the stream pointed to is still listed";
        // The loaded attribute is a new object, so its class is compared and not its address.
        EXPECT_TRUE(read->_contents->get(0)->isOfType(DLPointerTestAttr::getClassMeta()));
      }
      // The loaded list was taken from the directory without a reference of its own, so the
      // directory is released after the last use of it.
      directory->release();
    }
  }
}

}  // namespace
}  // namespace Gap::Attrs::testing
