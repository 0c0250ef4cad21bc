// libFuzzer harness of the IGB reader: each input is read as an IGB file
// from memory through a memory file, and the directory is released again.
//
// After every input the pools must hold what they held before and their
// heaps must be sound (tools/fuzz/enginePools.h).
//
// With IGB_FUZZ_BLIND_AND_CACHED set, the reads run with the CORE options
// "blindObjects" and "cacheMetaInfo" on (classes the program does not know
// are rebuilt from the file; records are read through cached field lists).
//
// With IGB_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed files
// made by the engine's own writer into that folder and exits: the
// generator's files, one file for each class of the math and Utils
// libraries, and files of graphics geometry (vertex, index, strip-length and
// sprite arrays, vertex arrays 2), and the attribute library's files (one
// attribute of every class, compiled display-list streams, an uncompiled
// list of every attribute, a texture catalogue). The libraries' classes are registered, so that
// files holding them are read as the game reads them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathSetup.h"
#include "engine/utils/igDataPump.h"
#include "engine/utils/igDataPumpInterface.h"
#include "engine/utils/igDataPumpSource.h"
#include "engine/utils/igUtilsLibrary.h"
#include "engine/utils/igValueObjects.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/igbAttrsSeeds.h"
#include "tools/fuzz/igbGeometrySeeds.h"
#include "tools/fuzz/igbReadHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

// The classes the math and Utils libraries registered, after the Core's.
std::vector<igMetaObject*> gLibraryClasses;

void registerLibraries() {
  __internalObjectList* metas = igCoreState::getInstance()->_metaObjects;
  const int coreCount = metas->getCount();
  Gap::Math::registerMathTypes();
  Gap::Utils::igRegisterUtilsClasses();
  for (int i = coreCount; i < metas->getCount(); ++i)
    gLibraryClasses.push_back(static_cast<igMetaObject*>(metas->get(i)));
  // The graphics classes are read, not each written as a seed: their seeds
  // are the geometry files.
  Gap::Gfx::igRegisterGfxLibraries();
  Gap::Attrs::igRegisterAttrsClasses();
}

// A pump driving a float object's value from two keys, with its source,
// interface and destination.
igObject* floatPump() {
  using namespace Gap::Utils;
  auto* source = igDataPumpFloatSource::instantiateFromPool(nullptr);
  source->_timeList = igLongList::instantiateFromPool(nullptr);
  source->_floatList = igFloatList::instantiateFromPool(nullptr);
  for (int64_t key : {0, 10}) source->_timeList->appendArraySized(1, &key, igLongList::kElementSize);
  for (float value : {1.0f, 3.0f}) source->_floatList->appendArraySized(1, &value, igFloatList::kElementSize);
  source->_timeDuration = 10;
  auto* dpi = igDataPumpFloatLinearInterface::instantiateFromPool(nullptr);
  dpi->_source = source;
  auto* target = igFloatObject::instantiateFromPool(nullptr);
  auto* pump = igDataPump::instantiateFromPool(nullptr);
  pump->setInterface(dpi);
  dpi->release();
  pump->setDestination(target, "_value");
  target->release();
  return pump;
}

// One object of a library class (data lists with three zeroed elements), or
// null for abstract classes and field kinds.
igObject* libraryObject(igMetaObject* meta) {
  if (meta->isOfType(igMetaField::getClassMeta())) return nullptr;
  igObject* object = igMetaObject::createInstance(meta);
  if (object && object->isOfType(igDataList::getClassMeta())) {
    auto* list = static_cast<igDataList*>(object);
    list->setCount(3, list->getElementSize());
  }
  return object;
}

// The object's file in both byte orders, then releases the object; answers
// the files written, -1 when one cannot be saved.
int writeObjectSeeds(const char* folder, const std::string& name, igObject* object) {
  int written = 0;
  for (bool swap : {false, true}) {
    int result = 0;
    const std::string bytes = igbgen::writeObjectBytes(object, "object", swap, &result);
    if (result <= 0) {
      std::fprintf(stderr, "igb_reader_fuzz: the writer failed for %s\n", name.c_str());
      continue;
    }
    const std::string path = folder + ("/lib_" + name + (swap ? "_swapped" : "_native") + ".igb");
    if (!fuzzseed::writeFile(path, bytes)) {
      std::fprintf(stderr, "igb_reader_fuzz: cannot write %s\n", path.c_str());
      written = -1;
      break;
    }
    ++written;
  }
  object->release();
  return written;
}

// A float pump's files and one object's files of each library class;
// answers the files written, -1 when one cannot be saved.
int writeLibrarySeeds(const char* folder) {
  int written = writeObjectSeeds(folder, "pump", floatPump());
  for (std::size_t i = 0; i < gLibraryClasses.size() && written >= 0; ++i) {
    igObject* object = libraryObject(gLibraryClasses[i]);
    const int files = object ? writeObjectSeeds(folder, gLibraryClasses[i]->getName(), object) : 0;
    written = files < 0 ? -1 : written + files;
  }
  return written;
}

