// Writes an image as one kind of image file. A saver is created for one save
// and released afterwards. Abstract: each file kind derives.
//
// On a device a save never leaves a partial file: the file is written under
// a part name beside the target (in the same folder, so on the same device)
// and takes the target's name in one step once it is complete; a failed
// save removes the part and leaves a file already at the target as it was.
#pragma once

#include <string>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igDeviceArchive;
}

namespace Gap::Gfx {

class igImage;

class igImageSaver : public Core::igObject {
  IG_DECLARE_META(igImageSaver)

 public:
  // --- Virtual operations after igObject's --------------------------------
  // Writes `image` to `fileName` on the device of the core file context's
  // scheduler named `archiveName`: true when the file was written.
  virtual bool save(const char* archiveName, const char* fileName, igImage* image) = 0;

  // What a save writes first: the target's name with this suffix.
  static constexpr const char* kPartSuffix = ".part";

 protected:
  igImageSaver() = default;

  // The device archive behind the core file context's scheduler of that
  // name; null for an unknown scheduler or another kind of archive.
  static Core::igDeviceArchive* findDeviceArchive(const char* archiveName);
  // The part name of a target name.
  static std::string partName(const char* fileName) { return std::string(fileName) + kPartSuffix; }
};

static_assert(sizeof(igImageSaver) == 8, "the object header only");

}  // namespace Gap::Gfx
