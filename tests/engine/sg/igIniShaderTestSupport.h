// Ini shader tests: the description files in a device sandbox, the engine
// started with a "Shaders" section naming them, and interpreted shaders
// bound to a factory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/object/igObjectStringMap.h"
#include "engine/sg/igIniShaderFactory.h"
#include "engine/sg/igIniShaderManager.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igShaderInfo.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"

namespace Gap::Sg::testing {

// A new interpreted shader (caller's reference) whose data names the
// factory and holds the user values given.
inline igInterpretedShader* interpretedShader(igShaderFactory* factory) {
  auto* shader = igInterpretedShader::instantiateFromPool(nullptr);
  auto* data = igInterpretedShaderData::instantiateFromPool(nullptr);
  data->_factory = factory;
  if (factory) factory->addRef();
  shader->setShaderData(data);
  data->release();
  shader->releaseResources();
  return shader;
}

inline igInterpretedShaderData* dataOf(igSimpleShader* shader) {
  return static_cast<igInterpretedShaderData*>(shader->_shaderData);
}

// Sets the user value `name` of the shader's data to a new value object of
// class T (igIntObject, igFloatObject, igBoolObject) holding `value`.
template <class T, class V>
void setUserValue(igSimpleShader* shader, const char* name, V value) {
  auto* object = T::instantiateFromPool(nullptr);
  object->_value = value;
  dataOf(shader)->_objectMappings->remove(name);
  dataOf(shader)->_objectMappings->add(name, object);
  object->release();
}

// The description files of one test on the device "host0:" (the checked-in
// fixtures, copied, and whatever the test writes beside them), and the
// engine started with a "Shaders" section naming them. The device folders
// are made after the engine starts (its start leaves files made before it
// unreachable), so the manager's start-up load runs again then.
class ShaderFiles {
 public:
  explicit ShaderFiles(const char* implementations, const char* folder = "host0:/shaders") {
    _settings = std::string("[Shaders]\nshaderFilePath = ") + folder + "\nimplementations = " + implementations + "\n";
    startSgCore(_settings.c_str());
    _sandbox.emplace();
    const auto fixtures = koru2SourcePath("tests/engine/sg/fixtures/shaders");
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
      std::ifstream in(entry.path(), std::ios::binary);
      write(entry.path().filename().string().c_str(),
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    if (igShaderInfo* info = igShaderInfo::getShaderInfo()) info->_factoryList->clear();
    igIniShaderManager::loadShaderImplementations();
  }
  ~ShaderFiles() { igIniShaderManager::releaseClass(); }
  ShaderFiles(const ShaderFiles&) = delete;
  ShaderFiles& operator=(const ShaderFiles&) = delete;

  // The search folder's path.
  static const char* folder() { return "host0:/shaders"; }
  void write(const char* name, const std::string& text) const {
    _sandbox->put(std::string("host0/shaders/") + name, text);
  }
  void remove(const char* name) const { std::filesystem::remove(_sandbox->host(std::string("host0/shaders/") + name)); }
  void makeFolder(const char* name) const {
    std::filesystem::create_directories(_sandbox->host(std::string("host0/shaders/") + name));
  }

 private:
  std::string _settings;
  std::optional<io_test::DeviceSandbox> _sandbox;
};

}  // namespace Gap::Sg::testing
