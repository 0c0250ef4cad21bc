// The drawing pass's render state: one attribute stack per attribute class,
// the default attribute of each class, the update lists of the flushes and
// the light management. Every manager created fresh joins a class-wide list,
// so that an attribute class registered later gets a stack in each.
#pragma once

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igRegistration.h"
#include "engine/sg/igAttrStack.h"

namespace Gap::Core {
class igIntList;
}
namespace Gap::Gfx {
class igCapabilityManager;
}
namespace Gap::Attrs {
class igAttr;
class igAttrDefaultManager;
class igAttrList;
class igLightAttr;
class igLightStateAttr;
class igNonRefCountedAttrList;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igAttrStack;
class igAttrStackList;
class igLightStateAttrPool;

class igAttrStackManager : public Core::igObject {
  IG_DECLARE_META(igAttrStackManager)

 public:
  // A table entry of an attribute class without a stack.
  static constexpr int kNoStack = -1;

  // Fresh managers join the class-wide list and read
  // "simpleLightManagementState"; their stacks come with configure.
  void userInitialize(bool fromFile) override;
  // Leaves the class-wide list (released once empty).
  void userRelease() override;

  // --- Virtual operation after igObject's -------------------------------
  // Prepares the stacks for a pass: clears every stack's changed-from-root
  // flag and cached render package, empties the incremental and root lists
  // (their stacks are no longer flagged as listed),
  // takes back the light slots handed out (their defaults lose their light)
  // and gives every light-disable attribute back. Stack contents stay: a
  // pass pops what it pushed.
  virtual void reset();

  // Stores both managers (retained), resets, drops every stack and default
  // and makes the stacks of every attribute class known so far.
  void configure(Attrs::igAttrDefaultManager* defaults, Gfx::igCapabilityManager* capabilities);
  // Appends the class's stacks, one per unit, each with the default
  // manager's default of its unit, and enters the first in the index table
  // under the class's type index. Nothing before configure, and nothing for
  // a class that has its stacks.
  void addAttrClass(Core::igMetaObject* attrClass);
  // The stack of the attribute class at a unit; null when it has none.
  // Unit 0 is looked up inline: the drawing pass asks it per node.
  igAttrStack* getAttrStack(Core::igMetaObject* attrClass, int unit = 0) const {
    if (unit != 0 || !attrClass) return getUnitStack(attrClass, unit);
    const int type = attrClass->_id;
    if (type < 0 || type >= _attrStackIndexTableSize) return nullptr;
    const int first = _attrStackIndexTable[type];
    if (first < 0 || first >= _numAttrStacks || !_attrStacks || first >= _attrStacks->getCount()) return nullptr;
    return _attrStacks->getStack(first);
  }
  // The current attribute of the class's unit-0 stack while anything is
  // pushed on it; null when it is empty or missing.
  Attrs::igAttr* getPushed(Core::igMetaObject* attrClass) const {
    igAttrStack* stack = getAttrStack(attrClass);
    return stack && stack->getCount() > 0 ? stack->getCurrent() : nullptr;
  }
  // The index of the attribute's stack (class and unit); kNoStack when the
  // attribute has none.
  int getStackIndex(const Attrs::igAttr* attr) const;
  // The index of the first light-state stack; kNoStack when none.
  int getLightStateStackIndex() const;
  // The light slot the light holds in this pass; kNoStack when none.
  int getLightSlot(const Attrs::igLightAttr* light) const;

