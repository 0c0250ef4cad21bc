// A reference to another engine object, counted (`_refCounted`, the usual
// form) or plain, optionally created with the holder (`_construct`, in the
// pool named by `_poolName` or the holder's) and dropped with it
// (`_destruct`). A field that is both counted and destructed would release
// its object twice: its setup refuses the pair and keeps the count only.
#pragma once

#include "engine/core/object/igRefMetaField.h"

namespace Gap::Core {

class igObjectRefMetaField : public igRefMetaField {
  IG_DECLARE_BOOTSTRAP_META(igObjectRefMetaField)

 public:
  igObjectRefMetaField() = default;
  explicit igObjectRefMetaField(PoolAware tag) : igRefMetaField(tag) {}
  // Every setting but `_poolName`, which stays empty; the copy holds its own
  // count on the default object.
  igObjectRefMetaField(const igObjectRefMetaField& source);

  // Built before the Core runs, the descriptor gives back its pool name.
  void destroyWithoutMeta() override;
  void userInitialize(bool fromFile) override;
  void userRelease() override;
  // A copy made through the meta object shares the default object: it takes
  // a count of its own on it, which its userRelease gives back.
  void userDeepCopy(igObject* source) override;
  void userShallowCopy(igObject* source) override;
  // A descriptor read from a file passes the same check as one set up.
  void userPostRead() override;

  // `value` points at the object pointer to store.
  void setValue(void* object, const void* source) override;
  // Resets the target's fields to their defaults.
  void resetFromDefault(void* object) override;
  // Stores the default object.
  void resetFromDefaultBits(void* object) override;
  // Creates the target when `_construct` is set.
  void initializeField(void* object) override;
  // Holds a target made with the holder, as initializeField holds the one
  // it creates (the field keeps the target's only count).
  void holdConstructed(void* object, igObject* target);
  void destructField(void* object) override;
  void releaseField(void* object) override;
  void copyDeep(void* destination, void* source) override;
  // Shares the source's target.
  void copyBits(void* destination, void* source) override;
  void copyShallow(void* destination, void* source) override;
  void copyReset(void* destination, void* source) override;
  // The line of the reference; with a depth, the target's dump after it.
  void printField(void* object, int depth, const char* prefix) override;
  void traverseReferences(void* object, igObject::FieldCallback callback, void* userData) override;
  bool isAlikeExactly(void* a, void* b) override;
  bool isAlikeDeep(void* a, void* b) override;
  bool isAlikeShallow(void* a, void* b) override;
  // Only object entries are taken; the target is retained when the field
  // counts, so that the holder's release balances. A target that is not of
  // `_metaObject` (or below it) is left null and fails the read (-1).
  int readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) override;
  void retainReference(void* object) override;
  // Leaves the field null when the release destroyed the object.
  void releaseReference(void* object) override;

  // Stores the object, retaining it before the old target is released when
  // the field counts (`_refCounted` or `_destruct`).
  void assign(void* object, igObject* target);
  // The default object, held counted in the default storage.
  void setDefaultObject(igObject* target);
  igObject* getDefaultObject() const { return _default ? objectAt(_default, 0) : nullptr; }
  void setPoolName(const char* text);
  const char* getPoolName() const { return _poolName.getString(); }
  igObject* getTarget(void* object, int index = 0) { return objectAt(getFieldAddress(object), index); }
  // References per holder: 1, or `_num` for the array form.
  int elementCount() { return getSize() / 4; }
  // Whether the field holds a count on each of its targets.
  bool counts() const { return _refCounted || _destruct; }
  // Nulls every element, giving back the counts the field holds.
  void dropTargets(void* object);

  IG_DECLARE_TYPE_INSTANCE(igObjectRefMetaField)

  // Setup check of every descriptor (igMetaField::_setupCheck): an object
  // reference that is both counted and destructed loses `_destruct`, with an
  // error report.
  static void refuseDoubleRelease(igMetaField* field);

  // Reflected fields, after igRefMetaField's.
  // Class of the objects `_construct` creates.
  igMetaObject* _metaObject = nullptr;
  bool _refCounted = true;
  // Not reflected: a `_construct` target lies in its holder's block when the
  // holder's class allows it (igConstructionPlan). It fills the padding
  // after `_refCounted`.
  bool _inHolderBlock = false;
  // Pool in which `_construct` creates them (else the holder's).
  igStringRef _poolName;

 protected:
  static igObject* objectAt(const void* memory, int index) {
    return static_cast<igObject*>(igRefMetaField::pointerAt(memory, index));
  }
  // The pool named by `_poolName` when the current context has it, else the
  // holder's.
  igMemoryPool* constructionPool(void* object);
  // Copy of one element pair by the object-copy rules; `counted` tells
  // whether the destination element holds a count. Class descriptions
  // (igMetaObject::isClassDescription) are shared, never copied.
  void copyElement(void* destination, void* source, int index, bool deep, bool counted);
  // Alike when the same object, not when one is null, else as the objects
  // compare by `method` (0 exactly, 1 deep, 2 shallow).
  bool isAlikeElement(void* a, void* b, int index, int method);
  // Stores element `index`; retains the new before releasing the old when
  // `counted`.
  void store(void* object, int index, igObject* target, bool counted);
};

static_assert(sizeof(igObjectRefMetaField) == 64, "igRefMetaField and three fields");

}  // namespace Gap::Core
