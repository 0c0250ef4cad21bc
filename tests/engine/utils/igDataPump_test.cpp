/*
 * Checks the pumps that carry an interface's value into a field of some object. A pump needs an
 * interface from setInterface() and an object and field name from setDestination(); update() then
 * evaluates the interface at a time, compares the output with the field's type, writes it and runs
 * the field's invariance function if one is set. The fixture joins one pump to one igPumpTarget.
 * Later tests run several pumps through a manager and send pumps through a file round trip, after
 * which the field must be found again by name.
 */
#include "engine/utils/igDataPump.h"

#include <gtest/gtest.h>

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {

using namespace Core;
using Math::igVec3f;
using Math::igVec4f;

// An object with one field of each kind a pump can drive.
class igPumpTarget : public igObject {
  IG_DECLARE_META(igPumpTarget)

 public:
  float _float;
  igVec3f _vec3;
  igVec4f _vec4;
  igBitMask* _mask;
  // The float interface's output does not fit this field, which makes it the target for a refused
  // write.
  int32_t _int;
};

// setDestination() looks fields up by name through the class's meta data, so a member must be
// listed here before a pump can drive it.
IG_FIELDS(igPumpTarget) = {
    IG_FIELD(igFloatMetaField, _float),      IG_FIELD(Math::igVec3fMetaField, _vec3),
    IG_FIELD(Math::igVec4fMetaField, _vec4), IG_FIELD(igObjectRefMetaField, _mask),
    IG_FIELD(igIntMetaField, _int),
};
IG_DEFINE_META(igPumpTarget, igObject, .fields = &igPumpTarget::_fields)

namespace {

// Kept outside the fixture because the callback is a plain function that receives nothing but the
// object.
igPumpTarget* invarianceTarget = nullptr;
int invarianceCalls = 0;
void countInvariance(void* object) {
  invarianceTarget = static_cast<igPumpTarget*>(object);
  ++invarianceCalls;
}

class DataPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startUtils();
    target = igPumpTarget::instantiateFromPool(nullptr);
    pump = igDataPump::instantiateFromPool(nullptr);
  }
  void TearDown() override {
    pump->release();
    target->release();
  }
  // A linear float interface over keys 0 and 10 with the values 1 and 3.
  igDataPumpFloatLinearInterface* floatInterface(int mode = IG_UTILS_PLAY_MODE_CLAMP) {
    // Between the keys the value is 1 + time / 5, so 5 gives 2 and 2 gives 1.4. The interface
    // takes over the reference to the source, and the caller owns the interface that is returned.
    auto* source = igDataPumpFloatSource::instantiateFromPool(nullptr);
    source->_timeList = igLongList::instantiateFromPool(nullptr);
    source->_floatList = igFloatList::instantiateFromPool(nullptr);
    for (int64_t key : {0, 10}) source->_timeList->appendArraySized(1, &key, igLongList::kElementSize);
    for (float value : {1.0f, 3.0f}) source->_floatList->appendArraySized(1, &value, igFloatList::kElementSize);
    source->_timeMode = static_cast<IG_UTILS_PLAY_MODE>(mode);
    source->_timeDuration = 10;
    auto* dpi = igDataPumpFloatLinearInterface::instantiateFromPool(nullptr);
    dpi->_source = source;
    return dpi;
  }
  // Binds the pump to the target's `field` through an interface (the pump
  // takes its own reference).
  void bind(igDataPumpInterface* dpi, const char* field) {
    pump->setInterface(dpi);
    // Gives up the caller's reference, so from here on the interface lives as long as the pump
    // keeps it.
    dpi->release();
    // A fatal assertion in a helper leaves the helper alone; the calling test would go on after a
    // failure here.
    ASSERT_TRUE(pump->setDestination(target, field));
  }

  igPumpTarget* target = nullptr;
  igDataPump* pump = nullptr;
};

TEST_F(DataPumpTest, UpdateWritesTheInterfacesValueAndRunsTheInvariance) {
  // A new pump already has some destination object, so a non-null `_destObj` does not mean that
  // setDestination() was called.
  const igObject* constructed = pump->_destObj;
  EXPECT_NE(constructed, nullptr);
  bind(floatInterface(), "_float");
  EXPECT_EQ(pump->_destObj, target);
  EXPECT_STREQ(pump->_destMetaClassName.getString(), "igPumpTarget");
  EXPECT_STREQ(pump->_destMetaFieldName.getString(), "_float");
  igMetaField* field = igPumpTarget::getClassMeta()->getMetaFieldByName("_float");
  EXPECT_EQ(pump->_destMeta, field);

  // The function is set on the class's field, which other igPumpTarget objects share, so it must
  // be cleared again below or later tests would call it too.
  field->_invarianceFunction = &countInvariance;
  invarianceCalls = 0;
  EXPECT_EQ(pump->update(5), 1);
  EXPECT_EQ(target->_float, 2.0f);
  EXPECT_EQ(invarianceCalls, 1);
  EXPECT_EQ(invarianceTarget, target);
  field->_invarianceFunction = nullptr;
  // Clamp takes 20 to the last key, value 3. With no function set the write still happens and the
  // call count stays at 1.
  EXPECT_EQ(pump->update(20), 1);
  EXPECT_EQ(target->_float, 3.0f);
  EXPECT_EQ(invarianceCalls, 1);
}

