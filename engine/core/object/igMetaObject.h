// The run-time description of an engine class: name, parent, ordered field
// descriptors, instance size and alignment, virtual table and class hooks.
// Every engine object is created through its class's meta object.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igMetaField;
class igMetaObjectList;
class igMemoryPool;

class igMetaObject : public igObject {
  IG_DECLARE_BOOTSTRAP_META(igMetaObject)

 public:
  // Registration state bits of `_validity`.
  enum Validity : int {
    kCreated = 1,     // parent linked, fields inherited
    kRegistered = 2,  // name, size, hooks and own fields set, index assigned
    kComplete = 4,    // laid out, listeners told
    kInProgress = 8,  // registerMeta is working on the class
  };

  igMetaObject() = default;
  explicit igMetaObject(PoolAware tag) : igObject(tag) {}
  // Header and virtual table only: the copy has no name, no pool name and an
  // empty field list of its own.
  igMetaObject(const igMetaObject& source) : igObject(source) {}
  // Releases the field and subclass lists (temporaries of the virtual-table
  // getter; registered meta objects live as long as the Core).
  ~igMetaObject();

  void destroyWithoutMeta() override;

  // --- Creation ---------------------------------------------------------

  // A new object with count 1, or null (abstract class without proxy, failed
  // allocation). No pool: the pool named by `_poolName`, else Default.
  static igObject* createInstance(igMetaObject* meta, igMemoryPool* pool);
  static igObject* createInstance(igMetaObject* meta);
  static igSmartPointer<igObject> createInstanceRef(igMetaObject* meta, igMemoryPool* pool);
  static igSmartPointer<igObject> createInstanceRef(igMetaObject* meta);
  // The class of that name created in the Default pool; null when none.
  static igObject* createInstanceByName(const char* name);
  static igSmartPointer<igObject> createInstanceByNameRef(const char* name);
  // An object whose fields a file reader fills next: constructed, not
  // initialised (igObject::initializeReadInstance completes it). Null unless
  // the class is complete.
  static igObject* createInstanceForRead(igMetaObject* meta, igMemoryPool* pool);

  // --- Instance memory ----------------------------------------------------
  // Every object made through a meta object takes its memory here and gives
  // it back through getInstanceBlock, so that the two agree on the block's
  // layout: the run-time prefix, then the object. A class that needs 16-byte
  // alignment (more than a pool block's 8) places the prefix and object
  // aligned inside a plain block, with the distance from the block's start
  // in the word before the prefix: an aligned pool allocation would cut and
  // free a leading and a trailing piece for every object. The class's layout
  // is fixed by its first instance and never changes after, whatever its
  // alignment becomes. Answers the object's address (no field set), or null.
  // `imaged`: the caller copies the class's image over the whole block
  // next (the pool need not zero it).
  static igObject* allocateInstance(igMetaObject* meta, igMemoryPool* pool, bool imaged = false);
  // The start of the block an instance of this class was allocated in.
  // Inline (as are the shared block's two steps below): every creation and
  // release asks it.
  void* getInstanceBlock(const igObject* object) const;
  // Bytes of the block allocateInstance takes for one instance.
  unsigned int getInstanceBlockSize();
  // An instance with room after it for the parts made with it, in one
  // block that `parts` + 1 objects share: a count word at the block's start,
  // then, as in every shared block, the distance from the block's start in
  // the word before each object's prefix. `extent`: the bytes from the
  // object's address to the end of its last part. The object is aligned to
  // the class's alignment (at least 8). Null when the pool has no block.
  static igObject* allocateSharedInstance(igMetaObject* meta, igMemoryPool* pool, unsigned int extent,
                                          unsigned int parts);
  // Places a part at `object` (the address its holder's layout gives it)
  // in the shared `block`: writes the part's distance word.
  static void placeInSharedBlock(void* block, igObject* object, igMetaObject* meta);
  // One object of a shared block is gone; true when it was the last, and
  // the block goes back to its pool.
  static bool leaveSharedBlock(void* block);

  // --- Class queries ----------------------------------------------------

