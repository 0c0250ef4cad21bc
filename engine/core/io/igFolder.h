// A folder path that joins names onto itself and lists what the folder
// holds. Creating one through its meta object yields the console's folder
// (igPSPFolder), which can list; the neutral folder only joins paths.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igStringObj;
class igStringRefList;

class igFolder : public igObject {
  IG_DECLARE_META(igFolder)

 public:
  igFolder() = default;

  // --- Virtual operations after igObject's, in table order; each answers 0
  // and hands its result over with one reference for the caller ----------------
  // "<_folderName>/<name>", a new string object in the folder's pool.
  virtual int makePath(const char* name, igStringObj*& path);
  // The names of the regular files, of the sub-folders, of both; null here.
  virtual int listFiles(igStringRefList*& names);
  virtual int listFolders(igStringRefList*& names);
  virtual int listAll(igStringRefList*& names);

  void setFolderName(const char* name);
  const char* getFolderName() const { return _folderName.getString(); }

  // Reflected field.
  igStringRef _folderName;
};

static_assert(sizeof(igFolder) == 12, "igObject and one pooled string");

}  // namespace Gap::Core
