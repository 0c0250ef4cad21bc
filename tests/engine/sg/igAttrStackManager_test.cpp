/*
 * Exercises the manager that keeps a stack of attributes for each unit of each concrete attribute
 * class and reports which current attributes changed. Pushes and pops mark a stack as changed, and
 * a flush then lists its current attribute, either against the last incremental flush or against
 * the defaults. Lights are special: they get their stacks as slots in the order they are met, or
 * bypass slots in simple mode. A manager has no stacks until configure gives it default and
 * capability managers, so most tests start from configuredManager. Stacks and flush lists hold
 * plain pointers, so the attributes in them must outlive their use.
 */
#include "engine/sg/igAttrStackManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/sg/igSgSettings.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// Attribute classes registered only by these tests, after managers exist.
class LateStackAttr : public Attrs::igVisualAttribute {
  IG_DECLARE_META(LateStackAttr)

 public:
  // Does nothing because no test applies such an attribute; registering the class and looking up
  // its stack is the point.
  void apply(Gfx::igVisualContext*) override {}
};
IG_DEFINE_META(LateStackAttr, Attrs::igVisualAttribute)

class LateAbstractStackAttr : public Attrs::igVisualAttribute {
  IG_DECLARE_META(LateAbstractStackAttr)
};
// The abstract flag is what keeps this class from getting a stack when it is registered.
IG_DEFINE_META(LateAbstractStackAttr, Attrs::igVisualAttribute, .abstract = true)

// Two units of every kind that counts its units.
class TwoUnitCapabilities : public Gfx::igCapabilityManager {
  IG_DECLARE_META(TwoUnitCapabilities)

 public:
  // Ignores which capability is asked for. Classes whose units are not counted still get a single
  // stack.
  int getCapability(int) override { return 2; }
};
IG_DEFINE_META(TwoUnitCapabilities, Gfx::igCapabilityManager)

namespace {

using namespace Core;

// Concrete attribute classes registered now: each should have a stack.
int concreteAttrClassCount() {
  int count = 0;
  __internalObjectList* list = igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* meta = static_cast<igMetaObject*>(list->get(i));
    // Three conditions make a class count: its registration is complete, it is not abstract, and
    // it derives from igAttr. The result depends on what is registered at the time of the call.
    if (meta->isComplete() && !meta->_abstractState && meta->isOfType(Attrs::igAttr::_Meta)) ++count;
  }
  return count;
}

// A manager configured with generic defaults (field defaults) and the given
// capabilities (whose reference it takes; generic: one unit of everything).
igAttrStackManager* configuredManager(Gfx::igCapabilityManager* capabilities = nullptr) {
  auto* manager = createByName<igAttrStackManager>("igAttrStackManager");
  auto* defaults = createByName<Attrs::igAttrDefaultManager>("igGenericAttrDefaultManager");
  if (!capabilities) capabilities = createByName<Gfx::igCapabilityManager>("igGenericCapabilityManager");
  manager->configure(defaults, capabilities);
  // The manager keeps both objects in use, so the creation counts can go. This includes the one of
  // a capability manager passed in, which the caller must not release again.
  defaults->release();
  capabilities->release();
  return manager;
}

// The name picks the class that is created and T the type of the returned pointer, so the two must
// agree. The unit decides which of the class's stacks the attribute goes to. The caller owns the
// count.
template <class T>
T* makeAttr(const char* name, short unit = 0) {
  auto* attr = createByName<T>(name);
  attr->setUnitID(unit);
  return attr;
}

// The attributes of a flush, in order.
std::vector<igObject*> flushed(Attrs::igNonRefCountedAttrList* list) {
  // Copies bare pointers, so two flushes can be compared by identity with ==. A later flush into
  // the same list does not alter the copy.
  std::vector<igObject*> out;
  for (int i = 0; i < list->getCount(); ++i) out.push_back(list->get(i));
  return out;
}

