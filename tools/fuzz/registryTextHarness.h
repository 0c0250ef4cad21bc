// What the settings-text fuzz harness and its regression test share: one
// input read as a settings text into a registry, as the start-up reads the
// game's "corvane.ini", and the start-up's readers run over it: a pool
// context configured from its "MEMORYPOOLS" section and a statistics context
// sized from its user statistic capacity. Everything made is released again.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/io/igMemoryFile.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStatisticContext.h"

namespace Gap::Core::registryharness {

// The name the input is read under: a text that includes it includes itself.
inline constexpr const char* kFileName = "fuzz.ini";

// The input as a registry (the caller releases it), or null.
inline igRegistry* parse(const void* bytes, std::size_t size) {
  // The memory file reads the caller's buffer in place: a copy it may keep.
  std::string text(static_cast<const char*>(bytes), size);
  igMemoryFile::registerMemoryFile(kFileName, text.data(), static_cast<unsigned int>(text.size()));
  auto* registry = static_cast<igRegistry*>(igMetaObject::createInstance(igRegistry::getClassMeta()));
  auto* file = static_cast<igMemoryFile*>(igMetaObject::createInstance(igMemoryFile::getClassMeta()));
  if (registry && file && file->openNamed(kFileName, "r")) {
    registry->parse(*file, true);
    file->close();
  }
  igObject::releaseIfSet(file);
  igMemoryFile::unregisterMemoryFile(kFileName);
  return registry;
}

// Definitions of the text's "MEMORYPOOLS" section built in a context stacked
// over the current one, which is then released with its pools.
inline void configurePools(igRegistry* registry) {
  auto* context = static_cast<igMemoryPoolContext*>(
      igMetaObject::createInstance(igMemoryPoolContext::getClassMeta(), igGetDefaultMemoryPool()));
  if (!context) return;
  context->setContextName("Fuzz");
  context->setFlags(igMemoryPoolContext::kSeparatePools);
  const bool pushed = igPushMemoryPoolContext(context) == 0;
  context->readMemoryPoolsSection(registry, "MEMORYPOOLS", false);
  if (pushed) igPopMemoryPoolContext();
  context->release();
}

// A statistics context initialised with the text's user capacity.
inline void sizeStatistics(igRegistry* registry) {
  int capacity = 0;
  registry->getIntValue(igRegistry::kCoreSection, "userStatisticCapacity", capacity, 0, false);
  igStatisticContext* statistics = igStatisticContext::instantiateFromPool(igGetDefaultMemoryPool());
  if (!statistics) return;
  statistics->initialize(capacity);
  statistics->release();
}

inline void run(const void* bytes, std::size_t size) {
  igRegistry* registry = parse(bytes, size);
  if (!registry) return;
  configurePools(registry);
  sizeStatistics(registry);
  registry->release();
}

}  // namespace Gap::Core::registryharness
