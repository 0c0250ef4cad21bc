/*
 * Tracks which attribute is in force for each attribute class and unit during a drawing pass, and
 * reports what changed. A listener collects the concrete attribute classes; configure then gives
 * each one a run of stacks, found through a table indexed by class id. Pushes and pops change a
 * stack and note its index in two lists, one read by the incremental flush and one by the flush
 * from the root. Lights get a stack per light, or a plain queue of switches in simple mode. The
 * manager must be configured before pushes have an effect.
 */
#include "engine/sg/igAttrStackManager.h"

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgListAppend.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSgSettings.h"

namespace Gap::Sg {

using namespace Core;

namespace {

constexpr const char* kSimpleLightManagementKey = "simpleLightManagementState";

// Every concrete attribute class seen by the listener, in order (Static pool).
igMetaObjectList* stackManagerAttrClasses = nullptr;
// The liveStackManagers created fresh and not yet released (Attribute pool).
igNonRefCountedAttrStackManagerList* liveStackManagers = nullptr;

int findLiveStackManager(igAttrStackManager* manager) {
  if (!liveStackManagers) return -1;
  for (int i = 0; i < liveStackManagers->getCount(); ++i)
    if (liveStackManagers->get(i) == manager) return i;
  return -1;
}

void emptyIntList(igIntList* list) {
  if (list) list->setCount(0, igIntList::kElementSize);
}

int intAt(const igIntList* list, int index) { return static_cast<const int*>(list->getData())[index]; }

void appendInt(igIntList* list, int value) { igAppendElement(list, value); }

void appendUncounted(Attrs::igNonRefCountedAttrList* list, igObject* object) { igAppendElement(list, object); }

// Lights are kept sorted by address for the binary search.
int compareLightAddresses(const void* element, const void* key, void*) {
  // The element is the address of a list entry and is read once more to get the light, while the
  // key is the light's address itself. Comparing them as integers gives a defined order for
  // unrelated objects.
  const auto a = reinterpret_cast<uintptr_t>(*static_cast<igObject* const*>(element));
  const auto b = reinterpret_cast<uintptr_t>(key);
  return a < b ? -1 : (a > b ? 1 : 0);
}

void setLight(Attrs::igLightStateAttr* state, Attrs::igLightAttr* light) {
  // Setting the light already held changes nothing. Otherwise the new light is retained before the
  // old one is released.
  if (state->_light == light) return;
  igObject::addRefIfSet(light);
  igObject::releaseIfSet(state->_light);
  state->_light = light;
}

}  // namespace

// The flushes and the light code use their lists without a null check and rely on the ones marked
// constructed being there from the start.
IG_FIELDS(igAttrStackManager) = {
    IG_FIELD(igIntMetaField, _numAttrStacks),
    IG_FIELD(igObjectRefMetaField, _attrStacks).constructed(),
    IG_FIELD(igObjectRefMetaField, _attrDefaults).constructed(),
    IG_FIELD(igObjectRefMetaField, _attrIncrementalUpdateList).constructed(),
    IG_FIELD(igObjectRefMetaField, _attrRootUpdateList).constructed(),
    IG_FIELD(igObjectRefMetaField, _nextAttrUpdateList).constructed(),
    IG_FIELD(igObjectRefMetaField, _lightAttrAddrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _lightAttrStackAddrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _updateLightAttrs).constructed(),
    IG_FIELD(igRawRefMetaField, _popProcData),
    IG_FIELD(igObjectRefMetaField, _capabilityManager),
    IG_FIELD(igObjectRefMetaField, _defaultManager),
    IG_FIELD(igBoolMetaField, _simpleLightMgr),
    IG_FIELD(igObjectRefMetaField, _lightDisableAttrPool).constructed(),
    IG_FIELD(igBoolMetaField, _stackChanged),
    IG_FIELD(igMemoryRefMetaField, _attrStackIndexTable).element<igIntMetaField>().destructed(),
    IG_FIELD(igIntMetaField, _attrStackIndexTableSize),
};
IG_DEFINE_META(igAttrStackManager, igObject, .fields = &igAttrStackManager::_fields,
               .fieldSetup = &igAttrStackManager::setupClass, .initializer = &igAttrStackManager::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igNonRefCountedAttrStackManagerList, igNonRefCountedObjectList, igAttrStackManager)

// --- Class-wide state ------------------------------------------------------------------

void igAttrStackManager::setupClass() { igMetaObject::addCoreCallback(&igAttrStackManager::releaseClass); }

// From here on the listener hears of class registrations, which lets attribute classes that arrive
// late still get their stacks.
void igAttrStackManager::initializeClass() {
  igMetaObject::addRegistrationListener(&igAttrStackManager::registerAttrClass);
}

void igAttrStackManager::registerAttrClass(igMetaObject* meta) {
  // Incomplete classes are told again once complete.
  if (!meta || !meta->isComplete() || meta->_abstractState) return;
  // The base attribute class may itself not be registered yet, in which case nothing can be tested
  // against it.
  if (!Attrs::igAttr::_Meta || !meta->isOfType(Attrs::igAttr::_Meta)) return;
  if (!stackManagerAttrClasses) {
    stackManagerAttrClasses = igMetaObjectList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
    if (!stackManagerAttrClasses) return;
  }
  // A class can be reported more than once, and a second entry would be pointless work for
  // configure.
  if (stackManagerAttrClasses->indexOf(meta) >= 0) return;
  stackManagerAttrClasses->append(meta);
  // The class is remembered even when no manager is live, since configure goes through the whole
  // list later.
  if (!liveStackManagers) return;
  for (int i = 0; i < liveStackManagers->getCount(); ++i)
    static_cast<igAttrStackManager*>(liveStackManagers->get(i))->addAttrClass(meta);
}

// Clearing the pointer lets a later registration start a new list instead of using the released
// one.
void igAttrStackManager::releaseClass() {
  igObject::releaseIfSet(stackManagerAttrClasses);
  stackManagerAttrClasses = nullptr;
}

// The result is null while no manager is live, and the list does not keep its managers alive.
igNonRefCountedObjectList* igAttrStackManager::getManagerList() { return liveStackManagers; }

// --- Creation and release --------------------------------------------------------------

void igAttrStackManager::userInitialize(bool fromFile) {
  igObject::userInitialize(fromFile);
  // A manager read from a file is not put on the live list, so registerAttrClass does not reach
  // it, and its simple light mode is not taken from the setting.
  if (fromFile) return;

  if (!liveStackManagers)
    liveStackManagers =
        igNonRefCountedAttrStackManagerList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleAttribute));
  if (liveStackManagers) {
    igObject* self = this;
    liveStackManagers->appendArray(1, &self);
  }
  igReadSgSetting(kSimpleLightManagementKey, _simpleLightMgr, false);
}

