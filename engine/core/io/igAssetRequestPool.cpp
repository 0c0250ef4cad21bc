/*
 * Registers the request pool class on igObjectPool, with igAssetRequest's registration as its
 * dependency, in an array closed by a null entry.
 */
#include "engine/core/io/igAssetRequestPool.h"

#include "engine/core/io/igAssetRequest.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

const igClassFunction kAssetRequestPoolDependencies[] = {&igAssetRequest::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igAssetRequestPool, igObjectPool, .dependencies = kAssetRequestPoolDependencies,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