TEST(igAttrStackManagerTest, ConfiguredManagerHasAStackPerUnitOfEachConcreteAttributeClassAndItsDefaults) {
  startSgCore();
  auto* fresh = createByName<igAttrStackManager>("igAttrStackManager");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->_numAttrStacks, 0) << "stacks come with the default and capability managers";
  // Without the two managers the call adds nothing, so the order is create, configure, then use.
  fresh->addAttrClass(Attrs::igBlendStateAttr::_Meta);
  EXPECT_EQ(fresh->_numAttrStacks, 0);
  fresh->release();

  auto* manager = configuredManager();
  ASSERT_NE(manager, nullptr);
  const int classes = concreteAttrClassCount();
  // Guards the sums below: with hardly any class registered they could hold without proving much.
  EXPECT_GT(classes, 100);
  // Light states have a stack per light slot (16), everything else one unit.
  EXPECT_EQ(manager->_numAttrStacks, classes - 1 + 16);
  ASSERT_NE(manager->_attrStacks, nullptr);
  EXPECT_EQ(manager->_attrStacks->getCount(), classes + 15);
  EXPECT_EQ(manager->_attrDefaults->getCount(), classes + 15);
  // The table gives a class's first stack by its class id; further units follow directly after it.
  EXPECT_EQ(manager->getAttrStack(Attrs::igLightStateAttr::_Meta),
            manager->_attrStacks->getStack(manager->_attrStackIndexTable[Attrs::igLightStateAttr::_Meta->_id]));
  EXPECT_EQ(manager->getAttrStack(Attrs::igVisualAttribute::_Meta), nullptr) << "abstract classes have no stack";

  // Objects created with the owner, and the plain defaults.
  EXPECT_NE(manager->_attrDefaults, nullptr);
  EXPECT_NE(manager->_attrIncrementalUpdateList, nullptr);
  EXPECT_NE(manager->_attrRootUpdateList, nullptr);
  EXPECT_NE(manager->_nextAttrUpdateList, nullptr);
  EXPECT_NE(manager->_lightAttrAddrs, nullptr);
  EXPECT_NE(manager->_lightAttrStackAddrs, nullptr);
  EXPECT_NE(manager->_updateLightAttrs, nullptr);
  ASSERT_NE(manager->_lightDisableAttrPool, nullptr);
  EXPECT_EQ(manager->_lightDisableAttrPool->getMeta(), igLightStateAttrPool::_Meta);
  EXPECT_NE(manager->_capabilityManager, nullptr);
  EXPECT_NE(manager->_defaultManager, nullptr);
  EXPECT_FALSE(manager->_simpleLightMgr) << "no registry key: the default stays";
  EXPECT_FALSE(manager->_stackChanged);

  igAttrStack* stack = manager->_attrStacks->getStack(0);
  EXPECT_EQ(stack->_cachedOverride, -1);
  EXPECT_NE(stack->_default, nullptr);
  // The same object sits in the manager's default list at the stack's own index.
  EXPECT_EQ(stack->_default, manager->_attrDefaults->get(0));
  // Starting from the default means that a stack nobody has touched has nothing to report in the
  // first flush.
  EXPECT_EQ(stack->_lastIncrementalFlushedAttr, stack->_default);
  EXPECT_EQ(stack->_popProc, nullptr);
  EXPECT_EQ(stack->getCount(), 0);
  // An empty stack answers with its default, so a current attribute exists before the first push.
  EXPECT_EQ(stack->getCurrent(), stack->_default);
  igAttrStack* blend = manager->getAttrStack(Attrs::igBlendStateAttr::_Meta);
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->_default->getMeta(), Attrs::igBlendStateAttr::_Meta);
  manager->release();
}

TEST(igAttrStackManagerTest, RegistryKeyTurnsSimpleLightManagementOn) {
  startSgCore("[SG]\nsimpleLightManagementState = true\n");
  auto* manager = createByName<igAttrStackManager>("igAttrStackManager");
  ASSERT_NE(manager, nullptr);
  // The key is read when the manager is created; it has not been configured here.
  EXPECT_TRUE(manager->_simpleLightMgr);
  manager->release();
}