  // The registered class of that name; null before the Core runs.
  static igMetaObject* findMetaObject(const char* name);
  // 1 when `other` is this class or one of its ancestors. Inline: the
  // readers ask it of every entry and field kind.
  int isOfType(igMetaObject* other) const {
    for (const igMetaObject* meta = this; meta; meta = meta->_parent)
      if (meta == other) return 1;
    return 0;
  }
  // True for class descriptions: meta objects, meta fields and meta enums.
  // Copies refer to the program's own (they describe classes, and their
  // references to each other form cycles): they are never copied.
  static bool isClassDescription(const igObject* object);
  // Whether the class or one of its ancestors is run-time machinery
  // (igClassOptions::runTimeOnly), whose objects no file may hold.
  bool isRunTimeOnly() const;
  // Live instances of exactly this class, or of the whole subtree.
  int getInstanceCount(bool withSubclasses) const;
  int getChildCount() const;
  igMetaObject* getChild(int index) const;
  // The class itself and all classes below it.
  int getDescendantCount() const;
  // Pre-order walk of the subtree (0 = this class); null out of range.
  igMetaObject* getDescendant(int n);
  const char* getName() const { return _name.getString(); }
  const char* getPoolName() const { return _poolName.getString(); }
  void setPoolName(const char* text);
  void setName(const char* text);
  bool isComplete() const { return (_validity & kComplete) != 0; }

  // --- Field list -------------------------------------------------------

  int getMetaFieldCount() const { return _metaFields->getCount(); }
  igMetaField* getMetaField(int index) const;
  igMetaField* getMetaFieldByName(const char* name) const;
  int getNonRunTimeFieldCount() const;
  // Appends the field (retained) and counts it (Core statistic 1).
  void appendMetaField(igMetaField* field);
  void addMetaField(igMetaField* field);
  // Completes the field's setup and puts it at the index (retaining the new,
  // releasing the old).
  void setMetaField(int index, igMetaField* field);
  // Creates one field per creator in the MetaData pool and appends it.
  void instantiateAndAppendMetaFields(const igMetaFieldCreator* creators, int n);
  // Names, storage slots and offsets of the fields from `start` on, in
  // order; each field is then set up and completed. A field whose value has
  // no size (an array of 65536 bytes or more) is reported and removed.
  void setupMetaFields(const char* const* names, igMetaField** const* storage, const int* offsets, int start);
  // Links the class under its parent and inherits the parent's fields.
  void inheritFrom(igMetaObject* parent);
  // Places the run-time fields, numbers the class's own fields, sets the
  // complete bit and tells the registration listeners.
  void layoutFields();

  // Number of igObject's own fields: every per-object field walk starts
  // there, so the header is never touched field by field.
  static int getObjectFieldCount();

  // --- IGB files --------------------------------------------------------

  // The class's index in a file's meta-object list, appending it, after its
  // missing ancestors, when absent (ancestors precede their descendants; the
  // list retains them). -1 for no class or when the list cannot grow.
  static int getFileMetaIndex(igMetaObjectList* list, igMetaObject* meta);

  // --- Registration -----------------------------------------------------

  // The object model's part of the Core's registration step (after the main
  // pool context and its built-in pools exist): the Core's list of meta
  // objects (capacity 1024, Bootstrap pool), its list of meta enums, its
  // listener and callback lists; the registration of igMetaObject (with
  // igObject and the internal lists), of igMetaField and of the descriptor
  // kinds that can be built from raw memory; the running flag; then the
  // Core's first classes of the object model and the memory pools (meta
  // enums, the pool kinds, the lists of chars and ints, the float, long and
  // unsigned char descriptors), the pools and the pool context marked as
  // run-time machinery.
  static void registerObjectModel();

  // Turns a class's description into a complete meta object. Answers the
  // initializer list to run, or null when the class is complete or being
  // registered further up the call chain.
  static igCallbackList* registerMeta(bool abstract, igMetaObject** variable, igRegisterCallback parentRegister,
                                      igMetaGetter parentGetter, igMetaGetter ownGetter, const char* name, int size,
                                      igVTableGetter vTableGetter, const igClassOptions& options);
  // registerMeta with the arguments derived from the class types.
  template <class Class, class Parent>
  static igCallbackList* registerClassOf(const char* name, const igClassOptions& options);
  // Calls the callback, then every function of the list it answers.
  static void runRegistration(igRegisterCallback callback);
  // The variable's meta object, created empty (MetaData pool) when missing;
  // registers nothing.
  static igMetaObject* getMetaStorage(igMetaObject** variable);
  // Calls the listener for every registered class now, and for every class
  // that becomes complete later.
  static void addRegistrationListener(igMetaFunction listener);
  // Appends to the Core's callback list (which nothing runs).
  static void addCoreCallback(igClassFunction callback);
  // Stands for the class of objects whose class cannot be asked; created on
  // first request, named "<uninitialized>".
  static igMetaObject* getUninitializedMeta();

