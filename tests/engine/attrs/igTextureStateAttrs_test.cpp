// Texture state attributes: stage switches, coordinate sources, texture
// matrices and the global overrides.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTextureOverrideAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// What a compile mode does with the attribute.
enum class Record { Inline, Pointer, Nothing, Fails };

// The bytes are compared for an Inline record only. A Nothing row leaves them empty although its
// stream still holds the lone end record, which the test checks by itself, and a Pointer row is
// checked by its flag and by what it replays.
struct ModeRecord {
  Record kind;
  Bytes bytes;  // Inline: the stream, end included
};

// One row serves both tests that walk the table: the first compares calls and streams, the second
// applies and captures. A row with captures false must differ from a new instance, since the
// capture test expects the two to be unlike.
struct TextureStateCase {
  const char* name;
  // Makes a new attribute at each call, and the caller releases it.
  std::function<igVisualAttribute*()> make;  // non-default values
  Log defaults;                              // what a new instance applies
  Log applied;                               // what the non-default one applies
  ModeRecord attributeMode;
  ModeRecord contextMode;  // VISUALCONTEXT and LOWLEVEL
  bool captures;           // capture reads back what apply set
};

// Sixteen different values, 0.5 to 15.5, so a shifted or transposed element shows. Each is exact
// in a float, so both the byte comparison and the printed text are exact.
Math::igMatrix44f sampleMatrix() {
  Math::igMatrix44f m;
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i) + 0.5f;
  return m;
}

// Copies the raw memory of the sixteen floats, 64 bytes in the machine's own byte order, because
// an inline record is compared byte for byte.
Bytes matrixBytes(const Math::igMatrix44f& m) {
  Bytes out(sizeof m.m);
  std::memcpy(out.data(), m.m, sizeof m.m);
  return out;
}

// Has to give the same text as the recording context's log of a matrix: elements in memory order,
// printed with %g, so 1.0 reads "1" and 0.5 reads "0.5".
std::string matrixText(const Math::igMatrix44f& m) {
  std::string text = "(";
  for (int i = 0; i < 16; ++i) {
    char value[32];
    std::snprintf(value, sizeof value, "%g", m.m[i]);
    text += (i ? ", " : "") + std::string(value);
  }
  return text + ")";
}

Math::igMatrix44f identity() {
  Math::igMatrix44f m;
  Math::igMatrix44f::makeIdentity(m);
  return m;
}

// Padding to a 4-byte payload from the start of a 16-byte aligned stream,
// the opcode, the matrix, then `tail` and the end record.
Bytes alignedMatrixRecord(uint8_t op, const Math::igMatrix44f& m, Bytes tail) {
  // Three padding bytes and the opcode fill offsets 0 to 3, so the matrix starts at offset 4. With
  // a tail of four bytes the stream is 4 + 64 + 4 + 1 = 73 bytes long.
  Bytes out{kDLOpPadding, kDLOpPadding, kDLOpPadding, op};
  const Bytes matrix = matrixBytes(m);
  out.insert(out.end(), matrix.begin(), matrix.end());
  out.insert(out.end(), tail.begin(), tail.end());
  out.push_back(kDLOpEnd);
  return out;
}

// Creates the instance through the class's meta object, as a caller that knows only the meta
// object would. The caller owns the reference that comes back.
template <class T>
T* newAttr() {
  return static_cast<T*>(Core::igMetaObject::createInstance(T::getClassMeta()));
}