TEST(igAttrStackManagerTest, LateAttributeClassGetsAStackInEveryLiveManagerAbstractOneDoesNot) {
  startSgCore();
  auto* first = configuredManager();
  auto* second = configuredManager();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const int before = first->_numAttrStacks;

  LateAbstractStackAttr::registerClass();
  EXPECT_EQ(first->_numAttrStacks, before);
  // Registration reaches the managers that are already configured, so both grow by one stack
  // without a call on either.
  LateStackAttr::registerClass();
  for (igAttrStackManager* manager : {first, second}) {
    EXPECT_EQ(manager->_numAttrStacks, before + 1);
    EXPECT_NE(manager->getAttrStack(LateStackAttr::_Meta), nullptr);
    EXPECT_EQ(manager->getAttrStack(LateAbstractStackAttr::_Meta), nullptr);
  }
  LateStackAttr::registerClass();
  EXPECT_EQ(first->_numAttrStacks, before + 1) << "a class gets one stack";

  // A manager configured afterwards meets the class among those already registered and must not
  // count it twice: before + 1, not before + 2.
  auto* later = configuredManager();
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->_numAttrStacks, before + 1);
  EXPECT_NE(later->getAttrStack(LateStackAttr::_Meta), nullptr);
  first->release();
  second->release();
  later->release();
}

TEST(igAttrStackManagerTest, FreshManagersJoinTheClassWideListUntilReleased) {
  startSgCore();
  // The list exists only while a manager is alive, so this also requires that no manager is left
  // over at the start.
  EXPECT_EQ(igAttrStackManager::getManagerList(), nullptr);
  auto* first = createByName<igAttrStackManager>("igAttrStackManager");
  auto* second = createByName<igAttrStackManager>("igAttrStackManager");
  igNonRefCountedObjectList* list = igAttrStackManager::getManagerList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getMeta(), igNonRefCountedAttrStackManagerList::_Meta);
  ASSERT_EQ(list->getCount(), 2);
  EXPECT_EQ(list->get(0), first);
  EXPECT_EQ(first->getRefCount(), 1) << "the list holds no count";

  // Releasing a manager takes it off the list, and the second one moves up to index 0.
  first->release();
  ASSERT_EQ(list->getCount(), 1);
  EXPECT_EQ(list->get(0), second);
  second->release();
  // The list object went with its last entry, so the pointer taken above must not be used from
  // here on.
  EXPECT_EQ(igAttrStackManager::getManagerList(), nullptr) << "released when empty";
}

TEST(igAttrStackManagerTest, ResetClearsStackFlagsUpdateListsAndGivesLightStatesBack) {
  startSgCore();
  auto* manager = configuredManager();
  ASSERT_NE(manager, nullptr);
  auto* package = createByName<igRenderPackage>("igRenderPackage");
  igAttrStack* stack = manager->_attrStacks->getStack(1);
  stack->_hasChangedFromRoot = true;
  stack->_hasChangedFromLastIncrementalFlush = true;
  // Stored without a count of its own. The reset just clears the pointer, and the package's count
  // is still 1 at the end.
  stack->_cachedRenderPackage = package;
  // The update lists hold stack indices, and 1 is the index of the stack marked above.
  const int one = 1;
  manager->_attrIncrementalUpdateList->appendArray(1, &one);
  manager->_attrRootUpdateList->appendArray(1, &one);
  manager->_nextAttrUpdateList->appendArray(1, &one);
  // The package merely fills a place in the list; what is tested is that the reset empties it.
  manager->_updateLightAttrs->appendArray(1, &package);
  // Moves the pool's free index from 0 to 1 and fills the pool with its first 50 objects, so the
  // reset has something to take back.
  ASSERT_NE(manager->_lightDisableAttrPool->acquire(Attrs::igLightStateAttr::_Meta), nullptr);

  manager->reset();
  EXPECT_FALSE(stack->_hasChangedFromRoot);
  EXPECT_FALSE(stack->_hasChangedFromLastIncrementalFlush) << "the stack is no longer listed";
  EXPECT_EQ(stack->_cachedRenderPackage, nullptr);
  EXPECT_EQ(manager->_attrIncrementalUpdateList->getCount(), 0);
  EXPECT_EQ(manager->_attrRootUpdateList->getCount(), 0);
  // This list keeps its entry: the reset does not empty it as it does the other two.
  EXPECT_EQ(manager->_nextAttrUpdateList->getCount(), 1);
  EXPECT_EQ(manager->_updateLightAttrs->getCount(), 0);
  EXPECT_EQ(manager->_lightDisableAttrPool->_freeIndex, 0);
  EXPECT_EQ(manager->_lightDisableAttrPool->getCount(), 50) << "the objects stay for the next pass";
  EXPECT_EQ(package->getRefCount(), 1);
  package->release();
  manager->release();
}

