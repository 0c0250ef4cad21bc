/*
 * Keeps vertex shader descriptions as data and lets them be found by file name. A bind attribute
 * forwards configure to the shader it refers to, whose apply is empty. The catalogue turns a
 * shader's name into a prefixed key: export writes that key into a directory, lookup matches it
 * against the listed shaders, and adding uses the same lookup to avoid listing a key twice. Only
 * the file-name part enters the key, so shaders from different directories with the same file name
 * count as one.
 */
#include "engine/attrs/igVertexShaderAttrs.h"

#include <cstring>
#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igContextField.h"
#include "engine/attrs/igShaderFileName.h"
#include "engine/attrs/igUncomparedField.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/igGfxShaderConstant.h"
#include "engine/gfx/igTrackedElementList.h"

namespace Gap::Attrs {

using namespace Core;

namespace {

constexpr char kVertexShaderKeyPrefix[] = "__VSH_KEY_";
// Leaves out the terminating null: the array takes 11 bytes and the prefix 10 characters, so key +
// 10 is the first character of the file name.
constexpr size_t kVertexShaderKeyPrefixLength = sizeof kVertexShaderKeyPrefix - 1;

// Export and addVertexShader both build keys here, and findReference undoes the same prefix, so
// the format must change in all of them together. A file-name part of skin.vsh gives
// __VSH_KEY_skin.vsh.
std::string vertexShaderKey(igVertexShaderAttr* shader) {
  return std::string(kVertexShaderKeyPrefix) + igShaderFileNamePart(shader->_name.getString());
}

}  // namespace

// --- Vertex shader -----------------------------------------------------------------

IG_FIELDS(igVertexShaderAttr) = {
    IG_FIELD(igObjectRefMetaField, _binaryDefinition),
    IG_FIELD(igStringMetaField, _textDefinition),
    IG_FIELD(igStringMetaField, _entryPoint).value("main"),
    IG_FIELD(igStringMetaField, _profile),
    IG_FIELD(igObjectRefMetaField, _dxDeclaration),
    // A copy keeps its own handle and context.
    IG_FIELD(igIntMetaField, _vertexShaderHandle)
        .value(-1)
        .transient()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&igUncomparedFieldRow),
    IG_FIELD(igUnsignedIntMetaField, _usageFlags),
    IG_FIELD(igObjectRefMetaField, _trackedElements).constructed(),
    IG_FIELD(igObjectRefMetaField, _stateList).constructed(),
    IG_FIELD(igObjectRefMetaField, _inputList).constructed(),
    IG_FIELD(igObjectRefMetaField, _defineList).constructed(),
    IG_FIELD(igObjectRefMetaField, _visualContext)
        .anyTarget()
        .transient()
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing)
        .finish(&igContextFieldRow),
    IG_FIELD(igStringMetaField, _name),
};
IG_DEFINE_META(igVertexShaderAttr, igVisualAttribute, .fields = &igVertexShaderAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igVertexShaderAttr::releaseResources() {
  // A handle of -1 means there is nothing to let go. Since the handle is set to -1 below, a second
  // call returns here and the context's reference is not released twice.
  if (_vertexShaderHandle == -1) return;
  igObject::releaseIfSet(_visualContext);
  _visualContext = nullptr;
  _vertexShaderHandle = -1;
}

void igVertexShaderAttr::configure(Gfx::igVisualContext* context) { apply(context); }

void igVertexShaderAttr::userRelease() {
  // Runs before the base release, while the handle and context fields can still be used.
  releaseResources();
  igVisualAttribute::userRelease();
}

// --- Binding -----------------------------------------------------------------------

IG_FIELDS(igVertexShaderBindAttr) = {
    IG_FIELD(igObjectRefMetaField, _vertexShader),
};
IG_DEFINE_META(igVertexShaderBindAttr, igVisualAttribute, .fields = &igVertexShaderBindAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igVertexShaderBindAttr::configure(Gfx::igVisualContext* context) {
  if (_vertexShader) _vertexShader->apply(context);
}

// --- Catalogue ---------------------------------------------------------------------

IG_FIELDS(igVertexShaderInfo) = {
    IG_FIELD(igObjectRefMetaField, _vertexShaderList).constructed(),
};
IG_DEFINE_META(igVertexShaderInfo, igInfo, .fields = &igVertexShaderInfo::_fields, .libraryGuard = &igAttrsLibraryGuard)

bool igVertexShaderInfo::exportReference(igDirectory* directory, igObject* object) {
  if (!_vertexShaderList || _vertexShaderList->getCount() == 0 || !object || !directory) return false;
  // The type test comes before the cast below, and the list test keeps this catalogue from
  // exporting a shader it does not hold.
  if (!object->isOfType(igVertexShaderAttr::getClassMeta()) || _vertexShaderList->indexOf(object) < 0) return false;
  // The key is a temporary string whose characters last only until this call returns.
  return directory->addExternalInfoEntry(this, vertexShaderKey(static_cast<igVertexShaderAttr*>(object)).c_str(),
                                         object);
}

// Returns the shader without adding a reference, so a caller that keeps it must add its own. The
// directory is not used, which is why addVertexShader can pass null.
igObject* igVertexShaderInfo::findReference(const char* key, igDirectory*) {
  if (!_vertexShaderList || _vertexShaderList->getCount() == 0 || !key) return nullptr;
  // Keys without the prefix are not for this catalogue and are turned away before any list entry
  // is compared.
  if (std::strncmp(key, kVertexShaderKeyPrefix, kVertexShaderKeyPrefixLength) != 0) return nullptr;
  const char* fileName = key + kVertexShaderKeyPrefixLength;
  for (int i = 0; i < _vertexShaderList->getCount(); ++i) {
    auto* shader = static_cast<igVertexShaderAttr*>(_vertexShaderList->get(i));
    // Keys carry only the file-name part: a shader loaded from a directory
    // is found again under the key it was exported with.
    if (shader && igSameShaderFileName(shader->_name.getString(), fileName)) return shader;
  }
  return nullptr;
}

// Looks the shader up by key, not by pointer. With a/skin.vsh listed, adding a different shader
// named b/skin.vsh appends nothing and hands back the first one. The result is null when shader is
// null or there is no list to append to.
int igVertexShaderInfo::addVertexShader(igVertexShaderAttr*& result, igVertexShaderAttr* shader) {
  igVertexShaderAttr* found = nullptr;
  if (shader) found = static_cast<igVertexShaderAttr*>(findReference(vertexShaderKey(shader).c_str(), nullptr));
  if (!found && shader && _vertexShaderList) {
    _vertexShaderList->append(shader);
    found = shader;
  }
  // This reference belongs to the caller and is separate from whatever the list holds.
  if (found) found->addRef();
  result = found;
  return 0;
}

}  // namespace Gap::Attrs
