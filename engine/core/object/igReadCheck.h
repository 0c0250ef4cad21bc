// Read checks: a class whose behaviour relies on relations between the
// values of a file (indices within lists, counts within blocks) checks them
// once, after the file's objects are read and before they are initialised.
// A file whose object breaks them fails the read. A class installs its check
// in its field setup.
#pragma once

namespace Gap::Core {

class igMetaObject;
class igObject;

// True when the object read from a file is sound; otherwise reports what is
// wrong and answers false.
using igReadCheck = bool (*)(igObject* object);

// Installs the check of the class whose meta-object variable is `variable`;
// a second call replaces it.
void igSetReadCheck(igMetaObject** variable, igReadCheck check);

// True when every check of the object's class and of its ancestors passes.
bool igPassesReadChecks(igObject* object);

// The check of typed lists: true when each of the `count` elements is null
// or of `element` (or a class below it); otherwise reports the first that
// is not and answers false.
bool igElementsAreOf(igObject* list, igObject* const* elements, int count, igMetaObject* element);

}  // namespace Gap::Core
