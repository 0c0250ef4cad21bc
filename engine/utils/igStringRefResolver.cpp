/*
 * Loads a whole text file into a pooled string through the virtual resolve(). The text passes
 * through a temporary buffer, and `_resolvedString` is assigned only after the last check, so a
 * call that answers false keeps the earlier result. Once the file object exists, each way out
 * releases it.
 */
#include "engine/utils/igStringRefResolver.h"

#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Utils {

using namespace Core;

IG_FIELDS(igStringRefResolver) = {
    IG_FIELD(igObjectRefMetaField, _loadedSymbols).uncounted().transient(),
    IG_FIELD(igStringMetaField, _resolvedString).transient(),
};
IG_DEFINE_META(igStringRefResolver, igNamedObject, .fields = &igStringRefResolver::_fields)

bool igStringRefResolver::resolve() { return false; }

IG_FIELDS(igTextFileResolver) = {
    IG_FIELD(igStringMetaField, _filename),
};
IG_DEFINE_META(igTextFileResolver, igStringRefResolver, .fields = &igTextFileResolver::_fields)

bool igTextFileResolver::resolve() {
  const char* name = _filename.getString();
  if (!name || !*name) return false;
  auto* file = static_cast<igFile*>(igMetaObject::createInstance(igFile::getClassMeta(), getMemoryPool()));
  if (!file) return false;
  if (!file->openNamed(name, "rb")) {
    file->release();
    return false;
  }
  // A size the file cannot tell (-1) would wrap the terminator's byte to an
  // empty buffer.
  const int size = file->getSize();
  // The buffer has one byte more than the file: 5 bytes of text take 6, and an empty file still
  // gets 1 for its terminator.
  char* text = size >= 0 ? static_cast<char*>(poolMalloc(static_cast<unsigned int>(size) + 1u)) : nullptr;
  if (!text) {
    file->close();
    file->release();
    return false;
  }
  std::memset(text, 0, static_cast<unsigned int>(size) + 1u);
  file->read(text, 1, size);
  _resolvedString = igPooledString(text);
  poolFree(text);
  file->close();
  file->release();
  return true;
}

}  // namespace Gap::Utils