  // The memory option "noAutoAlign" (written by the pool configuration): no
  // aligned allocation for classes that need more than their pool gives.
  static bool _noAutoAlign;
  // Instances allocated aligned and plainly, for the pool statistics.
  static int _alignedObjectCount;
  static int _nonAlignedObjectCount;

  // Reflected fields, in registration order. The initializers are the
  // constructor values (objects built before the Core runs keep them); the
  // creation through a meta object sets the registered defaults instead.
  int _id = 0;
  int _index = 0;
  int _majorVersion = 1;
  int _minorVersion = 0;
  bool _volatile = false;
  bool _persistent = true;
  bool _abstractState = false;
  // Not reflected: the program's own setting (igClassOptions::runTimeOnly),
  // which no file may carry. It fills the padding before `_name`.
  bool _runTimeOnly = false;
  igStringRef _name;
  int _runTimeSize = 0;
  int _validity = 0;
  __internalObjectList* _metaFields = __internalObjectList::instantiateFromPool(nullptr);
  int _instanceCount = 0;
  __internalNonRefCountedObjectList* _instances = nullptr;
  __internalNonRefCountedObjectList* _children = nullptr;
  igMetaObject* _parent = nullptr;
  igAbstractProxy _abstractProxy = nullptr;
  igMetaGetter _writeProxy = nullptr;
  igObject* _templateObject = nullptr;
  int _sizeofSize = -1;
  igMetaFunction _setupFunction = nullptr;
  igClassFunction _cleanupFunction = nullptr;
  igMetaGetter _getMetaObjectFunction = nullptr;
  unsigned short _requiredAlignment = 8;
  // Not reflected: how instances lie in their blocks (InstanceLayout), fixed
  // by the first one. It fills the padding after `_requiredAlignment`.
  unsigned char _instanceLayout = 0;
  void* _vTablePointer = nullptr;
  igStringRef _poolName;

 private:
  enum InstanceLayout : unsigned char { kLayoutUndecided = 0, kLayoutPlain = 1, kLayoutAlignedInBlock = 2 };
  // The layout, fixed on first use.
  InstanceLayout instanceLayout();
  void releaseLists();
};

static_assert(sizeof(igMetaObject) == 100, "header and 25 fields");

// The word before an instance's prefix in a block that does not start with
// it: the distance from the block's start.
inline constexpr unsigned int kIGInstanceLeadWord = sizeof(uint32_t);

inline void* igMetaObject::getInstanceBlock(const igObject* object) const {
  const char* base = reinterpret_cast<const char*>(object) - (_runTimeSize > 0 ? _runTimeSize : 0);
  if (_instanceLayout == kLayoutAlignedInBlock || (object->getHeader() & igObject::kSharedBlockBit)) {
    uint32_t lead;
    std::memcpy(&lead, base - kIGInstanceLeadWord, sizeof lead);
    base -= lead;
  }
  return const_cast<char*>(base);
}

inline void igMetaObject::placeInSharedBlock(void* block, igObject* object, igMetaObject* meta) {
  char* base = reinterpret_cast<char*>(object) - meta->_runTimeSize;
  const auto lead = static_cast<uint32_t>(base - static_cast<char*>(block));
  std::memcpy(base - kIGInstanceLeadWord, &lead, sizeof lead);
}

inline bool igMetaObject::leaveSharedBlock(void* block) {
  uint32_t count;
  std::memcpy(&count, block, sizeof count);
  --count;
  std::memcpy(block, &count, sizeof count);
  return count == 0;
}

template <class Class, class Parent>
igCallbackList* igMetaObject::registerClassOf(const char* name, const igClassOptions& options) {
  static_assert(std::is_base_of_v<Parent, Class>, "a class registers under one of its bases");
  if (options.libraryGuard) options.libraryGuard();
  return registerMeta(options.abstract, &Class::_Meta, &Parent::registerCallback, &igMetaVariableOf<Parent>,
                      &Class::getClassMeta, name, static_cast<int>(sizeof(Class)), igVTableGetterOf<Class>(), options);
}

}  // namespace Gap::Core
