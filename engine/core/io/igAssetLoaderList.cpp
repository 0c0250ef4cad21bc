/*
 * Defines the igObjectList subclass whose element type is the abstract igAssetLoader.
 */
#include "engine/core/io/igAssetLoaderList.h"

#include "engine/core/io/igAssetLoader.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igAssetLoaderList, igObjectList, igAssetLoader)

}  // namespace Gap::Core
