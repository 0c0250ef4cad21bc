#include "engine/sg/igIniShaderFactory.h"

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/services/igRegistry.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShaderData.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igIniShaderFactory) = {
    IG_FIELD(igStringMetaField, _implementationName),
    IG_FIELD(igObjectRefMetaField, _fileCache).constructed(),
    IG_FIELD(igObjectRefMetaField, _implementation).transient(),
    IG_FIELD(igObjectRefMetaField, _interface).transient(),
    IG_FIELD(igStringMetaField, _interfaceFileName).transient(),
    IG_FIELD(igIntMetaField, _interfaceSection).value(-1).transient(),
    IG_FIELD(igObjectRefMetaField, _mp).transient(),
    IG_FIELD(igObjectRefMetaField, _data).transient(),
    IG_FIELD(igObjectRefMetaField, _cachedObjects).constructed().transient(),
};
IG_DEFINE_META(igIniShaderFactory, igShaderFactory, .fields = &igIniShaderFactory::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igIniShaderFactory::userResolve() {
  igShaderFactory::userResolve();
  if (_fileCachingMode != PERSISTENT_CACHE) clearFileCache();
}

void igIniShaderFactory::trimMemory() {
  igShaderFactory::trimMemory();
  if (_fileCachingMode != PERSISTENT_CACHE) clearFileCache();
}

void igIniShaderFactory::clearFileCache() {
  if (_fileCache) _fileCache->clear();
}

}  // namespace Gap::Sg
