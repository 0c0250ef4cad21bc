// The base of everything that stands in a scene graph, and the lists and
// pools of nodes.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectPool.h"

namespace Gap::Math {
class igMatrix44f;
class igVolume;
}  // namespace Gap::Math

namespace Gap::Sg {

class igGroup;
class igNonRefCountedNodeList;

// A node knows the groups that hold it (its parents, without references),
// its bounding volume and a word of flag bits. The flag bits 1 (a light set
// lies below) and 2 (a transform lies below) propagate from a child to its
// ancestors when it is linked.
class igNode : public Core::igNamedObject {
  IG_DECLARE_META(igNode)

 public:
  // The bits that propagate to ancestors, and what each tells.
  static constexpr int kPropagatingFlags = 3;
  static constexpr int kLightSetBelowFlag = 1;
  static constexpr int kTransformBelowFlag = 2;

  // A new node (not one read from a file) takes its class's default bits.
  void userInitialize(bool fromFile) override;
  // Both give `_handle` the class id of the node's class.
  void userReset(bool fresh) override;
  void userResolve() override;

  // --- Virtual operations after igObject's -----------------------------------
  // Entries of `_parentList`; 0 when the list is absent.
  virtual int getParentCount();
  // The parent at the index (the caller keeps it in range).
  virtual igGroup* getParent(int index);
  virtual bool hasChildren();
  // Whether a matrix may be folded into the subtree: a node with fewer than
  // two parents.
  virtual bool canApplyTransform();
  // Folds a matrix into the subtree; a plain node has nothing to fold.
  virtual void applyTransform(const Math::igMatrix44f& matrix);
  // On ORs the mask into `_flags`, off clears the mask's bits.
  virtual void setFlag(int mask, bool on);
  virtual void setFlags(int flags);
  // The bits a new node of the class starts with.
  virtual int getDefaultFlags();
  // Gives back device resources; a plain node holds none.
  virtual void releaseResources();
  // Puts the group between the node and all of its parents, at the node's
  // place in each; the node becomes the group's last child.
  virtual void insertParent(igGroup* group);
  // Appends the group to `_parentList` (no reference); true, also when the
  // list is absent (then nothing is added).
  virtual bool addParent(igGroup* group);
  // Removes the first entry of the group; false when there is none.
  virtual bool removeParent(igGroup* group);

  // ORs the propagating bits of `bits` into the node and, when that set a
  // new bit, into its ancestors.
  static void propagateFlags(igNode* node, int bits);

  // The largest parent count of the node and all its ancestors: 2 or more
  // tells that the subtree is instanced somewhere above.
  static int getMaxParentCount(igNode* node);
  // Depth first, children in order: the first node of the class (or a
  // subclass; null: any) whose name is non-empty and equal to `name`. A
  // null or empty name finds nothing.
  static igNode* findNamedNode(igNode* root, const char* name, Core::igMetaObject* nodeClass);
  // Depth first, children in order: the match after `skip` others. A node
  // matches when of `nodeClass` (exactly, or also a subclass; null: any)
  // and, unless `name` is null, named non-empty and equal to it. Graphs
  // nested deeper than a bound (a file's groups may hold their ancestors)
  // are not searched below it.
  static igNode* findNode(igNode* root, Core::igMetaObject* nodeClass, const char* name, int skip, bool exactType);

  // Reflected fields.
  Math::igVolume* _bound = nullptr;
  igNonRefCountedNodeList* _parentList = nullptr;
  int _flags;
  int _handle;
};

// Nodes, counted: a group's children.
class igNodeList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igNodeList)

 public:
  igNode* getNode(int index) const { return static_cast<igNode*>(get(index)); }
};

// Node lists, counted.
class igNodeListList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igNodeListList)
};

// Nodes owned elsewhere: a node's parents.
class igNonRefCountedNodeList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedNodeList)

 public:
  igNode* getNode(int index) const { return static_cast<igNode*>(get(index)); }
};

// Reusable node-list lists, handed out by acquire(igNodeListList::_Meta).
class igNodeListListPool : public Core::igObjectPool {
  IG_DECLARE_META(igNodeListListPool)
};

// Reusable node lists, handed out by acquire(igNodeList::_Meta).
class igNodeListPool : public Core::igObjectPool {
  IG_DECLARE_META(igNodeListPool)
};

}  // namespace Gap::Sg
