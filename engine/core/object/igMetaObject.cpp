/*
 * Builds and serves the run-time class descriptions from which engine objects are made.
 * Registration starts in registerMeta: it registers the parent, copies the parent's field list,
 * adds the class's own fields, enters the class in the Core's list and lets layoutFields place the
 * run-time fields and tell the listeners. Creation picks a pool, takes a block laid out from the
 * sizes and alignment that registration left behind, and hands it to igObject to be set up. The
 * igCoreState singleton holds the shared class list, listeners and counters, so most lookups
 * answer null or zero without it. registerObjectModel must run first, because it creates those
 * lists and registers the descriptor kinds before it sets the running flag.
 */
#include "engine/core/object/igMetaObject.h"

#include <cstring>

#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igFastStackMemoryPool.h"
#include "engine/core/memory/igFixedSizeMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryDictionary.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igPageMemoryPool.h"
#include "engine/core/memory/igStackMemoryPool.h"
#include "engine/core/object/igConstructionPlan.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStructMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCallStackTable.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igLocationTable.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringTable.h"
#include "engine/core/services/igSymbolTable.h"

namespace Gap::Core {

namespace {

// strcmp's answer to equality, inline: a class search compares a name with
// every registered one, most differing within a few characters.
bool sameText(const char* a, const char* b) {
  // Stops at the end of `a` or at the first difference, so `b` is not read past its own
  // terminator. The last comparison is true only if both stopped at their terminators: "ab"
  // against "abc" ends with 0 against 'c' and answers false.
  for (; *a && *a == *b; ++a) ++b;
  return *a == *b;
}

igMemoryPool* metaDataPool() { return igGetMemoryPool(kIGMemoryPoolHandleMetaData); }

// The pool an instance comes from when its creator names none.
igMemoryPool* choosePool(igMetaObject* meta, igMemoryPool* pool) {
  // The caller's pool wins, then the pool the class names. A name that no pool carries is no
  // error: the instance comes from the Default pool.
  if (pool) return pool;
  const char* poolName = meta->getPoolName();
  if (poolName && *poolName) {
    if (igMemoryPool* named = igGetMemoryPoolByName(poolName)) return named;
  }
  return igGetDefaultMemoryPool();
}

__internalObjectList* coreMetaObjects() {
  igCoreState* state = igCoreState::getInstance();
  return state ? state->_metaObjects : nullptr;
}

// The Core's list stores plain function pointers, so each is cast back to the type
// addRegistrationListener was given before it is called. The count is read again on every step, so
// a listener appended during the walk is called too.
void tellListeners(igMetaObject* meta) {
  igCoreState* state = igCoreState::getInstance();
  igCallbackList* listeners = state ? state->_registrationListeners : nullptr;
  if (!listeners) return;
  for (int i = 0; i < listeners->_count; ++i) reinterpret_cast<igMetaFunction>(listeners->_functions[i])(meta);
}

// Marks just these two classes. Classes derived from them need no mark, since isRunTimeOnly looks
// through the ancestors.
void markMemoryMachinery(igMetaObject* meta) {
  if (meta == igMemoryPool::_Meta || meta == igMemoryPoolContext::_Meta) meta->_runTimeOnly = true;
}

// The descriptor kinds that can be built before the Core runs.
const igClassFunction kBootstrapFieldKinds[] = {
    &igBoolMetaField::registerClass,          &igCharMetaField::registerClass,   &igShortMetaField::registerClass,
    &igUnsignedShortMetaField::registerClass, &igIntMetaField::registerClass,    &igUnsignedIntMetaField::registerClass,
    &igUnsignedLongMetaField::registerClass,  &igRawRefMetaField::registerClass, &igObjectRefMetaField::registerClass,
    &igMemoryRefMetaField::registerClass,     &igStringMetaField::registerClass, &igEnumMetaField::registerClass,
    &igStructMetaField::registerClass,
};

// The Core's first classes after the object model, in the order the Core
// registers them once it runs.
const igClassFunction kEarlyClasses[] = {
    &igMetaEnum::registerClass,
    &igArenaMemoryPool::registerClass,
    &igAliasMemoryPool::registerClass,
    &igPageMemoryPool::registerClass,
    &igBlockMemoryPool::registerClass,
    &igFixedSizeMemoryPool::registerClass,
    &igFastStackMemoryPool::registerClass,
    &igStackMemoryPool::registerClass,
    &igMemoryDictionary::registerClass,
    &igCharList::registerClass,
    &igCharListNoClean::registerClass,
    &igIntList::registerClass,
    &igIntListNoClean::registerClass,
    &igUnsignedIntList::registerClass,
    &igUnsignedIntListNoClean::registerClass,
    &igStringTable::registerClass,
    &igSymbolTable::registerClass,
    &igCallStackTable::registerClass,
    &igCallStackTracer::registerClass,
    &igLocationTable::registerClass,
    &igEventTracker::registerClass,
    &igFloatMetaField::registerClass,
    &igLongMetaField::registerClass,
    &igUnsignedCharMetaField::registerClass,
};

}  // namespace

// Only the versions, the class flags and the names are written to files. The
// field list is made with the meta object and released with it; the
// subclass and instance lists are released with it once they exist. The
// meta object counts none of the objects it refers to.
IG_FIELDS(igMetaObject) = {
    IG_FIELD(igIntMetaField, _id).value(-1).transient(),
    IG_FIELD(igIntMetaField, _index).value(-1).transient(),
    IG_FIELD(igIntMetaField, _majorVersion).value(1),
    IG_FIELD(igIntMetaField, _minorVersion),
    IG_FIELD(igBoolMetaField, _volatile),
    IG_FIELD(igBoolMetaField, _persistent).value(true),
    IG_FIELD(igBoolMetaField, _abstractState),
    IG_FIELD(igStringMetaField, _name),
    IG_FIELD(igIntMetaField, _runTimeSize).value(-1).transient(),
    IG_FIELD(igIntMetaField, _validity).transient(),
    IG_FIELD(igObjectRefMetaField, _metaFields).transient().uncounted().destructed().constructed(),
    IG_FIELD(igStructMetaField, _instanceCount).alignment(4).transient(),
    IG_FIELD(igObjectRefMetaField, _instances).transient().uncounted().destructed(),
    IG_FIELD(igObjectRefMetaField, _children).transient().uncounted().destructed(),
    IG_FIELD(igObjectRefMetaField, _parent).transient().uncounted().destructed(false),
    IG_FIELD(igRawRefMetaField, _abstractProxy).transient(),
    IG_FIELD(igRawRefMetaField, _writeProxy).transient(),
    IG_FIELD(igObjectRefMetaField, _templateObject).transient().uncounted().destructed(),
    IG_FIELD(igIntMetaField, _sizeofSize).value(-1).transient(),
    IG_FIELD(igRawRefMetaField, _setupFunction).transient(),
    IG_FIELD(igRawRefMetaField, _cleanupFunction).transient(),
    IG_FIELD(igRawRefMetaField, _getMetaObjectFunction).transient(),
    IG_FIELD(igUnsignedShortMetaField, _requiredAlignment).value(4).transient(),
    IG_FIELD(igRawRefMetaField, _vTablePointer).transient(),
    IG_FIELD(igStringMetaField, _poolName),
};

IG_DEFINE_BOOTSTRAP_META(igMetaObject, igObject, .fields = &igMetaObject::_fields)

bool igMetaObject::_noAutoAlign = false;
int igMetaObject::_alignedObjectCount = 0;
int igMetaObject::_nonAlignedObjectCount = 0;

// --- Construction ------------------------------------------------------------

igMetaObject::~igMetaObject() { releaseLists(); }

// The pointers are cleared so that a second call finds nothing to release: destroyWithoutMeta and
// the destructor both come here.
void igMetaObject::releaseLists() {
  igObject::releaseIfSet(_metaFields);
  _metaFields = nullptr;
  igObject::releaseIfSet(_children);
  _children = nullptr;
}

void igMetaObject::destroyWithoutMeta() {
  releaseLists();
  igObject::destroyWithoutMeta();
}

// --- Instance memory -----------------------------------------------------------

namespace {

// The alignment a class may take inside a plain block: above it, the pool's
// aligned allocation costs less than the bytes wasted in every block.
constexpr unsigned int kMaxAlignmentInBlock = 16;
// The word before the prefix that holds the distance from the block's start.
constexpr unsigned int kLeadWord = kIGInstanceLeadWord;
// The word at the start of a shared block: how many of its objects live.
constexpr unsigned int kCountWord = sizeof(uint32_t);

}  // namespace

// Alignment 16 gives the in-block layout; 8 or less, and 32 or more, give the plain one. The
// answer is kept because getInstanceBlock uses it to find a block's start: if it changed while
// instances live, their blocks would be computed wrongly.
igMetaObject::InstanceLayout igMetaObject::instanceLayout() {
  if (_instanceLayout == kLayoutUndecided)
    _instanceLayout =
        _requiredAlignment > 8 && _requiredAlignment <= kMaxAlignmentInBlock ? kLayoutAlignedInBlock : kLayoutPlain;
  return static_cast<InstanceLayout>(_instanceLayout);
}

// The aligned layout needs room for the distance word and for moving the object up by at most 15
// bytes. With a prefix of 16, an object of 48 and alignment 16, that is 64 + 4 + 16 = 84 bytes.
unsigned int igMetaObject::getInstanceBlockSize() {
  const unsigned int size = static_cast<unsigned int>(_runTimeSize + _sizeofSize);
  return instanceLayout() == kLayoutAlignedInBlock ? size + kLeadWord + kMaxAlignmentInBlock : size;
}

igObject* igMetaObject::allocateInstance(igMetaObject* meta, igMemoryPool* pool, bool imaged) {
  if (!pool) return nullptr;
  const unsigned int prefix = static_cast<unsigned int>(meta->_runTimeSize);
  if (meta->instanceLayout() == kLayoutAlignedInBlock) {
    void* block = igMallocFromPool(meta->getInstanceBlockSize(), pool);
    if (!block) return nullptr;
    // The object on the first aligned address that leaves room for the word
    // (without automatic alignment: right after the word).
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    // Example with start 0x1008, prefix 16 and alignment 16: the first candidate is 0x1008 + 4 +
    // 16 = 0x101C, which rounds up to 0x1020. The prefix then starts at 0x1010, the distance is 8
    // and its word lies at 0x100C, still inside the block.
    uintptr_t object = start + kLeadWord + prefix;
    const uintptr_t alignment = meta->_requiredAlignment;
    if (_noAutoAlign) {
      ++_nonAlignedObjectCount;
    } else {
      object = (object + alignment - 1) & ~(alignment - 1);
      ++_alignedObjectCount;
    }
    // Measured to the prefix, not to the object, because getInstanceBlock first steps back over
    // the prefix. It is written without automatic alignment as well (the distance is then 4),
    // since the reader goes by the layout and not by that option.
    const auto lead = static_cast<uint32_t>(object - prefix - start);
    std::memcpy(reinterpret_cast<char*>(object - prefix - kLeadWord), &lead, sizeof lead);
    return reinterpret_cast<igObject*>(object);
  }
  const unsigned int size = static_cast<unsigned int>(meta->_runTimeSize + meta->_sizeofSize);
  void* block;
  // The plain layout stores no distance word, so the prefix must begin exactly at the block's
  // start, whichever allocation is used.
  if (_noAutoAlign || pool->getAlignment() >= meta->_requiredAlignment) {
    // The image covers the prefix and the object: the whole block.
    block = imaged ? igMallocFromPoolToOverwrite(size, pool) : igMallocFromPool(size, pool);
    if (block) ++_nonAlignedObjectCount;
  } else {
    // This aligns the block's start, and so the prefix. The object follows `_runTimeSize` bytes
    // later, a distance layoutFields rounds to the largest alignment among the fields that are not
    // run-time.
    block = pool->mallocAligned(size, meta->_requiredAlignment);
    if (block) ++_alignedObjectCount;
  }
  return block ? reinterpret_cast<igObject*>(static_cast<char*>(block) + meta->_runTimeSize) : nullptr;
}

igObject* igMetaObject::allocateSharedInstance(igMetaObject* meta, igMemoryPool* pool, unsigned int extent,
                                               unsigned int parts) {
  if (!pool) return nullptr;
  const unsigned int prefix = static_cast<unsigned int>(meta->_runTimeSize);
  // At least 8, even for a class that asks for less. The same number is added to the block's size
  // as slack, which covers the at most alignment - 1 bytes lost in rounding up.
  const uintptr_t alignment = meta->_requiredAlignment > 8 ? meta->_requiredAlignment : 8;
  // The count word, the distance word, the prefix, the object on the first
  // aligned address after them, and its parts.
  const auto size = static_cast<unsigned int>(kCountWord + kLeadWord + alignment + prefix + extent);
  void* block = igMallocFromPool(size, pool);
  if (!block) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  // Example with start 0x1008, prefix 16 and alignment 16: 0x1008 + 4 + 4 + 16 = 0x1020 is aligned
  // already. The prefix starts at 0x1010, the distance is 8, and its word at 0x100C sits right
  // behind the count word at 0x1008.
  const uintptr_t object = (start + kCountWord + kLeadWord + prefix + alignment - 1) & ~(alignment - 1);
  const auto lead = static_cast<uint32_t>(object - prefix - start);
  std::memcpy(reinterpret_cast<char*>(object - prefix - kLeadWord), &lead, sizeof lead);
  // The holder counts as one more object beside its parts. leaveSharedBlock takes one off for each
  // object that goes, so the block outlives the holder while a part is still in use.
  const uint32_t count = parts + 1;
  std::memcpy(block, &count, sizeof count);
  ++(alignment > 8 ? _alignedObjectCount : _nonAlignedObjectCount);
  return reinterpret_cast<igObject*>(object);
}

// --- Creation ------------------------------------------------------------------

igObject* igMetaObject::createInstance(igMetaObject* meta, igMemoryPool* pool) {
  if (!meta) return nullptr;
  // The proxy is asked before the abstract flag, which is how an abstract class can still yield an
  // object. The caller's pool is passed on unchanged: if it is null, the pool name of the
  // substituted class decides. A proxy that answers null ends at the first test of the next call.
  if (meta->_abstractProxy) return createInstance(meta->_abstractProxy(meta, pool), pool);
  if (meta->_abstractState) return nullptr;
  igMemoryPool* from = choosePool(meta, pool);
  // A class with parts takes one block for the object and its parts; a
  // pool that has no block that large (a pool of fixed-size blocks) gives
  // the object alone, and the fields make the parts.
  const igConstructionPlan* plan = igConstructionPlan::find(meta);
  igObject* object = plan && plan->hasParts() && !_noAutoAlign
                         ? allocateSharedInstance(meta, from, plan->getPartsExtent(), plan->getPartCount())
                         : nullptr;
  // The shared bit goes into the object's header, where getInstanceBlock looks for it. Without the
  // bit, an object of a plain-layout class would be taken to start its own block, and the wrong
  // address would be freed.
  const bool shared = object != nullptr;
  if (!object) object = allocateInstance(meta, from, plan != nullptr);
  if (!object) return nullptr;
  igObject::initializeInstance(object, meta, from, shared ? igObject::kSharedBlockBit : 0);
  ++igCoreState::_objectsAlive;
  return object;
}

// Names the Default pool explicitly, so the class's own `_poolName` is not consulted while a
// Default pool exists. Pass a null pool to the other overload to have the class's choice
// respected.
igObject* igMetaObject::createInstance(igMetaObject* meta) { return createInstance(meta, igGetDefaultMemoryPool()); }

igSmartPointer<igObject> igMetaObject::createInstanceRef(igMetaObject* meta, igMemoryPool* pool) {
  igSmartPointer<igObject> result;
  result.adopt(createInstance(meta, pool));
  return result;
}

igSmartPointer<igObject> igMetaObject::createInstanceRef(igMetaObject* meta) {
  return createInstanceRef(meta, igGetDefaultMemoryPool());
}

igObject* igMetaObject::createInstanceByName(const char* name) {
  igMetaObject* meta = findMetaObject(name);
  return meta ? createInstance(meta, igGetDefaultMemoryPool()) : nullptr;
}

igSmartPointer<igObject> igMetaObject::createInstanceByNameRef(const char* name) {
  igSmartPointer<igObject> result;
  result.adopt(createInstanceByName(name));
  return result;
}

// Differs from createInstance in that the class must be complete, a test the recursion repeats for
// a proxy's class, and in that the object always gets a block of its own, even when the class's
// plan has parts.
igObject* igMetaObject::createInstanceForRead(igMetaObject* meta, igMemoryPool* pool) {
  if (!meta || !meta->isComplete()) return nullptr;
  if (meta->_abstractProxy) return createInstanceForRead(meta->_abstractProxy(meta, pool), pool);
  if (meta->_abstractState) return nullptr;
  igMemoryPool* from = choosePool(meta, pool);
  igObject* object = allocateInstance(meta, from, igConstructionPlan::find(meta) != nullptr);
  if (!object) return nullptr;
  igObject::constructInstance(object, meta, from);
  ++igCoreState::_objectsAlive;
  return object;
}

// --- Class queries -------------------------------------------------------------

igMetaObject* igMetaObject::findMetaObject(const char* name) {
  // Names are matched by a linear walk in registration order, so with two classes of one name the
  // earlier one is found. Classes registered before the running flag is set are in the list but
  // cannot be looked up until then.
  if (!igIsCoreRunning() || !name) return nullptr;
  __internalObjectList* list = coreMetaObjects();
  if (!list) return nullptr;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* meta = static_cast<igMetaObject*>(list->get(i));
    const char* metaName = meta->getName();
    if (metaName && sameText(metaName, name)) return meta;
  }
  return nullptr;
}

