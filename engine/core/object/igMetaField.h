// Base of every field descriptor: where a reflected field lies in an object,
// its name, size, default value and policies, and the virtual operations the
// object model applies to one field (construct, reset, copy, compare, file
// records, text). A new value type is added by deriving one descriptor class.
//
// Holder arguments (`object`, `destination`, `source`, `a`, `b`) are the
// address the field's `_offset` is measured from: an engine object, or an
// element of a data list or memory block for element types. Memory
// arguments are the address of the value itself.
#pragma once

#include <cstdint>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igDirectory;
class igMemoryPool;
class __internalObjectList;

class igMetaField : public igObject {
  IG_DECLARE_BOOTSTRAP_META(igMetaField)

 public:
  // Values of `_resetMethod`.
  enum ResetMethod : int8_t { kResetFromDefault = 0, kResetNone = 1, kResetFromDefaultBits = 2, kResetNothing = 3 };
  // Values of `_shallowCopyMethod` and `_deepCopyMethod`.
  enum CopyMethod : int8_t { kCopyDeep = 0, kCopyBits = 1, kCopyShallow = 2, kCopyReset = 3, kCopyNothing = 4 };
  // Values of the three comparison policies.
  enum CompareMethod : int8_t { kAlikeExactly = 0, kAlikeDeep = 1, kAlikeShallow = 2, kAlikeAlways = 3 };

  igMetaField() = default;
  // Pre-Core construction: the same members, pool-aware header.
  explicit igMetaField(PoolAware tag) : igObject(tag) {}
  // Copies every member; the copy gets a default block of its own.
  igMetaField(const igMetaField& source);

  void destroyWithoutMeta() override;
  void userPostRead() override;

  // --- Virtual operations 19-59, in table order ---------------------------

