/*
 * Registers the asset pool class and lists igAsset's registration as its dependency, in an array
 * closed by a null entry.
 */
#include "engine/core/io/igAssetPool.h"

#include "engine/core/io/igAsset.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

const igClassFunction kAssetPoolDependencies[] = {&igAsset::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igAssetPool, igObjectPool, .dependencies = kAssetPoolDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
