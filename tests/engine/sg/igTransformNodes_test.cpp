// Transforms, recorders, switches and time nodes: new objects' defaults and
// flags, old time records converted on read, and the small operations kept
// with the classes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igMetaField.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igSpecialDoubleList.h"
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

bool isIdentity(const Math::igMatrix44f& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m(r, c) != (r == c ? 1.0f : 0.0f)) return false;
  return true;
}

// Walks the sixteen floats of m.m as a flat array, since row and column do not matter when each
// must be zero. Like isIdentity it compares exactly: these are stored defaults, not computed
// results.
bool isZero(const Math::igMatrix44f& m) {
  for (int i = 0; i < 16; ++i)
    if (m.m[i] != 0.0f) return false;
  return true;
}

TEST(igTransformNodesTest, NewTransformsHoldTheIdentityAndMarkTheirAncestors) {
  testing::startSgCore();
  for (const char* name : {"igTransform", "igModelViewTransform", "igTextureTransform", "igVertexBlendTransform"}) {
    SCOPED_TRACE(name);
    auto* transform = createByName<igTransform>(name);
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(isIdentity(transform->_m));
    EXPECT_EQ(transform->_target, 0);
    EXPECT_EQ(transform->_transformInput, nullptr);
    // An equality, not a bit test: a new transform that also carried some other flag would fail
    // here.
    EXPECT_EQ(transform->_flags, igNode::kTransformBelowFlag);
    auto* root = createByName<igGroup>("igGroup");
    auto* middle = createByName<igGroup>("igGroup");
    // The groups are joined before the transform goes in, so the flag has to climb two levels:
    // appending to middle must mark root as well.
    root->appendChild(middle);
    middle->appendChild(transform);
    EXPECT_EQ(root->_flags, igNode::kTransformBelowFlag);
    // appendChild took a reference of its own, so dropping the test's references from the bottom
    // up leaves each child alive until its parent goes.
    transform->release();
    middle->release();
    root->release();
  }
  // Built in code, a transform's constructor gives the identity too.
  igTransform built;
  EXPECT_TRUE(isIdentity(built._m));
}

TEST(igTransformNodesTest, TransformsFoldMatricesOnlyWithOneParent) {
  testing::startSgCore();
  auto* transform = createByName<igTransform>("igTransform");
  Math::igMatrix44f translate;
  Math::igMatrix44f::makeTranslation(translate, Math::igVec3f(1.0f, 2.0f, 3.0f));
  // With no parent yet, nothing else can see the change, so folding is allowed.
  EXPECT_TRUE(transform->canApplyTransform());
  transform->applyTransform(translate);
  Math::igMatrix44f out;
  transform->getMatrix(out);
  // Translation sits in row 3, the row-vector layout. The transform started as the identity, so
  // the result equals the applied matrix whichever side it was multiplied on.
  EXPECT_EQ(out(3, 0), 1.0f);
  EXPECT_EQ(out(3, 2), 3.0f);
  auto* a = createByName<igGroup>("igGroup");
  auto* b = createByName<igGroup>("igGroup");
  a->appendChild(transform);
  b->appendChild(transform);
  // A matrix folded in on behalf of one parent would also move the node under the other, so a
  // shared transform refuses.
  EXPECT_FALSE(transform->canApplyTransform()) << "two parents";
  // The refusal travels upwards: a group can take a matrix only if its children can, and this
  // one's single child is shared.
  EXPECT_FALSE(a->canApplyTransform()) << "a child that cannot fold";
  transform->setTarget(9);
  EXPECT_EQ(transform->_target, 9);
  transform->release();
  a->release();
  b->release();
}

