/*
 * Registers the multi-pass shader's fields with the reflection system and enables its passes at
 * creation. The mask is made with the shader, so set-up only has to fill it once the base class's
 * part has run.
 */
#include "engine/sg/igShader.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igCoreLibrary.h"
#include "engine/math/igMathLists.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igShader) = {
    IG_FIELD(igObjectRefMetaField, _attrLists).constructed().shallowCopy(igMetaField::kCopyShallow),
    IG_FIELD(igIntMetaField, _defaultPass).value(-1),
    IG_FIELD(igBoolMetaField, _passInherit),
    IG_FIELD(igObjectRefMetaField, _transformList).constructed(),
    IG_FIELD(igObjectRefMetaField, _mvmList).constructed().shallowCopy(igMetaField::kCopyShallow),
    IG_FIELD(igObjectRefMetaField, _passMask).constructed(),
    // An enumeration without named values.
    IG_FIELD(igEnumMetaField, _childMode).metaEnum(&igGetEmptyMetaEnum, kChildPerPass),
};
IG_DEFINE_META(igShader, igGroup, .fields = &igShader::_fields, .libraryGuard = &igSgLibraryGuard)

void igShader::userInitialize(bool fromFile) {
  igGroup::userInitialize(fromFile);
  // A shader read from a file skips this, so the pass choices stored there are not overwritten.
  if (!fromFile && _passMask) _passMask->setAll();
}

bool igShader::isSpecialGroup() { return true; }

}  // namespace Gap::Sg