TEST(igAttrStackManagerTest, AChangeLeftUnflushedAtAResetIsHandedOutAfterTheNextChange) {
  // A pass whose changes no list took (run after the lists of the frame
  // were built) must not keep its stacks out of later flushes.
  startSgCore();
  auto* manager = configuredManager();
  auto* flush = createByName<Attrs::igNonRefCountedAttrList>("igNonRefCountedAttrList");
  auto* a = makeAttr<Attrs::igBlendStateAttr>("igBlendStateAttr");
  auto* b = makeAttr<Attrs::igBlendStateAttr>("igBlendStateAttr");
  // Marks the stack as changed and puts it in the update list with no flush to take it out. If the
  // reset emptied the list but left the mark, the push of b would take the stack for listed
  // already, and b would never be handed out.
  manager->pushAttr(a);
  manager->popAttr(a);
  manager->reset();
  manager->pushAttr(b);
  manager->getIncrementalChanges(flush);
  EXPECT_EQ(flushed(flush), std::vector<igObject*>{b});
  manager->popAttr(b);
  // The last flush handed out b, so going back to the default is a change and the default itself
  // is listed.
  manager->getIncrementalChanges(flush);
  EXPECT_EQ(flushed(flush), std::vector<igObject*>{manager->getAttrStack(Attrs::igBlendStateAttr::_Meta)->_default});
  for (igObject* o : {static_cast<igObject*>(a), static_cast<igObject*>(b)}) o->release();
  flush->release();
  manager->release();
}

TEST(igAttrStackManagerTest, StackTrimsItsCapacityToItsCount) {
  startSgCore();
  auto* stack = createByName<igAttrStack>("igAttrStack");
  ASSERT_NE(stack, nullptr);
  // The stack serves as its own element, since any object will do. If pushes took counts, the
  // count after five pushes and one pop would be 5 instead of 1.
  for (int i = 0; i < 5; ++i) stack->push(stack);
  stack->pop();
  stack->trimMemory();
  // Four entries are left after the pop, and the spare room beyond them is given up.
  EXPECT_EQ(stack->getCapacity(), 4);
  EXPECT_EQ(stack->getRefCount(), 1) << "pointers only";
  stack->release();
}

// The attributes handed to a stack's pop function, in order.
std::vector<igObject*> poppedAttrs;
void recordPop(Attrs::igAttr* attr, void* data) {
  // The function is set per stack but its data comes from the manager's _popProcData, so the test
  // must set both.
  EXPECT_EQ(data, &poppedAttrs);
  poppedAttrs.push_back(attr);
}

TEST(igAttrStackManagerTest, FlushesHandOutChangesSinceTheLastFlushOrEverythingOffTheDefaults) {
  startSgCore();
  auto* manager = configuredManager();
  auto* flush = createByName<Attrs::igNonRefCountedAttrList>("igNonRefCountedAttrList");
  auto* a = makeAttr<Attrs::igBlendStateAttr>("igBlendStateAttr");
  auto* b = makeAttr<Attrs::igBlendStateAttr>("igBlendStateAttr");
  auto* tex = makeAttr<Attrs::igTextureBindAttr>("igTextureBindAttr");
  igAttrStack* blend = manager->getAttrStack(Attrs::igBlendStateAttr::_Meta);
  igObject* d = blend->_default;
  using List = std::vector<igObject*>;

  // Pushed and popped between two flushes: nothing.
  manager->pushAttr(a);
  EXPECT_TRUE(manager->_stackChanged);
  // The stack is listed as changed, but its current attribute is again the one last flushed, so
  // the flush skips it.
  manager->popAttr(a);
  manager->getIncrementalChanges(flush);
  EXPECT_EQ(flushed(flush), List{});
  // Over the default: A, then back to D; nothing more after that.
  manager->pushAttr(a);
  manager->getIncrementalChanges(flush);
  EXPECT_EQ(flushed(flush), List{a});
  manager->pushAttr(b);
  manager->pushAttr(tex);
  manager->getIncrementalChanges(flush);
  EXPECT_EQ(flushed(flush), (List{b, tex})) << "each stack once, in the order of change";
  manager->popAttr(tex);
  // Pops by stack index instead of by attribute. The blend stack still holds a below b, so a
  // becomes current and not the default.
  manager->popStack(manager->getStackIndex(b));
  // Appending keeps what the list holds, so the b and tex of the previous flush stay in front.
  // getIncrementalChanges empties the list first.
  manager->appendIncrementalChanges(flush);
  EXPECT_EQ(flushed(flush), (List{b, tex, manager->getAttrStack(Attrs::igTextureBindAttr::_Meta)->_default, a}))
      << "in the order the stacks changed since the last flush";
  manager->getIncrementalChanges(flush);
  EXPECT_EQ(flushed(flush), List{});

  // From the root: every stack off its default, in first-change order.
  manager->pushAttr(tex);
  // Compares with the defaults and not with the last flush. That is why a is listed although the
  // incremental flush above has already handed it out; the blend stack left its default first and
  // so comes first.
  manager->getChangesFromRoot(flush);
  EXPECT_EQ(flushed(flush), (List{a, tex}));
  EXPECT_FALSE(manager->_stackChanged);
  manager->popAttr(a);
  manager->getChangesFromRoot(flush);
  EXPECT_EQ(flushed(flush), List{tex});
  EXPECT_FALSE(blend->_hasChangedFromRoot) << "back on its default: the stack leaves the root list";
  EXPECT_EQ(manager->_attrRootUpdateList->getCount(), 1);
  // The blend stack was dropped from the root list while on its default, so it now joins behind
  // the texture stack and the order turns around.
  manager->pushAttr(b);
  manager->getChangesFromRoot(flush);
  EXPECT_EQ(flushed(flush), (List{tex, b})) << "a later change lists it again";
  EXPECT_EQ(blend->getCurrent(), b);
  // The stacks are emptied before the attributes are released, since they hold no counts that
  // would keep them alive.
  manager->popAttr(b);
  manager->popAttr(tex);
  EXPECT_EQ(blend->getCurrent(), d);

  for (igObject* o : {static_cast<igObject*>(a), static_cast<igObject*>(b), static_cast<igObject*>(tex)}) o->release();
  flush->release();
  manager->release();
}

