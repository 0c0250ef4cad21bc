/*
 * Turns a class's rows into field descriptors and into registration callbacks. Inherited rows are
 * handled first and change fields in place, so the count read afterwards is the index where the
 * class's own fields start.
 */
#include "engine/core/object/igFieldTable.h"

#include <vector>

#include "engine/core/object/igCallbackList.h"
#include "engine/core/object/igObjectListFields.h"

namespace Gap::Core {

void igInstallFields(igMetaObject* meta, const igFieldTable& rows) {
  for (const igFieldRow& row : rows) {
    if (!row.inherited) continue;
    if (igMetaField* copy = igOwnCopyOfField(meta, row.name)) row.apply(copy, row);
  }

  std::vector<igMetaFieldCreator> creators;
  std::vector<const char*> names;
  std::vector<int> offsets;
  std::vector<const igFieldRow*> own;
  for (const igFieldRow& row : rows) {
    if (row.inherited) continue;
    creators.push_back(row.create);
    names.push_back(row.name);
    offsets.push_back(row.offset());
    own.push_back(&row);
  }
  if (own.empty()) return;

  const int first = meta->getMetaFieldCount();
  meta->instantiateAndAppendMetaFields(creators.data(), static_cast<int>(creators.size()));
  // With 5 fields present and two own rows, `first` is 5 and the rows configure descriptors 5 and
  // 6; setupMetaFields follows once all settings are in.
  for (size_t k = 0; k < own.size(); ++k) own[k]->apply(meta->getMetaField(first + static_cast<int>(k)), *own[k]);
  meta->setupMetaFields(names.data(), nullptr, offsets.data(), first);
}

void igAppendFieldDependencies(igCallbackList* list, const igFieldTable& rows) {
  std::vector<igClassFunction> appended;
  for (const igFieldRow& row : rows) {
    if (!row.registerTarget) continue;
    bool seen = false;
    // A second row with the same target adds nothing, so the first row fixes the position.
    for (igClassFunction done : appended) seen = seen || done == row.registerTarget;
    if (seen) continue;
    appended.push_back(row.registerTarget);
    list->append(row.registerTarget);
  }
}

}  // namespace Gap::Core
