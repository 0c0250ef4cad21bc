#include "engine/attrs/igShaderFileName.h"

#include <cstring>

#include "engine/core/services/igStringObj.h"

namespace Gap::Attrs {

const char* igShaderFileNamePart(const char* path) {
  if (!path) return "";
  const char* part = Core::igStringObj::findFileName(path, static_cast<unsigned int>(std::strlen(path)));
  // findFileName does not count a separator in first place; a path such as
  // "/water.psh" still names the file "water.psh".
  if (*part == '/' || *part == '\\') ++part;
  return part;
}

bool igSameShaderFileName(const char* a, const char* b) {
  return std::strcmp(igShaderFileNamePart(a), igShaderFileNamePart(b)) == 0;
}

}  // namespace Gap::Attrs
