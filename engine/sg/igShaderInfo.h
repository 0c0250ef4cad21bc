// The info object that holds the shader factories: one, named "shaderInfo",
// lives in the resource manager's directory "system" from the registration
// of its class until the Core's clean-up.
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Sg {

class igShaderFactory;
class igShaderFactoryList;

class igShaderInfo : public Core::igInfo {
  IG_DECLARE_META(igShaderInfo)

 public:
  // The info's name in the directory "system".
  static constexpr const char* kName = "shaderInfo";
  static constexpr const char* kDirectoryName = "system";

  // Registration of the class: makes the info in the pool "Static", names
  // it "shaderInfo" and adds it to "system"; nothing without a resource
  // manager or that directory.
  static void initializeClass();
  // Core clean-up: removes the info named "shaderInfo" from "system".
  static void releaseClass();
  // The info "shaderInfo" of "system"; null when there is none.
  static igShaderInfo* getShaderInfo();

  // While `directory` is written: a listed factory that does not keep its
  // files (any mode but PERSISTENT_CACHE) and has a name is recorded as an
  // external reference by that name (true); anything else is written in
  // full (false).
  bool exportReference(Core::igDirectory* directory, Core::igObject* object) override;
  // While a file is read: the listed factory of that name, or null.
  Core::igObject* findReference(const char* key, Core::igDirectory* directory) override;

  // --- Virtual operations after igInfo's ------------------------------------

  // The listed factory of that name; null when none.
  virtual igShaderFactory* findFactory(const char* name);

  // Reflected field, after igInfo's.
  igShaderFactoryList* _factoryList;  // made with the owner
};

}  // namespace Gap::Sg
