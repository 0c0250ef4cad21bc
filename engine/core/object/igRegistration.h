// The per-class block of functions through which an engine class describes
// itself to the object model, and the types the registration passes around.
//
// A class declares the block inside its body and defines it in its .cpp:
//
//   class igFoo : public igBar {
//     IG_DECLARE_META(igFoo)     // leaves the access public
//     ...
//   };
//
//   IG_FIELDS(igFoo) = {
//       IG_FIELD(igIntMetaField, _count).value(7),
//   };
//   IG_DEFINE_META(igFoo, igBar, .fields = &igFoo::_fields,
//                  .libraryGuard = &igCoreLibraryGuard)
//
// The options after the parent are the designated initializers of
// igClassOptions, in its member order; all may be left out. The field table
// holds one row per reflected field; engine/core/object/igFieldTable.h opens
// with how to add a class and what a row may say.
//
// Classes that must be creatable before the Core runs (meta objects, meta
// fields, internal lists, ...) use the BOOTSTRAP forms: before the Core runs,
// their instantiateFromPool takes raw memory and runs the constructor that
// takes `PoolAware`, and their createCopy runs the copy constructor.
//
// A .cpp that uses the DEFINE macros includes "engine/core/object/igMetaObject.h".
#pragma once

#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

#include "engine/core/object/igCallbackList.h"
#include "engine/core/object/igObject.h"

namespace Gap::Core {

class igMetaObject;
class igMetaField;
class igMemoryPool;

// Registers a class's parent and answers the parent's initializer list.
using igRegisterCallback = igCallbackList* (*)();
// Answers a class's meta-object variable.
using igMetaGetter = igMetaObject* (*)();
// Answers the address of a class's virtual table.
using igVTableGetter = void* (*)();
// Initializers, dependencies (registerClass functions), field setups, guards.
using igClassFunction = void (*)();
// Names the class created in place of an abstract one.
using igAbstractProxy = igMetaObject* (*)(igMetaObject* meta, igMemoryPool* pool);
// Called with a meta object (setup functions, registration listeners).
using igMetaFunction = void (*)(igMetaObject* meta);
// Creates one field descriptor in a pool (a class's instantiateFromPool).
using igMetaFieldCreator = igMetaField* (*)(igMemoryPool* pool);

// One row of a class's field table (igFieldTable.h), and the table.
struct igFieldRow;
using igFieldTable = std::initializer_list<igFieldRow>;

struct igClassOptions {
  // Abstract classes are never created themselves (unless a proxy names
  // another class) and have no virtual-table getter.
  bool abstract = false;
  // Run-time machinery (rendering contexts, files, pools, threads): objects
  // of the class and of every class below it are made by the program only.
  // Their state is the process's own (handles, raw pointers, code), so the
  // IGB reader fails a file that holds one and the writer does not store one.
  bool runTimeOnly = false;
  // The class's own fields (its `_fields` table); their object rows' targets
  // register after the class, before `dependencies`.
  const igFieldTable* fields = nullptr;
  // Runs after the table is installed: class attributes, and fields no
  // table row can describe.
  igClassFunction fieldSetup = nullptr;
  // Runs once, after the class became complete.
  igClassFunction initializer = nullptr;
  // Null-terminated array of the registerClass functions of the classes the
  // class's reference fields point to; they register after the class.
  const igClassFunction* dependencies = nullptr;
  // The library's one-time guard (Core classes: igCoreLibraryGuard).
  igClassFunction libraryGuard = nullptr;
};

// True once the Core's registration step marked the Core as running.
bool igIsCoreRunning();
// The offset of the virtual-table pointer inside objects (the Core state's).
int igGetVTableOffset();
// The Core library's guard: on its first call only, registers the classes
// that every Core class may need first.
void igCoreLibraryGuard();
// Completes an object built from raw memory by its constructor (before the
// Core runs): records the pool that owns the memory (the pool-aware header
// leaves index 0, Bootstrap, before the Core runs, and an object taken from
// another pool would later grow, shrink and be freed through the wrong pool),
// and counts the object as alive, since its release will count it off.
void igFinishRawObject(igObject* object, void* memory);

// Virtual-table getter: builds a temporary on the stack with the class's
// constructor and reads its virtual-table pointer; the temporary's members
// are destroyed with it.
template <class T>
void* igGetVTable() {
  T temporary{};
  void* vTable;
  std::memcpy(&vTable, reinterpret_cast<const char*>(&temporary) + igGetVTableOffset(), sizeof vTable);
  return vTable;
}

template <class T>
constexpr igVTableGetter igVTableGetterOf() {
  if constexpr (std::is_abstract_v<T>)
    return nullptr;
  else
    return &igGetVTable<T>;
}

// The parent getter of registration: the variable, without registering.
template <class T>
igMetaObject* igMetaVariableOf() {
  return T::_Meta;
}

// Abstract proxy that creates class T instead (T registers on first use).
template <class T>
igMetaObject* igProxyTo(igMetaObject*, igMemoryPool*) {
  return T::getClassMeta();
}

// Byte offset of a data member in instances of T, for field setups
// (offsetof is not defined for classes with virtual functions). No object is
// built: the address is only computed.
template <class T, class M>
int igOffsetOf(M T::*member) {
  alignas(T) static char storage[sizeof(T)];
  const T* object = reinterpret_cast<const T*>(storage);
  return static_cast<int>(reinterpret_cast<const char*>(&(object->*member)) - storage);
}

// Field creator of descriptor class T, for igMetaObject::instantiateAndAppendMetaFields.
template <class T>
igMetaField* igCreateMetaField(igMemoryPool* pool) {
  return T::instantiateFromPool(pool);
}

}  // namespace Gap::Core

