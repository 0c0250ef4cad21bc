// Reads a program file (its header, sections and symbols). Never written to
// IGB files: the class and both its fields are not persistent.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igFile;

class igProgramFile : public igObject {
  IG_DECLARE_META(igProgramFile)

 public:
  // Reflected fields, in registration order.
  igStringRef _fileName;
  // The open file; not created with the program file.
  igFile* _file = nullptr;
};

static_assert(sizeof(igProgramFile) == 16, "header, name and file");

}  // namespace Gap::Core
