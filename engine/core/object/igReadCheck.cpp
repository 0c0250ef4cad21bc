/*
 * Keeps a process-wide table of check functions keyed by class, and runs those that apply to an
 * object along its chain of parents. A separate helper tests the element types of a list.
 */
#include "engine/core/object/igReadCheck.h"

#include <utility>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

// Built on first use, so a check can be installed during static initialization too.
std::vector<std::pair<igMetaObject**, igReadCheck>>& readChecks() {
  static std::vector<std::pair<igMetaObject**, igReadCheck>> checks;
  return checks;
}

}  // namespace

void igSetReadCheck(igMetaObject** variable, igReadCheck check) {
  // The key is the variable's address, which is not read here, so the meta object may still be
  // null at this point.
  for (auto& entry : readChecks()) {
    if (entry.first == variable) {
      entry.second = check;
      return;
    }
  }
  readChecks().emplace_back(variable, check);
}

bool igPassesReadChecks(igObject* object) {
  const auto& checks = readChecks();
  if (checks.empty() || !object) return true;
  // The walk starts at the object's own class and stops at the first failing check.
  for (igMetaObject* meta = object->getMeta(); meta; meta = meta->_parent)
    for (const auto& entry : checks)
      if (*entry.first == meta && !entry.second(object)) return false;
  return true;
}

// Null elements pass, and a null `element` or `elements` or a count of 0 skips the loop and
// answers true.
bool igElementsAreOf(igObject* list, igObject* const* elements, int count, igMetaObject* element) {
  for (int i = 0; element && elements && i < count; ++i) {
    igObject* entry = elements[i];
    if (!entry || entry->isOfType(element)) continue;
    igReportError("%s: element %d is a %s where a %s belongs", list->getMeta()->getName(), i,
                  entry->getMeta()->getName(), element->getName());
    return false;
  }
  return true;
}

}  // namespace Gap::Core
