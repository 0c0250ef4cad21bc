/*
 * Walks a scene graph by fetching a function for each node from a table and running it. Class
 * registration fills the class-wide table through a listener, userInitialize gives each traversal
 * a counted reference to it, and apply then runs begin, traverseNode and end. Functions for groups
 * recurse into the children, and their results decide whether siblings or the whole walk are cut
 * short. The counters, the pass start time and the next class id are shared by all traversals.
 */
#include "engine/sg/igTraversal.h"

#include <array>
#include <cstring>
#include <iterator>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igTimer.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

igTraversalFunctionList* traversalFunctions = nullptr;
// The next class id a node class receives; ids are shared by every list.
int nextTraversalClassId = 0;

// The scene-graph statistics: 20 counters of ids 0 to 20 (16 is not used).
struct TraversalStatisticRow {
  // Also the slot in `traversalStatisticCounters`, so it must stay below kStatisticSlotCount. Row
  // position and id differ after the gap: row 16 has id 17.
  int id;
  bool msecs;
};
constexpr TraversalStatisticRow kTraversalStatisticRows[] = {
    {0, false},  {1, true},  {2, false},  {3, false},  {4, false}, {5, false}, {6, false},
    {7, false},  {8, false}, {9, false},  {10, true},  {11, true}, {12, true}, {13, true},
    {14, false}, {15, true}, {17, false}, {18, false}, {19, true}, {20, true},
};
static_assert(std::size(kTraversalStatisticRows) == igTraversal::kStatisticCount);
int64_t traversalStatisticCounters[igTraversal::kStatisticSlotCount] = {};
// The start of the pass begun last (nested passes overwrite it), in the
// statistics clock's microseconds.
int64_t passStartTime = 0;
igStatisticDataList* traversalStatistics = nullptr;

void installTraversalStatistics() {
  if (traversalStatistics) return;
  igStatisticDataList* list = igStatisticDataList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatistics));
  if (!list) return;
  // A nonzero answer means failure; `traversalStatistics` then stays null, so a later call tries
  // again.
  if (list->setCount(igTraversal::kStatisticCount) != 0) {
    list->release();
    return;
  }
  igStatisticData* entries = list->getElements();
  for (int i = 0; i < igTraversal::kStatisticCount; ++i) {
    const TraversalStatisticRow& row = kTraversalStatisticRows[i];
    // Each entry points at the live counter, so the increments made during passes need no copying
    // into the list.
    entries[i] = igStatisticData{
        0, &traversalStatisticCounters[row.id], IG_STATISTIC_GROUP_SCENEGRAPH, row.id, true, row.msecs, true};
  }
  traversalStatistics = list;
  igCoreState* core = igCoreState::getInstance();
  if (core && core->_statisticContext)
    core->_statisticContext->setGroupStatistics(list, IG_STATISTIC_GROUP_SCENEGRAPH, igTraversal::kStatisticSlotCount);
}

}  // namespace

IG_FIELDS(igTraversal) = {
    IG_FIELD(igBoolMetaField, _nodeSelectProcEnabled), IG_FIELD(igRawRefMetaField, _nodeSelectProc),
    IG_FIELD(igLongMetaField, _timeLong).value(-1),    IG_FIELD(igBoolMetaField, _userTimeState),
    IG_FIELD(igObjectRefMetaField, _travProcs),
};
IG_DEFINE_META(igTraversal, igObject, .fields = &igTraversal::_fields, .fieldSetup = &igTraversal::setupClass,
               .initializer = &igTraversal::initializeClass, .libraryGuard = &igSgLibraryGuard)

// --- Class-wide state ------------------------------------------------------------------

void igTraversal::setupClass() { igMetaObject::addCoreCallback(&igTraversal::releaseClass); }

void igTraversal::initializeClass() {
  // The list has to exist before the listener is added: setTraversalFunction ignores a null list,
  // so classes reported earlier would get no entry.
  if (!traversalFunctions) traversalFunctions = createClassFunctionList();
  installTraversalStatistics();
  igMetaObject::addRegistrationListener(&igTraversal::registerTraversalFunctions);
}

void igTraversal::releaseClass() {
  // Drops only the class-wide reference; traversals still alive hold their own from
  // userInitialize. Clearing the pointer lets initializeClass build a new list.
  igObject::releaseIfSet(traversalFunctions);
  traversalFunctions = nullptr;
  // The Core's statistics context holds its own reference.
  igObject::releaseIfSet(traversalStatistics);
  traversalStatistics = nullptr;
}

igTraversalFunctionList* igTraversal::createClassFunctionList() {
  return igTraversalFunctionList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
}

igTraversalFunctionList* igTraversal::getClassFunctionList() { return traversalFunctions; }

igStatisticDataList* igTraversal::getStatisticList() { return traversalStatistics; }

int64_t* igTraversal::statisticCounter(int id) {
  // Counted once per node drawn: a lookup by index, not a search of the rows.
  static constexpr auto kCounted = [] {
    // Built at compile time from the rows. Slot 16 exists in the counter array but has no row, so
    // asking for id 16 gives null.
    std::array<bool, igTraversal::kStatisticSlotCount> counted{};
    for (const TraversalStatisticRow& row : kTraversalStatisticRows) counted[row.id] = true;
    return counted;
  }();
  if (id < 0 || id >= kStatisticSlotCount || !kCounted[id]) return nullptr;
  return &traversalStatisticCounters[id];
}

