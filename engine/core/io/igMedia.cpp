/*
 * Registers the abstract media class and ties the media list to it: the class initializer makes
 * the list and a core callback destroys it.
 */
#include "engine/core/io/igMedia.h"

#include "engine/core/io/igMediaFile.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

namespace {

void setupMediaClass() { igMetaObject::addCoreCallback(&igMediaFile::destroyMediaList); }

}  // namespace

IG_DEFINE_META(igMedia, igObject, .abstract = true, .fieldSetup = &setupMediaClass,
               .initializer = &igMediaFile::createMediaList, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
