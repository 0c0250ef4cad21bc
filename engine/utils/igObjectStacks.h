// Stacks of object pointers. igObjectStack owns one reference to each
// element it holds; igNonRefCountedObjectStack and its subclasses hold plain
// pointers and never change a count. The subclasses only name the class of
// what they are made to hold; nothing checks what is pushed.
#pragma once

#include "engine/core/object/igDataList.h"

namespace Gap::Utils {

class igObjectStack : public Core::igDataList {
  IG_DECLARE_META(igObjectStack)

 public:
  static constexpr int kElementSize = 4;

  // Releases every element and empties the stack; the block stays.
  void userRelease() override;
  // Elements read from a file are held like pushed ones (once the file's
  // references are in place).
  void userResolve() override;
  // A shallow copy shares the elements and holds its own references (a deep
  // copy holds the copies it made).
  void userShallowCopy(Core::igObject* source) override;
  void trimMemory() override;

  // Retains the object.
  void push(Core::igObject* object);
  // Releases the removed element; an empty stack is left as it is.
  void pop();
  // Requires a non-empty stack.
  Core::igObject* top() const;

 private:
  Core::igObject*& element(int i) const { return static_cast<Core::igObject**>(_data)[i]; }
};

class igNonRefCountedObjectStack : public Core::igDataList {
  IG_DECLARE_META(igNonRefCountedObjectStack)

 public:
  static constexpr int kElementSize = 4;

  void trimMemory() override;

  void push(Core::igObject* object);
  // An empty stack is left as it is.
  void pop();
  // Requires a non-empty stack.
  Core::igObject* top() const;

 private:
  Core::igObject*& element(int i) const { return static_cast<Core::igObject**>(_data)[i]; }
};

// Made to hold bounding volumes.
class igVolumeStack : public igNonRefCountedObjectStack {
  IG_DECLARE_META(igVolumeStack)
};

// Made to hold lists of bounding volumes.
class igVolumeListStack : public igNonRefCountedObjectStack {
  IG_DECLARE_META(igVolumeListStack)
};

// Made to hold igNonRefCountedMatrixObjectList objects.
class igNonRefCountedMatrixObjectListStack : public igNonRefCountedObjectStack {
  IG_DECLARE_META(igNonRefCountedMatrixObjectListStack)
};

}  // namespace Gap::Utils
