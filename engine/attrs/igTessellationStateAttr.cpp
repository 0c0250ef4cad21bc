/*
 * Keeps one enabled flag as a loadable field and otherwise leaves rendering alone. Its class
 * registration does the real work: it sets up the attribute statistics and adds a core callback
 * that releases them.
 */
#include "engine/attrs/igTessellationStateAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igTessellationStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
};
IG_DEFINE_META(igTessellationStateAttr, igVisualAttribute, .fields = &igTessellationStateAttr::_fields,
               .fieldSetup = &igTessellationStateAttr::setupClass,
               .initializer = &igTessellationStateAttr::initializeClass, .libraryGuard = &igAttrsLibraryGuard)

void igTessellationStateAttr::setupClass() { igMetaObject::addCoreCallback(&igAttr::releaseStatistics); }

// The statistics set-up acts only while no list is installed.
void igTessellationStateAttr::initializeClass() { igAttr::registerStatistics(); }

// Returns true because having nothing to write is not a failure; getRecordSize reports 0 to match.
bool igTessellationStateAttr::recordToDisplayList(igDisplayListWriter*) { return true; }

int igTessellationStateAttr::getRecordSize(Gfx::igVisualContext*) { return 0; }

void igTessellationStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace Gap::Attrs
