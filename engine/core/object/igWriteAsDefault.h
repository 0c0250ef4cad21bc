// Write rules: a class may have some fields of its objects go to files as
// the fields' defaults, decided per object when it is written (a reference
// goes as null and what it points to stays out of the file). The object
// itself never changes. A class installs its rule in its field setup.
#pragma once

namespace Gap::Core {

class igMetaField;
class igMetaObject;
class igObject;

// True when `field` of `object` is to be written as the field's default.
using igWriteAsDefaultRule = bool (*)(igObject* object, igMetaField* field);

// Installs the rule of the class whose meta-object variable is `variable`;
// a second call replaces it. Subclasses without a rule of their own keep it.
void igSetWriteAsDefaultRule(igMetaObject** variable, igWriteAsDefaultRule rule);

// True when the rule of the object's class, or of its nearest ancestor with
// one, has the field written as its default.
bool igIsWrittenAsDefault(igObject* object, igMetaField* field);

}  // namespace Gap::Core
