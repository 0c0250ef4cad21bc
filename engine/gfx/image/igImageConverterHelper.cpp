/*
 * Holds one program-wide reference to the converter registry and answers format lookups,
 * conversion routes and pixel reordering from it. Registration of the class binds the registry
 * through bindCurrentRegistry, and a core callback drops it through releaseCurrentRegistry. In
 * between, findConverter scans the registry's list, and nextStep and reorder build on that scan.
 */
#include "engine/gfx/image/igImageConverterHelper.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/image/igImageConverter.h"
#include "engine/gfx/image/igImageConverterInfo.h"
#include "engine/gfx/image/igImageConverterList.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// The current registry, with one reference held.
igImageConverterInfo* gCurrentConverterRegistry = nullptr;

void setupImageConverterHelperClass() {
  igMetaObject::addCoreCallback(&igImageConverterHelper::releaseCurrentRegistry);
}

}  // namespace

IG_DEFINE_META(igImageConverterHelper, igObject, .fieldSetup = &setupImageConverterHelperClass,
               .initializer = &igImageConverterHelper::bindCurrentRegistry, .libraryGuard = &igGfxLibraryGuard)

void igImageConverterHelper::bindCurrentRegistry() {
  // The class must be registered first: its initializer puts the info into the directory that
  // findFirst searches.
  igImageConverterInfo::registerClass();
  igImageConverterInfo* info = igImageConverterInfo::findFirst();
  // findFirst gives a borrowed pointer, so the global takes its own reference, and takes it before
  // the old one goes: a second bind to the same info never lets its count touch zero.
  igObject::addRefIfSet(info);
  igObject::releaseIfSet(gCurrentConverterRegistry);
  gCurrentConverterRegistry = info;
}

void igImageConverterHelper::releaseCurrentRegistry() {
  igObject::releaseIfSet(gCurrentConverterRegistry);
  gCurrentConverterRegistry = nullptr;
}

igImageConverterInfo* igImageConverterHelper::getCurrentRegistry() { return gCurrentConverterRegistry; }

igImageConverter* igImageConverterHelper::findConverter(IG_GFX_TEXTURE_FORMAT format) {
  if (!gCurrentConverterRegistry || !gCurrentConverterRegistry->_converters) return nullptr;
  igImageConverterList* list = gCurrentConverterRegistry->_converters;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* converter = static_cast<igImageConverter*>(list->get(i));
    if (converter && converter->getFormat() == format) return converter;
  }
  return nullptr;
}

igImageConverter* igImageConverterHelper::nextStep(igImageConverter* from, igImageConverter* to) {
  if (!from || !to) return nullptr;
  const IG_GFX_TEXTURE_FORMAT target = to->getFormat();
  if (from->canConvertTo(target)) return to;
  if (!from->canConvertTo(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32)) return nullptr;
  igImageConverter* hub = findConverter(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32);
  // The hub is only the next target: the caller converts into it, then asks again from there and
  // gets `to`. If `from` is the hub itself, this test fails as the direct one did, so the route
  // cannot circle.
  return hub && hub->canConvertTo(target) ? hub : nullptr;
}

bool igImageConverterHelper::convertStep(igImageConverter* from, igImageConverter* to, igImage* source,
                                         igImage* destination) {
  return from && from->convert(to, source, destination);
}

void igImageConverterHelper::reorder(IG_GFX_IMAGE_ORDER order, igImage* image) {
  if (!image) return;
  if (igImageConverter* converter = findConverter(image->_pfmt)) converter->swapOrder(order, image);
}

}  // namespace Gap::Gfx