bool igTraversal::derivesFrom(igMetaObject* meta, const char* className) {
  // Starts at the class itself and climbs the parents, comparing names; a null class gives false.
  for (igMetaObject* ancestor = meta; ancestor; ancestor = ancestor->_parent) {
    const char* name = ancestor->getName();
    if (name && std::strcmp(name, className) == 0) return true;
  }
  return false;
}

bool igTraversal::isNodeClass(igMetaObject* meta) { return meta && meta->isComplete() && derivesFrom(meta, "igNode"); }

bool igTraversal::isGroupClass(igMetaObject* meta) { return isNodeClass(meta) && derivesFrom(meta, "igGroup"); }

void igTraversal::setTraversalFunction(igTraversalFunctionList* list, igMetaObject* nodeClass,
                                       igTraversalFunction function) {
  if (!list || !isNodeClass(nodeClass)) return;
  // A negative `_id` means none was given yet. Once set it is kept, so the class has the same
  // index in every list, and classes rejected above use up no ids.
  if (nodeClass->_id < 0) nodeClass->_id = nextTraversalClassId++;
  list->setFunction(nodeClass->_id, function);
}

void igTraversal::registerDefaultFunction(igTraversalFunctionList* list, igMetaObject* meta) {
  if (!isNodeClass(meta)) return;
  setTraversalFunction(list, meta, isGroupClass(meta) ? &igTraversal::traverseChildren : &igTraversal::traverseLeaf);
}

void igTraversal::registerTraversalFunctions(igMetaObject* meta) { registerDefaultFunction(traversalFunctions, meta); }

// --- Creation ----------------------------------------------------------------------------

void igTraversal::userInitialize(bool fromFile) {
  igObject::userInitialize(fromFile);
  // The new reference is taken before the old one is dropped, because `_travProcs` may already be
  // this same list and releasing first could destroy it.
  igObject::addRefIfSet(traversalFunctions);
  igObject::releaseIfSet(_travProcs);
  _travProcs = traversalFunctions;
}

// --- Passes ------------------------------------------------------------------------------

void igTraversal::begin(igNode*) {
  ++traversalStatisticCounters[kStatPasses];
  igStatisticContext::getTime(passStartTime);
}

void igTraversal::end(igNode*) {
  int64_t now = 0;
  igStatisticContext::getTime(now);
  // With nested passes the inner begin moves the stamp: outer begin at 100, inner begin at 150,
  // inner end at 180 and outer end at 200 add 30 and then 50.
  traversalStatisticCounters[kStatPassTime] += now - passStartTime;
}

void igTraversal::apply(igNode* root) {
  begin(root);
  // The result is not looked at, so end runs and the time is added even when the walk was aborted.
  traverseNode(root);
  end(root);
}

int64_t igTraversal::getTime() {
  if (_userTimeState) return _timeLong;
  igTimer* timer = igGetCoreTimer();
  return timer ? timer->getElapsedTime() : 0;
}

void igTraversal::setTime(int64_t time) { _timeLong = time; }

int igTraversal::traverseNode(igNode* node) {
  if (!node) return kContinue;
  ++traversalStatisticCounters[kStatNodesVisited];
  if (_nodeSelectProcEnabled && _nodeSelectProc) {
    const int selected = _nodeSelectProc(this, node);
    // This 2 is the select result, not kAbort, which has the same value. A group's children are
    // walked directly here, without the function stored for its class.
    if (selected == kSelectChildrenOnly) {
      // Nodes without children are visited as usual.
      if (isGroupClass(node->getMeta())) return traverseChildren(this, node) == kAbort ? kAbort : kContinue;
    } else if (selected != kContinue) {
      // A skipped node answers kContinue, so its siblings are still visited.
      return kContinue;
    }
  }
  // Entries are stored by the class's `_id` but read by the node's `_handle`, so both must hold
  // the same number. A node without an entry is passed over and the walk goes on.
  igTraversalFunction function = _travProcs ? _travProcs->getFunction(node->_handle) : nullptr;
  return function ? function(this, node) : kContinue;
}

int igTraversal::traverseChildren(igTraversal* traversal, igNode* node) {
  igNodeList* children = static_cast<igGroup*>(node)->_childList;
  if (!children) return kContinue;
  // Read once, so children appended during the walk are not visited by this loop.
  const int count = children->getCount();
  for (int i = 0; i < count; ++i) {
    igNode* child = static_cast<igNode*>(children->get(i));
    int result = kContinue;
    // With selection off, the lookup of traverseNode is done in place, without its visit count;
    // the null test on the child is therefore repeated here.
    if (traversal->_nodeSelectProcEnabled) {
      result = traversal->traverseNode(child);
    } else if (child) {
      igTraversalFunction function =
          traversal->_travProcs ? traversal->_travProcs->getFunction(child->_handle) : nullptr;
      if (function) result = function(traversal, child);
    }
    // A stop ends only this group, which itself answers kContinue to its parent; an abort is
    // handed up through each enclosing group.
    if (result == kStopSiblings) break;
    if (result == kAbort) return kAbort;
  }
  return kContinue;
}

int igTraversal::traverseLeaf(igTraversal*, igNode*) { return kContinue; }

}  // namespace Gap::Sg
