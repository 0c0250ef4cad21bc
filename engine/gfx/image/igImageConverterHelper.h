// The front end through which images, savers and loaders find converters
// and chain them. It carries no state of its own: its operations act on the
// current registry, a program-wide reference to the first
// igImageConverterInfo of the directory "system", bound when this class
// registers.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

class igImage;
class igImageConverter;
class igImageConverterInfo;

class igImageConverterHelper : public Core::igObject {
  IG_DECLARE_META(igImageConverterHelper)

 public:
  // The first converter of the current registry whose format is the
  // format; null when none or no registry is bound.
  static igImageConverter* findConverter(IG_GFX_TEXTURE_FORMAT format);
  // The converter to convert into next on the way from `from` to `to`: `to`
  // itself when `from` converts straight into its format, else the
  // RGBA_8888_32 converter when `from` converts into that and it converts
  // into `to`'s format, else null. A conversion thus passes at most once
  // through RGBA_8888_32.
  static igImageConverter* nextStep(igImageConverter* from, igImageConverter* to);
  // `from`'s convert into `to`'s format; answers whether it wrote.
  static bool convertStep(igImageConverter* from, igImageConverter* to, igImage* source, igImage* destination);
  // Swaps the image with the converter of its format between DEFAULT and
  // the order (see igImageConverter::swapOrder); nothing when its format
  // has no converter.
  static void reorder(IG_GFX_IMAGE_ORDER order, igImage* image);

  // Makes sure igImageConverterInfo is registered, then binds the current
  // registry to the first info of the directory "system".
  static void bindCurrentRegistry();
  // Drops the current registry.
  static void releaseCurrentRegistry();
  // The current registry; null when none is bound.
  static igImageConverterInfo* getCurrentRegistry();
};

}  // namespace Gap::Gfx