TEST(igAttrStackManagerTest, OverrideStaysCurrentOverLaterPushesAndPopFunctionsSeeEveryPop) {
  startSgCore();
  auto* manager = configuredManager();
  auto* a = makeAttr<Attrs::igBlendStateAttr>("igBlendStateAttr");
  auto* over = makeAttr<Attrs::igBlendStateAttr>("igBlendStateAttr");
  igAttrStack* blend = manager->getAttrStack(Attrs::igBlendStateAttr::_Meta);
  // The function belongs to this one stack, so pops on other stacks would not be recorded.
  blend->_popProc = &recordPop;
  manager->_popProcData = &poppedAttrs;

  manager->pushAttr(a);
  manager->pushOverride(over);
  // The field holds the index of the override entry: a lies at 0 and over at 1.
  EXPECT_EQ(blend->_cachedOverride, 1);
  manager->pushAttr(a);
  // The stack is now a, over, a, over. The second override lies at index 3, but the cached index
  // stays at 1.
  manager->pushOverride(over);
  EXPECT_EQ(blend->_cachedOverride, 1) << "the outermost override holds";
  EXPECT_EQ(blend->getCurrent(), over);
  // Takes off index 3. The override at index 1 is still there, so over stays current after this
  // pop and the next.
  manager->popOverride(over);
  manager->popAttr(a);
  EXPECT_EQ(blend->getCurrent(), over);
  manager->popOverride(over);
  EXPECT_EQ(blend->_cachedOverride, -1) << "popping the override entry ends it";
  EXPECT_EQ(blend->getCurrent(), a);
  // Pops by class alone, without naming the attribute; it removes the last a at index 0.
  manager->popClass(Attrs::igBlendStateAttr::_Meta);
  EXPECT_EQ(blend->getCurrent(), blend->_default);
  EXPECT_EQ(poppedAttrs, (std::vector<igObject*>{over, a, over, a}));

  // An override pop calls the function only for its own entry.
  poppedAttrs.clear();
  manager->pushAttr(a);
  manager->popOverride(over);
  EXPECT_EQ(poppedAttrs, std::vector<igObject*>{});
  // The top entry was a, not the override named in the call. It is removed all the same, as the
  // count of 0 shows, but the pop function is not told.
  EXPECT_EQ(blend->getCount(), 0);

  a->release();
  over->release();
  manager->release();
}