bool igMetaObject::isClassDescription(const igObject* object) {
  igMetaObject* meta = object ? const_cast<igObject*>(object)->getMeta() : nullptr;
  return meta && (meta->isOfType(igMetaObject::_Meta) || meta->isOfType(igMetaField::_Meta) ||
                  meta->isOfType(igMetaEnum::_Meta));
}

bool igMetaObject::isRunTimeOnly() const {
  for (const igMetaObject* meta = this; meta; meta = meta->_parent)
    if (meta->_runTimeOnly) return true;
  return false;
}

int igMetaObject::getInstanceCount(bool withSubclasses) const {
  int count = _instanceCount;
  if (withSubclasses)
    for (int i = 0; i < getChildCount(); ++i) count += getChild(i)->getInstanceCount(true);
  return count;
}

int igMetaObject::getChildCount() const { return _children ? _children->getCount() : 0; }

// `_children` is null until the first subclass registers, so the index must come from a loop
// bounded by getChildCount, which answers 0 in that case.
igMetaObject* igMetaObject::getChild(int index) const { return static_cast<igMetaObject*>(_children->get(index)); }

int igMetaObject::getDescendantCount() const {
  int count = 1;
  for (int i = 0; i < getChildCount(); ++i) count += getChild(i)->getDescendantCount();
  return count;
}

