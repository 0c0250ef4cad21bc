// Every node class of the node, transform and view families, given values
// other than its defaults, written to an IGB file and read back in both byte
// orders: every stored field compares alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igBillboard.h"
#include "engine/sg/igDOFCamera.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igLod.h"
#include "engine/sg/igSpecialDoubleList.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igStoreTransform.h"
#include "engine/sg/igSwitch.h"
#include "engine/sg/igTimeSwitch.h"
#include "engine/sg/igTimeTransform.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformRecorder.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Sg {
namespace {

using testing::createByName;

// The stored fields of `a` whose values `b` does not match deeply.
std::vector<std::string> differingStoredFields(Core::igObject* a, Core::igObject* b) {
  std::vector<std::string> names;
  Core::igMetaObject* meta = a->getMeta();
  // Starting at the object field count leaves the fields below that index out of the comparison.
  for (int i = Core::igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i) {
    Core::igMetaField* field = meta->getMetaField(i);
    // Only persistent fields that are not run-time ones count as stored. Others may rightly differ
    // between the source and an object that was just read.
    if (!field->_persistent || field->_isRunTime) continue;
    // Names are gathered instead of stopping at the first difference, so a failure shows every
    // field that was lost.
    if (!field->isAlikeDeepField(a, b)) names.emplace_back(field->getFieldName());
  }
  return names;
}

void fillFloats(Core::igFloatList* list, std::initializer_list<float> values) {
  // The count must be set before the values are written straight into the data. The 4 matches the
  // size of a float in bytes, as the 8 for the list of doubles further down does.
  list->setCount(static_cast<int>(values.size()), 4);
  int i = 0;
  for (float v : values) static_cast<float*>(list->getData())[i++] = v;
}

// Appends a new plain node, which the group then holds alone.
void appendNewNode(igGroup* group) {
  igNode* child = createByName<igNode>("igNode");
  group->appendChild(child);
  // Giving up the creating reference leaves the node's lifetime to the group.
  child->release();
}

// The first object of exactly the class among the directory's objects.
Core::igObject* firstOfMeta(Core::igIGBFile* directory, Core::igMetaObject* meta) {
  // A null directory ends the loop at once and gives null, so a failed read can be passed in
  // without a check. Entries of other kinds are skipped before their reference is looked at.
  for (int i = 0; directory && i < directory->getEntryCount(); ++i) {
    if (!directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<Core::igObject*>(directory->getRef(i));
    // Comparing the meta objects directly rejects subclasses too, so a derived object in the same
    // file cannot be mistaken for the one that was written.
    if (object && object->getMeta() == meta) return object;
  }
  return nullptr;
}

// Each row builds one node, gives it the common values and then its own, and sends it through
// writing and reading once per byte order. A class with a null function still has its name and a
// flag to bring back.
TEST(igNodeRoundTripTest, EveryStoredFieldOfEveryNodeClassComesBackAlike) {
  testing::startSgCore();
  const struct {
    const char* name;
    // The lambdas capture nothing and so convert to plain function pointers, which keeps the table
    // simple data.
    void (*values)(Core::igObject* object);  // null: the common values only
  } kCases[] = {
      {"igNode", nullptr},
      {"igGroup", [](Core::igObject* o) { appendNewNode(static_cast<igGroup*>(o)); }},
      {"igAttrSet", [](Core::igObject* o) { static_cast<igAttrSet*>(o)->setTrigger(true); }},
      {"igGeometry", [](Core::igObject* o) { static_cast<igGeometry*>(o)->setTrigger(false); }},
      {"igStaticGeometry", nullptr},
      {"igOverrideAttrSet", nullptr},
      {"igShaderParametersAttrSet", nullptr},
      {"igStaticGraph",
       [](Core::igObject* o) {
         auto* graph = static_cast<igStaticGraph*>(o);
         graph->setInstanceBufferCount(3);
         graph->_transformGraph = createByName<igGroup>("igGroup");
       }},
      {"igTransform",
       [](Core::igObject* o) {
         auto* transform = static_cast<igTransform*>(o);
         Math::igMatrix44f::makeTranslation(transform->_m, Math::igVec3f(1.0f, -2.0f, 3.5f));
         transform->setTarget(10);
       }},
      {"igModelViewTransform", nullptr},
      {"igTextureTransform", nullptr},
      {"igVertexBlendTransform", nullptr},
      {"igStoreTransform", nullptr},
      {"igModelViewTransformRecorder", nullptr},
      {"igTextureTransformRecorder", nullptr},
      {"igBlendTransformRecorder",
       [](Core::igObject* o) {
         auto* list = static_cast<igBlendTransformRecorder*>(o)->_blendMatrixIndices;
         list->setCount(2, 4);
         static_cast<int*>(list->getData())[0] = 3;
         static_cast<int*>(list->getData())[1] = 5;
       }},
      {"igBlendModelViewTransformRecorder",
       [](Core::igObject* o) { static_cast<igBlendModelViewTransformRecorder*>(o)->_blendMatrixIndices = 4; }},
      {"igTransformRecorder",
       [](Core::igObject* o) {
         auto* recorder = static_cast<igTransformRecorder*>(o);
         // The two matrices get different contents, so storing one in the place of the other would
         // show.
         Math::igMatrix44f::makeIdentity(recorder->_m);
         Math::igMatrix44f::makeTranslation(recorder->_mvm, Math::igVec3f(0.0f, 0.0f, -4.0f));
       }},
      {"igSwitch",
       [](Core::igObject* o) {
         auto* group = static_cast<igSwitch*>(o);
         // Both children are added before bit 1 is set, so the mask is written from a group that
         // really has a second child.
         appendNewNode(group);
         appendNewNode(group);
         group->_childMask->setBit(1);
       }},
      {"igTimeSwitch",
       [](Core::igObject* o) {
         auto* group = static_cast<igTimeSwitch*>(o);
         // Room for two doubles is made first, with 8 bytes for each element, and the values are
         // then written directly.
         group->_timeList->setCount(2, 8);
         static_cast<double*>(group->_timeList->getData())[0] = 1.5;
         static_cast<double*>(group->_timeList->getData())[1] = 3.0;
         group->_startTime = 2.25;
         group->_playMode = Utils::IG_UTILS_PLAY_MODE_BOUNCE;
       }},
      {"igTimeTransform1_5",
       [](Core::igObject* o) {
         auto* time = static_cast<igTimeTransform1_5*>(o);
         time->setScale(0.5f);
         // This number does not fit in 32 bits, so cutting it down on the way to the file or back
         // would change it.
         time->setBias(-123456789012);
         // The fields are assigned after the setters, so these values stand whatever the setters
         // wrote. The bias is the setter's number divided by 1e9 and has more digits than a float
         // keeps, so narrowing it would show as a difference.
         time->_scale = 0.5;
         time->_bias = -123.456789012;
       }},
      {"igCamera",
       [](Core::igObject* o) {
         auto* camera = static_cast<igCamera*>(o);
         camera->_cameraType = CameraTarget;
         camera->_projectionType = CameraOrthographic;
         camera->_horizontalFieldOfView = 60.0f;
         camera->_nearPlane = 0.5f;
         camera->_farPlane = 1000.0f;
         camera->_deadfield1 = true;
         camera->_left = -1.0f;
         camera->_right = 1.0f;
         camera->_top = 2.0f;
         camera->_bottom = -2.0f;
       }},
      {"igDOFCamera",
       [](Core::igObject* o) {
         auto* camera = static_cast<igDOFCamera*>(o);
         camera->_focusDistance = 8.0f;
         camera->_blurriness = 0.5f;
       }},
      {"igLightSet", nullptr},
      {"igLightStateSet", nullptr},
      {"igLod",
       [](Core::igObject* o) {
         auto* lod = static_cast<igLod*>(o);
         fillFloats(lod->_rangeList, {0.0f, 10.0f, 50.0f});
         // The hysteresis list is created here before it is filled, while the range list is used
         // as the new node provides it.
         lod->_hysteresisList = Core::igFloatList::instantiateFromPool(nullptr);
         fillFloats(lod->_hysteresisList, {1.0f, 2.0f});
         lod->_center = Math::igVec3f(1.0f, 2.0f, 3.0f);
       }},
      {"igBillboard",
       [](Core::igObject* o) {
         auto* billboard = static_cast<igBillboard*>(o);
         billboard->_mode = 2;
         billboard->_axis = Math::igVec3f(0.0f, 1.0f, 0.0f);
         billboard->_origin = Math::igVec3f(4.0f, 5.0f, 6.0f);
       }},
      {"igSegment", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* node = createByName<igNode>(c.name);
    ASSERT_NE(node, nullptr);
    // The common values come first, so a row's own function has the last word if it touches the
    // same fields.
    node->setName("part");
    node->setFlag(0x40, true);
    if (c.values) c.values(node);
    // The same node is written in both orders, and each result is compared with it, so a field
    // that only survives in one order is reported under that order's trace.
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(swap ? "swapped" : "native");
      int written = 0;
      const std::string bytes = Core::igbgen::writeObjectBytes(node, "node", swap, &written);
      ASSERT_GT(written, 0);
      int result = 0;
      Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "node.igb", &result);
      EXPECT_GT(result, 0);
      Core::igObject* read = firstOfMeta(directory, node->getMeta());
      // This check does not abort the test, because the directory still has to be released and the
      // other byte order tried.
      EXPECT_NE(read, nullptr);
      if (read) {
        // Comparing with an empty list makes a failure print the names of the fields that differ.
        EXPECT_EQ(differingStoredFields(node, read), std::vector<std::string>{});
      }
      // The release comes after the comparison, since the object found was taken from this
      // directory.
      Core::igbgen::releaseReadDirectory(directory);
    }
    node->release();
  }
}

}  // namespace
}  // namespace Gap::Sg
