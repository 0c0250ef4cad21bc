// What the registry loader needs of a file: its bytes in order and the name
// it was opened under. Files are opened through one installable opener,
// which the file layer provides; until one is installed no file opens.
#pragma once

#include <memory>

namespace Gap::Core {

class igRegistry;

class igRegistryFile {
 public:
  virtual ~igRegistryFile() = default;

  // The next byte (0 to 255), or -1 at the end.
  virtual int getc() = 0;
  // The name the file was opened under; its directory locates the files the
  // text includes.
  virtual const char* getFileName() const = 0;
};

// Opens the named file for reading on behalf of the registry; null when it
// cannot. Destroying the result closes the file.
using igRegistryFileOpener = std::unique_ptr<igRegistryFile> (*)(igRegistry* registry, const char* name);

}  // namespace Gap::Core
