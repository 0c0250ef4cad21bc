/*
 * Builds the singer's files one by one and appends their bytes to the disc's file list. Two
 * parallel tables drive it: kSingerFiles gives the id and name, and kBuilders gives the function
 * that makes the content at the same index. The classes are registered before the first builder
 * runs.
 */
#include "tools/discgen/igDiscSingerFiles.h"

#include <iterator>
#include <utility>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/io/igInfo.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscWriter.h"

namespace Gap::Sg::discgen {

namespace {

// The set and face numbers are template arguments so that each pair yields a function without
// parameters, the form kBuilders stores.
template <int Set, int Face>
Core::igInfo* faceMotions() {
  return buildSingerFaceMotions(Set, Face);
}
template <int Set>
Core::igInfo* bodyMotions() {
  return buildSingerBodyMotions(Set);
}
// These wrappers give the builders one common signature: they return the base type and fill in the
// default look, neither of which a function pointer could do.
Core::igInfo* body() { return buildSingerBody(); }
Core::igInfo* head() { return buildSingerHead(); }
Core::igInfo* shadow() { return buildSingerShadow(); }
Core::igInfo* eyeTargets() { return buildEyeTargets(); }
Core::igInfo* guide() { return buildCameraGuide(); }
Core::igInfo* headFallback() { return buildSingerHeadFallback(); }

// The builders of kSingerFiles, in its order.
Core::igInfo* (*const kBuilders[])() = {&body,
                                        &head,
                                        &shadow,
                                        &eyeTargets,
                                        &guide,
                                        &bodyMotions<0>,
                                        &faceMotions<0, 0>,
                                        &faceMotions<0, 1>,
                                        &faceMotions<0, 2>,
                                        &bodyMotions<1>,
                                        &faceMotions<1, 0>,
                                        &faceMotions<1, 1>,
                                        &faceMotions<1, 2>,
                                        &headFallback};
// Only the lengths are compared; two rows in the wrong order would still compile and put content
// under another file's id.
static_assert(std::size(kBuilders) == std::size(kSingerFiles));

}  // namespace

bool writeSingerFiles(std::vector<DiscSceneFile>& files, std::string& message) {
  // Must come before the builders, which return null when a class is missing.
  Attrs::igRegisterAttrsClasses();
  igRegisterSgClasses();
  Utils::igRegisterUtilsClasses();
  for (std::size_t i = 0; i < std::size(kSingerFiles); ++i) {
    const SingerFileName& source = kSingerFiles[i];
    Core::igInfo* info = kBuilders[i]();
    int written = 0;
    // A null info leaves an empty string and a count of 0, so a failed build and a failed write
    // meet in the one check below.
    std::string bytes = info ? writeInfoBytes(info, &written) : std::string();
    Core::igObject::releaseIfSet(info);
    if (written <= 0 || bytes.empty()) {
      message = std::string("the IGB writer failed for ") + source.name;
      // Files appended before the failure stay in `files`.
      return false;
    }
    files.push_back({source.id, source.name, std::move(bytes)});
  }
  return true;
}

}  // namespace Gap::Sg::discgen