igMetaObject* igMetaObject::getDescendant(int n) {
  if (n == 0) return this;
  if (n < 0) return nullptr;
  --n;
  // Skips whole subtrees by their size. With children A (which has two subclasses) and B, index 4
  // becomes 3 after this class is taken off, A's three classes bring it to 0, and B answers for
  // itself. Each step counts subtrees anew, so walking all indices costs far more than one
  // traversal.
  for (int i = 0; i < getChildCount(); ++i) {
    igMetaObject* child = getChild(i);
    const int size = child->getDescendantCount();
    if (n < size) return child->getDescendant(n);
    n -= size;
  }
  return nullptr;
}

void igMetaObject::setPoolName(const char* text) { _poolName.adopt(igInternShared(text)); }

void igMetaObject::setName(const char* text) { _name.adopt(igInternShared(text)); }

// --- Field list ------------------------------------------------------------------

igMetaField* igMetaObject::getMetaField(int index) const { return static_cast<igMetaField*>(_metaFields->get(index)); }

// Inherited fields stand before the class's own, so if both use the same name the inherited one is
// found. Fields without a name are passed over.
igMetaField* igMetaObject::getMetaFieldByName(const char* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < getMetaFieldCount(); ++i) {
    igMetaField* field = getMetaField(i);
    const char* fieldName = field->getFieldName();
    if (fieldName && std::strcmp(fieldName, name) == 0) return field;
  }
  return nullptr;
}