// The geometry objects' files; answers the files written, -1 when one cannot
// be saved.
int writeGeometrySeeds(const char* folder) {
  int written = 0;
  for (auto& [name, object] : fuzzseed::geometry::objects()) {
    if (!object) {
      std::fprintf(stderr, "igb_reader_fuzz: no %s object\n", name.c_str());
      continue;
    }
    const int files = writeObjectSeeds(folder, "gfx_" + name, object);
    if (files < 0)
      written = -1;
    else if (written >= 0)
      written += files;
  }
  return written;
}

// The attribute library's objects' files; answers the files written, -1
// when one cannot be saved.
int writeAttributeSeeds(const char* folder) {
  int written = 0;
  for (auto& [name, object] : fuzzseed::attrs::objects()) {
    if (!object) {
      std::fprintf(stderr, "igb_reader_fuzz: no %s object\n", name.c_str());
      continue;
    }
    const int files = writeObjectSeeds(folder, "attrs_" + name, object);
    if (files < 0)
      written = -1;
    else if (written >= 0)
      written += files;
  }
  for (bool swap : {false, true}) {
    const std::string bytes = fuzzseed::attrs::textureCatalogueBytes(swap);
    const std::string path = folder + std::string("/attrs_texture_catalogue_") + (swap ? "swapped" : "native") + ".igb";
    if (bytes.empty()) {
      std::fprintf(stderr, "igb_reader_fuzz: no texture catalogue file\n");
    } else if (!fuzzseed::writeFile(path, bytes)) {
      std::fprintf(stderr, "igb_reader_fuzz: cannot write %s\n", path.c_str());
      written = -1;
    } else if (written >= 0) {
      ++written;
    }
  }
  return written;
}

// Files of 0 to 40 objects in both byte orders, shared and unshared entries,
// the library classes' files, the geometry files and the attribute files.
int writeSeeds(const char* folder) {
  int written = 0;
  for (int count : {0, 1, 2, 5, 40}) {
    for (bool swap : {false, true}) {
      for (bool shared : {true, false}) {
        igbgen::Options options;
        options.count = count;
        options.endianSwap = swap;
        options.shared = shared;
        const std::string bytes = igbharness::generate(options);
        if (bytes.empty()) {
          std::fprintf(stderr, "igb_reader_fuzz: the generator failed for %d objects\n", count);
          return 1;
        }
        // A seed the reader refuses covers little; say so, but keep it.
        const int result = igbharness::readAndRelease(bytes.data(), bytes.size());
        if (result < 0)
          std::fprintf(stderr, "igb_reader_fuzz: the reader answers %d for the file of %d objects\n", result, count);
        char name[64];
        std::snprintf(name, sizeof name, "/gen_%d_%s_%s.igb", count, swap ? "swapped" : "native",
                      shared ? "shared" : "unshared");
        if (!fuzzseed::writeFile(folder + std::string(name), bytes)) {
          std::fprintf(stderr, "igb_reader_fuzz: cannot write %s%s\n", folder, name);
          return 1;
        }
        ++written;
      }
    }
  }
  const int library = writeLibrarySeeds(folder);
  if (library < 0) return 1;
  written += library;
  const int geometry = writeGeometrySeeds(folder);
  if (geometry < 0) return 1;
  written += geometry;
  const int attributes = writeAttributeSeeds(folder);
  if (attributes < 0) return 1;
  written += attributes;
  std::printf("igb_reader_fuzz: %d seed files written to %s\n", written, folder);
  return 0;
}

// The two optional read modes on, through the settings the reader takes
// them from.
void enableBlindObjectsAndCache() {
  igRegistry* registry = igCoreState::getInstance()->_registry;
  if (!registry) return;
  registry->setBoolValue(igRegistry::kCoreSection, "blindObjects", true);
  registry->setBoolValue(igRegistry::kCoreSection, "overrideCacheMetaInfo", true);
  registry->setBoolValue(igRegistry::kCoreSection, "cacheMetaInfo", true);
  igIGBFile::readOptions();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!igbharness::startAsTheGame()) {
    std::fprintf(stderr, "igb_reader_fuzz: the engine core did not start\n");
    std::abort();
  }
  registerLibraries();
  if (std::getenv("IGB_FUZZ_BLIND_AND_CACHED")) {
    enableBlindObjectsAndCache();
    if (!igIGBFile::_blindObjects || !igIGBFile::_overrideCacheMetaInfo || !igIGBFile::_cacheMetaInfoOption) {
      std::fprintf(stderr, "igb_reader_fuzz: the read options did not take\n");
      std::abort();
    }
  }
  if (const char* folder = std::getenv("IGB_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzpools::runWithoutGrowth("igb_reader_fuzz", [&] { igbharness::readAndRelease(data, size); });
  return 0;
}
