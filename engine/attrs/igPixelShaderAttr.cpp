/*
 * Keeps pixel shaders as data that can be bound, catalogued and found by key, while the apply and
 * capture methods are empty. A bind attribute forwards configure to its shader, where it ends in
 * that empty apply. The catalogue uses one key format in both directions: export writes the key
 * into a directory, and lookup strips the prefix and compares file names. Adding a shader goes
 * through the same lookup, so one whose key is already listed is not appended again.
 */
#include "engine/attrs/igPixelShaderAttr.h"

#include <cstring>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igContextField.h"
#include "engine/attrs/igShaderFileName.h"
#include "engine/attrs/igUncomparedField.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringObj.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxShaderConstant.h"
#include "engine/gfx/texture/igTextureSamplerSource.h"

namespace Gap::Attrs {

using namespace Core;

// --- Shader ------------------------------------------------------------------------

IG_FIELDS(igPixelShaderAttr) = {
    IG_FIELD(igIntMetaField, _iHandle)
        .value(-1)
        .transient()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&igUncomparedFieldRow),
    IG_FIELD(igObjectRefMetaField, _visualContext)
        .anyTarget()
        .transient()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&igContextFieldRow),
    IG_FIELD(igStringMetaField, _textDefinition),
    IG_FIELD(igStringMetaField, _entryPoint).value("main"),
    IG_FIELD(igStringMetaField, _profile),
    IG_FIELD(igObjectRefMetaField, _samplerList).constructed(),
    IG_FIELD(igObjectRefMetaField, _stateList).constructed(),
    IG_FIELD(igObjectRefMetaField, _defineList).constructed(),
    IG_FIELD(igObjectRefMetaField, _binaryDefinition),
    IG_FIELD(igStringMetaField, _name),
};
IG_DEFINE_META(igPixelShaderAttr, igVisualAttribute, .fields = &igPixelShaderAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igPixelShaderAttr::apply(Gfx::igVisualContext*) {}

void igPixelShaderAttr::capture(Gfx::igVisualContext*) {}

// Can be called repeatedly: after the first pass the handle is -1, so a second call does not
// release the context again.
void igPixelShaderAttr::releaseResources() {
  if (_iHandle >= 0 && _visualContext) {
    _visualContext->release();
    _visualContext = nullptr;
  }
  _iHandle = -1;
}

void igPixelShaderAttr::configure(Gfx::igVisualContext* context) { apply(context); }

void igPixelShaderAttr::userRelease() {
  releaseResources();
  igVisualAttribute::userRelease();
}

// --- Binding -----------------------------------------------------------------------

IG_FIELDS(igPixelShaderBindAttr) = {
    IG_FIELD(igObjectRefMetaField, _pixelShader),
};
IG_DEFINE_META(igPixelShaderBindAttr, igVisualAttribute, .fields = &igPixelShaderBindAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igPixelShaderBindAttr::apply(Gfx::igVisualContext*) {}

void igPixelShaderBindAttr::capture(Gfx::igVisualContext*) {}

void igPixelShaderBindAttr::configure(Gfx::igVisualContext* context) {
  // Goes straight to the shader's apply, which is also all that the shader's configure does.
  if (_pixelShader) _pixelShader->apply(context);
}

// --- Catalogue ---------------------------------------------------------------------

namespace {

// "__PSH_KEY_" and the file-name part of the shader's path, from the pool
// (the caller frees it); null when the pool gives nothing.
char* pixelShaderKey(const igPixelShaderAttr* shader, igMemoryPool* pool) {
  // With a `_name` of fx/glow.psh the result is __PSH_KEY_glow.psh.
  return igStringObj::concatenate(igPixelShaderInfo::kReferencePrefix, igShaderFileNamePart(shader->_name.getString()),
                                  pool);
}

}  // namespace

IG_FIELDS(igPixelShaderInfo) = {
    IG_FIELD(igObjectRefMetaField, _pixelShaderList).constructed(),
};
IG_DEFINE_META(igPixelShaderInfo, igInfo, .fields = &igPixelShaderInfo::_fields, .libraryGuard = &igAttrsLibraryGuard)

bool igPixelShaderInfo::exportReference(igDirectory* directory, igObject* object) {
  if (!directory || !object || !_pixelShaderList || _pixelShaderList->getCount() == 0) return false;
  // The type test also makes the static_cast to igPixelShaderAttr below valid.
  if (!object->isOfType(igPixelShaderAttr::getClassMeta()) || _pixelShaderList->indexOf(object, 0) < 0) return false;
  igMemoryPool* temporary = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  char* key = pixelShaderKey(static_cast<igPixelShaderAttr*>(object), temporary);
  if (!key) return false;
  // The result is kept in a local so that the temporary key can be freed before returning, whether
  // or not the entry was recorded.
  const bool recorded = directory->addExternalInfoEntry(this, key, object);
  temporary->free(key);
  return recorded;
}

igObject* igPixelShaderInfo::findReference(const char* key, igDirectory*) {
  const size_t prefixLength = std::strlen(kReferencePrefix);
  // The prefix keeps keys of other kinds out: a key that does not start with it gives null before
  // the list is searched.
  if (!key || std::strncmp(key, kReferencePrefix, prefixLength) != 0 || !_pixelShaderList) return nullptr;
  // The prefix has ten characters, so __PSH_KEY_glow.psh leaves glow.psh to compare.
  const char* wanted = key + prefixLength;
  for (int i = 0; i < _pixelShaderList->getCount(); ++i) {
    auto* shader = static_cast<igPixelShaderAttr*>(_pixelShaderList->get(i));
    // Null entries are skipped, and the lowest index wins when several shaders share a file name.
    if (shader && igSameShaderFileName(shader->_name.getString(), wanted)) return shader;
  }
  return nullptr;
}

igPixelShaderAttr* igPixelShaderInfo::addPixelShader(igPixelShaderAttr* shader) {
  if (!shader || !_pixelShaderList) return nullptr;
  igMemoryPool* temporary = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  char* key = pixelShaderKey(shader, temporary);
  if (!key) return nullptr;
  // findReference does not use its directory argument, so null is enough here.
  igObject* found = findReference(key, nullptr);
  temporary->free(key);
  if (found) return static_cast<igPixelShaderAttr*>(found);
  _pixelShaderList->append(shader);
  return shader;
}

}  // namespace Gap::Attrs
