// What the ini-shader fuzz harness and its regression test share: one input
// read as a flag byte (bits 0-1: the texture stage count less one; bits
// 2-3: the user value "passes"), then the implementation text, the
// interface text and the configuration text, separated by zero bytes. The
// three texts become memory files in the search folder "mem" (the caller
// set it up: setUpSearchFolder), which a new factory loads as
// "impl.ini"; an interpreted shader with one geometry child is built and
// drawn once by the drawing pass. Everything made is released again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/attrs/igMatrixAttrs.h"
#include "engine/core/io/igFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igIniShaderFactory.h"
#include "engine/sg/igIniShaderManager.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Sg::inishaderharness {

inline constexpr const char* kFolder = "mem";
inline constexpr const char* kImplementation = "impl.ini";
inline constexpr const char* kFileNames[] = {"mem/impl.ini", "mem/iface.ini", "mem/conf.cfg"};
inline constexpr std::size_t kMaxText = 16384;

struct Input {
  int stages = 1;
  int passes = 0;
  std::string texts[3];
};

inline Input split(const uint8_t* data, std::size_t size) {
  Input input;
  std::size_t at = 0;
  if (size > 0) {
    input.stages = 1 + (data[0] & 0x3);
    input.passes = (data[0] >> 2) & 0x3;
    at = 1;
  }
  for (std::string& text : input.texts) {
    const std::size_t start = at;
    while (at < size && data[at] != 0) ++at;
    text.assign(reinterpret_cast<const char*>(data) + start, at - start);
    text = text.substr(0, kMaxText);
    if (at < size) ++at;
  }
  return input;
}

// The bytes of an input.
inline std::string join(const Input& input) {
  const int flags = ((input.stages - 1) & 0x3) | ((input.passes & 0x3) << 2);
  return std::string(1, static_cast<char>(flags)) + input.texts[0] + '\0' + input.texts[1] + '\0' + input.texts[2];
}

// Points the shader search folder at "mem" through the "Shaders" section.
inline void setUpSearchFolder() {
  Core::igRegistry* registry = Core::igCoreState::getInstance()->_registry;
  const int section = registry->getSectionHandle(igIniShaderManager::kSection, true);
  registry->setStringValue(section, igIniShaderManager::kSearchPathKey, kFolder);
  registry->setStringValue(section, igIniShaderManager::kImplementationsKey, "");
  igIniShaderManager::loadShaderImplementations();
}

// A capability manager with a stage count of the input's. Its meta object
// is defined here: one file per program includes this header.
class StageCount : public Gfx::igCapabilityManager {
  IG_DECLARE_META(StageCount)

 public:
  int getCapability(int capability) override {
    return capability == Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES ? stages : 0;
  }
  int stages = 1;
};
IG_DEFINE_META(StageCount, Gfx::igCapabilityManager)

// The fixture texts of one shader as an input: the implementation's names
// of the interface and configuration files become the harness's.
inline Input fixtureInput(int stages, int passes, std::string implementation, const std::string& interface,
                          const std::string& configuration, const std::string& interfaceName,
                          const std::string& configurationName) {
  auto rename = [&](const std::string& from, const char* to) {
    for (std::size_t at = implementation.find(from); !from.empty() && at != std::string::npos;
         at = implementation.find(from, at))
      implementation.replace(at, from.size(), to);
  };
  rename(interfaceName, "iface.ini");
  rename(configurationName, "conf.cfg");
  Input input;
  input.stages = stages;
  input.passes = passes;
  input.texts[0] = implementation;
  input.texts[1] = interface;
  input.texts[2] = configuration;
  return input;
}

// Builds and draws the shader of the input; the texts are memory files
// (and every file a load makes a memory file) only while it runs. Answers
// the shader's pass count, -1 when the implementation did not load.
inline int run(const uint8_t* data, std::size_t size) {
  int built = -1;
  Input input = split(data, size);
  for (int i = 0; i < 3; ++i)
    Core::igMemoryFile::registerMemoryFile(kFileNames[i], input.texts[i].data(),
                                           static_cast<unsigned int>(input.texts[i].size()));
  Core::igMetaObject* files = Core::igFile::getClassMeta();
  const auto platformFiles = files->_abstractProxy;
  files->_abstractProxy = &Core::igProxyTo<Core::igMemoryFile>;

  igIniShaderFactory* factory = igIniShaderFactory::instantiateFromPool(nullptr);
  factory->_fileCachingMode = igShaderFactory::NO_CACHING;
  if (factory->loadImplementation(kImplementation)) {
    auto* shader = igInterpretedShader::instantiateFromPool(nullptr);
    auto* shaderData = igInterpretedShaderData::instantiateFromPool(nullptr);
    shaderData->_factory = factory;
    factory->addRef();
    auto* passes = Utils::igIntObject::instantiateFromPool(nullptr);
    passes->_value = input.passes;
    shaderData->_objectMappings->add("passes", passes);
    passes->release();
    shader->setShaderData(shaderData);
    shaderData->release();
    shader->releaseResources();
    auto* geometry = static_cast<igGeometry*>(Core::igMetaObject::createInstance(igGeometry::getClassMeta()));
    auto* draw = Attrs::igModelViewMatrixAttr::instantiateFromPool(nullptr);
    geometry->appendAttr(draw);
    shader->appendChild(geometry);
    StageCount::registerClass();
    auto* context = static_cast<StageCount*>(Core::igMetaObject::createInstance(StageCount::getClassMeta()));
    context->stages = input.stages;
    auto* pass = static_cast<igCommonTraversal*>(Core::igMetaObject::createInstance(igCommonTraversal::getClassMeta()));
    pass->setVisualContext(nullptr);
    pass->reset();
    // The pass takes the manager over with its reference.
    Core::igObject::releaseIfSet(pass->_capabilityManager);
    pass->_capabilityManager = context;
    pass->apply(shader);
    built = shader->_shaderData->getPassCount();
    pass->getDisplayList(igCommonTraversal::kDisplayListWhole);
    pass->reset();
    pass->release();
    draw->release();
    geometry->release();
    shader->release();
  }
  factory->release();

  files->_abstractProxy = platformFiles;
  for (const char* name : kFileNames) Core::igMemoryFile::unregisterMemoryFile(name);
  return built;
}

}  // namespace Gap::Sg::inishaderharness