TEST(igTransformNodesTest, RecordersCreatedByClassHoldZeroMatrices) {
  testing::startSgCore();
  // Creation by class and construction in code differ here, unlike for igTransform: the first
  // leaves both matrices zero, the second gives two identities. Code that reads a recorder before
  // a pass has filled it must allow for either.
  auto* recorder = createByName<igTransformRecorder>("igTransformRecorder");
  ASSERT_NE(recorder, nullptr);
  EXPECT_TRUE(isZero(recorder->_m));
  EXPECT_TRUE(isZero(recorder->_mvm));
  // A fresh recorder does not carry the kTransformBelowFlag that a new igTransform has.
  EXPECT_EQ(recorder->_flags, 0);
  recorder->release();
  igTransformRecorder built;
  EXPECT_TRUE(isIdentity(built._m));
  EXPECT_TRUE(isIdentity(built._mvm));

  // The five classes are read through igStoreTransform, so the loop checks the defaults they
  // share: a handle of -1 and no matrix pointer.
  const struct {
    const char* name;
  } kStores[] = {{"igStoreTransform"},
                 {"igModelViewTransformRecorder"},
                 {"igTextureTransformRecorder"},
                 {"igBlendTransformRecorder"},
                 {"igBlendModelViewTransformRecorder"}};
  for (const auto& c : kStores) {
    SCOPED_TRACE(c.name);
    auto* store = createByName<igStoreTransform>(c.name);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->_renderListHandle, -1);
    EXPECT_EQ(store->_pMatrix, nullptr);
    store->release();
  }
  auto* blend = createByName<igBlendTransformRecorder>("igBlendTransformRecorder");
  // The index object is made along with the recorder, so it can be used without a null check right
  // after creation.
  EXPECT_NE(blend->_blendMatrixIndices, nullptr);
  EXPECT_EQ(blend->_geometryRenderListHandle, -1);
  blend->release();
  // The same name, an object reference in one class and an int in the other.
  EXPECT_STREQ(
      igBlendTransformRecorder::getClassMeta()->getMetaFieldByName("_blendMatrixIndices")->getMeta()->getName(),
      "igObjectRefMetaField");
  EXPECT_STREQ(igBlendModelViewTransformRecorder::getClassMeta()
                   ->getMetaFieldByName("_blendMatrixIndices")
                   ->getMeta()
                   ->getName(),
               "igIntMetaField");
}

TEST(igTransformNodesTest, ASwitchsMaskFollowsItsChildCount) {
  testing::startSgCore();
  auto* group = createByName<igSwitch>("igSwitch");
  ASSERT_NE(group->_childMask, nullptr);
  EXPECT_TRUE(group->isSpecialGroup());
  igNode* children[3];
  for (igNode*& child : children) child = createByName<igNode>("igNode");
  group->appendChild(children[0]);
  group->appendChild(children[1]);
  // Marks position 1, held by children[1] at this point.
  group->_childMask->setBit(1);
  // Inserting at 0 shifts the others up while the mask only grows. Bit 1 now stands for
  // children[0], and children[1], moved to position 2, finds its bit clear. A caller that wants
  // the mark to follow the child must move it.
  EXPECT_TRUE(group->insertChild(0, children[2]));
  EXPECT_EQ(group->_childMask->_bitCount, 3u);
  EXPECT_TRUE(group->_childMask->testBit(1)) << "bits stay with their positions";
  EXPECT_FALSE(group->_childMask->testBit(2));
  for (igNode* child : children) child->release();
  group->release();
}