int igMetaObject::getNonRunTimeFieldCount() const {
  int count = 0;
  for (int i = 0; i < getMetaFieldCount(); ++i)
    if (!getMetaField(i)->_isRunTime) ++count;
  return count;
}

// A construction plan depends on the field list, so changes to the list drop the plans. The list
// takes its own reference and the caller keeps, and must release, the one it holds.
void igMetaObject::appendMetaField(igMetaField* field) {
  igConstructionPlan::invalidate();
  _metaFields->appendRetained(field);
  ++igCoreState::_metaFieldsAdded;
}

void igMetaObject::addMetaField(igMetaField* field) {
  field->completeSetup();
  appendMetaField(field);
}

// Used on an inherited position, this replaces the descriptor for this class alone; the parent's
// list is untouched. layoutFields then sees a pointer that differs from the parent's and numbers
// the field as the class's own.
void igMetaObject::setMetaField(int index, igMetaField* field) {
  field->completeSetup();
  _metaFields->set(index, field);
  igConstructionPlan::invalidate();
}

void igMetaObject::instantiateAndAppendMetaFields(const igMetaFieldCreator* creators, int n) {
  _metaFields->reserve(getMetaFieldCount() + n);
  igMemoryPool* pool = metaDataPool();
  for (int i = 0; i < n; ++i) {
    igMetaField* field = creators[i](pool);
    appendMetaField(field);
    // Gives up the creator's reference, so that the one the list retained keeps the field alive.
    // The field has no name or offset yet; setupMetaFields supplies them.
    igObject::releaseIfSet(field);
  }
}