std::vector<TextureStateCase> textureStateCases() {
  // The makers below capture this matrix by value, because they are called after this function has
  // returned.
  const Math::igMatrix44f m = sampleMatrix();
  return {
      {"texture state",
       [] {
         auto* a = newAttr<igTextureStateAttr>();
         a->setEnabled(true);
         a->setUnitID(1);
         return a;
       },
       {"setTextureState(0, false)"},
       {"setTextureState(1, true)"},
       {Record::Inline, {kDLOpTextureState, 1, 1, kDLOpEnd}},
       {Record::Inline, {kDLOpTextureState, 1, 1, kDLOpEnd}},
       true},
      {"coordinate source",
       [] {
         // Unit 2, mode 5 and index 1 are three different numbers, so a swap of two of them shows
         // in both the call and the stream.
         auto* a = newAttr<igTextureCoordSourceAttr>();
         a->setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION_WITH_COLOR_PS2);
         a->setTexCoordIndex(1);
         a->setUnitID(2);
         return a;
       },
       {"setTextureCoordSource(0, 0, 0)"},
       // The mode passes through as the number it holds.
       {"setTextureCoordSource(2, 5, 1)"},
       {Record::Inline, {kDLOpTextureCoordSource, 2, 5, 1, kDLOpEnd}},
       {Record::Inline, {kDLOpTextureCoordSource, 2, 5, 1, kDLOpEnd}},
       true},
      {"texture matrix",
       [m] {
         // The tail {3, 0, 0, 1} is the element count 3, a zero, unit 0 and the projective flag.
         // The call names matrix 2, which is 2 plus the unit.
         auto* a = newAttr<igTextureMatrixAttr>();
         a->setMatrix(m);
         a->_outputElementCount = 3;
         a->_isProjective = true;
         return a;
       },
       {"setMatrix(2, " + matrixText(identity()) + ")"},
       {"setMatrix(2, " + matrixText(m) + ")"},
       {Record::Inline, alignedMatrixRecord(kDLOpTextureMatrix, m, {3, 0, 0, 1})},
       {Record::Inline, alignedMatrixRecord(kDLOpTextureMatrix, m, {3, 0, 0, 1})},
       // The count and the projective flag are not the context's state.
       false},
      {"texture matrix of unit 1",
       [m] {
         // With unit 1 the call names matrix 3, while a new instance still addresses matrix 2. The
         // unit is the third byte of the tail; the projective flag after it stays 0.
         auto* a = newAttr<igTextureMatrixAttr>();
         a->setMatrix(m);
         a->setUnitID(1);
         return a;
       },
       {"setMatrix(2, " + matrixText(identity()) + ")"},
       // A count of -1 is recorded as 0.
       {"setMatrix(3, " + matrixText(m) + ")"},
       {Record::Inline, alignedMatrixRecord(kDLOpTextureMatrix, m, {0, 0, 1, 0})},
       {Record::Inline, alignedMatrixRecord(kDLOpTextureMatrix, m, {0, 0, 1, 0})},
       true},
      {"texture matrix state",
       [] {
         auto* a = newAttr<igTextureMatrixStateAttr>();
         a->setEnabled(true);
         a->setUnitID(1);
         return a;
       },
       {"setTextureMatrixState(0, false)"},
       {"setTextureMatrixState(1, true)"},
       {Record::Inline, {kDLOpTextureMatrixState, 1, 1, kDLOpEnd}},
       {Record::Inline, {kDLOpTextureMatrixState, 1, 1, kDLOpEnd}},
       true},
      // Recorded in every mode, skipped at replay.
      {"texture generation matrix",
       [m] {
         // This record has no tail, so unit 1 set here does not reach the stream: 4 + 64 + 1 = 69
         // bytes.
         auto* a = newAttr<igTexGenMatrixAttr>();
         a->setMatrix(m);
         a->setUnitID(1);
         return a;
       },
       {},
       {},
       {Record::Inline, alignedMatrixRecord(kDLOpTexGenMatrix, m, {})},
       {Record::Inline, alignedMatrixRecord(kDLOpTexGenMatrix, m, {})},
       false},
      {"global wrap",
       [] {
         // The call takes U, V and then the unit, so clamp, region repeat and unit 2 give (0, 3,
         // 2). In the context modes the list stays empty, and its replay leaves the wrap alone.
         auto* a = newAttr<igTextureWrapAttr>();
         a->_wrapU = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;
         a->_wrapV = Gfx::IG_GFX_TEXTURE_WRAP_REGION_REPEAT;
         a->setUnitID(2);
         return a;
       },
       {"setGlobalTextureWrap(1, 1, 0)"},
       {"setGlobalTextureWrap(0, 3, 2)"},
       {Record::Pointer, {}},
       {Record::Nothing, {}},
       true},
      // Minification goes first.
      {"global filter",
       [] {
         // Linear is 1 and nearest is 0, so (0, 1, 0) reads as minification, magnification, unit.
         // The minification filter equals the default here; only the magnification filter tells
         // this row from a new instance.
         auto* a = newAttr<igTextureFilterAttr>();
         a->_magnificationFilter = Gfx::IG_GFX_TEXTURE_FILTER_LINEAR;
         a->_minificationFilter = Gfx::IG_GFX_TEXTURE_FILTER_NEAREST;
         return a;
       },
       {"setGlobalTextureFilter(0, 0, 0)"},
       {"setGlobalTextureFilter(0, 1, 0)"},
       {Record::Pointer, {}},
       {Record::Nothing, {}},
       true},
      // Only an attribute-mode list can hold it; replay skips it.
      {"address mode",
       [] {
         // The stream carries the switch, 0, and then the S wrap mode, 2. The other compile modes
         // report the attribute as not handled.
         auto* a = newAttr<igTextureAddressModeAttr>();
         a->setEnabled(false);
         a->_wrapS = Gfx::IG_GFX_TEXTURE_WRAP_REGION_CLAMP;
         return a;
       },
       {},
       {},
       {Record::Inline, {kDLOpTextureAddressMode, 0, 2, kDLOpEnd}},
       {Record::Fails, {}},
       false},
  };
}

