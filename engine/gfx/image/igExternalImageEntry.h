// A directory entry that names an image file to be loaded from outside the
// object file.
#pragma once

#include "engine/core/io/igExternalDirEntry.h"

namespace Gap::Gfx {

class igExternalImageEntry : public Core::igExternalDirEntry {
  IG_DECLARE_META(igExternalImageEntry)

 public:
  // The base initialisation, then `_directoryName` = "igImageDirectory",
  // the name by which the resource manager finds its image directory.
  void userInitialize(bool fromFile) override;
  // Loads `_entryName` into a new image (from the entry's pool), else that
  // name within `_externalFilePath` (the folder of the file being read); the
  // loaded image becomes the entry's reference: 1. 0 when neither loads or
  // the name leaves the folder of the file that names it.
  int loadExternal(Core::igExternalLoadFunction userLoadFunction) override;
};

}  // namespace Gap::Gfx