void igMetaObject::setupMetaFields(const char* const* names, igMetaField** const* storage, const int* offsets,
                                   int start) {
  // `i` is the place in the list and `k` the place in the tables, and a refused field advances
  // only `k`. With start 5 and names a, b, c, where b is refused: a stays at 5, b is removed from
  // 6, and c moves down to 6 but still takes names[2]. The tables need an entry for every field
  // from `start` to the list's end.
  int i = start;
  for (int k = 0; i < getMetaFieldCount(); ++k) {
    igMetaField* field = getMetaField(i);
    field->setup(names[k], storage ? storage[k] : nullptr, offsets[k], this);
    // A value without a size describes no storage: an array whose bytes do
    // not fit the 16-bit field size (65536 or more) or that has no element.
    // Such a field is refused before its storage slot can see it.
    if (field->_size == 0) {
      igReportError(
          "%s::%s: the field's value has no size a field can hold (an array of 65536 bytes or more, or of "
          "no element); the field is not added",
          getName(), names[k]);
      _metaFields->removeAt(i);
      igConstructionPlan::invalidate();
      // The list's own reference is given back here, as the last use of the field.
      field->release();
      continue;
    }
    field->completeSetup();
    ++i;
  }
}

void igMetaObject::inheritFrom(igMetaObject* parent) {
  if (!parent) return;
  // The child list counts no references, matching `_parent`: parent and child point at each other,
  // and counted links would form a cycle.
  if (!parent->_children) parent->_children = __internalNonRefCountedObjectList::instantiateFromPool(metaDataPool());
  if (parent->_children) parent->_children->append(this);
  _parent = parent;
  // These values are a starting point. registerMeta replaces the object size, and the table
  // pointer where the class is not abstract; layoutFields recomputes the prefix and can only raise
  // the alignment.
  _vTablePointer = parent->_vTablePointer;
  _requiredAlignment = parent->_requiredAlignment;
  _runTimeSize = parent->_runTimeSize;
  _sizeofSize = parent->_sizeofSize;
  _metaFields->reserve(getMetaFieldCount() + parent->getMetaFieldCount());
  // The parent's descriptors themselves are shared, not copied, and take the same positions as in
  // the parent. layoutFields relies on both to recognise inherited fields, so this must run before
  // the class adds its own.
  for (int i = 0; i < parent->getMetaFieldCount(); ++i) appendMetaField(parent->getMetaField(i));
}

