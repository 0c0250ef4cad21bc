// A text catalogue of registered classes: one line per class and one line per
// field the class declares itself (or takes over from its parent), so that a
// whole library's reflection can be kept as a text and compared line by line.
//
//   class igFoo parent=igBar size=24 align=8 library=core
//     field 3 _count @16 igIntMetaField default=7
//     field 4 _next @20 igObjectRefMetaField metaObject=igFoo refCounted=false
//
// A field line names the field's index in the class, its name, its offset
// and its descriptor kind, then its default (when not all zero) and every
// descriptor setting that differs from the kind's own type instance, by the
// setting's name without the underscore. Settings that hold functions or
// memory read "set"; nothing printed depends on addresses.
#pragma once

#include <string>

namespace Gap::Core {

class igMetaObject;
class igMetaField;

// The class's line, with `library` (null: left out); asks the abstract and
// write proxies which class they name (registering it when missing).
std::string igMetaCatalogueClassLine(igMetaObject* meta, const char* library);
// The class's own field lines, in field order: the fields after the parent's
// and the inherited places whose descriptor the class replaced.
std::string igMetaCatalogueFieldLines(igMetaObject* meta);
// The class line followed by the field lines.
std::string igMetaCatalogueEntry(igMetaObject* meta, const char* library);
// The field's text form: kind, default and settings, without index and name.
std::string igMetaCatalogueFieldShape(igMetaField* field);

}  // namespace Gap::Core