TEST(igAttrStackManagerTest, UnitsGetConsecutiveStacksAndAnAttributeGoesToItsUnit) {
  startSgCore();
  // The class must be registered before it can be created by name. The new object's count goes to
  // configuredManager, which gives it back.
  TwoUnitCapabilities::registerClass();
  auto* manager = configuredManager(createByName<Gfx::igCapabilityManager>("TwoUnitCapabilities"));
  igAttrStack* unit0 = manager->getAttrStack(Attrs::igTextureBindAttr::_Meta, 0);
  igAttrStack* unit1 = manager->getAttrStack(Attrs::igTextureBindAttr::_Meta, 1);
  ASSERT_NE(unit0, nullptr);
  ASSERT_NE(unit1, nullptr);
  EXPECT_EQ(manager->getAttrStack(Attrs::igTextureBindAttr::_Meta, 2), nullptr);
  EXPECT_EQ(manager->getAttrStack(Attrs::igBlendStateAttr::_Meta, 1), nullptr) << "one unit";
  const int first = manager->_attrStackIndexTable[Attrs::igTextureBindAttr::_Meta->_id];
  EXPECT_EQ(manager->_attrStacks->getStack(first + 1), unit1);

  auto* second = makeAttr<Attrs::igTextureBindAttr>("igTextureBindAttr", 1);
  auto* third = makeAttr<Attrs::igTextureBindAttr>("igTextureBindAttr", 2);
  EXPECT_EQ(manager->getStackIndex(second), first + 1);
  // Unit 2 is beyond the two units 0 and 1, so the attribute has no stack. Pushing it below
  // changes nothing, and it needs no pop.
  EXPECT_EQ(manager->getStackIndex(third), igAttrStackManager::kNoStack);
  manager->pushAttr(second);
  manager->pushAttr(third);
  EXPECT_EQ(unit1->getCurrent(), second);
  EXPECT_EQ(unit0->getCount(), 0);
  manager->popAttr(second);
  second->release();
  third->release();
  manager->release();
}

// Holds a manager and a number of lights, each with a state that switches it on; on[i] belongs to
// lights[i]. It takes over the manager's count and gives everything back when it goes out of
// scope, so tests must not release these objects themselves.
struct LightScene {
  igAttrStackManager* manager;
  std::vector<Attrs::igLightAttr*> lights;
  std::vector<Attrs::igLightStateAttr*> on;

  explicit LightScene(int count, igAttrStackManager* m) : manager(m) {
    for (int i = 0; i < count; ++i) {
      lights.push_back(createByName<Attrs::igLightAttr>("igLightAttr"));
      on.push_back(createByName<Attrs::igLightStateAttr>("igLightStateAttr"));
      on.back()->_light = lights.back();
      // The state needs a count of its own besides the scene's, so each light starts with a count
      // of 2.
      lights.back()->addRef();
      on.back()->_enabled = true;
    }
  }
  ~LightScene() {
    for (auto* s : on) s->release();
    for (auto* l : lights) l->release();
    manager->release();
  }
};

