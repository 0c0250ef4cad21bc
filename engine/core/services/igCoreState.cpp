/*
 * Creates the single core state record and stores its option texts. createInstance publishes the
 * record through `_instance` only once its defaults are in place, so getInstance answers either
 * null or a filled-in record. The text setters all go through copyOptionText, which relies on each
 * buffer being kOptionTextSize bytes long.
 */
#include "engine/core/services/igCoreState.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Gap::Core {

igCoreState* igCoreState::_instance = nullptr;
int64_t igCoreState::_classesRegistered = 0;
int64_t igCoreState::_metaFieldsAdded = 0;
int64_t igCoreState::_objectsAlive = 0;

igCoreState* igCoreState::createInstance() {
  if (_instance) return _instance;
  // The pools do not exist yet, so the record comes from the C library.
  void* memory = std::malloc(sizeof(igCoreState));
  if (!memory) return nullptr;
  // The empty parentheses matter: they zero the raw malloc memory, so the pointers, flags and
  // texts not assigned below start as null, false and empty.
  auto* state = new (memory) igCoreState();
  state->_eventTrackerInitialCapacity = 524288;
  state->_eventTrackerEventTypeFilter = -1;
  state->_eventTrackerMarkerTypeFilter = -1;
  state->_eventTrackerNotificationTypeFilter = -1;
  state->_eventTrackerNotificationCodeFilter = -1;
  _instance = state;
  return state;
}

namespace {

void copyOptionText(char* buffer, const char* text) {
  if (!text) {
    buffer[0] = '\0';
    return;
  }
  std::strncpy(buffer, text, igCoreState::kOptionTextSize - 1);
  // strncpy writes no terminator when the text fills its limit, so a text of 200 characters keeps
  // 127 and ends here.
  buffer[igCoreState::kOptionTextSize - 1] = '\0';
}

}  // namespace

void igCoreState::setMemoryEventFormat(const char* text) { copyOptionText(_memoryEventFormat, text); }
void igCoreState::setMarkerEventFormat(const char* text) { copyOptionText(_markerEventFormat, text); }
void igCoreState::setNotificationEventFormat(const char* text) { copyOptionText(_notificationEventFormat, text); }
void igCoreState::setEventTrackerFileName(const char* text) { copyOptionText(_eventTrackerFileName, text); }
void igCoreState::setSystemPoolEventTrackerFileName(const char* text) {
  copyOptionText(_systemPoolEventTrackerFileName, text);
}
void igCoreState::setSymbolsFileName(const char* text) { copyOptionText(_symbolsFileName, text); }

}  // namespace Gap::Core
