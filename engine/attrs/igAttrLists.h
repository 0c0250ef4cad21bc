// The attribute library's typed lists: each only names its element class,
// which registers along with the list. Elements are 4-byte object
// references; trimMemory gives spare capacity back before a write.
#pragma once

#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectPool.h"

namespace Gap::Attrs {

// Attributes, counted: what scene nodes and display lists carry.
class igAttrList : public Core::igObjectList {
  IG_DECLARE_META(igAttrList)

 public:
  // igAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Attributes owned elsewhere: storing or dropping one leaves its reference
// count as it is, and emptying the list releases nothing.
class igNonRefCountedAttrList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_META(igNonRefCountedAttrList)

 public:
  // igAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Attribute lists, counted: the shared-attribute pool's index, one list per
// attribute class.
class igAttrListList : public Core::igObjectList {
  IG_DECLARE_META(igAttrListList)

 public:
  // igAttrList.
  Core::igMetaObject* getElementMeta() override;
};

// Reusable attribute lists, handed out with acquire(igAttrList::_Meta) and
// taken back with release.
class igAttrListPool : public Core::igObjectPool {
  IG_DECLARE_META(igAttrListPool)
};

// Textures, counted: a texture catalogue's list.
class igTextureList : public Core::igObjectList {
  IG_DECLARE_META(igTextureList)

 public:
  // igTextureAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Visual attributes, counted.
class igVisualAttributeList : public Core::igObjectList {
  IG_DECLARE_META(igVisualAttributeList)

 public:
  // igVisualAttribute.
  Core::igMetaObject* getElementMeta() override;
};

// Pixel shaders, counted: a pixel-shader catalogue's shaders.
class igPixelShaderAttrList : public Core::igObjectList {
  IG_DECLARE_META(igPixelShaderAttrList)

 public:
  // igPixelShaderAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Model-view matrix attributes, counted: what the scene graph's shaders hold.
class igModelViewMatrixAttrList : public Core::igObjectList {
  IG_DECLARE_META(igModelViewMatrixAttrList)

 public:
  // igModelViewMatrixAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Blend matrix palettes, counted.
class igBlendMatrixPaletteAttrList : public Core::igObjectList {
  IG_DECLARE_META(igBlendMatrixPaletteAttrList)

 public:
  // igBlendMatrixPaletteAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Texture matrix attributes, counted.
class igTextureMatrixAttrList : public Core::igObjectList {
  IG_DECLARE_META(igTextureMatrixAttrList)

 public:
  // igTextureMatrixAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Vertex shaders, counted: a vertex-shader catalogue's shaders.
class igVertexShaderAttrList : public Core::igObjectList {
  IG_DECLARE_META(igVertexShaderAttrList)

 public:
  // igVertexShaderAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Vertex blend matrix attributes, counted.
class igVertexBlendMatrixAttrList : public Core::igObjectList {
  IG_DECLARE_META(igVertexBlendMatrixAttrList)

 public:
  // igVertexBlendMatrixAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Volume-list attributes, counted.
class igVolumeListAttrList : public Core::igObjectList {
  IG_DECLARE_META(igVolumeListAttrList)

 public:
  // igVolumeListAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Lights, counted: the light sets of scene nodes and shaders.
class igLightList : public Core::igObjectList {
  IG_DECLARE_META(igLightList)

 public:
  // igLightAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Light-state attributes, counted: the light-state sets of scene nodes.
class igLightStateAttrList : public Core::igObjectList {
  IG_DECLARE_META(igLightStateAttrList)

 public:
  // igLightStateAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Drawable attributes, counted.
class igDrawableAttrList : public Core::igObjectList {
  IG_DECLARE_META(igDrawableAttrList)

 public:
  // igDrawableAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Geometry of the older layout, counted.
class igGeometryAttrList : public Core::igObjectList {
  IG_DECLARE_META(igGeometryAttrList)

 public:
  // igGeometryAttr.
  Core::igMetaObject* getElementMeta() override;
};

// Stream geometry, counted.
class igGeometryAttr2List : public Core::igObjectList {
  IG_DECLARE_META(igGeometryAttr2List)

 public:
  // igGeometryAttr2.
  Core::igMetaObject* getElementMeta() override;
};

}  // namespace Gap::Attrs
