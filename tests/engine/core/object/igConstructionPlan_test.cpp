// Construction plans: every registered class made through its plan and
// through the field walk, field by field alike; defaults changed after a
// plan was compiled reach the next object; a pooled text default is retained
// into new objects, not looked up by its text.
#include "engine/core/object/igConstructionPlan.h"

#include <gtest/gtest.h>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igEveryClass.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"
#include "tests/engine/core/object/igPlanComparison.h"

namespace Gap::Core::testing {

// A plain record: scalars with defaults, a pooled text and an object
// reference.
class igPlanTestRecord : public igObject {
  IG_DECLARE_META(igPlanTestRecord)

 public:
  int _count;
  float _scale;
  bool _shown;
  igStringRef _label;
  igObject* _other;
};

// These values are what the tests expect in a fresh object: 5, 1.5, true and "record". _other is
// given none and is expected to start as null.
IG_FIELDS(igPlanTestRecord) = {
    IG_FIELD(igIntMetaField, _count).value(5),     IG_FIELD(igFloatMetaField, _scale).value(1.5f),
    IG_FIELD(igBoolMetaField, _shown).value(true), IG_FIELD(igStringMetaField, _label).value("record"),
    IG_FIELD(igObjectRefMetaField, _other),
};

IG_DEFINE_META(igPlanTestRecord, igObject, .fields = &igPlanTestRecord::_fields)

namespace {

class ConstructionPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartObjectModel();
    meta = igPlanTestRecord::getClassMeta();
  }
  // Hands the caller an object it must release; the fixture keeps no list of what it made.
  igPlanTestRecord* make() { return static_cast<igPlanTestRecord*>(igMetaObject::createInstance(meta)); }
  igMetaObject* meta = nullptr;
};

TEST_F(ConstructionPlanTest, MakesTheRecordAsTheWalkDoesAndBalancesItsLife) {
  ASSERT_NE(igConstructionPlan::find(meta), nullptr);
  EXPECT_EQ(comparePlanWithWalk(meta), "");
  igPlanTestRecord* record = make();
  EXPECT_EQ(record->_count, 5);
  EXPECT_EQ(record->_scale, 1.5f);
  EXPECT_TRUE(record->_shown);
  EXPECT_STREQ(record->_label.getString(), "record");
  EXPECT_EQ(record->_other, nullptr);
  record->release();
}

TEST_F(ConstructionPlanTest, ADefaultChangedAfterUseReachesTheNextObject) {
  // This first object makes sure the plan exists before the defaults change. Without it the test
  // would only show that a plan compiled afterwards reads the new values.
  igObject::releaseIfSet(make());  // the plan is compiled
  auto* count = static_cast<igIntMetaField*>(meta->getMetaFieldByName("_count"));
  auto* label = static_cast<igStringMetaField*>(meta->getMetaFieldByName("_label"));
  count->setDefault(11);
  label->setDefaultString("renamed");
  igPlanTestRecord* record = make();
  EXPECT_EQ(record->_count, 11);
  EXPECT_STREQ(record->_label.getString(), "renamed");
  record->release();
  // The defaults belong to the class's fields, which outlive this test, so they are put back; the
  // first test expects 5 and "record".
  count->setDefault(5);
  label->setDefaultString("record");
}

TEST_F(ConstructionPlanTest, ATextDefaultIsRetainedIntoTheObject) {
  auto* label = static_cast<igStringMetaField*>(meta->getMetaFieldByName("_label"));
  // A reference to the field's own default, not a copy, so holding it here does not add to the
  // count being measured.
  const igStringRef& held = *static_cast<igStringRef*>(label->_default);
  for (bool byPlan : {true, false}) {
    igConstructionPlan::setEnabled(byPlan);
    // Read anew in each pass, first with the plan and then with the walk: either way of creating
    // must add exactly one reference, and the release must give it back.
    const int32_t count = held.getHeader()->refCount;
    igPlanTestRecord* record = make();
    EXPECT_EQ(record->_label.getValue(), held.getValue()) << byPlan;
    EXPECT_EQ(held.getHeader()->refCount, count + 1) << byPlan;
    record->release();
    EXPECT_EQ(held.getHeader()->refCount, count) << byPlan;
  }
  // The last pass leaves plans switched off for the tests that follow, so they are switched on
  // again.
  igConstructionPlan::setEnabled(true);
}

TEST(ConstructionPlanEveryClass, EveryClassIsMadeCopiedAndReleasedAsTheWalkDoes) {
  igRunWithEveryClass([] {
    int compared = 0;
    int skipped = 0;
    std::string findings = comparePlansWithWalks(igRegisteredClasses(), &compared, &skipped);
    // A nearly empty registry would otherwise pass without findings. With 40 classes compared, the
    // text "only 40 classes compared" makes the result non-empty.
    if (compared < 100) findings += "only " + std::to_string(compared) + " classes compared\n";
    return findings;
  });
}

}  // namespace

}  // namespace Gap::Core::testing