void igAttrStackManager::userRelease() {
  // A manager that was not listed gives -1 and skips this step. The entry has to go because the
  // list is uncounted and would otherwise point at a dead manager; the list itself goes with its
  // last entry.
  const int at = findLiveStackManager(this);
  if (at >= 0) {
    liveStackManagers->removeAt(at);
    if (liveStackManagers->getCount() == 0) {
      liveStackManagers->release();
      liveStackManagers = nullptr;
    }
  }
  igObject::userRelease();
}

// --- Stacks --------------------------------------------------------------------------

void igAttrStackManager::configure(Attrs::igAttrDefaultManager* defaults, Gfx::igCapabilityManager* capabilities) {
  // Both managers are retained before the old ones are released, so configuring again with the
  // same objects is fine.
  addRefIfSet(defaults);
  releaseIfSet(_defaultManager);
  _defaultManager = defaults;
  addRefIfSet(capabilities);
  releaseIfSet(_capabilityManager);
  _capabilityManager = capabilities;

  // The reset comes before the stacks are cleared because it reaches the lights held by the slot
  // defaults through those stacks.
  reset();
  if (_attrStacks) _attrStacks->clear();
  if (_attrDefaults) _attrDefaults->clear();
  // Old table entries have to be wiped, or addAttrClass would take each class for one that already
  // has its stacks and skip it.
  for (int i = 0; i < _attrStackIndexTableSize; ++i) _attrStackIndexTable[i] = kNoStack;
  _numAttrStacks = 0;
  if (stackManagerAttrClasses)
    for (int i = 0; i < stackManagerAttrClasses->getCount(); ++i)
      addAttrClass(static_cast<igMetaObject*>(stackManagerAttrClasses->get(i)));
}