TEST_F(DataPumpTest, VectorAndBitMaskInterfacesDriveTheirFields) {
  auto* source = igDataPumpVec3fSource::instantiateFromPool(nullptr);
  source->_timeList = igLongList::instantiateFromPool(nullptr);
  source->_v3fList = Math::igVec3fList::instantiateFromPool(nullptr);
  for (int64_t key : {0, 4}) source->_timeList->appendArraySized(1, &key, igLongList::kElementSize);
  // The two vectors mirror each other, so halfway between them each component is 2.
  for (const igVec3f& v : {igVec3f(0, 2, 4), igVec3f(4, 2, 0)})
    source->_v3fList->appendArraySized(1, &v, Math::igVec3fList::kElementSize);
  source->_timeMode = IG_UTILS_PLAY_MODE_LOOP;
  source->_timeDuration = 8;
  auto* vec3 = igDataPumpVec3fLinearInterface::instantiateFromPool(nullptr);
  vec3->_source = source;
  bind(vec3, "_vec3");
  EXPECT_EQ(pump->update(6), 1);  // halfway from key 1 back to key 0
  EXPECT_EQ(target->_vec3.x, 2.0f);
  EXPECT_EQ(target->_vec3.y, 2.0f);
  EXPECT_EQ(target->_vec3.z, 2.0f);

  auto* masks = igDataPumpBitMaskSource::instantiateFromPool(nullptr);
  masks->_timeList = igLongList::instantiateFromPool(nullptr);
  masks->_dataList = igBitMaskList::instantiateFromPool(nullptr);
  igBitMask* first = igBitMask::instantiateFromPool(nullptr);
  igBitMask* second = igBitMask::instantiateFromPool(nullptr);
  for (int64_t key : {0, 10}) masks->_timeList->appendArraySized(1, &key, igLongList::kElementSize);
  masks->_dataList->append(first);
  masks->_dataList->append(second);
  masks->_timeMode = IG_UTILS_PLAY_MODE_CLAMP;
  masks->_timeDuration = 10;
  auto* step = igDataPumpBitMaskInterface::instantiateFromPool(nullptr);
  step->_dataPumpSource = masks;
  // Binding again replaces both the float vector interface and the field; one pump can be moved
  // from field to field.
  bind(step, "_mask");
  // Masks are not blended: at 9 the first key's mask still holds, and the second one appears at
  // its own key time, 10.
  EXPECT_EQ(pump->update(9), 1);
  EXPECT_EQ(target->_mask, first);
  EXPECT_EQ(pump->update(10), 1);
  EXPECT_EQ(target->_mask, second);
  // Held by the list, the interface's output and the target.
  EXPECT_EQ(second->getRefCount(), 4);
  // These are the test's own references from instantiateFromPool(), the fourth holder in the count
  // above.
  first->release();
  second->release();
}

