#include "engine/sg/igTimeSwitch.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSpecialDoubleList.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igTimeSwitch) = {
    IG_FIELD(igObjectRefMetaField, _timeList).constructed(),
    IG_FIELD(igDoubleMetaField, _startTime).value(-1.0),
    IG_FIELD(igEnumMetaField, _playMode)
        .metaEnum(&Utils::getMetaEnum_IG_UTILS_PLAY_MODE, Utils::IG_UTILS_PLAY_MODE_REPEAT),
};
IG_DEFINE_META(igTimeSwitch, igGroup, .fields = &igTimeSwitch::_fields, .libraryGuard = &igSgLibraryGuard)

bool igTimeSwitch::isSpecialGroup() { return true; }

}  // namespace Gap::Sg
