/*
 * Numbers the concrete attribute classes and keeps the attribute library's counters. As classes
 * register, a listener writes the next index into each class's meta object, and instances copy it
 * on reset and after a file read. The counters sit in a static array, and a published statistic
 * list points at its slots, so code that adds to a counter by id changes the published value
 * directly. Core callbacks undo both parts: the list is dropped and numbering starts again at 0.
 */
#include "engine/attrs/igAttr.h"

#include <array>
#include <iterator>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"

namespace Gap::Attrs {

using namespace Core;

namespace {

// The next type index; restarts with each Core, whose registry it numbers.
int16_t typeIndexCounter = 0;

// The library's counters, by statistic id (ids 9 to 11 are not kept).
alignas(8) int64_t statisticCounters[14] = {};

// Both lists are held by reference from registerStatistics until releaseStatistics; a non-null
// installedStatistics also marks the registration as done.
igStatisticDataList* installedStatistics = nullptr;
igBoolList* statisticEnableFlags = nullptr;
// Points into the storage of statisticEnableFlags and owns nothing, so it is valid only while that
// list is held.
bool* geometryEnableByte = nullptr;

struct AttrStatisticRow {
  int id;
  bool perFrame, msecs, additive;
};

// In publishing order.
constexpr AttrStatisticRow kAttrStatisticRows[] = {
    {igAttr::kStatDisplayListAttributes, true, false, true},
    {igAttr::kStatDisplayListApplications, true, false, true},
    {igAttr::kStatGeometryDraws, true, false, true},
    {igAttr::kStatLightApplications, true, false, true},
    {igAttr::kStatLightsSwitchedOn, true, false, true},
    {igAttr::kStatMaterialApplications, true, false, true},
    {igAttr::kStatModelViewMatrixApplications, true, false, true},
    {igAttr::kStatTextureBinds, true, false, true},
    {igAttr::kStatGeometryDrawsWhenEnabled, true, false, true},
    {igAttr::kStatDisplayListTime, true, true, true},
    {igAttr::kStatCompiledAttributes, true, false, true},
};
// Ids run from 0 to 13; without 9, 10 and 11 that leaves 14 - 3 = 11 rows.
static_assert(std::size(kAttrStatisticRows) == 11);

}  // namespace

// The index starts at -1, which no class receives, until userReset or userResolve copies the real
// one. It is transient because it depends on registration order and means nothing in another run.
IG_FIELDS(igAttr) = {
    IG_FIELD(igShortMetaField, _cachedUnitID),
    IG_FIELD(igShortMetaField, _cachedAttrIndex).value(-1).transient(),
};
IG_DEFINE_META(igAttr, Core::igObject, .abstract = true, .fields = &igAttr::_fields, .fieldSetup = &igAttr::setupClass,
               .libraryGuard = &igAttrsLibraryGuard)

void igAttr::setupClass() {
  igMetaObject::addCoreCallback(&igAttr::releaseClassState);
  igMetaObject::addRegistrationListener(&igAttr::assignTypeIndex);
  registerStatistics();
}

void igAttr::releaseClassState() {
  releaseStatistics();
  typeIndexCounter = 0;
}

// Abstract classes use up no number, so the indices stay dense: with a concrete, an abstract and a
// concrete class registering first, the concrete ones get 0 and 1 and the counter stands at 2.
// igAttr itself is abstract and gets none.
void igAttr::assignTypeIndex(igMetaObject* meta) {
  if (!meta || !_Meta || meta->_abstractState || !meta->isOfType(_Meta)) return;
  meta->_id = typeIndexCounter++;
}

int16_t igAttr::nextTypeIndex() { return typeIndexCounter; }

// Apart from setUnitID these base operations are empty, so a derived class overrides just the ones
// its state needs.
void igAttr::reservedOperation1() {}
void igAttr::apply(Gfx::igVisualContext*) {}
void igAttr::setUnitID(short unit) { _cachedUnitID = unit; }
void igAttr::capture(Gfx::igVisualContext*) {}
void igAttr::reservedOperation2() {}
void igAttr::releaseResources() {}
void igAttr::configure(Gfx::igVisualContext*) {}
void igAttr::reservedOperation3() {}
// In ATTRIBUTE mode the attribute stays in the list and the stream points to
// it; the other modes leave it out of the stream.
bool igAttr::recordToDisplayList(igDisplayListWriter* writer) {
  if (!writer || writer->_mode != IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) return true;
  return writer->writePointerRecord(this);
}
int igAttr::getRecordSize(Gfx::igVisualContext*) { return 8; }
int igAttr::getUnitCount(Gfx::igCapabilityManager*) { return 1; }

void igAttr::userReset(bool fresh) {
  igObject::userReset(fresh);
  _cachedAttrIndex = static_cast<int16_t>(getMeta()->_id);
}

void igAttr::userResolve() {
  igObject::userResolve();
  _cachedUnitID = 0;
  _cachedAttrIndex = static_cast<int16_t>(getMeta()->_id);
}

// --- Statistics ---------------------------------------------------------------

void igAttr::registerStatistics() {
  if (installedStatistics) return;
  igStatisticDataList* list = igStatisticDataList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatistics));
  if (!list) return;
  constexpr int kRowCount = static_cast<int>(std::size(kAttrStatisticRows));
  // A nonzero result means the list could not be sized. installedStatistics is still null then, so
  // a later call tries again.
  if (list->setCount(kRowCount) != 0) {
    list->release();
    return;
  }
  igStatisticData* entries = list->getElements();
  for (int i = 0; i < kRowCount; ++i) {
    // The counter is picked by the row's id, not by its position: row 4 is kStatLightsSwitchedOn
    // with id 12, so entry 4 points at statisticCounters[12].
    const AttrStatisticRow& row = kAttrStatisticRows[i];
    entries[i] = igStatisticData{
        0, &statisticCounters[row.id], IG_STATISTIC_GROUP_ATTRIBUTE, row.id, row.perFrame, row.msecs, row.additive};
  }
  installedStatistics = list;  // keeps the list's reference
  igStatisticContext* statistics = igCoreState::getInstance() ? igCoreState::getInstance()->_statisticContext : nullptr;
  if (!statistics) return;
  statistics->setGroupStatistics(list, IG_STATISTIC_GROUP_ATTRIBUTE, kStatisticSlotCount);
  statisticEnableFlags = statistics->getGroupStateList(IG_STATISTIC_GROUP_ATTRIBUTE);
  // The flags are indexed by statistic id, so the list needs at least 8 entries before byte 7 can
  // be addressed; otherwise the pointer stays null.
  if (statisticEnableFlags && statisticEnableFlags->getCount() > kStatGeometryDrawsWhenEnabled)
    geometryEnableByte = static_cast<bool*>(statisticEnableFlags->getData()) + kStatGeometryDrawsWhenEnabled;
}

void igAttr::releaseStatistics() {
  // Cleared before the flag list is released, since it points into that list.
  geometryEnableByte = nullptr;
  igObject::releaseIfSet(statisticEnableFlags);
  statisticEnableFlags = nullptr;
  igObject::releaseIfSet(installedStatistics);
  installedStatistics = nullptr;
}

int64_t* igAttr::statisticCounter(int id) {
  // Counted once per attribute applied: a lookup by id, not a search of the
  // rows.
  static constexpr auto kCounted = [] {
    std::array<bool, std::size(statisticCounters)> counted{};
    for (const AttrStatisticRow& row : kAttrStatisticRows) counted[row.id] = true;
    return counted;
  }();
  // The table is built at compile time from the rows. Id 12 gives the address of slot 12; id 10
  // lies in range but has no row, so it gives null, as do -1 and 14.
  if (id < 0 || id >= static_cast<int>(kCounted.size()) || !kCounted[id]) return nullptr;
  return &statisticCounters[id];
}

bool* igAttr::geometryStatisticEnable() { return geometryEnableByte; }

igStatisticDataList* igAttr::statisticList() { return installedStatistics; }

}  // namespace Gap::Attrs