#define IG_DECLARE_META(Class)                                        \
 public:                                                              \
  using ThisClass = Class;                                            \
  static const ::Gap::Core::igFieldTable _fields;                     \
  static ::Gap::Core::igMetaObject* _Meta;                            \
  static ::Gap::Core::igCallbackList* registerCallback();             \
  static void registerClass();                                        \
  static ::Gap::Core::igMetaObject* getClassMeta();                   \
  static ::Gap::Core::igMetaObject* getClassMetaStorage();            \
  static Class* instantiateFromPool(::Gap::Core::igMemoryPool* pool); \
  ::Gap::Core::igMetaObject* getMeta() override;

#define IG_DECLARE_BOOTSTRAP_META(Class) \
  IG_DECLARE_META(Class)                 \
  ::Gap::Core::igObject* createCopy(int mode) override;

#define IG_DEFINE_META_BLOCK(Class, Parent, ...)                                                 \
  ::Gap::Core::igMetaObject* Class::_Meta = nullptr;                                             \
  ::Gap::Core::igCallbackList* Class::registerCallback() {                                       \
    static const ::Gap::Core::igClassOptions options{__VA_ARGS__};                               \
    return ::Gap::Core::igMetaObject::registerClassOf<Class, Parent>(#Class, options);           \
  }                                                                                              \
  void Class::registerClass() { ::Gap::Core::igMetaObject::runRegistration(&registerCallback); } \
  ::Gap::Core::igMetaObject* Class::getClassMeta() {                                             \
    if (!_Meta || !_Meta->isComplete()) registerClass();                                         \
    return _Meta;                                                                                \
  }                                                                                              \
  ::Gap::Core::igMetaObject* Class::getClassMetaStorage() {                                      \
    return ::Gap::Core::igMetaObject::getMetaStorage(&_Meta);                                    \
  }                                                                                              \
  ::Gap::Core::igMetaObject* Class::getMeta() { return _Meta; }

#define IG_DEFINE_META(Class, Parent, ...)                                                       \
  IG_DEFINE_META_BLOCK(Class, Parent, __VA_ARGS__)                                               \
  Class* Class::instantiateFromPool(::Gap::Core::igMemoryPool* pool) {                           \
    return static_cast<Class*>(::Gap::Core::igMetaObject::createInstance(getClassMeta(), pool)); \
  }

#define IG_DEFINE_BOOTSTRAP_META(Class, Parent, ...)                                      \
  IG_DEFINE_META_BLOCK(Class, Parent, __VA_ARGS__)                                        \
  Class* Class::instantiateFromPool(::Gap::Core::igMemoryPool* pool) {                    \
    if (::Gap::Core::igIsCoreRunning()) {                                                 \
      registerClass();                                                                    \
      return static_cast<Class*>(::Gap::Core::igMetaObject::createInstance(_Meta, pool)); \
    }                                                                                     \
    void* memory = ::Gap::Core::igMallocObjectMemory(sizeof(Class), 0, pool);             \
    if (!memory) return nullptr;                                                          \
    Class* object = new (memory) Class(PoolAware{});                                      \
    ::Gap::Core::igFinishRawObject(object, memory);                                       \
    object->userInitialize(false);                                                        \
    return object;                                                                        \
  }                                                                                       \
  ::Gap::Core::igObject* Class::createCopy(int mode) {                                    \
    if (::Gap::Core::igIsCoreRunning()) {                                                 \
      registerClass();                                                                    \
      return ::Gap::Core::igObject::createCopy(mode);                                     \
    }                                                                                     \
    void* memory = ::Gap::Core::igMallocObjectMemory(sizeof(Class), 0);                   \
    if (!memory) return nullptr;                                                          \
    Class* copy = new (memory) Class(*this);                                              \
    ::Gap::Core::igFinishRawObject(copy, memory);                                         \
    return copy;                                                                          \
  }
