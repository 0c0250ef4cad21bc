// Loads the ini shader factories that the settings name, when its class is
// registered. Registry section "Shaders": "shaderFilePath" is the search
// path of the shader ini files ("null", or no key, turns the shader files
// off); "implementations" lists the implementation ini files, each of which
// becomes an igIniShaderFactory in the factory list of "shaderInfo".
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igStringObj;
}  // namespace Gap::Core

namespace Gap::Sg {

class igIniShaderManager : public Core::igObject {
  IG_DECLARE_META(igIniShaderManager)

 public:
  static constexpr const char* kSection = "Shaders";
  static constexpr const char* kSearchPathKey = "shaderFilePath";
  static constexpr const char* kImplementationsKey = "implementations";
  // The search-path value that turns the shader files off.
  static constexpr const char* kNoSearchPath = "null";

  // Registration of the class: registers igShaderInfo (so that "shaderInfo"
  // is in "system"), reads section "Shaders" and, with a search path, puts
  // one factory per listed implementation into the "shaderInfo" list and
  // has it load its description. Without the section, the search path or
  // "shaderInfo", nothing is loaded.
  static void loadShaderImplementations();
  // Core clean-up: releases the search path.
  static void releaseClass();
  // The search path read at registration; null when the shader files are off.
  static Core::igStringObj* getSearchPath();
};

}  // namespace Gap::Sg
