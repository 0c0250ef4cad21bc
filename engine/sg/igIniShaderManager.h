// Loads the ini shader factories that the settings name, when its class is
// registered. Registry section "Shaders": "shaderFilePath" is the folder of
// the shader description files ("null", in any case, turns the mechanism
// off and keeps the folder; no key drops the folder, so no file resolves);
// "implementations" lists the implementation files, each of which becomes
// an igIniShaderFactory in the factory list of "shaderInfo" when it loads.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igFolder;
class igStringRefList;
}  // namespace Gap::Core

namespace Gap::Sg {

class igShaderInfo;

class igIniShaderManager : public Core::igObject {
  IG_DECLARE_META(igIniShaderManager)

 public:
  static constexpr const char* kSection = "Shaders";
  static constexpr const char* kSearchPathKey = "shaderFilePath";
  static constexpr const char* kImplementationsKey = "implementations";
  // The search-path value that turns the shader files off.
  static constexpr const char* kNoSearchPath = "null";

  // Registration of the class: registers igShaderInfo, igFolder and
  // igStringObj, reads section "Shaders" and registers the listed
  // implementations with "shaderInfo". Nothing without "shaderInfo".
  static void loadShaderImplementations();
  // For each name in order, a factory (pool "Static") loads it; one that
  // fails is dropped. A loaded factory replaces a listed one of the same
  // name, and when both cache globally it takes over the old one's files.
  static void registerImplementations(igShaderInfo* info, Core::igStringRefList* names);
  // Core clean-up: drops the search folder.
  static void releaseClass();
  // The folder the description files are found in; null when none.
  static Core::igFolder* getSearchFolder();
};

}  // namespace Gap::Sg
