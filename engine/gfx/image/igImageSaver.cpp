/*
 * Registers the abstract saver class and turns a scheduler's name into the device archive behind
 * it, which a derived saver needs before it can write.
 */
#include "engine/gfx/image/igImageSaver.h"

#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageSaver, Core::igObject, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

Core::igDeviceArchive* igImageSaver::findDeviceArchive(const char* archiveName) {
  Core::igFileContext* context = Core::igFileContext::getFileContext();
  if (!context || !archiveName) return nullptr;
  Core::igStringRef name;
  name.adopt(Core::igInternShared(archiveName));
  Core::igFileScheduler* scheduler = context->findScheduler(name);
  // This type test is what makes the static_cast below valid, since a scheduler may hold another
  // kind of archive.
  if (!scheduler || !scheduler->_archive || !scheduler->_archive->isOfType(Core::igDeviceArchive::getClassMeta()))
    return nullptr;
  return static_cast<Core::igDeviceArchive*>(scheduler->_archive);
}

}  // namespace Gap::Gfx
