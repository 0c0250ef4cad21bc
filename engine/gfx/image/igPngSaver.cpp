#include "engine/gfx/image/igPngSaver.h"

#include <cstring>

#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConverterHelper.h"

namespace Gap::Gfx {

IG_FIELDS(igPngSaver) = {
    IG_FIELD(Core::igObjectRefMetaField, _imageConverterHelper).constructed(),
};
IG_DEFINE_META(igPngSaver, igImageSaver, .fields = &igPngSaver::_fields, .libraryGuard = &igGfxLibraryGuard)

bool igPngSaver::save(const char* archiveName, const char* fileName, igImage* image) {
  Core::igFileContext* context = Core::igFileContext::getFileContext();
  if (!context || !archiveName || !fileName || !image) return false;
  Core::igStringRef name;
  name.adopt(Core::igInternShared(archiveName));
  Core::igFileScheduler* scheduler = context->findScheduler(name);
  if (!scheduler || !scheduler->_archive || !scheduler->_archive->isOfType(Core::igDeviceArchive::getClassMeta()))
    return false;
  const char* preName = static_cast<Core::igDeviceArchive*>(scheduler->_archive)->_preName.getString();
  if (!preName) preName = "";
  // A formatted text is cut at its limit: a longer path would name another file.
  if (std::strlen(preName) + std::strlen(fileName) > Core::igStringObj::kFormatLimit) return false;
  Core::igStringObj* path =
      Core::igStringObj::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary));
  if (!path) return false;
  path->format("%s%s", preName, fileName);
  const bool saved = image->savePng(path->getText());
  path->release();
  return saved;
}

}  // namespace Gap::Gfx
