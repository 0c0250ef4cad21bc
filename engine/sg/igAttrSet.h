// A group whose visual attributes apply to its subtree.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igAttr;
class igAttrList;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igAttrSet : public igGroup {
  IG_DECLARE_META(igAttrSet)

 public:
  // Gives back the device resources of every attribute.
  void releaseResources() override;

  // --- Virtual operations after igGroup's -----------------------------------
  // Replaces `_attributes` (the new list gains a reference, the old loses one).
  virtual void setAttributes(Attrs::igAttrList* attributes);
  // Replaces the attribute at the index, which lies within the list.
  virtual void setAttr(int index, Attrs::igAttr* attribute);
  // Appends the attribute, retained.
  virtual void appendAttr(Attrs::igAttr* attribute);
  // Removes the first occurrence (released): 0 removed, 1 absent.
  virtual int removeAttr(Attrs::igAttr* attribute);
  // Releases and removes the entry at the index.
  virtual void removeAttrByIndex(int index);
  virtual void setTrigger(bool trigger);

  // Reflected fields.
  Attrs::igAttrList* _attributes = nullptr;
  bool _trigger;
};

// Attribute sets owned elsewhere.
class igNonRefCountedAttrSetList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igNonRefCountedAttrSetList)

 public:
  igAttrSet* getAttrSet(int index) const { return static_cast<igAttrSet*>(get(index)); }
};

}  // namespace Gap::Sg
