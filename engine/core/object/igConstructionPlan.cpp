#include "engine/core/object/igConstructionPlan.h"

#include <cstdint>
#include <cstring>

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/object/igStructMetaField.h"

namespace Gap::Core {

namespace {

// What creating a field takes beyond the bytes of the image.
enum class Creation { kImage, kDefaultText, kWalk };

// The plans by the class's index in the Core's list, owned here; the class
// reads them through a view of the raw pointers.
std::vector<std::unique_ptr<igConstructionPlan>>& ownedPlans() {
  static std::vector<std::unique_ptr<igConstructionPlan>> plans;
  return plans;
}

std::vector<igConstructionPlan*>& planView() {
  static std::vector<igConstructionPlan*> view;
  return view;
}

bool isOfKind(igMetaField* field, igMetaObject* kind) { return kind && field->getMeta()->isOfType(kind); }

// Byte offset of a virtual member's entry in a virtual table (Itanium C++
// ABI: a pointer to a virtual member holds 1 + that offset).
template <class Member>
std::size_t entryOffset(Member member) {
  uintptr_t representation;
  static_assert(sizeof member >= sizeof representation);
  std::memcpy(&representation, &member, sizeof representation);
  return representation - 1;
}

const void* entryAt(const void* vTable, std::size_t offset) {
  const void* entry;
  std::memcpy(&entry, static_cast<const char*>(vTable) + offset, sizeof entry);
  return entry;
}

const void* vTableOf(const void* object) {
  const void* vTable;
  std::memcpy(&vTable, static_cast<const char*>(object) + igGetVTableOffset(), sizeof vTable);
  return vTable;
}

// The steps the walk takes on a field while an object is made, and while it
// is released.
const std::vector<std::size_t>& creationSteps() {
  static const std::vector<std::size_t> steps = {
      entryOffset(&igMetaField::constructField),   entryOffset(&igMetaField::initializeField),
      entryOffset(&igMetaField::resetFromDefault), entryOffset(&igMetaField::resetFromDefaultBits),
      entryOffset(&igMetaField::resetNothing),     entryOffset(&igMetaField::skipResetOnCreate)};
  return steps;
}

const std::vector<std::size_t>& releaseSteps() {
  static const std::vector<std::size_t> steps = {entryOffset(&igMetaField::destructField),
                                                 entryOffset(&igMetaField::releaseField)};
  return steps;
}

// Kinds whose own steps only write the field's bytes, the same for every
// object of a class: the base's (copy of the default), the references'
// (cleared) and the virtual-function addresses' (read from the class's
// virtual table).
const std::vector<const void*>& pureKinds() {
  static const std::vector<const void*> kinds = {igGetVTable<igIntMetaField>(), igGetVTable<igRawRefMetaField>(),
                                                 igGetVTable<igVirtualCFuncMetaField>()};
  return kinds;
}

// Whether each of the field's steps is one of the pure kinds' or, when set,
// the `known` kind's.
bool stepsAreFrom(igMetaField* field, const std::vector<std::size_t>& steps, const void* known) {
  const void* own = vTableOf(field);
  for (std::size_t offset : steps) {
    const void* entry = entryAt(own, offset);
    bool found = known && entry == entryAt(known, offset);
    for (const void* kind : pureKinds()) found = found || entry == entryAt(kind, offset);
    if (!found) return false;
  }
  return true;
}

// What making the field takes beyond the image. The kinds of the object
// model whose steps do more than write bytes are pure under the conditions
// checked here; any other kind with steps of its own keeps them.
Creation creationOf(igMetaField* field) {
  const std::vector<std::size_t>& steps = creationSteps();
  if (stepsAreFrom(field, steps, nullptr)) return Creation::kImage;
  if (isOfKind(field, igStructMetaField::_Meta) && stepsAreFrom(field, steps, igGetVTable<igStructMetaField>())) {
    auto* structField = static_cast<igStructMetaField*>(field);
    return structField->_cppConstructor || structField->_cppDestructor ? Creation::kWalk : Creation::kImage;
  }
  if (isOfKind(field, igStringMetaField::_Meta) && stepsAreFrom(field, steps, igGetVTable<igStringMetaField>())) {
    if (static_cast<igStringMetaField*>(field)->_construct) return Creation::kWalk;
    const bool resets = field->_resetMethod == igMetaField::kResetFromDefault ||
                        field->_resetMethod == igMetaField::kResetFromDefaultBits;
    return resets ? Creation::kDefaultText : Creation::kImage;
  }
  if (isOfKind(field, igObjectRefMetaField::_Meta) && stepsAreFrom(field, steps, igGetVTable<igObjectRefMetaField>())) {
    auto* reference = static_cast<igObjectRefMetaField*>(field);
    return reference->_construct || reference->getDefaultObject() ? Creation::kWalk : Creation::kImage;
  }
  if (isOfKind(field, igMemoryRefMetaField::_Meta) && stepsAreFrom(field, steps, igGetVTable<igMemoryRefMetaField>())) {
    auto* reference = static_cast<igMemoryRefMetaField*>(field);
    return reference->_construct || reference->getDefaultMemory() ? Creation::kWalk : Creation::kImage;
  }
  return Creation::kWalk;
}

// Whether the field's construction only zeroes its bytes or does nothing (the
// base's and the references' own steps): the image holds zero bytes for the
// fields it leaves to the walk.
bool constructsZero(igMetaField* field) {
  const std::size_t offset = entryOffset(&igMetaField::constructField);
  const void* entry = entryAt(vTableOf(field), offset);
  return entry == entryAt(igGetVTable<igIntMetaField>(), offset) ||
         entry == entryAt(igGetVTable<igObjectRefMetaField>(), offset);
}

// Fields whose destruction or release may give something back: all but
// those whose steps are the pure kinds' (nothing, or clearing memory that is
// freed next).
bool releasesSomething(igMetaField* field) { return !stepsAreFrom(field, releaseSteps(), nullptr); }

// Whether the field's destruction and release are exactly those of the kind
// (whose table is `kind`) for a field of one element.
bool releasesAs(igMetaField* field, const void* kind) {
  const void* own = vTableOf(field);
  for (std::size_t offset : releaseSteps())
    if (entryAt(own, offset) != entryAt(kind, offset)) return false;
  return field->getSize() == sizeof(void*);
}

// Whether the class's virtual table has its own entry for the hook, in
// place of igObject's (which does nothing); a class without a table counts
// as overriding every hook.
template <class Member>
bool overrides(igMetaObject* meta, Member hook) {
  const std::size_t offset = entryOffset(hook);
  return !meta->_vTablePointer || entryAt(meta->_vTablePointer, offset) != entryAt(igGetVTable<igObject>(), offset);
}

// Whether the field's skipResetOnCreate answers true by its kind: an object
// reference of exactly the object model's kind that makes its target (that
// answer reads only `_construct`, fixed while the plan holds).
bool skipsReset(igMetaField* field) {
  return vTableOf(field) == igGetVTable<igObjectRefMetaField>() &&
         static_cast<igObjectRefMetaField*>(field)->_construct;
}

}  // namespace

const igConstructionPlan* igConstructionPlan::compileAndFind(igMetaObject* meta) {
  if (!_enabled || !meta->isComplete() || !isCoreRunning() || meta->_index < 0) return nullptr;
  auto& plans = ownedPlans();
  auto& view = planView();
  const auto index = static_cast<std::size_t>(meta->_index);
  if (index < plans.size()) {
    igConstructionPlan* plan = plans[index].get();
    if (plan && plan->_meta == meta && plan->_epoch == _currentEpoch) return plan;
  } else {
    plans.resize(index + 1);
    view.resize(index + 1, nullptr);
    _plans = view.data();
    _planCount = static_cast<uint32_t>(view.size());
  }
  plans[index] = compile(meta);
  view[index] = plans[index].get();
  return view[index];
}

std::unique_ptr<igConstructionPlan> igConstructionPlan::compile(igMetaObject* meta) {
  if (meta->_runTimeSize < 0 || meta->_sizeofSize < static_cast<int>(sizeof(igObject))) return nullptr;
  auto plan = std::make_unique<igConstructionPlan>();
  plan->_meta = meta;
  plan->_epoch = _currentEpoch;
  plan->_prefix = meta->_runTimeSize;
  plan->_vTableOffset = igGetVTableOffset();
  plan->_image.assign(static_cast<std::size_t>(meta->_runTimeSize + meta->_sizeofSize), 0);
  plan->_createsByWalk = overrides(meta, &igObject::userConstruct);
  plan->_vTable = meta->_vTablePointer;
  plan->_createHooks = overrides(meta, &igObject::userReset) || overrides(meta, &igObject::userInitialize);
  plan->_releaseHooks = overrides(meta, &igObject::trimMemory) || overrides(meta, &igObject::userRelease) ||
                        overrides(meta, &igObject::userDestruct);
  // The pure fields run their own steps once, on the image; a field that
  // reads the virtual table finds the class's there.
  void* object = plan->_image.data() + plan->_prefix;
  std::memcpy(static_cast<char*>(object) + igGetVTableOffset(), &meta->_vTablePointer, sizeof(void*));
  const int first = igMetaObject::getObjectFieldCount();
  const int count = meta->getMetaFieldCount();
  std::vector<igMetaField*> pure;
  for (int i = first; i < count; ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (releasesSomething(field)) plan->_releases.push_back({field, releaseOf(field)});
    switch (creationOf(field)) {
      case Creation::kImage:
        pure.push_back(field);
        break;
      case Creation::kDefaultText:
        plan->_fixups.push_back({field, Step::kRetainDefaultText});
        plan->_textDefaults.push_back(static_cast<igStringMetaField*>(field));
        break;
      case Creation::kWalk:
        plan->_fixups.push_back({field, skipsReset(field) ? Step::kSkipReset : Step::kWalk});
        plan->_walkFields.push_back(field);
        if (!constructsZero(field)) plan->_constructedFields.push_back(field);
        break;
    }
  }
  // Text fields start null, as their construction leaves them.
  for (const Fixup& fixup : plan->_fixups)
    if (fixup.step == Step::kRetainDefaultText) fixup.field->constructField(object);
  for (igMetaField* field : pure) field->constructField(object);
  for (igMetaField* field : pure) field->initializeField(object);
  for (igMetaField* field : pure)
    if (!field->skipResetOnCreate()) field->resetField(object);
  // Counting on the class itself is what countInstance does through the
  // object's getMeta, when that answers the class.
  plan->_countsOnClass = reinterpret_cast<igObject*>(object)->getMeta() == meta;
  plan->layOutParts(meta);
  return plan;
}

namespace {

// Whether a class's objects may lie in another object's block: made by its
// plan in any memory, aligned to 8 at most, from whatever pool the holder's
// is, and with no parts of its own.
bool mayBePart(igMetaObject* meta) {
  if (!meta || !meta->isComplete() || meta->_abstractState || meta->_abstractProxy || meta->_requiredAlignment > 8 ||
      meta->_runTimeSize < 0 || meta->_sizeofSize < static_cast<int>(sizeof(igObject)))
    return false;
  const char* pool = meta->getPoolName();
  if (pool && *pool) return false;
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (isOfKind(field, igObjectRefMetaField::_Meta) && static_cast<igObjectRefMetaField*>(field)->_inHolderBlock)
      return false;
  }
  return true;
}

// The holder's row asks for the target in its block, and the target is made
// exactly as the field's own initialisation makes it.
bool isPartField(igMetaField* field) {
  if (vTableOf(field) != igGetVTable<igObjectRefMetaField>()) return false;
  auto* reference = static_cast<igObjectRefMetaField*>(field);
  const char* pool = reference->getPoolName();
  return reference->_inHolderBlock && reference->_construct && !reference->getDefaultObject() &&
         reference->getSize() == static_cast<int>(sizeof(void*)) && !(pool && *pool) &&
         mayBePart(reference->_metaObject);
}

}  // namespace

