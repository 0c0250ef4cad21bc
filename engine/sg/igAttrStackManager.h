// The drawing pass's render state: one attribute stack per attribute class,
// the default attribute of each class, the update lists of the flushes and
// the light management. Every manager created fresh joins a class-wide list,
// so that an attribute class registered later gets a stack in each.
#pragma once

#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igRegistration.h"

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

  // Fresh managers join the class-wide list, get a stack for every
  // attribute class known so far and read "simpleLightManagementState".
  void userInitialize(bool fromFile) override;
  // Leaves the class-wide list (released once empty).
  void userRelease() override;

  // --- Virtual operation after igObject's -------------------------------
  // Prepares the stacks for a pass: clears every stack's changed-from-root
  // flag and cached render package, empties the incremental, root and
  // light update lists and gives every light-state attribute back.
  virtual void reset();

  // Appends a new stack for the attribute class and enters it in the index
  // table under the class's type index; nothing when the class has a stack.
  void addAttrStack(Core::igMetaObject* attrClass);
  // The stack of the attribute class; null when it has none.
  igAttrStack* getAttrStack(Core::igMetaObject* attrClass) const;

  // Takes both managers, prepares a pass and makes every stack anew, each
  // with its default from the default manager.
  void configure(Attrs::igAttrDefaultManager* defaults, Gfx::igCapabilityManager* capabilities);
  // Pushes the attribute on the stack of its class and marks that stack.
  void pushAttr(Attrs::igAttr* attr);
  // Pops the top of a stack (after its pop procedure) and marks it.
  void popStack(int index);
  // popStack on the stack of the class.
  void popClass(Core::igMetaObject* attrClass);
  // Lists the stack once in the incremental and in the root list.
  void markChanged(igAttrStack* stack, int index);
  // Appends each changed stack's current attribute that differs from what
  // the last incremental flush handed out; empties the incremental list.
  void appendIncrementalChanges(Attrs::igNonRefCountedAttrList* out);
  // Empties `out`, then appendIncrementalChanges.
  void getIncrementalChanges(Attrs::igNonRefCountedAttrList* out);

  // Registration listener: every concrete attribute class enters the
  // class-wide list once, and every existing manager gets a stack for it.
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
};

// Managers owned by their traversals: the list never changes their counts.
class igNonRefCountedAttrStackManagerList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_META(igNonRefCountedAttrStackManagerList)

 public:
  // igAttrStackManager.
  Core::igMetaObject* getElementMeta() override;
};

}  // namespace Gap::Sg
