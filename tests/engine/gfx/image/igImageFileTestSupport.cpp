/*
 * Defines the metaobjects of the helper classes that image-file tests share.
 */
#include "tests/engine/gfx/image/igImageFileTestSupport.h"

#include "tests/engine/gfx/image/igDdsHeaderImage.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageCaptureArchive, igArchive)
IG_DEFINE_DDS_HEADER_IMAGE()

}  // namespace Gap::Gfx
