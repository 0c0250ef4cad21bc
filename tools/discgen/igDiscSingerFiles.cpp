#include "tools/discgen/igDiscSingerFiles.h"

#include <iterator>
#include <utility>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/io/igInfo.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscWriter.h"

namespace Gap::Sg::discgen {

namespace {

template <int Face>
Core::igInfo* faceMotions() {
  return buildSingerFaceMotions(Face);
}
Core::igInfo* body() { return buildSingerBody(); }
Core::igInfo* head() { return buildSingerHead(); }
Core::igInfo* bodyMotions() { return buildSingerBodyMotions(); }
Core::igInfo* headFallback() { return buildSingerHeadFallback(); }

// The builders of kSingerFiles, in its order.
Core::igInfo* (*const kBuilders[])() = {&body,           &head,           &bodyMotions, &faceMotions<0>,
                                        &faceMotions<1>, &faceMotions<2>, &headFallback};
static_assert(std::size(kBuilders) == std::size(kSingerFiles));

}  // namespace

bool writeSingerFiles(std::vector<DiscSceneFile>& files, std::string& message) {
  Attrs::igRegisterAttrsClasses();
  igRegisterSgClasses();
  Utils::igRegisterUtilsClasses();
  for (std::size_t i = 0; i < std::size(kSingerFiles); ++i) {
    const SingerFileName& source = kSingerFiles[i];
    Core::igInfo* info = kBuilders[i]();
    int written = 0;
    std::string bytes = info ? writeInfoBytes(info, &written) : std::string();
    Core::igObject::releaseIfSet(info);
    if (written <= 0 || bytes.empty()) {
      message = std::string("the IGB writer failed for ") + source.name;
      return false;
    }
    files.push_back({source.id, source.name, std::move(bytes)});
  }
  return true;
}

}  // namespace Gap::Sg::discgen
