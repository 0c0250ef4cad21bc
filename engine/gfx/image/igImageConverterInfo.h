// The registry of converters: one info object, named "Image Converter Info"
// in the resource manager's directory "system", whose list holds one
// converter of every converter class registered, in registration order.
//
// Registering this class makes the info and then listens to the class
// registrations: every class derived from igImageConverter (already
// registered, or registered later) gets one instance in the list.
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Gfx {

class igImageConverterList;

class igImageConverterInfo : public Core::igInfo {
  IG_DECLARE_META(igImageConverterInfo)

 public:
  // The info's name in the directory "system".
  static constexpr const char* kName = "Image Converter Info";
  // The directory that holds the registry.
  static constexpr const char* kDirectoryName = "system";

  // Makes an info of this class, names it and adds it to the directory
  // "system"; nothing without a resource manager or that directory.
  static void createConverterInfo();
  // Registration listener: for a class derived from igImageConverter (not
  // igImageConverter itself), appends one new instance to the first info's
  // list, unless a converter of that class is listed already.
  static void onClassRegistered(Core::igMetaObject* meta);
  // Removes every info of this class from the directory "system".
  static void removeConverterInfos();
  // The first info of this class in the directory "system"; null when none.
  static igImageConverterInfo* findFirst();

  // Reflected field, after igInfo's: the converters (made with the info).
  igImageConverterList* _converters;
};

}  // namespace Gap::Gfx
