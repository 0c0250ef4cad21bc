// Base of the named info objects a directory keeps in its info list, through
// which users find a file's content by class and name. An info object can
// name the objects it refers to under a key, which is how an object of one
// file is referred to from another file.
#pragma once

#include "engine/core/object/igNamedObject.h"

namespace Gap::Core {

class igDirectory;

class igInfo : public igNamedObject {
  IG_DECLARE_META(igInfo)

 public:
  // --- Virtual operations after igObject's --------------------------------

  // Records in `directory` (being written) that `object` is reachable
  // through this info: the info itself under "__this_" and its name, else
  // under the name of the first reference field that holds it. False when
  // nothing holds it (nothing is recorded).
  virtual bool exportReference(igDirectory* directory, igObject* object);
  // The reverse of exportReference: the info itself for "__this_" and its
  // name, else the value of the field named by the key (after a "__this_"
  // prefix, the rest); null for a null key or no such field. `directory`
  // is the file being read that refers to the object (null when none); the
  // infos that load what they give relative to that file read it.
  virtual igObject* findReference(const char* key, igDirectory* directory);
  // Does nothing here; kept so that subclasses' slots stay in place.
  virtual void userInfoOperation();

  // Reflected fields, after igNamedObject's.
  // The directory whose info list holds the info (not counted).
  igDirectory* _directory;
  bool _resolveState;
};

static_assert(sizeof(igInfo) == 20, "igNamedObject, a pointer and a flag");

}  // namespace Gap::Core