void igMetaObject::layoutFields() {
  int runTimeOffset = 0;
  int runTimeFields = 0;
  int largestAlignment = 4;
  int largestFixedAlignment = 4;
  for (int i = 0; i < getMetaFieldCount(); ++i) {
    igMetaField* field = getMetaField(i);
    const int alignment = field->getAlignment();
    if (alignment > largestAlignment) largestAlignment = alignment;
    // Run-time fields grow downwards from the object's address, so their offsets are negative. A
    // 4-byte field aligned to 4 lands at -4; an 8-byte one aligned to 8 after it goes to -12,
    // rounded down to -16. Inherited ones come first and pass through the same steps, so they keep
    // the parent's offsets unless an earlier field was replaced.
    if (field->_isRunTime) {
      const int mask = alignment > 1 ? alignment - 1 : 0;
      runTimeOffset = (runTimeOffset - field->_size) & ~mask;
      field->_offset = runTimeOffset;
      ++runTimeFields;
      continue;
    }
    const bool inherited = _parent && i < _parent->getMetaFieldCount() && _parent->getMetaField(i) == field;
    if (!inherited) {
      // Counts only fields that are not run-time: position 7 with two run-time fields before it
      // gives 5. Inherited fields keep the number and owner their own class gave them.
      field->_internalIndex = static_cast<int16_t>(i - runTimeFields);
      field->_parentMetaObject = this;
    }
    if (alignment > largestFixedAlignment) largestFixedAlignment = alignment;
  }
  if (largestAlignment > _requiredAlignment) _requiredAlignment = static_cast<unsigned short>(largestAlignment);
  // The prefix is rounded up so that an aligned prefix start also aligns the object's fixed
  // fields: a lowest offset of -4 with a fixed alignment of 16 gives a prefix of 16. A size of -1
  // means the object's size was never set, and the prefix is left alone.
  if (_sizeofSize != -1) _runTimeSize = -(runTimeOffset & ~(largestFixedAlignment - 1));
  _validity |= kComplete;
  igConstructionPlan::invalidate();
  // Comes last, so a listener sees final offsets and a class that already answers as complete.
  // Each call tells the listeners again.
  tellListeners(this);
}

