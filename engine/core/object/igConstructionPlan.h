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
// every other field keeps its descriptor's own operations, in field order. A class that overrides
// userConstruct (which runs between initialisation and reset) is created by
// the walk; its objects read from files still start from the image.
#pragma once

#include <memory>
#include <vector>

namespace Gap::Core {

class igObject;
class igMetaObject;
class igMetaField;

class igConstructionPlan {
 public:
  // The class's current plan, compiled when missing or stale; null when
  // plans are off, the Core is not running or the class is not complete.
  static const igConstructionPlan* find(igMetaObject* meta);

  // Copies the image over the object's block (run-time prefix included);
  // the header and virtual table are the caller's to stamp afterwards.
  void copyImage(igObject* object) const;
  // The construction step of the fields outside the image.
  void constructFields(igObject* object) const;
  // After the construction step: initialise, userConstruct, reset,
  // userReset and userInitialize, as the walk does.
  void initializeFields(igObject* object) const;
  // Whether releasing the object may skip trimMemory, userRelease and
  // userDestruct: the class keeps igObject's own (empty) ones and the object
  // has the class's virtual table.
  bool releasesWithoutHooks(const igObject* object) const;
  // Destroys, then releases, the fields that may hold references.
  void releaseFields(igObject* object) const;
  // Whether creation must take the walk (the class overrides userConstruct).
  bool createsByWalk() const { return _createsByWalk; }

  // Any change to a class's field list, a field's default or its setup makes
  // every plan stale; plans are compiled again on next use.
  static void invalidate();
  // Plans are on by default; off, every object is built and released by the
  // walk (the comparison tests make each class both ways).
  static void setEnabled(bool enabled);
  static bool isEnabled();

 private:
  enum class Step : unsigned char { kWalk, kRetainDefaultText };
  struct Fixup {
    igMetaField* field;
    Step step;
  };

  static std::unique_ptr<igConstructionPlan> compile(igMetaObject* meta);

  igMetaObject* _meta = nullptr;
  unsigned int _epoch = 0;
  int _prefix = 0;
  std::vector<unsigned char> _image;
  bool _createsByWalk = false;
  // Whether the class overrides userReset or userInitialize (creation), or
  // trimMemory, userRelease or userDestruct (release).
  bool _createHooks = true;
  bool _releaseHooks = true;
  const void* _vTable = nullptr;
  // Fields outside the image, in field order (construction, initialisation
  // and reset each go through them in that order).
  std::vector<Fixup> _fixups;
  std::vector<igMetaField*> _walkFields;
  std::vector<igMetaField*> _releaseFields;
};

}  // namespace Gap::Core