// The result is the count of values strictly below the time, which is also where the time could be
// inserted. In {1, 3, 5}, time 3 gives 1 because an equal value is not counted, and time 6 gives
// 3, one past the last index, so callers must check it before reading.
TEST(igTransformNodesTest, FindIndexPlacesATimeInAnAscendingList) {
  testing::startSgCore();
  auto* list = createByName<igSpecialDoubleList>("igSpecialDoubleList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(igSpecialDoubleList::findIndex(list, 2.0), 0) << "empty";
  const struct {
    std::initializer_list<double> values;
    double time;
    int index;
  } kCases[] = {
      {{1, 3}, 2, 1},    {{1, 3}, 4, 2},    {{1, 3, 5}, 0, 0}, {{1, 3, 5}, 2, 1},
      {{1, 3, 5}, 3, 1}, {{1, 3, 5}, 4, 2}, {{1, 3, 5}, 6, 3}, {{1, 3, 5}, 1, 0},
  };
  for (const auto& c : kCases) {
    // The count comes first, because the loop below writes straight into the list's buffer and
    // needs the room to exist.
    list->setCount(static_cast<int>(c.values.size()), 8);
    int i = 0;
    for (double v : c.values) static_cast<double*>(list->getData())[i++] = v;
    EXPECT_EQ(igSpecialDoubleList::findIndex(list, c.time), c.index) << c.values.size() << " values, time " << c.time;
  }
  list->release();
}

TEST(igTransformNodesTest, TimeNodesTakeTheirDefaults) {
  testing::startSgCore();
  auto* timeSwitch = createByName<igTimeSwitch>("igTimeSwitch");
  ASSERT_NE(timeSwitch, nullptr);
  EXPECT_NE(timeSwitch->_timeList, nullptr);
  EXPECT_EQ(timeSwitch->_startTime, -1.0);
  EXPECT_EQ(timeSwitch->_playMode, Utils::IG_UTILS_PLAY_MODE_REPEAT);
  EXPECT_TRUE(timeSwitch->isSpecialGroup());
  timeSwitch->release();

  // The class is abstract, yet asking for it by name or from its pool yields an
  // igTimeTransform1_5. Callers can keep naming the older class.
  EXPECT_TRUE(igTimeTransform::getClassMeta()->_abstractState);
  auto* time = createByName<igTimeTransform>("igTimeTransform");
  ASSERT_NE(time, nullptr);
  EXPECT_STREQ(time->getMeta()->getName(), "igTimeTransform1_5");
  // Scale is held twice, as the float behind getScale and as the double _scale of the older
  // records. Both start at 1.
  EXPECT_EQ(time->getScale(), 1.0f);
  EXPECT_EQ(time->getBias(), 0);
  EXPECT_EQ(time->_scale, 1.0);
  time->release();
  auto* pooled = igTimeTransform::instantiateFromPool(nullptr);
  ASSERT_NE(pooled, nullptr);
  EXPECT_STREQ(pooled->getMeta()->getName(), "igTimeTransform1_5");
  pooled->release();
}

TEST(igTransformNodesTest, TransformTimeScalesIn2To18NanosecondUnitsThenAddsTheBias) {
  testing::startSgCore();
  auto* time = createByName<igTimeTransform1_5>("igTimeTransform1_5");
  // 262144 ns. The time is cut to whole units before scaling, so with scale 2 an input of one unit
  // and 5 ns gives exactly two units. The bias is added afterwards in plain nanoseconds and keeps
  // its precision.
  constexpr int64_t kUnit = int64_t{1} << 18;
  const struct {
    float scale;
    int64_t bias, in, out;
  } kCases[] = {
      {1.0000004f, 7, kUnit + 5, kUnit + 12},  // within 5e-7 of 1: no scaling
      {2.0f, 0, kUnit + 5, 2 * kUnit},         // the low 18 bits are dropped
      {2.0f, 100, kUnit + 5, 2 * kUnit + 100},
      {0.5f, 0, 4 * kUnit, 2 * kUnit},
      // A scale from a file far past the range clamps below 2^63.
      {1e30f, 0, 4 * kUnit, static_cast<int64_t>(std::nextafter(35184372088832.0f, 0.0f)) << 18},
  };
  // In the last row the limit is the float just below 2^45, which is 2^45 - 2^21. Shifted up by 18
  // it gives 2^63 - 2^39, still an int64_t, where 2^45 itself would overflow.
  for (const auto& c : kCases) {
    time->setScale(c.scale);
    time->setBias(c.bias);
    EXPECT_EQ(time->transformTime(c.in), c.out) << c.scale;
  }
  time->release();
}

// A record of the older class: written through a proxy to igTimeTransform,
// read back as the run-time class with its scale and bias converted.
TEST(igTransformNodesTest, OldTimeTransformRecordsConvertWhenRead) {
  testing::startSgCore();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double scale, bias;
    float scaleFloat;
    int64_t biasLong;
  } kCases[] = {
      {2.0, 0.5, 2.0f, 500000000},
      {1.0, -1.25, 1.0f, -1250000000},
      {1.0, kNaN, 1.0f, 0},
      {1.0, 1e300, 1.0f, std::numeric_limits<int64_t>::max()},
  };
  // Seconds become nanoseconds: a bias of 0.5 reads back as 500000000. NaN has no integer value
  // and becomes 0, and 1e300 stops at the largest int64_t.
  for (const auto& c : kCases) {
    auto* time = createByName<igTimeTransform1_5>("igTimeTransform1_5");
    time->_scale = c.scale;
    time->_bias = c.bias;
    // No case expects 9, so a match after reading shows that the float was derived from the stored
    // double.
    time->_scaleFloat = 9.0f;
    // The proxy sits on the class's shared meta object and affects every igTimeTransform1_5
    // written while it is set, so it is cleared as soon as the bytes exist.
    igTimeTransform1_5::_Meta->_writeProxy = &igTimeTransform::getClassMeta;
    int written = 0;
    const std::string bytes = Core::igbgen::writeObjectBytes(time, "time", false, &written);
    igTimeTransform1_5::_Meta->_writeProxy = nullptr;
    time->release();
    ASSERT_GT(written, 0);
    int result = 0;
    Core::igIGBFile* directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "time.igb", &result);
    ASSERT_NE(directory, nullptr);
    igTimeTransform1_5* read = nullptr;
    // An entry's type is checked before its reference is cast to igObject, and the object's type
    // before it is taken as the time transform.
    for (int i = 0; i < directory->getEntryCount(); ++i)
      if (directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta()))
        if (auto* object = static_cast<Core::igObject*>(directory->getRef(i));
            object && object->isOfType(igTimeTransform::getClassMeta()))
          read = static_cast<igTimeTransform1_5*>(object);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->getMeta()->getName(), "igTimeTransform1_5");
    EXPECT_EQ(read->_scaleFloat, c.scaleFloat) << c.bias;
    EXPECT_EQ(read->_biasLong, c.biasLong) << c.bias;
    // The object was borrowed from the directory without a reference of its own, so this must come
    // after the last look at it.
    Core::igbgen::releaseReadDirectory(directory);
  }
}

}  // namespace
}  // namespace Gap::Sg
