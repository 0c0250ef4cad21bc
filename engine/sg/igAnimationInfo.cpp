/*
 * Publishes transform sources under the names of their tokens and finds them again by name.
 * Exporting scans the token list by source pointer, while finding relies on the list's name order,
 * so whoever changes the list or a token's name must keep it sorted.
 */
#include "engine/sg/igAnimationInfo.h"

#include <cstring>

#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

const char* infoTokenName(igAnimationTokenList* list, int index) {
  auto* token = static_cast<igAnimationToken*>(list->get(index));
  const char* name = token ? token->_transformName.getString() : nullptr;
  return name ? name : "";
}

}  // namespace

IG_FIELDS(igAnimationInfo) = {
    IG_FIELD(igObjectRefMetaField, _data).constructed(),
};
IG_DEFINE_META(igAnimationInfo, igInfo, .fields = &igAnimationInfo::_fields, .libraryGuard = &igSgLibraryGuard)

bool igAnimationInfo::exportReference(igDirectory* directory, igObject* object) {
  if (!directory || !object || !_data) return false;
  for (int i = 0; i < _data->getCount(); ++i) {
    auto* token = static_cast<igAnimationToken*>(_data->get(i));
    // The order by name is no help in looking for a pointer, hence the linear scan.
    if (!token || token->_source != object) continue;
    return directory->addExternalInfoEntry(this, infoTokenName(_data, i), object);
  }
  return false;
}

igObject* igAnimationInfo::findReference(const char* key, igDirectory*) {
  if (!key || !_data) return nullptr;
  // Byte-wise order, as the tokens were sorted.
  int low = 0;
  // An empty list gives -1, so the loop is skipped and the result is null.
  int high = _data->getCount() - 1;
  while (low <= high) {
    // With five tokens the first probe is 2; a key sorting after it moves low to 3, and the next
    // probe is 3.
    const int middle = low + (high - low) / 2;
    const int order = std::strcmp(infoTokenName(_data, middle), key);
    if (order == 0) return static_cast<igAnimationToken*>(_data->get(middle))->_source;
    if (order < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return nullptr;
}

}  // namespace Gap::Sg