int igMetaObject::getObjectFieldCount() { return igObject::_Meta ? igObject::_Meta->getMetaFieldCount() : 0; }

// --- Registration --------------------------------------------------------------

igCallbackList* igMetaObject::registerMeta(bool abstract, igMetaObject** variable, igRegisterCallback parentRegister,
                                           igMetaGetter parentGetter, igMetaGetter ownGetter, const char* name,
                                           int size, igVTableGetter vTableGetter, const igClassOptions& options) {
  igMemoryPool* pool = metaDataPool();
  if (!*variable) *variable = instantiateFromPool(pool);
  igMetaObject* meta = *variable;
  if (!meta) return nullptr;
  // Ends recursion: a class reached again while its own registration is under way answers null
  // instead of starting over.
  if (meta->_validity & kInProgress) return nullptr;
  meta->_validity |= kInProgress;
  if (meta->_validity & kComplete) {
    meta->_validity &= ~kInProgress;
    return nullptr;
  }

  igCallbackList* result = nullptr;
  bool registeredHere = false;
  if (!(meta->_validity & kRegistered)) {
    ++igCoreState::_classesRegistered;
    // Linking happens once per class; a second pass would list it twice under its parent and
    // repeat every inherited field.
    if (!(meta->_validity & kCreated)) {
      // The parent registers first, because inheritFrom copies its fields and sizes. Its list of
      // pending functions becomes this class's list, with this class's entries appended behind.
      result = parentRegister();
      meta->inheritFrom(parentGetter());
      meta->_validity |= kCreated;
    }
    meta->setName(name);
    // Must follow inheritFrom, which has just stored the parent's size here.
    meta->_sizeofSize = size;
    meta->_getMetaObjectFunction = ownGetter;
    meta->_abstractState = abstract;
    meta->_runTimeOnly = options.runTimeOnly;
    if (!abstract && vTableGetter) meta->_vTablePointer = vTableGetter();
    if (options.fields) igInstallFields(meta, *options.fields);
    if (options.fieldSetup) options.fieldSetup();
    meta->_validity |= kRegistered;

    __internalObjectList* list = coreMetaObjects();
    // Without a Core list the index stays -1 and the variable keeps its reference, since nothing
    // else would hold the meta object.
    int index = list ? list->indexOf(meta) : -1;
    if (index < 0 && list) index = list->appendRetained(meta);
    meta->_index = index;
    // The Core's list holds the class from now on; the variable holds no
    // reference of its own.
    if (index >= 0) meta->release();
    registeredHere = true;
  }

  meta->layoutFields();
  if (meta->_setupFunction) meta->_setupFunction(meta);
  if (!result) result = igCallbackList::create();
  if (result) {
    if (options.fields) igAppendFieldDependencies(result, *options.fields);
    for (const igClassFunction* dependency = options.dependencies; dependency && *dependency; ++dependency)
      result->append(*dependency);
    if (registeredHere && options.initializer) result->append(options.initializer);
  }
  // The in-progress bit is cleared only now, so whatever the setup function or the steps above
  // call back into still gets null from this class.
  meta->_validity = (meta->_validity | kComplete) & ~kInProgress;
  return result;
}