TEST_F(DataPumpTest, MismatchedOrIncompletePumpsWriteNothing) {
  // A float output does not fit an int or vector field.
  bind(floatInterface(), "_int");
  target->_int = 17;
  EXPECT_EQ(pump->update(5), 0);
  EXPECT_EQ(target->_int, 17);
  // Binding succeeds although the types differ. The comparison belongs to update(), so a true
  // result here does not promise a later write.
  ASSERT_TRUE(pump->setDestination(target, "_vec4"));
  EXPECT_EQ(pump->update(5), 0);

  // A field the class lacks changes nothing.
  ASSERT_TRUE(pump->setDestination(target, "_float"));
  // A refused call must leave the earlier object and field name in place, and the update below
  // shows that the pump still works with them.
  EXPECT_FALSE(pump->setDestination(target, "_nothing"));
  EXPECT_FALSE(pump->setDestination(nullptr, "_float"));
  EXPECT_EQ(pump->_destObj, target);
  EXPECT_STREQ(pump->_destMetaFieldName.getString(), "_float");
  EXPECT_EQ(pump->update(5), 1);
  EXPECT_EQ(target->_float, 2.0f);

  // A pump missing its interface, object or field answers 0 and writes nothing.
  target->_float = -1.0f;
  igDataPumpInterface* dpi = pump->_dpi;
  // After bind() the pump holds the one reference to the interface, and setInterface(nullptr)
  // would let it go. The extra count keeps `dpi` valid until it is put back.
  dpi->addRef();
  pump->setInterface(nullptr);
  EXPECT_EQ(pump->update(5), 0);
  pump->setInterface(dpi);
  igMetaField* field = pump->_destMeta;
  pump->_destMeta = nullptr;
  EXPECT_EQ(pump->update(5), 0);
  pump->_destMeta = field;
  igObject* object = pump->_destObj;
  // The pointer is taken out and put back without touching its count, so the pump's reference to
  // the target still balances at its release.
  pump->_destObj = nullptr;
  EXPECT_EQ(pump->update(5), 0);
  pump->_destObj = object;
  // An interface slot holding an object of another class.
  pump->setInterface(reinterpret_cast<igDataPumpInterface*>(target));
  // The slot's type is no proof of what it holds: update() has to check the object's class before
  // it evaluates anything.
  EXPECT_EQ(pump->update(5), 0);
  pump->setInterface(dpi);
  dpi->release();
  EXPECT_EQ(target->_float, -1.0f);

  // A field of another class than the object's.
  igFloatObject* other = igFloatObject::instantiateFromPool(nullptr);
  ASSERT_TRUE(pump->setDestination(other, "_value"));
  // The object is swapped by hand, with counts kept right, while `_destMeta` still describes
  // igFloatObject's `_value`. A write through it would land at an offset that means nothing in an
  // igPumpTarget.
  pump->_destObj->release();
  pump->_destObj = target;
  target->addRef();
  EXPECT_EQ(pump->update(5), 0);
  EXPECT_EQ(target->_float, -1.0f);
  EXPECT_EQ(other->_value, 0.0f);
  other->release();

  // An object output goes only into a field that refers to its class.
  auto* masks = igDataPumpBitMaskSource::instantiateFromPool(nullptr);
  masks->_timeList = igLongList::instantiateFromPool(nullptr);
  masks->_dataList = igBitMaskList::instantiateFromPool(nullptr);
  const int64_t key = 0;
  masks->_timeList->appendArraySized(1, &key, igLongList::kElementSize);
  igBitMask* mask = igBitMask::instantiateFromPool(nullptr);
  masks->_dataList->append(mask);
  // The list holds its own reference, so `mask` stays valid for the comparisons below.
  mask->release();
  auto* step = igDataPumpBitMaskInterface::instantiateFromPool(nullptr);
  step->_dataPumpSource = masks;
  pump->setInterface(step);
  step->release();
  ASSERT_TRUE(pump->setDestination(target, "_mask"));
  EXPECT_EQ(pump->update(0), 1);
  EXPECT_EQ(target->_mask, mask);
  igObjectRefMetaField* maskField = static_cast<igObjectRefMetaField*>(pump->_destMeta);
  igMetaObject* kept = maskField->_metaObject;
  // Makes the field refer to another class than the output's, so the same pump that just wrote
  // must now refuse. The change is made to meta data shared by the class, which is why the old
  // value is restored at the end.
  maskField->_metaObject = igFloatObject::getClassMeta();
  igObject::releaseIfSet(target->_mask);
  target->_mask = nullptr;
  EXPECT_EQ(pump->update(0), 0);
  EXPECT_EQ(target->_mask, nullptr);
  maskField->_metaObject = kept;
}

// The result of update() tells whether a value was written, not whether the source was evaluated.
// Without a source the interface keeps 2 in `_tmp` from the first update, and that goes into the
// field again.
TEST_F(DataPumpTest, AnInterfaceWithoutASourceStillWritesItsLastValue) {
  auto* dpi = floatInterface();
  bind(dpi, "_float");
  EXPECT_EQ(pump->update(5), 1);
  igObject::releaseIfSet(dpi->_source);
  dpi->_source = nullptr;
  // Cleared so that the 2 found below must come from the second update.
  target->_float = 0.0f;
  EXPECT_EQ(pump->update(9), 1);
  EXPECT_EQ(target->_float, 2.0f);
}