// Gives each test its own recording context, made after the attribute core has started. The call
// log is static, not part of the context, so the tests clear it themselves before each step they
// measure.
class igTextureStateAttrsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startAttrsCore();
    context = newRecordingContext();
  }
  void TearDown() override { context->release(); }

  RecordingVisualContext* context = nullptr;
};

// Takes each row through four steps: a new instance's calls, the filled instance's calls, the
// compiled stream of each mode, and the calls its replay makes. The direct calls are the standard
// that a replay is held to.
TEST_F(igTextureStateAttrsTest, ApplyRecordAndReplayMakeTheSameCalls) {
  for (const TextureStateCase& c : textureStateCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    // Made from the row's own meta object, so the loop needs no knowledge of the concrete class.
    auto* fresh = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    RecordingVisualContext::clearAll();
    fresh->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.defaults);
    fresh->release();

    RecordingVisualContext::clearAll();
    attr->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    // The answer is 8 for each row, even for the matrix rows whose inline streams are far longer,
    // so it cannot be taken as the number of bytes recorded.
    EXPECT_EQ(attr->getRecordSize(context), 8);

    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT,
                      IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL}) {
      SCOPED_TRACE(mode);
      const ModeRecord& expected = mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE ? c.attributeMode : c.contextMode;
      CompiledRecord stream = compileAttribute(attr, mode);
      EXPECT_EQ(stream.handled, expected.kind != Record::Fails);
      EXPECT_EQ(stream.pointerRecorded, expected.kind == Record::Pointer);
      // A mode that cannot hold the attribute leaves no stream worth replaying.
      if (expected.kind == Record::Fails) continue;
      if (expected.kind == Record::Inline) { EXPECT_EQ(stream.bytes, expected.bytes); }
      if (expected.kind == Record::Nothing) { EXPECT_EQ(stream.bytes, Bytes{kDLOpEnd}); }
      RecordingVisualContext::clearAll();
      // The attribute has to outlive this replay, because a pointer record refers to the object
      // itself; its release therefore comes after the loop over the modes.
      igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                          context);
      EXPECT_EQ(RecordingVisualContext::log(), expected.kind == Record::Nothing ? Log{} : c.applied);
    }
    attr->release();
  }
}

// Applies a filled attribute, captures into a new one of the same class and compares the two. Rows
// that cannot be read back are checked as well: there the two must be unlike.
TEST_F(igTextureStateAttrsTest, CaptureReadsBackWhatApplySet) {
  for (const TextureStateCase& c : textureStateCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    RecordingVisualContext::clearAll();
    attr->apply(context);
    auto* captured = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    // Capture is handed nothing but the context, so the unit has to be set on the attribute first.
    // Otherwise the row applied to unit 2 would be read back for unit 0.
    captured->setUnitID(attr->_cachedUnitID);
    captured->capture(context);
    // The display-list-only classes capture nothing and keep their defaults.
    EXPECT_EQ(captured->isAlikeShallow(attr), c.captures);
    captured->release();
    attr->release();
  }
}

