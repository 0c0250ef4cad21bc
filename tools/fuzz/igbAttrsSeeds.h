// Seed objects of the IGB reader's fuzz harness from the attribute library:
// one attribute of every concrete attribute class registered, a display
// list compiled into an inline stream (in context mode and in low-level
// mode, whose files keep the stream), an uncompiled list holding one
// attribute of every class, and the file of a texture catalogue. Each
// object is handed to the caller, who writes and releases it. The
// attribute library must be registered.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureInfo.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/gfx/image/igImage.h"
#include "tools/igbgen/igbFileBytes.h"

namespace fuzzseed::attrs {

using namespace Gap;

// The concrete classes derived from igAttr, in registry order.
inline std::vector<Core::igMetaObject*> attributeClasses() {
  std::vector<Core::igMetaObject*> classes;
  Core::igMetaObject* base = Attrs::igAttr::getClassMeta();
  Core::__internalObjectList* metas = Core::igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < metas->getCount(); ++i) {
    auto* meta = static_cast<Core::igMetaObject*>(metas->get(i));
    if (meta && !meta->_abstractState && meta->isOfType(base)) classes.push_back(meta);
  }
  return classes;
}

// A list compiled as a compile in `mode` would leave it: the inline records
// of every visual attribute class that has one in that mode, in one 16-byte
// aligned stream; the attributes themselves left the list.
inline Core::igObject* compiledList(Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_MODE mode) {
  auto* list = Attrs::igDisplayListAttr::instantiateFromPool(nullptr);
  if (!list) return nullptr;
  list->_statisticArray = static_cast<char*>(Core::igMallocAligned(16, 4));
  if (list->_statisticArray) std::memset(list->_statisticArray, 0, 16);
  char* stream = nullptr;
  int capacity = 0;
  Attrs::igDisplayListWriter writer;
  writer.reset();
  writer._mode = mode;
  writer._buffer = &stream;
  writer._capacity = &capacity;
  writer._statistics = reinterpret_cast<int32_t*>(list->_statisticArray);
  int count = 0;
  for (Core::igMetaObject* meta : attributeClasses()) {
    if (!meta->isOfType(Attrs::igVisualAttribute::getClassMeta())) continue;
    auto* attr = static_cast<Attrs::igVisualAttribute*>(Core::igMetaObject::createInstance(meta));
    if (!attr) continue;
    // A record that fails or points to its attribute is taken back.
    const std::ptrdiff_t before = stream ? writer._writePosition - stream : 0;
    writer._pointerRecorded = false;
    const bool handled = attr->recordToDisplayList(&writer);
    if (handled && !writer._pointerRecorded)
      ++count;
    else if (stream)
      writer._writePosition = stream + before;
    attr->release();
  }
  writer.putByte(Attrs::kDLOpEnd);
  // The stream in a block of its own size (zero behind the end), as a
  // compile leaves it.
  const auto size = static_cast<unsigned int>(writer._writePosition - stream);
  list->_attributeArray = static_cast<char*>(Core::igMallocAligned(size, 16));
  if (list->_attributeArray) {
    std::memset(list->_attributeArray, 0, Core::igGetSize(list->_attributeArray));
    std::memcpy(list->_attributeArray, stream, size);
  }
  Core::igFree(stream);
  list->_attributeCount = count;
  list->_compileState = mode;
  return list;
}

// An uncompiled list of one attribute of every class (the display list
// excepted), held by its source list.
inline Core::igObject* uncompiledList() {
  auto* list = Attrs::igDisplayListAttr::instantiateFromPool(nullptr);
  if (!list) return nullptr;
  list->_sourceAttr = Attrs::igAttrList::instantiateFromPool(nullptr);
  for (Core::igMetaObject* meta : attributeClasses()) {
    if (meta == Attrs::igDisplayListAttr::getClassMeta()) continue;
    auto* attr = static_cast<Attrs::igAttr*>(Core::igMetaObject::createInstance(meta));
    if (!attr) continue;
    Attrs::igAttr* element = attr;
    list->_contents->appendArray(1, &element);
    if (list->_sourceAttr) list->_sourceAttr->append(attr);
    attr->release();
  }
  return list;
}

inline std::vector<std::pair<std::string, Core::igObject*>> objects() {
  std::vector<std::pair<std::string, Core::igObject*>> made;
  for (Core::igMetaObject* meta : attributeClasses())
    made.push_back({meta->getName(), Core::igMetaObject::createInstance(meta)});
  made.push_back({"display_list_context", compiledList(Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT)});
  made.push_back({"display_list_lowlevel", compiledList(Attrs::IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL)});
  made.push_back({"display_list_uncompiled", uncompiledList()});
  return made;
}

// The file of a texture catalogue listing one texture of a 2 x 2 image, in
// the directory's information list as scene files keep it; empty when it
// cannot be written.
inline std::string textureCatalogueBytes(bool swap) {
  auto* info =
      static_cast<Attrs::igTextureInfo*>(Core::igMetaObject::createInstance(Attrs::igTextureInfo::getClassMeta()));
  auto* texture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
  auto* image = Gfx::igImage::instantiateFromPool(nullptr);
  std::string bytes;
  if (info && texture && image) {
    static const unsigned char kPixels[4] = {1, 2, 3, 4};
    image->setImage(kPixels, Gfx::IG_GFX_TEXTURE_FORMAT_L_8, Gfx::IG_GFX_IMAGE_ORDER_DEFAULT, 2, 2);
    image->setName("maps/seed.png");
    texture->setImage(image, 0);
    Attrs::igTextureAttr* listed = nullptr;
    info->addTexture(listed, texture);
    Core::igObject::releaseIfSet(listed);
    if (Core::igIGBFile* file = Core::igIGBFile::instantiateFromPool(nullptr)) {
      file->addInfo(info);
      int written = 0;
      bytes = Core::igbgen::writeDirectoryBytes(file, swap, &written);
      if (written <= 0) bytes.clear();
      file->release();
    }
  }
  Core::igObject::releaseIfSet(image);
  Core::igObject::releaseIfSet(texture);
  Core::igObject::releaseIfSet(info);
  return bytes;
}

}  // namespace fuzzseed::attrs