  // The shared descriptor of this class's value type; null in the base.
  virtual igMetaField* getTypeInstance();
  virtual void setValue(void* object, const void* source);
  virtual unsigned short getSize();
  // Stride between consecutive values of this type in memory.
  virtual unsigned short getElementSize();
  virtual int getComponentCount();
  virtual int getAlignment();
  virtual void resetFromDefault(void* object);
  virtual void resetNothing(void* object);
  virtual void resetFromDefaultBits(void* object);
  // Second step of creation (and of fields a file record does not carry).
  virtual void initializeField(void* object);
  // Destruction, after userDestruct.
  virtual void destructField(void* object);
  // First step of creation.
  virtual void constructField(void* object);
  // Destruction, after every field's destructField.
  virtual void releaseField(void* object);
  // Sizes the default block, then copies `_size` bytes from `value` (if set).
  virtual void setDefault(const void* value);
  virtual void copyDeep(void* destination, void* source);
  virtual void copyBits(void* destination, void* source);
  virtual void copyShallow(void* destination, void* source);
  virtual void copyReset(void* destination, void* source);
  virtual void copyNothing(void* destination, void* source);
  // One line "<prefix><name> = <value>"; depth is for fields that descend.
  virtual void printField(void* object, int depth, const char* prefix);
  virtual void traverseReferences(void* object, igObject::FieldCallback callback, void* userData);
  // 0 when persistent; -1 tells the writer's walk not to descend.
  virtual int collectReferences(void* object, igDirectory* directory);
  // Non-zero when the values differ.
  virtual int differs(void* a, void* b);
  virtual bool isAlikeExactly(void* a, void* b);
  virtual bool isAlikeDeep(void* a, void* b);
  virtual bool isAlikeShallow(void* a, void* b);
  virtual bool isAlikeAlways(void* a, void* b);
  // Bytes the field takes in an object record (a multiple of 4).
  virtual int getFileSize(void* object);
  // Reads the field from a record; answers the bytes consumed (multiple of
  // 4), or -1 when the value's read found the record malformed.
  virtual int readField(void* object, const void* buffer, igDirectory* directory, bool swap);
  // Writes the field into a record; 0 for a field that is not persistent.
  virtual int writeField(void* object, void* buffer, igDirectory* directory, bool swap);
  virtual int writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap);
  virtual int readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap);
  // Reverses the byte order of `count` consecutive values of `_size` bytes.
  virtual void endianSwap(void* memory, int count);
  virtual void endianSwapField(void* object);
  // Characters consumed; 0 when the field's address is null or parsing fails.
  virtual int setValueFromString(void* object, const char* text, igDirectory* context);
  virtual igStringRef getValueAsString(void* object, igDirectory* context);
  virtual int fromString(void* memory, const char* text, igDirectory* context);
  // A pooled text owned by the caller (the base answers the field's name).
  virtual igStringRef toString(void* memory, igDirectory* context);
  // The texts of `count` values joined without separators. `prefix` and
  // `width` lay out the reference list text; the base ignores them.
  virtual igStringRef toStringList(void* memory, int count, igDirectory* context, const char* prefix = nullptr,
                                   int width = -1);
  virtual int fromStringList(const char* text, void* memory, int count, igDirectory* context);
  // True when the creation-time reset must leave this field alone.
  virtual bool skipResetOnCreate();

  // --- Non-virtual operations --------------------------------------------

  // The value's address inside a holder.
  void* getFieldAddress(void* object) const {
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(object) + static_cast<uintptr_t>(_offset));
  }
  // The process-wide list of type instances (created on first use in the
  // MetaData pool); a type instance's position in it is its type index.
  static __internalObjectList* getTypeInstanceList();
  // Registration initializer of a concrete descriptor class T: creates the
  // class's shared instance in the MetaData pool into `variable` (once),
  // enters it in the list (which holds it from then on) and completes it, so
  // that its type index is its own place in the list.
  template <class T>
  static void createTypeInstance(T*& variable) {
    if (variable) return;
    variable = static_cast<T*>(instantiateTypeInstance(T::_Meta));
    if (variable) enterTypeInstance(variable);
  }

  // Takes one count on a pooled name, drops one on the old name.
  void setFieldName(const igStringRef& name);
  // Keeps the text as a static (uncounted) name.
  void setFieldNameText(const char* text);
  const char* getFieldName() const { return _fieldName.getString(); }
  void setup(const char* name, igMetaField** storage, int offset, igMetaObject* declaringClass);
  // `_size` from getSize; a zero-filled default block of that size, keeping
  // an existing block that is large enough (and its contents).
  void allocateDefault();
  // Type index, size, default block, and the storage slot receives the
  // field; then the installed setup check sees the finished descriptor.
  void completeSetup();
  // Called with every descriptor whose setup completes (field setups,
  // setMetaField, addMetaField, type instances), so that a descriptor kind
  // can refuse settings that cannot work together (a reference that is both
  // counted and destructed would be released twice). One check at a time;
  // null for none.
  using SetupCheck = void (*)(igMetaField* field);
  static SetupCheck _setupCheck;
  int getTypeIndex();

  void resetField(void* object);
  void copyField(void* destination, void* source, int method);
  void shallowCopyField(void* destination, void* source) { copyField(destination, source, _shallowCopyMethod); }
  void deepCopyField(void* destination, void* source) { copyField(destination, source, _deepCopyMethod); }
  bool isAlikeField(void* a, void* b, int method);
  bool isAlikeExactlyField(void* a, void* b) { return isAlikeField(a, b, _isAlikeExactlyMethod); }
  bool isAlikeDeepField(void* a, void* b) { return isAlikeField(a, b, _isAlikeDeepMethod); }
  bool isAlikeShallowField(void* a, void* b) { return isAlikeField(a, b, _isAlikeShallowMethod); }

  // The offset rounded up to the field's alignment.
  int alignOffset(int offset);
  // Reads the data that follows a 4-byte field header; answers header plus
  // data, rounded up to a multiple of 4, or -1 as readField does.
  int readFieldWithHeader(void* object, const void* entry, igDirectory* directory, bool swap);
  void copyValueFrom(void* object, igMetaField* sourceField, void* sourceObject);
  // "__MF_<name>" or "__MF_<class>::<name>" (fields at positive offsets),
  // allocated from the pool; the caller frees it. Null without a pool.
  char* getUniqueName(igMemoryPool* pool);
  // Calls the function this descriptor holds in its reflected field
  // "_invarianceFunction" (found by name in this class once) with
  // `userData`; nothing when none is set.
  void callInvarianceFunction(void* userData);

  // Reflected fields, in registration order. The initializers are the
  // constructor values (descriptors built before the Core runs keep them);
  // creation through a meta object sets the registered defaults instead.
  int _offset = 0;
  igStringRef _fieldName;
  int16_t _typeIndex = -1;
  int16_t _internalIndex = 0;
  unsigned short _size = 0;
  igMetaObject* _parentMetaObject = nullptr;
  igMetaField** _externalEnumStorage = nullptr;
  void* _default = nullptr;
  int8_t _resetMethod = kResetFromDefault;
  bool _isRunTime = false;
  bool _persistent = true;
  int8_t _shallowCopyMethod = kCopyDeep;
  int8_t _deepCopyMethod = kCopyDeep;
  int8_t _isAlikeExactlyMethod = kAlikeExactly;
  int8_t _isAlikeDeepMethod = kAlikeDeep;
  int8_t _isAlikeShallowMethod = kAlikeShallow;
  void (*_invarianceFunction)(void* object) = nullptr;

 private:
  static igMetaField* instantiateTypeInstance(igMetaObject* meta);
  static void enterTypeInstance(igMetaField* instance);

  static __internalObjectList* _typeInstanceList;
};

static_assert(sizeof(igMetaField) == 48, "header and 17 fields");

// The descriptor as kind T (T or a kind derived from it), else null. The
// class tree answers once both classes are complete: a dynamic_cast
// compares type names as text on this target, which the readers and the
// release of every object would pay per field.
template <class T>
T* igFieldAs(igMetaField* field) {
  if (!field) return nullptr;
  igMetaObject* own = field->getMeta();
  igMetaObject* kind = T::_Meta;
  if (own && kind && own->isComplete() && kind->isComplete())
    return own->isOfType(kind) ? static_cast<T*>(field) : nullptr;
  return dynamic_cast<T*>(field);
}

}  // namespace Gap::Core

// The shared type instance of a concrete descriptor class, in the public part
// of its body: getTypeInstance and getClassTypeInstance answer it (the latter
// registers the class when it has none); createTypeInstance, the class's
// registration initializer, makes it.
#define IG_DECLARE_TYPE_INSTANCE(Class)                                                             \
  ::Gap::Core::igMetaField* getTypeInstance() override { return _typeInstance; }                    \
  static Class* getClassTypeInstance() {                                                            \
    if (!_typeInstance) Class::registerClass();                                                     \
    return _typeInstance;                                                                           \
  }                                                                                                 \
  static void createTypeInstance() { ::Gap::Core::igMetaField::createTypeInstance(_typeInstance); } \
  static inline Class* _typeInstance = nullptr;