void igConstructionPlan::layOutParts(igMetaObject* meta) {
  // Objects made by the walk make their targets through the fields.
  if (_createsByWalk || meta->_requiredAlignment > 16) return;
  _walkParts.assign(_walkFields.size(), -1);
  auto extent = static_cast<unsigned int>(meta->_sizeofSize);
  for (std::size_t i = 0; i < _walkFields.size(); ++i) {
    if (!isPartField(_walkFields[i])) continue;
    auto* reference = static_cast<igObjectRefMetaField*>(_walkFields[i]);
    igMetaObject* target = reference->_metaObject;
    // The part's distance word, its prefix, the part on an 8-byte boundary
    // (the holder's address is one).
    const unsigned int offset = (extent + 4 + static_cast<unsigned int>(target->_runTimeSize) + 7) & ~7u;
    _walkParts[i] = static_cast<int>(_parts.size());
    _parts.push_back({reference, target, offset});
    extent = offset + static_cast<unsigned int>(target->_sizeofSize);
  }
  _partsExtent = extent;
}

void igConstructionPlan::makePart(igObject* holder, void* block, igMemoryPool* pool, const Part& part) const {
  auto* target = reinterpret_cast<igObject*>(reinterpret_cast<char*>(holder) + part.offset);
  igMetaObject::placeInSharedBlock(block, target, part.meta);
  // The block is the holder's: so is its pool.
  igObject::initializeInstance(target, part.meta, pool, igObject::kSharedBlockBit, holder->getMemPoolIndex());
  ++igCoreState::_objectsAlive;
  // Into an empty field, holdConstructed only stores the target (a counting
  // field takes the creation's count).
  void* address = part.field->getFieldAddress(holder);
  void* held;
  std::memcpy(&held, address, sizeof held);
  if (held) {
    part.field->holdConstructed(holder, target);
  } else {
    std::memcpy(address, &target, sizeof target);
  }
}