TEST_F(DataPumpTest, ManagerAndInfoRunEveryPump) {
  bind(floatInterface(), "_float");
  igDataPump* second = igDataPump::instantiateFromPool(nullptr);
  // Reverse clamp mirrors the time in the window: 2 becomes 8, and 1 + 8 / 5 = 2.6, against 1.4
  // for the forward pump at the same time.
  auto* dpi = floatInterface(IG_UTILS_PLAY_MODE_REVERSE_CLAMP);
  second->setInterface(dpi);
  dpi->release();
  igFloatObject* other = igFloatObject::instantiateFromPool(nullptr);
  ASSERT_TRUE(second->setDestination(other, "_value"));

  igDataPumpInfo* info = igDataPumpInfo::instantiateFromPool(nullptr);
  ASSERT_NE(info->getDataPumpList(), nullptr);
  EXPECT_EQ(info->addDataPump(pump), 1);
  EXPECT_EQ(info->addDataPump(second), 1);
  igDataPumpManager* manager = igDataPumpManager::instantiateFromPool(nullptr);
  ASSERT_NE(manager->_dataPumpList, nullptr);
  // Adding an info brings its pumps into the manager's own list, hence the count of 2 on the next
  // line.
  EXPECT_EQ(manager->addDataPumpInfo(info), 1);
  EXPECT_EQ(manager->_dataPumpList->getCount(), 2);
  // A pump that cannot write does not stop the others.
  igDataPump* empty = igDataPump::instantiateFromPool(nullptr);
  manager->_dataPumpList->append(empty);
  empty->release();
  // The answer is 1 although the empty pump wrote nothing, so it cannot be used to find a pump
  // that failed.
  EXPECT_EQ(manager->update(2), 1);
  EXPECT_FLOAT_EQ(target->_float, 1.4f);
  EXPECT_FLOAT_EQ(other->_value, 2.6f);
  manager->release();
  info->release();
  second->release();
  other->release();
}

// Pumps come back from files with their names; resolving the file binds the
// field again (`_destMeta` is not written).
TEST_F(DataPumpTest, PumpsReadFromFilesBindTheirFieldAgain) {
  bind(floatInterface(), "_float");
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    // The trip is made in native and in swapped form, and both must give the same bound pump.
    igRoundTrip trip(pump, swap);
    auto* read = trip.get<igDataPump>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->_destMeta, igPumpTarget::getClassMeta()->getMetaFieldByName("_float"));
    ASSERT_NE(read->_destObj, nullptr);
    // Checked before the cast below, which would otherwise trust the object's class blindly.
    ASSERT_EQ(read->_destObj->getMeta(), igPumpTarget::getClassMeta());
    auto* readTarget = static_cast<igPumpTarget*>(read->_destObj);
    // The destination object travels with the pump: the copy drives its own target, not the one in
    // the fixture.
    EXPECT_NE(readTarget, target);
    EXPECT_EQ(read->update(5), 1);
    EXPECT_EQ(readTarget->_float, 2.0f);
  }

  // A class no one registered leaves the field unbound.
  pump->_destMetaClassName = igPooledString("igNoSuchClass");
  {
    igRoundTrip trip(pump, false);
    auto* read = trip.get<igDataPump>();
    ASSERT_NE(read, nullptr);
    // The original pump's `_destMeta` still points at a real field; the copy is left unbound
    // because the names alone decide.
    EXPECT_EQ(read->_destMeta, nullptr);
    EXPECT_EQ(read->update(5), 0);
  }
  // A registered class without the field binds nothing either.
  pump->_destMetaClassName = igPooledString("igPumpTarget");
  pump->_destMetaFieldName = igPooledString("_missing");
  {
    igRoundTrip trip(pump, true);
    auto* read = trip.get<igDataPump>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->_destMeta, nullptr);
    EXPECT_EQ(read->update(5), 0);
  }
  // A field of another class than the object's is bound but never written.
  pump->_destMetaClassName = igPooledString("igFloatObject");
  pump->_destMetaFieldName = igPooledString("_value");
  {
    igRoundTrip trip(pump, false);
    auto* read = trip.get<igDataPump>();
    ASSERT_NE(read, nullptr);
    // Resolving looks at the two names and does not compare them with the object's class. The
    // mismatch is caught in update(), as for a pump bound in memory.
    EXPECT_EQ(read->_destMeta, igFloatObject::getClassMeta()->getMetaFieldByName("_value"));
    EXPECT_EQ(read->update(5), 0);
  }
}

// Sources read from files that cannot be evaluated leave the output as read.
TEST_F(DataPumpTest, PumpsWithUnusableSourcesFromFilesKeepTheirLastValue) {
  // Loop with start and end both 0 has no length, so evaluate() answers 0 and leaves `_tmp` alone.
  // The 8.5 put there by hand must survive the file and reach the field.
  auto* dpi = floatInterface(IG_UTILS_PLAY_MODE_LOOP);
  dpi->_tmp = 8.5f;
  dpi->_source->_timeDuration = 0;
  bind(dpi, "_float");
  for (bool swap : {false, true}) {
    igRoundTrip trip(pump, swap);
    auto* read = trip.get<igDataPump>();
    ASSERT_NE(read, nullptr);
    // The answer is still 1, since the stored value is written even when the source gives none.
    EXPECT_EQ(read->update(5), 1);
    EXPECT_EQ(static_cast<igPumpTarget*>(read->_destObj)->_float, 8.5f);
  }
}

}  // namespace
}  // namespace Gap::Utils::testing
