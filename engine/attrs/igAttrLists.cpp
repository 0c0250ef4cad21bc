/*
 * Defines the reflection data of the attribute library's list classes, one macro line per list,
 * tying each to its base class, its element class and the library guard. The headers of the
 * element classes are included because the macros name those classes. A new list needs its class
 * in the header, a line here and a registerClass call in igRegisterAttrsClasses.
 */
#include "engine/attrs/igAttrLists.h"

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igDrawableAttr.h"
#include "engine/attrs/igGeometryAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igPixelShaderAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/attrs/igVertexShaderAttrs.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/attrs/igVolumeListAttr.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Attrs {

// A list of the module: registering it registers its element class too.
#define IG_DEFINE_ATTRS_LIST(List, Parent, Element) \
  IG_DEFINE_META_WITH_ELEMENT(List, Parent, Element, &igAttrsLibraryGuard)

// Used for the lists that declare getElementMeta in the header. igAttrListPool declares none, so
// it goes through the macro above instead.
#define IG_DEFINE_ATTRS_OBJECT_LIST(List, Parent, Element) \
  IG_DEFINE_LIBRARY_OBJECT_LIST(List, Parent, Element, &igAttrsLibraryGuard)

// The second argument repeats the base class from the header and the two must agree.
// igNonRefCountedAttrList is the one built on the uncounted base, so it does not keep its
// attributes alive. igAttrListList holds whole igAttrList objects, which is how igAttrPool stores
// one list of attributes per class.
IG_DEFINE_ATTRS_OBJECT_LIST(igAttrList, Core::igObjectList, igAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igNonRefCountedAttrList, Core::igNonRefCountedObjectList, igAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igAttrListList, Core::igObjectList, igAttrList)
// The pool's elements are plain objects; the lists it hands out register with it.
IG_DEFINE_ATTRS_LIST(igAttrListPool, Core::igObjectPool, igAttrList)
IG_DEFINE_ATTRS_OBJECT_LIST(igVisualAttributeList, Core::igObjectList, igVisualAttribute)
IG_DEFINE_ATTRS_OBJECT_LIST(igTextureList, Core::igObjectList, igTextureAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igPixelShaderAttrList, Core::igObjectList, igPixelShaderAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igModelViewMatrixAttrList, Core::igObjectList, igModelViewMatrixAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igBlendMatrixPaletteAttrList, Core::igObjectList, igBlendMatrixPaletteAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igTextureMatrixAttrList, Core::igObjectList, igTextureMatrixAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igVertexShaderAttrList, Core::igObjectList, igVertexShaderAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igVertexBlendMatrixAttrList, Core::igObjectList, igVertexBlendMatrixAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igVolumeListAttrList, Core::igObjectList, igVolumeListAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igLightList, Core::igObjectList, igLightAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igLightStateAttrList, Core::igObjectList, igLightStateAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igDrawableAttrList, Core::igObjectList, igDrawableAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igGeometryAttrList, Core::igObjectList, igGeometryAttr)
IG_DEFINE_ATTRS_OBJECT_LIST(igGeometryAttr2List, Core::igObjectList, igGeometryAttr2)

#undef IG_DEFINE_ATTRS_OBJECT_LIST
#undef IG_DEFINE_ATTRS_LIST

}  // namespace Gap::Attrs
