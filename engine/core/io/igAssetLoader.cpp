/*
 * Registers the abstract igAssetLoader and supplies its empty registration hooks.
 */
#include "engine/core/io/igAssetLoader.h"

#include "engine/core/io/igAssetManager.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// Uncounted, because the manager's loader list counts the loader and a counted way back would form
// a cycle.
IG_FIELDS(igAssetLoader) = {
    IG_FIELD(igObjectRefMetaField, _assetManager).uncounted().reset(igMetaField::kResetFromDefaultBits),
};

IG_DEFINE_META(igAssetLoader, igObject, .abstract = true, .fields = &igAssetLoader::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igAssetLoader::onRegister() {}

void igAssetLoader::onUnregister() {}

}  // namespace Gap::Core