// Lights met in a pass get slots in order of meeting, up to the maximum.
void checkLightSlots(const char* settings, int max) {
  {
    startSgCore(settings);
    EXPECT_EQ(getMaxLightStateCount(), max);
    int stored = 0;
    // The fallback of -1 would show up in stored if the key were missing. With empty settings the
    // call to getMaxLightStateCount above is what puts the default of 16 there.
    EXPECT_TRUE(igSgRegistry()->getIntValue(kSgRegistrySection, "maxLightStateCount", stored, -1, false))
        << "the key is there (added when missing)";
    EXPECT_EQ(stored, max);
    EXPECT_EQ(getAttrStackCount(Attrs::igLightStateAttr::_Meta), max);
    EXPECT_EQ(getAttrStackCount(Attrs::igLightAttr::_Meta), 1);
    // A count of 0 does not mean that the class has no stack: a configured manager still gives
    // blend states one.
    EXPECT_EQ(getAttrStackCount(Attrs::igBlendStateAttr::_Meta), 0);

    // One light more than there are slots, so that the last one met finds none left.
    LightScene scene(max + 1, configuredManager());
    igAttrStackManager* manager = scene.manager;
    const int first = manager->getLightStateStackIndex();
    ASSERT_NE(manager->getAttrStack(Attrs::igLightStateAttr::_Meta, max - 1), nullptr);
    EXPECT_EQ(manager->getAttrStack(Attrs::igLightStateAttr::_Meta, max), nullptr);

    // Met in reverse order: slots by meeting, the list sorted by address.
    for (int i = max; i >= 0; --i) manager->pushLightState(scene.on[i], false);
    for (int i = max; i >= 1; --i) {
      EXPECT_EQ(manager->getLightSlot(scene.lights[i]), max - i);
      EXPECT_TRUE(manager->isLightEnabled(scene.lights[i]));
      auto* slotDefault =
          static_cast<Attrs::igLightStateAttr*>(manager->_attrStacks->getStack(first + max - i)->_default);
      // The slot's default is filled in when the light is met. After a pop the flush can then hand
      // out a state that names the right light and switches it off.
      EXPECT_EQ(slotDefault->_light, scene.lights[i]);
      EXPECT_FALSE(slotDefault->_enabled) << "a slot's default is its light switched off";
    }
    EXPECT_EQ(manager->getLightSlot(scene.lights[0]), igAttrStackManager::kNoStack) << "no slot beyond the maximum";
    EXPECT_FALSE(manager->isLightEnabled(scene.lights[0]));
    EXPECT_FALSE(manager->isLightEnabled(nullptr));
    // Strictly rising addresses show that the list is sorted and holds no light twice.
    for (int i = 1; i < manager->_lightAttrAddrs->getCount(); ++i)
      EXPECT_LT(manager->_lightAttrAddrs->get(i - 1), manager->_lightAttrAddrs->get(i));

    // The order differs from that of the pushes, which is fine because each light has a stack to
    // itself. Light 0 has none, so its pop has nothing to remove.
    for (int i = 0; i <= max; ++i) manager->popLightState(scene.on[i], false);
    EXPECT_FALSE(manager->isLightEnabled(scene.lights[1])) << "popped back to the switched-off default";
    EXPECT_EQ(manager->getLightSlot(scene.lights[1]), max - 1) << "a light keeps its slot until reset";
    // Fetched before the reset to show that the same default object loses its light.
    auto* slot0 = static_cast<Attrs::igLightStateAttr*>(manager->_attrStacks->getStack(first)->_default);
    manager->reset();
    EXPECT_EQ(slot0->_light, nullptr);
    EXPECT_EQ(manager->_lightAttrAddrs->getCount(), 0);
    EXPECT_EQ(manager->_lightAttrStackAddrs->getCount(), 0);
    EXPECT_EQ(manager->getLightSlot(scene.lights[1]), igAttrStackManager::kNoStack);
    // The two counts left are the scene's and that of the state in on. A slot that still held the
    // light would make it 3.
    EXPECT_EQ(scene.lights[max]->getRefCount(), 2) << "the slot's reference is given back";
  }
}

TEST(igAttrStackManagerTest, SeventeenthLightOfAPassGetsNoSlotByDefault) { checkLightSlots("", 16); }

TEST(igAttrStackManagerTest, FifthLightGetsNoSlotWithFourLightStates) {
  // The helper makes one light more than the maximum, here five for four slots.
  checkLightSlots("[SG]\nmaxLightStateCount = 4\n", 4);
}

TEST(igAttrStackManagerTest, SimpleLightManagementPassesPushAndInversePopToTheNextFlush) {
  startSgCore("[SG]\nsimpleLightManagementState = true\n");
  LightScene scene(1, configuredManager());
  igAttrStackManager* manager = scene.manager;
  auto* flush = createByName<Attrs::igNonRefCountedAttrList>("igNonRefCountedAttrList");
  auto* noLight = createByName<Attrs::igLightStateAttr>("igLightStateAttr");

  // A state without a light adds nothing to the flush, neither when pushed nor when popped: the
  // four calls yield two attributes.
  manager->pushLightState(noLight, false);
  manager->pushLightState(scene.on[0], false);
  manager->popLightState(scene.on[0], false);
  manager->popLightState(noLight, false);
  EXPECT_EQ(manager->getLightSlot(scene.lights[0]), igAttrStackManager::kNoStack) << "no slots in simple mode";
  manager->getIncrementalChanges(flush);
  ASSERT_EQ(flush->getCount(), 2);
  EXPECT_EQ(flush->get(0), scene.on[0]);
  // The pop does not hand back the pushed state but a second one from the manager's pool, with the
  // same light and switched off.
  auto* inverse = static_cast<Attrs::igLightStateAttr*>(flush->get(1));
  EXPECT_EQ(inverse->getMeta(), Attrs::igLightStateAttr::_Meta);
  EXPECT_EQ(inverse->_light, scene.lights[0]);
  EXPECT_FALSE(inverse->_enabled);
  // Both attributes were handed out once and are then forgotten, so a second flush is empty.
  manager->getIncrementalChanges(flush);
  EXPECT_EQ(flush->getCount(), 0);

  manager->reset();
  // A pop without a push in this pass still yields its inverse, since simple mode has no slot to
  // look the light up in.
  manager->popLightState(scene.on[0], false);
  manager->getIncrementalChanges(flush);
  ASSERT_EQ(flush->getCount(), 1);
  // The reset starts the pool over at its first object. Inverse attributes taken from a flush are
  // therefore good only until the pass after a reset reuses them.
  EXPECT_EQ(flush->get(0), inverse) << "the pool hands its attributes out again after reset";
  noLight->release();
  flush->release();
}

