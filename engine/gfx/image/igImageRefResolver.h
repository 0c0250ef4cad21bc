// A resolver that yields an image loaded from a file.
#pragma once

#include "engine/core/services/igStringRef.h"
#include "engine/utils/igObjectRefResolver.h"

namespace Gap::Gfx {

class igImageRefResolver : public Utils::igObjectRefResolver {
  IG_DECLARE_META(igImageRefResolver)

 public:
  // Loads `_filename` into a new image: true, with the image in
  // `_resolvedObject`, when it loads; false leaves `_resolvedObject` alone.
  bool resolve() override;

  // Reflected field, after igObjectRefResolver's: the file to load.
  Core::igStringRef _filename;
};

static_assert(sizeof(igImageRefResolver) == 24, "igObjectRefResolver and the file name");

}  // namespace Gap::Gfx