// Gives a class one stack per unit, placed side by side, and records the first index under the
// class id. With 5 stacks present and 3 units, the class gets stacks 5, 6 and 7, its table entry
// becomes 5 and the total 8. A class that already has stacks is left alone, as is one that arrives
// before configure has set both managers.
void igAttrStackManager::addAttrClass(igMetaObject* attrClass) {
  if (!attrClass || !_defaultManager || !_capabilityManager || !_attrStacks || !_attrDefaults) return;
  const int type = attrClass->_id;
  if (type < 0) return;
  if (type < _attrStackIndexTableSize && _attrStackIndexTable[type] != kNoStack) return;

  if (type >= _attrStackIndexTableSize) {
    // Grows the table a little past the id to save reallocations: id 10 with a table of 6 gives 14
    // entries, and 6 to 13 are marked as having no stack.
    const int size = type + 4;
    int* table = static_cast<int*>(poolRealloc(_attrStackIndexTable, static_cast<unsigned int>(size) * sizeof(int)));
    if (!table) return;
    for (int i = _attrStackIndexTableSize; i < size; ++i) table[i] = kNoStack;
    _attrStackIndexTable = table;
    _attrStackIndexTableSize = size;
  }

  // A count of 0 means that the number of units is not fixed, so the first default is asked for it
  // with the capabilities at hand; that default is only borrowed for the question and released
  // again.
  int units = getAttrStackCount(attrClass);
  if (units == 0) {
    Attrs::igAttr* first = _defaultManager->getDefault(attrClass, 0);
    units = first ? first->getUnitCount(_capabilityManager) : 1;
    releaseIfSet(first);
  }
  if (units < 1) units = 1;

  const int first = _numAttrStacks;
  for (int unit = 0; unit < units; ++unit) {
    igAttrStack* stack = igAttrStack::instantiateFromPool(getMemoryPool());
    if (!stack) break;
    // The stack keeps the default's reference; the list holds one of its own.
    Attrs::igAttr* made = _defaultManager->getDefault(attrClass, static_cast<short>(unit));
    stack->_default = made;
    // Treating the default as already flushed means that a stack which ends up back on its default
    // before the first incremental flush reports nothing.
    stack->_lastIncrementalFlushedAttr = made;
    stack->_popProc = nullptr;
    _attrStacks->append(stack);
    stack->release();
    _attrDefaults->append(made);
  }
  // Counts the stacks really made, since the loop can stop early. With none made the table entry
  // stays unset, and a later call can try again.
  const int made = _attrStacks->getCount() - first;
  if (made == 0) return;
  _attrStackIndexTable[type] = first;
  _numAttrStacks = first + made;
}

igAttrStack* igAttrStackManager::stackAt(int index) const {
  if (index < 0 || index >= _numAttrStacks || !_attrStacks || index >= _attrStacks->getCount()) return nullptr;
  return _attrStacks->getStack(index);
}

// Finds the stack by adding the unit to the class's first index. With stacks 5 and 6 for a class,
// unit 2 would land on 7, which belongs to another class; the test on the default's class turns
// that into null.
igAttrStack* igAttrStackManager::getUnitStack(igMetaObject* attrClass, int unit) const {
  if (!attrClass || unit < 0) return nullptr;
  const int type = attrClass->_id;
  if (type < 0 || type >= _attrStackIndexTableSize) return nullptr;
  const int first = _attrStackIndexTable[type];
  if (first == kNoStack) return nullptr;
  igAttrStack* stack = stackAt(first + unit);
  // A unit beyond the class's own stacks reaches the next class's.
  if (!stack || (unit > 0 && stack->_default && stack->_default->getMeta() != attrClass)) return nullptr;
  return stack;
}

// Does the lookup of getUnitStack with the class index and unit cached in the attribute, so no
// class object is needed. The index is set to kNoStack on failure and is valid only with a
// non-null result.
igAttrStack* igAttrStackManager::stackFor(const Attrs::igAttr* attr, int& index) const {
  index = kNoStack;
  if (!attr) return nullptr;
  const int type = attr->_cachedAttrIndex;
  const int unit = attr->_cachedUnitID;
  if (type < 0 || type >= _attrStackIndexTableSize || unit < 0) return nullptr;
  const int first = _attrStackIndexTable[type];
  if (first == kNoStack) return nullptr;
  igAttrStack* stack = stackAt(first + unit);
  if (!stack) return nullptr;
  if (unit > 0 && stack->_default && stack->_default->_cachedAttrIndex != type) return nullptr;
  index = first + unit;
  return stack;
}