TEST(igAttrStackManagerTest, LightNodesMoveTheirLightsAndFindTheEnabledLightAboveANode) {
  startSgCore();
  auto* lightSet = createByName<igLightSet>("igLightSet");
  auto* light = createByName<Attrs::igLightAttr>("igLightAttr");
  light->setPosition({1, 2, 3});
  light->setDirection({0, 0, 1});
  lightSet->_lights->append(light);
  Math::igMatrix44f move;
  Math::igMatrix44f::makeRotation(move, {0, 1, 0}, 1.5707964f);
  // Row 3 holds the translation. The move shifts the position but not the direction, which is why
  // the expected values come from transformPoint and transformVector respectively.
  move(3, 0) = 10;
  lightSet->applyTransform(move);
  Math::igVec3f position, direction;
  Math::igVec3f::transformPoint(position, {1, 2, 3}, move);
  Math::igVec3f::transformVector(direction, {0, 0, 1}, move);
  EXPECT_FLOAT_EQ(light->_position.x, position.x);
  EXPECT_FLOAT_EQ(light->_position.z, position.z);
  EXPECT_FLOAT_EQ(light->_direction.x, direction.x);
  EXPECT_FLOAT_EQ(light->_direction.z, direction.z);
  // The quarter turn makes x 3 or -3, depending on its sense, and the move adds 10. An x of 1
  // would mean that the light had not moved.
  EXPECT_NE(light->_position.x, 1.0f);

  // top (off: other, on: light) -> middle -> leaf
  auto* top = createByName<igLightStateSet>("igLightStateSet");
  auto* middle = createByName<igGroup>("igGroup");
  auto* leaf = createByName<igNode>("igNode");
  auto* off = createByName<Attrs::igLightStateAttr>("igLightStateAttr");
  auto* on = createByName<Attrs::igLightStateAttr>("igLightStateAttr");
  auto* other = createByName<Attrs::igLightAttr>("igLightAttr");
  // The state takes over the creation count of other, so other is missing from the releases at the
  // end. light gets an extra count below because the test releases it itself.
  off->_light = other;
  off->_enabled = false;
  on->_light = light;
  light->addRef();
  on->_enabled = true;
  top->_lightEnables->append(off);
  top->_lightEnables->append(on);
  top->appendChild(middle);
  middle->appendChild(leaf);
  // The search climbs from the leaf through middle to top and passes over the state that is
  // switched off, though it comes first in the list.
  EXPECT_EQ(igLightStateSet::findEnabledLight(leaf), light);
  // The search begins at the node itself, not at its parent.
  EXPECT_EQ(igLightStateSet::findEnabledLight(top), light);
  EXPECT_EQ(igLightStateSet::findEnabledLight(nullptr), nullptr);
  on->_enabled = false;
  // Both states are off now, so the climb ends at the top without a light and gives null.
  EXPECT_EQ(igLightStateSet::findEnabledLight(leaf), nullptr);

  // The lists and parents hold counts of their own, so these releases just give back the creation
  // counts; the objects go with top and lightSet.
  for (igObject* o : {static_cast<igObject*>(off), static_cast<igObject*>(on), static_cast<igObject*>(middle),
                      static_cast<igObject*>(leaf), static_cast<igObject*>(light)})
    o->release();
  top->release();
  lightSet->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
