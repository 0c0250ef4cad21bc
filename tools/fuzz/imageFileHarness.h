// What the image-file fuzz harnesses (and the tests of the image files)
// share: the engine core started as the game starts it with the graphics
// library registered, every file the readers create a memory file, a
// scheduler whose archive keeps what is written to it in memory, and the
// checks of a filled image.
//
// A program that uses the capturing archive defines its meta object once:
// IG_DEFINE_META(igImageCaptureArchive, igArchive).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igFile.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "tools/fuzz/engineHarness.h"

namespace Gap::Gfx {

// An archive whose files are byte strings in memory: writes land at their
// offset; a file named "refuse" cannot be written.
class igImageCaptureArchive : public Core::igArchive {
  IG_DECLARE_META(igImageCaptureArchive)

 public:
  igImageCaptureArchive() = default;

  Core::igFileDescriptor* open(Core::igFileDescriptor* descriptor, const char* name, int) override {
    descriptor->_filename = Core::igPooledString(name);
    descriptor->_fileHandle = this;
    descriptor->addRef();
    return descriptor;
  }
  bool close(Core::igFileDescriptor* descriptor) override {
    descriptor->_fileHandle = nullptr;
    descriptor->_state = Core::igFileDescriptor::kClosed;
    return true;
  }
  void read(Core::igWorkItem*) override {}
  Core::igStringRefList* listFiles() override { return nullptr; }
  Core::igStringRefList* listFilesRecursive() override { return nullptr; }
  void makeWorkList(Core::igFileDescriptorList*) override {}
  bool write(Core::igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) override {
    const std::string name = descriptor->_filename.getString();
    if (name == "refuse") return false;
    std::string& file = files[name];
    if (file.size() < position + size) file.resize(position + size);
    file.replace(position, size, static_cast<const char*>(data), size);
    return true;
  }

  // The object model frees objects without their C++ destructors: the files
  // live outside the archive.
  static inline std::map<std::string, std::string> files;
};

namespace imageharness {

constexpr const char* kScheduler = "fuzz";

// Every igFile created from now on is a memory file.
inline void useMemoryFiles() {
  Core::igMemoryFile::registerClass();
  Core::igFile::getClassMeta()->_abstractProxy = &Core::igProxyTo<Core::igMemoryFile>;
}

// Enters a scheduler of that name feeding a new capturing archive in the
// core's file context; false without a context.
inline bool enterCaptureScheduler(const char* name) {
  igImageCaptureArchive::registerClass();
  Core::igFileContext* context = Core::igFileContext::getFileContext();
  if (!context) return false;
  auto* archive = igImageCaptureArchive::instantiateFromPool(nullptr);
  auto* scheduler = Core::igFileScheduler::instantiateFromPool(nullptr);
  if (!archive || !scheduler) return false;
  scheduler->_archive = archive;
  archive->_scheduler = scheduler;
  context->_schedulers->append(scheduler);
  context->_schedulerNames->append(Core::igPooledString(name));
  const int n = context->_schedulerDependencies->getCount();
  context->_schedulerDependencies->setCountAndGrow(n + 1, Core::igIntList::kElementSize);
  static_cast<int*>(context->_schedulerDependencies->getData())[n] = -1;
  return true;
}

// The engine core, the graphics library, memory files for every igFile, and
// the scheduler `kScheduler`; aborts, naming the harness, when one fails.
inline void start(const char* harness) {
  Core::fuzzharness::startEngine(harness);
  igRegisterGfxLibraries();
  useMemoryFiles();
  if (!enterCaptureScheduler(kScheduler)) {
    std::fprintf(stderr, "%s: no file context for the scheduler\n", harness);
    std::abort();
  }
}

// Runs `load(name)` with the bytes registered as the memory file `name`.
template <class Load>
auto withMemoryFile(const char* name, const void* bytes, std::size_t size, Load load) {
  Core::igMemoryFile::registerMemoryFile(name, const_cast<void*>(bytes), static_cast<unsigned int>(size));
  auto answer = load(name);
  Core::igMemoryFile::unregisterMemoryFile(name);
  return answer;
}

// What is wrong with a filled image: its size fields against its format
// and its blocks; empty when nothing is.
inline std::string checkImage(const igImage* image, bool pixelsExpected) {
  std::string findings;
  if (image->_px == 0 || image->_py == 0) findings += "a filled image has no size; ";
  if (pixelsExpected && !image->_pImage) findings += "a filled image has no pixels; ";
  if (image->_pImage &&
      (image->_imageSize <= 0 || Core::igGetSize(image->_pImage) < static_cast<unsigned int>(image->_imageSize)))
    findings += "the pixel block is smaller than the image size; ";
  if (!image->_compressed &&
      (image->_bytesPerRow <= 0 || static_cast<int64_t>(image->_bytesPerRow) * image->_py > image->_imageSize))
    findings += "the rows do not fit the image size; ";
  if (const igClut* clut = image->_pClut) {
    if (clut->_pData && Core::igGetSize(clut->_pData) < static_cast<unsigned int>(clut->_clutSize))
      findings += "the palette block is smaller than the palette; ";
  }
  if (!findings.empty()) findings += "\n";
  return findings;
}

}  // namespace imageharness
}  // namespace Gap::Gfx