int igAttrStackManager::getStackIndex(const Attrs::igAttr* attr) const {
  int index;
  stackFor(attr, index);
  return index;
}

int igAttrStackManager::getLightStateStackIndex() const {
  const int type = Attrs::igLightStateAttr::_Meta ? Attrs::igLightStateAttr::_Meta->_id : -1;
  if (type < 0 || type >= _attrStackIndexTableSize) return kNoStack;
  return _attrStackIndexTable[type];
}

// The two light lists run in parallel: one holds light addresses in sorted order, the other the
// slot at the same position. Slots are given in order of arrival, so position and slot can differ:
// a light at 0x200 followed by one at 0x100 gives addresses 0x100, 0x200 and slots 1, 0.
int igAttrStackManager::getLightSlot(const Attrs::igLightAttr* light) const {
  if (!light || !_lightAttrAddrs) return kNoStack;
  const int at = _lightAttrAddrs->binarySearch(light, &compareLightAddresses, nullptr);
  return at < 0 ? kNoStack : intAt(_lightAttrStackAddrs, at);
}

void igAttrStackManager::markChanged(igAttrStack* stack, int index) {
  // The flag keeps a stack from being listed twice, however often it changes between flushes. The
  // two lists need separate flags because they are emptied at different times.
  if (!stack->_hasChangedFromLastIncrementalFlush) {
    stack->_hasChangedFromLastIncrementalFlush = true;
    appendInt(_attrIncrementalUpdateList, index);
  }
  if (!stack->_hasChangedFromRoot) {
    stack->_hasChangedFromRoot = true;
    appendInt(_attrRootUpdateList, index);
  }
  _stackChanged = true;
}

void igAttrStackManager::pushOn(igAttrStack* stack, int index, Attrs::igAttr* attr, bool override) {
  if (!stack) return;
  // Only the first override sets the mark, so the outermost one wins. With 2 entries the mark
  // becomes 2, and getCurrent keeps answering entry 2 while further attributes are pushed above
  // it.
  if (override && stack->_cachedOverride == igAttrStack::kNoCachedOverride) stack->_cachedOverride = stack->getCount();
  stack->pushFast(attr);
  markChanged(stack, index);
}

// Removes the top entry whatever attribute is passed; the attribute matters only to the pop
// function during an override pop. The pop function runs before the count drops, so the entry is
// still on the stack at that time. An empty stack is left as it is.
void igAttrStackManager::popOn(igAttrStack* stack, int index, Attrs::igAttr* attr, bool override) {
  if (!stack || stack->_count == 0) return;
  // An override pop calls the pop function only for its own entry.
  if (stack->_popProc) {
    igObject* top = stack->top();
    if (!override || top == attr) stack->_popProc(static_cast<Attrs::igAttr*>(top), _popProcData);
  }
  --stack->_count;
  // The mark is dropped when the marked entry itself has gone: with the mark at 2, popping from 3
  // entries to 2 ends the override, while popping from 4 to 3 does not.
  if (override && stack->_count == stack->_cachedOverride) stack->_cachedOverride = igAttrStack::kNoCachedOverride;
  markChanged(stack, index);
}

void igAttrStackManager::pushAt(int index, Attrs::igAttr* attr, bool override) {
  pushOn(stackAt(index), index, attr, override);
}

void igAttrStackManager::popAt(int index, Attrs::igAttr* attr, bool override) {
  popOn(stackAt(index), index, attr, override);
}

void igAttrStackManager::pushOwn(Attrs::igAttr* attr, bool override) {
  int index;
  igAttrStack* stack = stackFor(attr, index);
  pushOn(stack, index, attr, override);
}

void igAttrStackManager::popOwn(Attrs::igAttr* attr, bool override) {
  int index;
  igAttrStack* stack = stackFor(attr, index);
  // In a plain pop the attribute has done its work by choosing the stack, so it is not passed on.
  popOn(stack, index, override ? attr : nullptr, override);
}

void igAttrStackManager::pushAttr(Attrs::igAttr* attr) { pushOwn(attr, false); }

void igAttrStackManager::popAttr(Attrs::igAttr* attr) { popOwn(attr, false); }

void igAttrStackManager::popStack(int index) { popAt(index, nullptr, false); }

// Pops the stack of the class's first unit; the other units are not touched.
void igAttrStackManager::popClass(igMetaObject* attrClass) {
  if (!attrClass || attrClass->_id < 0 || attrClass->_id >= _attrStackIndexTableSize) return;
  popStack(_attrStackIndexTable[attrClass->_id]);
}

