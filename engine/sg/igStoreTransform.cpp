#include "engine/sg/igStoreTransform.h"

#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igStoreTransform) = {
    IG_FIELD(igRawRefMetaField, _pMatrix).transient(),
    IG_FIELD(igRawRefMetaField, _pRawMatrix).transient(),
    IG_FIELD(igIntMetaField, _renderListHandle).value(-1).transient(),
};
IG_DEFINE_META(igStoreTransform, igGroup, .fields = &igStoreTransform::_fields, .libraryGuard = &igSgLibraryGuard)

void igStoreTransform::record(igTraversal*) {}

IG_FIELDS(igModelViewTransformRecorder) = {
    IG_FIELD(igObjectRefMetaField, _attr),
    IG_FIELD(igIntMetaField, _geometryRenderListHandle).value(-1).transient(),
};
IG_DEFINE_META(igModelViewTransformRecorder, igStoreTransform, .fields = &igModelViewTransformRecorder::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igTextureTransformRecorder) = {
    IG_FIELD(igObjectRefMetaField, _attr),
    IG_FIELD(igIntMetaField, _geometryRenderListHandle).value(-1).transient(),
};
IG_DEFINE_META(igTextureTransformRecorder, igStoreTransform, .fields = &igTextureTransformRecorder::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igBlendTransformRecorder) = {
    IG_FIELD(igObjectRefMetaField, _blendMatrixIndices).constructed(),
    IG_FIELD(igObjectRefMetaField, _attr),
    IG_FIELD(igIntMetaField, _geometryRenderListHandle).value(-1).transient(),
};
IG_DEFINE_META(igBlendTransformRecorder, igStoreTransform, .fields = &igBlendTransformRecorder::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igBlendModelViewTransformRecorder) = {
    IG_FIELD(igIntMetaField, _blendMatrixIndices),
};
IG_DEFINE_META(igBlendModelViewTransformRecorder, igModelViewTransformRecorder,
               .fields = &igBlendModelViewTransformRecorder::_fields, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