  // Pushes and pops come in pairs, popped in reverse; an attribute without
  // a stack is ignored, and so is a pop from an empty stack.
  void pushAttr(Attrs::igAttr* attr);
  void popAttr(Attrs::igAttr* attr);
  // Calls the stack's `_popProc` with its top, pops, marks it changed.
  void popStack(int index);
  // popStack on unit 0 of the class.
  void popClass(Core::igMetaObject* attrClass);
  // The attribute stays current over later pushes until it is popped.
  void pushOverride(Attrs::igAttr* attr);
  void popOverride(Attrs::igAttr* attr);
  // A light met for the first time in the pass gets the next free slot (its
  // default switched off); beyond the maximum light-state count it gets
  // none and its pushes and pops are ignored. In simple light management the
  // state, and at its pop the inverse state, wait for the next incremental
  // flush instead.
  void pushLightState(Attrs::igLightStateAttr* attr, bool override);
  void popLightState(Attrs::igLightStateAttr* attr, bool override);
  // The current state of the light's slot; false without a slot.
  bool isLightEnabled(const Attrs::igLightAttr* light) const;

  // Appends the current attribute of every stack changed since the last
  // incremental flush that differs from what that flush handed out (simple
  // light management: the waiting light states first).
  void appendIncrementalChanges(Attrs::igNonRefCountedAttrList* out);
  // Empties `out`, then appendIncrementalChanges.
  void getIncrementalChanges(Attrs::igNonRefCountedAttrList* out);
  // Fills `out` with the current attribute of every stack that differs from
  // its default, in the order the stacks first changed; clears
  // `_stackChanged`.
  void getChangesFromRoot(Attrs::igNonRefCountedAttrList* out);
  // Lists the stack in the incremental and the root list (each once) and
  // sets `_stackChanged`.
  void markChanged(igAttrStack* stack, int index);

  // Registration listener: every concrete attribute class enters the
  // class-wide list once, and every existing manager gets its stacks.
  static void registerAttrClass(Core::igMetaObject* meta);
  // Core callback: drops the class-wide list of attribute classes.
  static void releaseClass();
  // The managers created fresh and alive; null before the first one.
  static Core::igNonRefCountedObjectList* getManagerList();

  static void setupClass();
  static void initializeClass();

  // Storage order; the reflection order is the table's (`_stackChanged`
  // after `_lightDisableAttrPool`).
  bool _stackChanged;
  int _numAttrStacks;
  igAttrStackList* _attrStacks;
  Attrs::igAttrList* _attrDefaults;
  Core::igIntList* _attrIncrementalUpdateList;
  Core::igIntList* _attrRootUpdateList;
  Core::igIntList* _nextAttrUpdateList;
  Attrs::igNonRefCountedAttrList* _lightAttrAddrs;
  Core::igIntList* _lightAttrStackAddrs;
  Attrs::igNonRefCountedAttrList* _updateLightAttrs;
  void* _popProcData;
  Gfx::igCapabilityManager* _capabilityManager;
  Attrs::igAttrDefaultManager* _defaultManager;
  bool _simpleLightMgr;
  igLightStateAttrPool* _lightDisableAttrPool;
  int* _attrStackIndexTable;
  int _attrStackIndexTableSize;

 private:
  igAttrStack* stackAt(int index) const;
  igAttrStack* getUnitStack(Core::igMetaObject* attrClass, int unit) const;
  // The attribute's stack and its index; null and kNoStack when it has none.
  igAttrStack* stackFor(const Attrs::igAttr* attr, int& index) const;
  void pushAt(int index, Attrs::igAttr* attr, bool override);
  void popAt(int index, Attrs::igAttr* attr, bool override);
  void pushOn(igAttrStack* stack, int index, Attrs::igAttr* attr, bool override);
  void popOn(igAttrStack* stack, int index, Attrs::igAttr* attr, bool override);
  // On the attribute's own stack (class and unit).
  void pushOwn(Attrs::igAttr* attr, bool override);
  void popOwn(Attrs::igAttr* attr, bool override);
};

// Managers owned by their traversals: the list never changes their counts.
class igNonRefCountedAttrStackManagerList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_META(igNonRefCountedAttrStackManagerList)

 public:
  // igAttrStackManager.
  Core::igMetaObject* getElementMeta() override;
};

}  // namespace Gap::Sg
