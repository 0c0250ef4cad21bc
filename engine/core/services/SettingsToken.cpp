/*
 * Registers a settings block as a Token with two constructed references. An absent section
 * therefore shows as empty text in _sectionName, not as a null reference.
 */
#include "engine/core/services/SettingsToken.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/AssignmentList.h"
#include "engine/core/services/igStringObj.h"

namespace Gap::Core {

IG_FIELDS(SettingsToken) = {
    IG_FIELD(igObjectRefMetaField, _assignments).constructed(),
    IG_FIELD(igObjectRefMetaField, _sectionName).constructed(),
};

IG_DEFINE_META(SettingsToken, Token, .fields = &SettingsToken::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
