/*
 * Brings up the engine for a texture test and gives it a pretend device. start() registers the
 * classes and enters a scheduler and archive under kDevice, and request() aims its requests at
 * that same device. The archive answers from a shared map of sizes, which a test must fill after
 * start(), since start() clears it.
 */
#include "tests/engine/gfx/texture/igTextureTestSupport.h"

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {

std::map<std::string, uint64_t> igSizedFileArchive::sizes;

IG_DEFINE_META(igSizedFileArchive, Core::igArchive)

Core::igFileDescriptor* igSizedFileArchive::open(Core::igFileDescriptor* descriptor, const char* name, int mode) {
  const auto found = sizes.find(name);
  if (found == sizes.end()) return nullptr;
  // The listed size is set before the base class opens the descriptor; for an unlisted name the
  // descriptor stays untouched.
  descriptor->_fileSize = found->second;
  return igTestArchiveBase::open(descriptor, name, mode);
}

void igSizedFileArchive::makeWorkList(Core::igFileDescriptorList* requests) {
  for (int i = 0; i < requests->getCount(); ++i) {
    Core::igFileDescriptor* descriptor = requests->getDescriptor(i);
    // The full size counts as processed though no byte is copied, so a test must not look at the
    // buffer's contents.
    descriptor->_bytesProcessed = descriptor->_size;
    descriptor->_state = Core::igFileDescriptor::kReady;
    descriptor->_status = Core::igFileDescriptor::kComplete;
  }
}

namespace testing {

void TextureTest::start(const char* settings) {
  Math::testing::igStartMathTestCore(settings);
  igRegisterGfxLibraries();
  igSizedFileArchive::registerClass();
  // The map is static and would otherwise carry sizes from one test into the next.
  igSizedFileArchive::sizes.clear();
  archive_ = igSizedFileArchive::instantiateFromPool(nullptr);
  scheduler_ = Core::igFileScheduler::instantiateFromPool(nullptr);
  Core::testing::igEnterScheduler(Core::igFileContext::getFileContext(), kDevice, scheduler_, archive_);
}

Core::igAssetRequest* TextureTest::request(const char* fileName) {
  auto* made = Core::igAssetRequest::instantiateFromPool(nullptr);
  made->_filename = Core::igPooledString(fileName);
  made->_target = Core::igPooledString(kDevice);
  return made;
}

}  // namespace testing
}  // namespace Gap::Gfx