// The pending functions run after registerMeta has finished with the class. A dependency that
// leads back to it therefore finds it complete and stops, which lets classes refer to each other
// in a circle.
void igMetaObject::runRegistration(igRegisterCallback callback) {
  igCallbackList* list = callback();
  if (!list) return;
  list->runAll();
  list->destroy(true);
}

igMetaObject* igMetaObject::getMetaStorage(igMetaObject** variable) {
  if (!*variable) *variable = instantiateFromPool(metaDataPool());
  return *variable;
}

void igMetaObject::addRegistrationListener(igMetaFunction listener) {
  igCoreState* state = igCoreState::getInstance();
  if (!state) return;
  // Classes already in the list are reported at once, in registration order, before the listener
  // is stored for later ones. Without a Core state the listener is dropped silently.
  if (__internalObjectList* list = state->_metaObjects)
    for (int i = 0; i < list->getCount(); ++i) listener(static_cast<igMetaObject*>(list->get(i)));
  if (!state->_registrationListeners) state->_registrationListeners = igCallbackList::create();
  if (state->_registrationListeners)
    state->_registrationListeners->append(reinterpret_cast<igCallbackList::Function>(listener));
}

void igMetaObject::addCoreCallback(igClassFunction callback) {
  igCoreState* state = igCoreState::getInstance();
  if (!state) return;
  if (!state->_coreCallbacks) state->_coreCallbacks = igCallbackList::create();
  if (state->_coreCallbacks) state->_coreCallbacks->append(callback);
}

igMetaObject* igMetaObject::getUninitializedMeta() {
  igCoreState* state = igCoreState::getInstance();
  if (!state) return nullptr;
  if (!state->_uninitializedMeta) {
    state->_uninitializedMeta = instantiateFromPool(metaDataPool());
    if (state->_uninitializedMeta) state->_uninitializedMeta->setName("<uninitialized>");
  }
  return state->_uninitializedMeta;
}

void igMetaObject::registerObjectModel() {
  igCoreState* state = igCoreState::getInstance();
  if (!state) return;
  // The lists must exist before the first registerClass, because registerMeta takes each class's
  // index from them. Each is created only if missing, so lists already in place are kept.
  if (!state->_metaObjects) {
    state->_metaObjects = __internalObjectList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
    if (state->_metaObjects) state->_metaObjects->reserve(1024);
  }
  if (!state->_metaEnums)
    state->_metaEnums = __internalObjectList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
  if (!state->_registrationListeners) state->_registrationListeners = igCallbackList::create();
  if (!state->_coreCallbacks) state->_coreCallbacks = igCallbackList::create();
  registerClass();
  // The descriptor classes describe themselves with descriptors of their own
  // kinds: registered now, they build those from raw memory; registered
  // while the Core runs, a class would create descriptors of itself before
  // it is complete.
  igMetaField::registerClass();
  for (igClassFunction registerKind : kBootstrapFieldKinds) registerKind();
  state->_running = true;
  // The pools and their contexts hold the process's memory: run-time
  // machinery (igClassOptions::runTimeOnly), marked as they register, along
  // with the object model.
  addRegistrationListener(&markMemoryMachinery);
  for (igClassFunction registerEarly : kEarlyClasses) registerEarly();
}

// --- Process-wide helpers of registration -------------------------------------

void igFinishRawObject(igObject* object, void* memory) {
  // Raw memory carries no record of its pool, so the owner is found from the address; if none
  // claims it, the pool index stays as it was. The object is counted as alive here because it did
  // not pass through createInstance.
  if (igMemoryPool* owner = igFindPoolOfPointer(memory)) object->setMemPoolIndex(owner->getPoolIndex());
  ++igCoreState::_objectsAlive;
}

bool igIsCoreRunning() {
  const igCoreState* state = igCoreState::getInstance();
  return state && state->_running;
}

int igGetVTableOffset() {
  const igCoreState* state = igCoreState::getInstance();
  return state ? state->_vTableOffset : 0;
}

}  // namespace Gap::Core