// The classes' unit handling: unit field, unit count.
struct UnitCase {
  Core::igMetaObject* (*meta)();
  bool hasUnitField;  // `_unitID`, followed by the cached unit id
  int unitCount;      // with 4 texture stages
};

// Checks that the reflected unit field and the cached unit id agree whichever way the unit
// arrives: by reflection, by setUnitID or from a file. Classes without the field have only the
// cached id.
TEST_F(igTextureStateAttrsTest, UnitFieldsFollowReflectionAndFileReads) {
  // Having a unit field does not imply several units: the texture generation matrix has the field
  // but reports one unit even with four stages.
  const UnitCase cases[] = {
      {&igTextureStateAttr::getClassMeta, true, 4},   {&igTextureCoordSourceAttr::getClassMeta, true, 4},
      {&igTextureMatrixAttr::getClassMeta, true, 4},  {&igTextureMatrixStateAttr::getClassMeta, true, 4},
      {&igTexGenMatrixAttr::getClassMeta, true, 1},   {&igTextureWrapAttr::getClassMeta, false, 1},
      {&igTextureFilterAttr::getClassMeta, false, 1}, {&igTextureAddressModeAttr::getClassMeta, false, 1},
  };
  auto* capabilities = static_cast<Gfx::igVisualContextCapabilityManager*>(
      Core::igMetaObject::createInstance(Gfx::igVisualContextCapabilityManager::getClassMeta()));
  // The context is lent: no reference is added for it here.
  capabilities->_visualContext = context;
  RecordingVisualContext::clearAll();
  RecordingVisualContext::capabilities()[Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES] = 4;
  for (const UnitCase& c : cases) {
    Core::igMetaObject* meta = c.meta();
    SCOPED_TRACE(meta->getName());
    auto* attr = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(meta));
    EXPECT_EQ(attr->getUnitCount(capabilities), c.unitCount);
    // Without a capability manager there is no stage limit to ask for, and the count falls back to
    // one.
    EXPECT_EQ(attr->getUnitCount(nullptr), 1);
    Core::igMetaField* field = meta->getMetaFieldByName("_unitID");
    ASSERT_EQ(field != nullptr, c.hasUnitField);
    if (!field) {
      // The cached unit comes back as 0 from a file.
      attr->setUnitID(3);
      attr->userResolve();
      EXPECT_EQ(attr->_cachedUnitID, 0);
      attr->release();
      continue;
    }
    int* unitField = static_cast<int*>(field->getFieldAddress(attr));
    // Set through reflection: the invariance function copies it.
    const int three = 3;
    // This writes the field alone. The cached id is brought up to date only by the invariance
    // function called next, so code that sets fields by reflection has to call it too.
    field->setValue(attr, &three);
    ASSERT_NE(field->_invarianceFunction, nullptr);
    field->_invarianceFunction(attr);
    EXPECT_EQ(attr->_cachedUnitID, 3);
    // setUnitID stores both, sign-extended.
    attr->setUnitID(-2);
    EXPECT_EQ(*unitField, -2);
    EXPECT_EQ(attr->_cachedUnitID, -2);
    // After a file read the cached unit follows the field.
    *unitField = 5;
    // Puts the object into the state a file read leaves: the field loaded, the cached id still 0.
    // Resolving must copy from the field to the cache and not the other way, which would turn the
    // 5 into 0.
    attr->_cachedUnitID = 0;
    attr->userResolve();
    EXPECT_EQ(attr->_cachedUnitID, 5);
    EXPECT_EQ(*unitField, 5);
    attr->release();
  }
  // Taken back before the release, so that the manager does not drop a reference it was never
  // given.
  capabilities->_visualContext = nullptr;
  capabilities->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