void igConstructionPlan::constructWalkFields(igObject* object) const {
  for (igMetaField* field : _constructedFields) field->constructField(object);
}

igConstructionPlan::Give igConstructionPlan::releaseOf(igMetaField* field) {
  if (releasesAs(field, igGetVTable<igStringMetaField>())) return Give::kText;
  if (releasesAs(field, igGetVTable<igObjectRefMetaField>())) return Give::kObject;
  if (releasesAs(field, igGetVTable<igMemoryRefMetaField>())) return Give::kBlock;
  return Give::kField;
}

void igConstructionPlan::initializeByFields(igObject* object) const {
  if (!_parts.empty() && (object->getHeader() & igObject::kSharedBlockBit)) {
    void* block = _meta->getInstanceBlock(object);
    igMemoryPool* pool = object->getMemoryPool();
    for (std::size_t i = 0; i < _walkFields.size(); ++i) {
      if (_walkParts[i] >= 0)
        makePart(object, block, pool, _parts[static_cast<std::size_t>(_walkParts[i])]);
      else
        _walkFields[i]->initializeField(object);
    }
  } else {
    for (igMetaField* field : _walkFields) field->initializeField(object);
  }
  // userConstruct is igObject's own here (else the walk creates): nothing.
  for (const Fixup& fixup : _fixups) {
    if (fixup.step == Step::kRetainDefaultText)
      retainDefault(object, static_cast<igStringMetaField*>(fixup.field));
    else if (fixup.step == Step::kWalk && !fixup.field->skipResetOnCreate())
      fixup.field->resetField(object);
  }
}

void igConstructionPlan::runCreateHooks(igObject* object) const {
  object->userReset(true);
  object->userInitialize(false);
}

}  // namespace Gap::Core
