/*
 * Checks three material attributes against a recording context, which logs its calls as text so
 * that a test can compare whole call sequences. A table of cases drives one test through apply,
 * compile and replay, where the replayed record must log the same calls as the direct apply. Two
 * more tests look at the bytes and statistics that the material record writes, and at what capture
 * reads back from a context. The log is static and shared, so it is cleared before a measured
 * step, and the application counter is compared as a difference.
 */
#include "engine/attrs/igMaterialAttrs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/attrs/igDisplayListReplay.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Log = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Reads the running total through the counter's pointer. Callers take it before and after a step,
// since nothing here sets it back to zero.
int64_t materialApplications() { return *igAttr::statisticCounter(igAttr::kStatMaterialApplications); }

struct MaterialCase {
  const char* name;
  std::function<igVisualAttribute*()> make;  // non-default values
  Log defaults;                              // what a new instance applies
  Log applied;                               // what the non-default one applies, and its record replays
  // The material record is 3 padding bytes, 1 opcode, 68 bytes for 17 floats and 1 end byte, 73 in
  // all.
  int recordBytes;                           // record with padding and end
  int64_t counted;                           // material applications per apply
};

std::vector<MaterialCase> materialCases() {
  return {
      {"material",
       [] {
         auto* a = igMaterialAttr::instantiateFromPool(nullptr);
         a->setAmbient(Math::igVec4f(0.1f, 0.2f, 0.3f, 1));
         a->setDiffuse(Math::igVec4f(0.5f, 0.5f, 0.5f, 0.5f));
         a->setSpecular(Math::igVec4f(1, 1, 1, 1));
         a->setEmission(Math::igVec4f(0, 0.25f, 0, 1));
         a->setShininess(12);
         return a;
       },
       {"setMaterial((0, 0, 0, 1), (0, 0, 0, 1), (0, 0, 0, 1), (0, 0, 0, 1), 0)"},
       {"setMaterial((0.1, 0.2, 0.3, 1), (0.5, 0.5, 0.5, 0.5), (1, 1, 1, 1), (0, 0.25, 0, 1), 12)"},
       3 + 1 + 68 + 1,
       1},
      {"material mode",
       [] {
         auto* a = igMaterialModeAttr::instantiateFromPool(nullptr);
         // Logged as 3, while a new instance logs 0, so an apply that ignored the field would fail
         // the comparison.
         a->_mode = Gfx::IG_GFX_MATERIAL_COMPONENT_AMBIENT_AND_DIFFUSE;
         return a;
       },
       {"setMaterialMode(0)"},
       {"setMaterialMode(3)"},
       3,
       0},
      {"material specular state",
       [] {
         auto* a = igMaterialSpecularStateAttr::instantiateFromPool(nullptr);
         a->_state = true;
         return a;
       },
       {"setMaterialSpecularState(false)"},
       {"setMaterialSpecularState(true)"},
       3,
       0},
  };
}

TEST(igMaterialAttrsTest, ApplyAndReplayMakeTheSameCalls) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  for (const MaterialCase& c : materialCases()) {
    SCOPED_TRACE(c.name);
    igVisualAttribute* attr = c.make();
    // The attribute's own meta object makes the default instance, so one loop serves the three
    // classes without naming them.
    auto* fresh = static_cast<igVisualAttribute*>(Core::igMetaObject::createInstance(attr->getMeta()));
    RecordingVisualContext::clearAll();
    fresh->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.defaults);
    fresh->release();

    RecordingVisualContext::clearAll();
    int64_t before = materialApplications();
    attr->apply(context);
    EXPECT_EQ(RecordingVisualContext::log(), c.applied);
    EXPECT_EQ(materialApplications(), before + c.counted);
    // This is 8 in each case and is not the length of the inline record, which is 73 bytes for the
    // material and 3 for the others.
    EXPECT_EQ(attr->getRecordSize(context), 8);

    for (auto mode : {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT}) {
      SCOPED_TRACE(mode);
      CompiledRecord stream = compileAttribute(attr, mode);
      EXPECT_TRUE(stream.handled);
      EXPECT_FALSE(stream.pointerRecorded) << "an inline record leaves the list";
      EXPECT_EQ(static_cast<int>(stream.bytes.size()), c.recordBytes);
      RecordingVisualContext::clearAll();
      // Taken again because the direct apply above has already moved the counter; a replay must
      // add the same amount as an apply.
      before = materialApplications();
      igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                          context);
      EXPECT_EQ(RecordingVisualContext::log(), c.applied);
      EXPECT_EQ(materialApplications(), before + c.counted);
    }
    attr->release();
  }
  context->release();
}

