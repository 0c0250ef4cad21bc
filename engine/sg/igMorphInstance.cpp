#include "engine/sg/igMorphInstance.h"

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/sg/igMorphBase.h"
#include "engine/sg/igMorphSequence.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igMorphInstance) = {
    IG_FIELD(igObjectRefMetaField, _base),
    IG_FIELD(igObjectRefMetaField, _coef),
    IG_FIELD(igObjectRefMetaField, _oldCoef),
    IG_FIELD(igObjectRefMetaField, _coefSource),
    IG_FIELD(igObjectRefMetaField, _dirty).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _morphVa),
    IG_FIELD(igObjectRefMetaField, _morphSeq),
    IG_FIELD(igObjectRefMetaField, _privateBase),
    IG_FIELD(igObjectRefMetaField, _dirtyNormal).constructed().transient(),
};
IG_DEFINE_META(igMorphInstance, igGeometry, .fields = &igMorphInstance::_fields, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