void igAttrStackManager::pushOverride(Attrs::igAttr* attr) { pushOwn(attr, true); }

void igAttrStackManager::popOverride(Attrs::igAttr* attr) { popOwn(attr, true); }

// In simple mode the switch is queued as it is. Otherwise a light gets a slot the first time it is
// pushed, and its switches go on the light-state stack of that slot. A light that finds no free
// slot is ignored.
void igAttrStackManager::pushLightState(Attrs::igLightStateAttr* attr, bool override) {
  if (!attr || !attr->_light) return;
  if (_simpleLightMgr) {
    appendUncounted(_updateLightAttrs, attr);
    return;
  }
  const int first = getLightStateStackIndex();
  if (first == kNoStack) return;
  int slot = getLightSlot(attr->_light);
  if (slot == kNoStack) {
    // Slots are not freed one by one, so the number of known lights is also the next free slot.
    slot = _lightAttrAddrs->getCount();
    if (slot >= getMaxLightStateCount()) return;
    igAttrStack* stack = stackAt(first + slot);
    // Makes sure that the slot is still one of the light-state stacks and not one of the class
    // that follows.
    if (!stack || !stack->_default || stack->_default->getMeta() != Attrs::igLightStateAttr::_Meta) return;
    // Both lists get their entry at the same position, which keeps them parallel and the addresses
    // sorted.
    const int at = _lightAttrAddrs->findInsertionIndex(attr->_light, &compareLightAddresses, nullptr);
    igObject* light = attr->_light;
    _lightAttrAddrs->insertAt(at, 1, &light);
    _lightAttrStackAddrs->insertAt(at, 1, &slot);
    auto* slotDefault = static_cast<Attrs::igLightStateAttr*>(stack->_default);
    // The slot's default becomes a switch that turns this light off, so the light goes dark at the
    // next flush once its last pushed state has been popped.
    setLight(slotDefault, attr->_light);
    slotDefault->setEnabled(false);
  }
  pushAt(first + slot, attr, override);
}

void igAttrStackManager::popLightState(Attrs::igLightStateAttr* attr, bool override) {
  if (!attr || !attr->_light) return;
  if (_simpleLightMgr) {
    if (!_lightDisableAttrPool) return;
    // There is no stack to fall back to in simple mode, so a pop queues the opposite switch. It is
    // a separate pooled object because the original may still be waiting in the queue, and it
    // stays valid until reset gives the pool's objects back.
    auto* inverse =
        static_cast<Attrs::igLightStateAttr*>(_lightDisableAttrPool->acquire(Attrs::igLightStateAttr::_Meta));
    if (!inverse) return;
    setLight(inverse, attr->_light);
    inverse->_enabled = !attr->_enabled;
    appendUncounted(_updateLightAttrs, inverse);
    return;
  }
  const int slot = getLightSlot(attr->_light);
  const int first = getLightStateStackIndex();
  if (slot == kNoStack || first == kNoStack) return;
  popAt(first + slot, attr, override);
}

// Answers from the attribute in force on the light's stack. A light without a slot counts as off,
// including one pushed only in simple mode.
bool igAttrStackManager::isLightEnabled(const Attrs::igLightAttr* light) const {
  const int slot = getLightSlot(light);
  const int first = getLightStateStackIndex();
  if (slot == kNoStack || first == kNoStack) return false;
  igAttrStack* stack = stackAt(first + slot);
  Attrs::igAttr* current = stack ? stack->getCurrent() : nullptr;
  if (!current || !current->isOfType(Attrs::igLightStateAttr::_Meta)) return false;
  return static_cast<Attrs::igLightStateAttr*>(current)->_enabled;
}

// --- Flushes -------------------------------------------------------------------------

