/*
 * Registers igAsset's eight fields and its meta object; the naming and counting rules of an asset
 * are kept by igAssetManager.
 */
#include "engine/core/io/igAsset.h"

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"

namespace Gap::Core {

// The name list is marked constructed, and igAssetManager uses it without a null test, even on an
// asset it has just acquired.
IG_FIELDS(igAsset) = {
    IG_FIELD(igStringMetaField, _filename),
    IG_FIELD(igObjectRefMetaField, _logicalNameUsageList).constructed(),
    IG_FIELD(igStringMetaField, _placeholderLogicalName),
    IG_FIELD(igUnsignedIntMetaField, _placeholderHashValue),
    IG_FIELD(igObjectRefMetaField, _assetMemoryPool).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igIntMetaField, _assetSize),
    IG_FIELD(igIntMetaField, _lastAccessTimestamp),
    IG_FIELD(igUnsignedIntMetaField, _accessCount),
};

IG_DEFINE_META(igAsset, igObject, .fields = &igAsset::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