// Drives the writer by hand instead of using compileAttribute, so that the write position, the raw
// payload and the statistics block can be examined.
TEST(igMaterialAttrsTest, TheMaterialRecordLaysOutItsValuesAndCountsItself) {
  startAttrsCore();
  igMaterialAttr* material = igMaterialAttr::instantiateFromPool(nullptr);
  material->setAmbient(Math::igVec4f(0.1f, 0.2f, 0.3f, 0.4f));
  material->setDiffuse(Math::igVec4f(0.5f, 0.6f, 0.7f, 0.8f));
  material->setSpecular(Math::igVec4f(0.9f, 1, 0, 0.125f));
  material->setEmission(Math::igVec4f(0.25f, 0.375f, 0.5f, 0.625f));
  material->setShininess(40);

  // The writer works through the addresses of these two variables. Recording replaces the null
  // buffer, so the bytes are read through data afterwards and the test has to free them.
  char* data = nullptr;
  int capacity = 0;
  int32_t counts[4] = {};
  igDisplayListWriter writer;
  writer.reset();
  writer._mode = IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
  writer._buffer = &data;
  writer._capacity = &capacity;
  writer._statistics = counts;
  ASSERT_TRUE(material->recordToDisplayList(&writer));
  // The three padding bytes put the opcode at offset 3 and the floats at offset 4. That gives 72
  // bytes, one less than in the case table, because the attribute does not write the end byte
  // itself.
  EXPECT_EQ(writer._writePosition - data, 3 + 1 + 68);
  EXPECT_EQ(static_cast<uint8_t>(data[3]), kDLOpMaterial);
  float payload[17];
  std::memcpy(payload, data + 4, sizeof payload);
  // Ambient, diffuse, specular and emission take four floats each, and shininess comes last at
  // index 16.
  const float expected[17] = {0.1f, 0.2f, 0.3f,   0.4f,  0.5f,   0.6f, 0.7f,   0.8f, 0.9f,
                              1,    0,    0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 40};
  // Exact equality holds because the floats are stored and copied without arithmetic.
  for (int i = 0; i < 17; ++i) EXPECT_EQ(payload[i], expected[i]) << i;
  EXPECT_EQ(counts[1], 1) << "the material count";
  EXPECT_EQ(counts[0] + counts[2] + counts[3], 0);
  Core::igFree(data);
  material->release();
}

TEST(igMaterialAttrsTest, CaptureTakesTheContextsMaterialClampedIntoTheColourRange) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  RecordingVisualContext::clearAll();
  context->setMaterialAmbient(Math::igVec4f(0.25f, 0.5f, 0.75f, 1));
  // Holds a value on each side of the range: 1.5 must be captured as 1 and -0.2 as 0, while 0.5
  // stays as it is.
  context->setMaterialDiffuse(Math::igVec4f(1.5f, -0.2f, 0.5f, 1));
  // Alpha is clamped like the other components, so 2 becomes 1 in all four.
  context->setMaterialSpecular(Math::igVec4f(2, 2, 2, 2));
  context->setMaterialEmission(Math::igVec4f(-1, 0, 0, 1));
  // Lies above 1 and must still come back as 7, since the colour clamp does not apply to
  // shininess.
  context->setMaterialShininess(7);
  context->setMaterialMode(Gfx::IG_GFX_MATERIAL_COMPONENT_EMISSIVE);
  context->setMaterialSpecularState(true);
  // Empties the log alone. The values set above must stay in the context for capture to read.
  RecordingVisualContext::log().clear();

  igMaterialAttr* material = igMaterialAttr::instantiateFromPool(nullptr);
  material->capture(context);
  EXPECT_EQ(RecordingVisualContext::log(), (Log{"getMaterialAmbient()", "getMaterialDiffuse()", "getMaterialSpecular()",
                                                "getMaterialEmission()", "getMaterialShininess()"}));
  // The table refers to the attribute's own fields, so it has to be read before the material is
  // released.
  const struct {
    const Math::igVec4f& got;
    Math::igVec4f expected;
  } colours[] = {{material->_ambient, {0.25f, 0.5f, 0.75f, 1}},
                 {material->_diffuse, {1, 0, 0.5f, 1}},
                 {material->_specular, {1, 1, 1, 1}},
                 {material->_emission, {0, 0, 0, 1}}};
  for (const auto& colour : colours) {
    EXPECT_EQ(colour.got.x, colour.expected.x);
    EXPECT_EQ(colour.got.y, colour.expected.y);
    EXPECT_EQ(colour.got.z, colour.expected.z);
    EXPECT_EQ(colour.got.w, colour.expected.w);
  }
  EXPECT_EQ(material->_shininess, 7);

  igMaterialModeAttr* mode = igMaterialModeAttr::instantiateFromPool(nullptr);
  mode->capture(context);
  EXPECT_EQ(mode->_mode, Gfx::IG_GFX_MATERIAL_COMPONENT_EMISSIVE);
  igMaterialSpecularStateAttr* specular = igMaterialSpecularStateAttr::instantiateFromPool(nullptr);
  specular->capture(context);
  EXPECT_TRUE(specular->_state);

  specular->release();
  mode->release();
  material->release();
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