void igAttrStackManager::appendIncrementalChanges(Attrs::igNonRefCountedAttrList* out) {
  if (!out) return;
  if (_simpleLightMgr && _updateLightAttrs->getCount() > 0) {
    for (int i = 0; i < _updateLightAttrs->getCount(); ++i) appendUncounted(out, _updateLightAttrs->get(i));
    _updateLightAttrs->setCount(0, 4);
  }
  const int changed = _attrIncrementalUpdateList->getCount();
  if (changed == 0) return;
  // Room for every changed stack at once; the count grows by what was
  // written.
  auto* written = static_cast<igObject**>(igReserveElements(out, changed));
  // Returning here leaves the change list and the flags as they were, so the next flush can still
  // report these stacks.
  if (!written) return;
  const int* indices = static_cast<const int*>(_attrIncrementalUpdateList->getData());
  int n = 0;
  for (int i = 0; i < changed; ++i) {
    igAttrStack* stack = stackAt(indices[i]);
    if (!stack) continue;
    stack->_hasChangedFromLastIncrementalFlush = false;
    Attrs::igAttr* current = stack->getCurrent();
    // A push undone by its pop ends on the attribute already flushed and is left out. If 3 stacks
    // are listed and one of them is such a case, 2 entries are written and the count grows by 2.
    if (current == stack->_lastIncrementalFlushedAttr) continue;
    written[n++] = current;
    stack->_lastIncrementalFlushedAttr = current;
  }
  out->_count += n;
  _attrIncrementalUpdateList->_count = 0;
}

void igAttrStackManager::getIncrementalChanges(Attrs::igNonRefCountedAttrList* out) {
  if (!out) return;
  out->setCount(0, 4);
  appendIncrementalChanges(out);
}

// Reports the stacks whose attribute in force is not the default, no matter what earlier flushes
// reported. Those stacks stay listed for the next call, and a stack back on its default is
// dropped. With 3 and 7 listed and 7 on its default, the result holds the attribute of 3 and the
// next list is just 3.
void igAttrStackManager::getChangesFromRoot(Attrs::igNonRefCountedAttrList* out) {
  if (!out) return;
  out->setCount(0, 4);
  emptyIntList(_nextAttrUpdateList);
  for (int i = 0; i < _attrRootUpdateList->getCount(); ++i) {
    const int index = intAt(_attrRootUpdateList, i);
    igAttrStack* stack = stackAt(index);
    if (!stack) continue;
    Attrs::igAttr* current = stack->getCurrent();
    if (current == stack->_default) {
      // Clearing the flag along with the entry lets the next change put the stack on the list
      // again.
      stack->_hasChangedFromRoot = false;
      continue;
    }
    appendInt(_nextAttrUpdateList, index);
    appendUncounted(out, current);
  }
  // The swap makes the kept indices the current list, and the old list is reused as the scratch
  // list of the next call.
  std::swap(_attrRootUpdateList, _nextAttrUpdateList);
  _stackChanged = false;
}

// Forgets the pending changes and the known lights between passes. The entries on the stacks and
// the override marks are not touched, so pushes must still be matched by their pops.
void igAttrStackManager::reset() {
  if (_numAttrStacks == 0) return;
  for (int i = 0; i < _numAttrStacks; ++i) {
    igAttrStack* stack = stackAt(i);
    if (!stack) continue;
    stack->_hasChangedFromRoot = false;
    stack->_cachedRenderPackage = nullptr;
  }
  // A stack is flagged exactly while it is listed: changes of a pass that no
  // flush took (a pass run after the lists were built) must not keep it
  // out of the list for good.
  for (int i = 0; i < _attrIncrementalUpdateList->getCount(); ++i)
    if (igAttrStack* stack = stackAt(intAt(_attrIncrementalUpdateList, i)))
      stack->_hasChangedFromLastIncrementalFlush = false;
  emptyIntList(_attrIncrementalUpdateList);
  emptyIntList(_attrRootUpdateList);
  // The slot defaults hold references to their lights and must let go of them here, before the
  // slot list that leads to them is emptied.
  const int first = getLightStateStackIndex();
  for (int i = 0; first != kNoStack && i < _lightAttrStackAddrs->getCount(); ++i) {
    igAttrStack* stack = stackAt(first + intAt(_lightAttrStackAddrs, i));
    if (stack && stack->_default && stack->_default->isOfType(Attrs::igLightStateAttr::_Meta))
      setLight(static_cast<Attrs::igLightStateAttr*>(stack->_default), nullptr);
  }
  _lightAttrAddrs->setCount(0, 4);
  emptyIntList(_lightAttrStackAddrs);
  _updateLightAttrs->setCount(0, 4);
  // The queue is emptied before this because it holds uncounted pointers to the pool's objects.
  // Lists filled by an earlier flush may hold them too and must be used up before a reset.
  if (_lightDisableAttrPool) _lightDisableAttrPool->releaseAll();
}

}  // namespace Gap::Sg
