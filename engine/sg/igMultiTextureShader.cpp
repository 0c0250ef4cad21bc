#include "engine/sg/igMultiTextureShader.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igMultiTextureShader) = {
    IG_FIELD(igUnsignedShortMetaField, _numTextureStages).transient(),
    IG_FIELD(igUnsignedShortMetaField, _numTotalPasses).transient(),
    IG_FIELD(igBoolMetaField, _isOptimized).transient(),
    IG_FIELD(igObjectRefMetaField, _platformAttrLists).constructed().transient(),
};
IG_DEFINE_META(igMultiTextureShader, igShader, .fields = &igMultiTextureShader::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igMultiTextureShader::userPostRead() {
  igShader::userPostRead();
  _numTextureStages = 1;
  _isOptimized = false;
}

void igMultiTextureShader::releaseResources() {
  igShader::releaseResources();
  _numTextureStages = 1;
  _isOptimized = false;
  if (_platformAttrLists) _platformAttrLists->clear();
}

}  // namespace Gap::Sg
