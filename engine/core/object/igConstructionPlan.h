// A class's construction compiled once: the bytes of a freshly reset
// instance (its default image, copied with one memcpy) and the short lists of
// fields that need more than bytes: counted texts retained, referenced
// objects and owned blocks made, hooks of struct fields run, references
// given back on release. Creation, reading and release through a plan leave
// every field as the per-field walk does.
//
// Fields whose creation only writes bytes, the same for every object
// (scalars, raw pointers, object references and blocks neither made with
// their holder nor defaulting to a target, structs without hooks), live in
// the image; a pooled text field's default is retained into the object;
// every other field keeps its descriptor's own operations, in field order. A
// class that overrides userConstruct (which runs between initialisation and
// reset) is created by the walk; its objects read from files still start
// from the image. Pooled texts and counted object references of one element
// are given back here, by the same steps as their descriptors take.
//
// Finding a plan, copying the image, retaining the texts and giving back
// references are inline: every creation and release of an object runs them.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igConstructionPlan {
 public:
  // The class's current plan, compiled when missing or stale; null when
  // plans are off, the Core is not running or the class is not complete.
  // Inline: every creation and release asks it.
  static const igConstructionPlan* find(igMetaObject* meta) {
    const auto index = static_cast<uint32_t>(meta->_index);
    if (index < _planCount) {
      const igConstructionPlan* plan = _plans[index];
      if (plan && plan->_meta == meta && plan->_epoch == _currentEpoch && _enabled && meta->isComplete() &&
          isCoreRunning())
        return plan;
    }
    return compileAndFind(meta);
  }

  // Copies the image over the object's block (run-time prefix included);
  // the header and virtual table are the caller's to stamp afterwards.
  void copyImage(igObject* object) const {
    // Images are small: copied in 16-byte pieces here, which costs less
    // than the C library's call for a few dozen bytes.
    char* to = reinterpret_cast<char*>(object) - _prefix;
    const unsigned char* from = _image.data();
    std::size_t left = _image.size();
    const std::size_t size = left;
    for (; left >= 16; left -= 16, to += 16, from += 16) std::memcpy(to, from, 16);
    if (!left) return;
    // The last piece as the image's last 16 bytes again (they overlap what
    // is copied already): no call for a copy of a few bytes.
    if (size >= 16) {
      std::memcpy(to + left - 16, from + left - 16, 16);
    } else {
      std::memcpy(to, from, left);
    }
  }
  // The construction step of the fields outside the image.
  void constructFields(igObject* object) const {
    if (!_constructedFields.empty()) constructWalkFields(object);
  }
  // After the construction step: initialise, userConstruct, reset,
  // userReset and userInitialize, as the walk does.
  void initializeFields(igObject* object) const {
    // With fields that take the walk, texts go in field order among them.
    if (_walkFields.empty()) {
      for (igStringMetaField* text : _textDefaults) retainDefault(object, text);
    } else {
      initializeByFields(object);
    }
    if (_createHooks) runCreateHooks(object);
  }
  // Whether instances may be counted on the class itself: the class's
  // getMeta answers it (no virtual call needed).
  bool countsOnClass() const { return _countsOnClass; }
  // Whether releasing the object may skip trimMemory, userRelease and
  // userDestruct: the class keeps igObject's own (empty) ones and the object
  // has the class's virtual table.
  bool releasesWithoutHooks(const igObject* object) const {
    return !_releaseHooks &&
           std::memcmp(reinterpret_cast<const char*>(object) + _vTableOffset, &_vTable, sizeof _vTable) == 0;
  }
  // Destroys, then releases, the fields that may hold references, in field
  // order, each phase as the fields' own destructField and releaseField do.
  void releaseFields(igObject* object) const {
    for (const Release& release : _releases) destructKnown(object, release);
    for (const Release& release : _releases) releaseKnown(object, release);
  }
  // Whether creation must take the walk (the class overrides userConstruct).
  bool createsByWalk() const { return _createsByWalk; }
  // Parts: the targets of object references whose rows place them in the
  // holder's block (igObjectRefMetaField::_inHolderBlock), each at a fixed
  // distance after the object. A new object whose block has room for them
  // (igObject::kSharedBlockBit) gets its parts made there; any other (read
  // from a file, or made where the pool gave no such block) gets them
  // from the pool as the field makes them.
  bool hasParts() const { return !_parts.empty(); }
  unsigned int getPartCount() const { return static_cast<unsigned int>(_parts.size()); }
  // Bytes from the object's address to the end of its last part.
  unsigned int getPartsExtent() const { return _partsExtent; }
  // Where an object's virtual table pointer lies (the Core's offset when
  // the plan was made).
  int getVTableOffset() const { return _vTableOffset; }

  // Any change to a class's field list, a field's default or its setup makes
  // every plan stale; plans are compiled again on next use.
  static void invalidate() { ++_currentEpoch; }
  // Changes with every invalidation (and with plans switched on or off):
  // a plan found before a hook ran is still the class's plan when this is
  // unchanged after it.
  static unsigned int getEpoch() { return _enabled ? _currentEpoch : 0; }
  // Plans are on by default; off, every object is built and released by the
  // walk (the comparison tests make each class both ways).
  static void setEnabled(bool enabled) { _enabled = enabled; }
  static bool isEnabled() { return _enabled; }

 private:
  // kSkipReset: a walk field whose reset the creation skips by its kind
  // (an object made with its holder, as the field's own skipResetOnCreate
  // answers).
  enum class Step : unsigned char { kWalk, kSkipReset, kRetainDefaultText };
  struct Fixup {
    igMetaField* field;
    Step step;
  };
  // What giving a field's references back takes: the known kinds' steps
  // done here (a text, an object, a block of one reference), or the field's
  // own.
  enum class Give : unsigned char { kText, kObject, kBlock, kField };
  struct Release {
    igMetaField* field;
    Give give;
  };

  struct Part {
    igObjectRefMetaField* field;
    igMetaObject* meta;
    // From the holder's address to the part's.
    unsigned int offset;
  };

  static const igConstructionPlan* compileAndFind(igMetaObject* meta);
  // Lays out the parts after the object; none when the class or a target
  // does not allow it.
  void layOutParts(igMetaObject* meta);
  void makePart(igObject* holder, void* block, igMemoryPool* pool, const Part& part) const;
  static Give releaseOf(igMetaField* field);
  static std::unique_ptr<igConstructionPlan> compile(igMetaObject* meta);
  static bool isCoreRunning() {
    const igCoreState* state = igCoreState::getInstance();
    return state && state->_running;
  }
  // The field's default, read at each creation so that a changed default
  // reaches the next object: a pooled one retained into the object, a
  // static one interned by the field.
  static void retainDefault(igObject* object, igStringMetaField* field) {
    const auto* text = static_cast<const igStringRef*>(field->_default);
    if (!text || text->isStatic()) {
      field->assignDefault(object);
      return;
    }
    *static_cast<igStringRef*>(field->getFieldAddress(object)) = *text;
  }
  // The known kinds' destructField and releaseField, for one element.
  static void destructKnown(igObject* object, const Release& release) {
    igMetaField* field = release.field;
    if (release.give == Give::kText) {
      if (static_cast<igStringMetaField*>(field)->_destruct)
        static_cast<igStringRef*>(field->getFieldAddress(object))->release();
    } else if (release.give == Give::kObject) {
      if (static_cast<igObjectRefMetaField*>(field)->_destruct) igObject::releaseIfSet(objectAt(object, field));
    } else if (release.give == Give::kBlock) {
      // Without a block the field's destruction does nothing (most lists
      // die empty).
      void* block;
      std::memcpy(&block, field->getFieldAddress(object), sizeof block);
      if (static_cast<igRefMetaField*>(field)->_destruct && block) field->destructField(object);
    } else {
      field->destructField(object);
    }
  }
  static void releaseKnown(igObject* object, const Release& release) {
    igMetaField* field = release.field;
    if (release.give == Give::kField) {
      field->releaseField(object);
      return;
    }
    if (release.give == Give::kObject && static_cast<igObjectRefMetaField*>(field)->_refCounted)
      igObject::releaseIfSet(objectAt(object, field));
    std::memset(field->getFieldAddress(object), 0, sizeof(void*));
  }
  static igObject* objectAt(igObject* object, igMetaField* field) {
    igObject* target;
    std::memcpy(&target, field->getFieldAddress(object), sizeof target);
    return target;
  }
  void constructWalkFields(igObject* object) const;
  void initializeByFields(igObject* object) const;
  void runCreateHooks(igObject* object) const;

  // Plans by the class's index in the Core's list (a view of the owning
  // list in the source file); each remembers its class and epoch, so a plan
  // of a class gone with an earlier Core is never used.
  static inline igConstructionPlan* const* _plans = nullptr;
  static inline uint32_t _planCount = 0;
  static inline unsigned int _currentEpoch = 1;
  static inline bool _enabled = true;

  igMetaObject* _meta = nullptr;
  unsigned int _epoch = 0;
  int _prefix = 0;
  int _vTableOffset = 0;
  const void* _vTable = nullptr;
  std::vector<unsigned char> _image;
  bool _createsByWalk = false;
  bool _countsOnClass = false;
  // Whether the class overrides userReset or userInitialize (creation), or
  // trimMemory, userRelease or userDestruct (release).
  bool _createHooks = true;
  bool _releaseHooks = true;
  // Fields outside the image, in field order (construction, initialisation
  // and reset each go through them in that order).
  std::vector<Fixup> _fixups;
  std::vector<igMetaField*> _walkFields;
  // The walk fields whose construction does more than leave the zero bytes
  // the image holds for them.
  std::vector<igMetaField*> _constructedFields;
  std::vector<igStringMetaField*> _textDefaults;
  std::vector<Release> _releases;
  std::vector<Part> _parts;
  // Per entry of `_walkFields`: its part's index, or -1.
  std::vector<int> _walkParts;
  unsigned int _partsExtent = 0;
};

}  // namespace Gap::Core
