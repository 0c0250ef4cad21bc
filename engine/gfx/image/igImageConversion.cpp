#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

bool igImage::togglePlatformOrder() { return false; }

void igImage::userSetWriteProxy(Core::igMetaObject* meta) { igObject::userSetWriteProxy(meta); }

void igImage::userReadMemory(Core::igMetaObject* meta) { igObject::userReadMemory(meta); }

}  // namespace Gap::Gfx
