// Typed object lists of the scene-graph library: a list names its element
// class, which registers along with the list.
//
//   class igFooList : public Core::igObjectList {
//     IG_DECLARE_OBJECT_LIST(igFooList)
//   };
//   IG_DEFINE_SG_OBJECT_LIST(igFooList, Core::igObjectList, igFoo)   // in its .cpp
//
// An object pool of the library names the class it hands out the same way:
//
//   class igFooPool : public Core::igObjectPool {
//     IG_DECLARE_META(igFooPool)
//   };
//   IG_DEFINE_SG_OBJECT_POOL(igFooPool, igFoo)   // acquire(igFoo::_Meta)
#pragma once

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectPool.h"
#include "engine/sg/igSgLibrary.h"

#define IG_DEFINE_SG_OBJECT_LIST(List, Parent, Element) \
  IG_DEFINE_LIBRARY_OBJECT_LIST(List, Parent, Element, &::Gap::Sg::igSgLibraryGuard)

#define IG_DEFINE_SG_OBJECT_POOL(Pool, Element) \
  IG_DEFINE_META_WITH_ELEMENT(Pool, ::Gap::Core::igObjectPool, Element, &::Gap::Sg::igSgLibraryGuard)

// A list without an element getter (a stack) that registers the class it
// holds along with it.
#define IG_DEFINE_SG_LIST(List, Parent, Element) \
  IG_DEFINE_META_WITH_ELEMENT(List, Parent, Element, &::Gap::Sg::igSgLibraryGuard)
