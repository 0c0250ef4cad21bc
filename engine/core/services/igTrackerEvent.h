// One event as the event tracker records and reads it: a plain record of
// 32-bit fields (texts are pointers it does not own). Recording reads the
// fields of its type; reading fills them, with texts pointing into the
// tracker's string tables (valid while the tracker is unchanged).
#pragma once

#include <cstdint>

namespace Gap::Core {

struct igTrackerEvent {
  enum EventType : int {
    kEventTypeAny = 0,
    kMemoryAllocation = 1,
    kMemoryDetach = 2,
    kMemoryDeallocation = 3,
    kMemoryRead = 4,
    kMemoryWrite = 5,
    kObjectAllocation = 6,
    kObjectDetach = 7,
    kObjectDeallocation = 8,
    kObjectRead = 9,
    kObjectWrite = 10,
    kMemberRead = 11,
    kMemberWrite = 12,
    kMarker = 13,
    kNotification = 14,
    kCustom = 15,  // 15 to 31
  };
  enum MarkerType : int {
    kMarkerTypeAny = 0,
    kSceneStart = 1,
    kSceneEnd = 2,
    kInputStart = 3,
    kInputEnd = 4,
    kUpdateStart = 5,
    kUpdateEnd = 6,
    kTraverseStart = 7,
    kTraverseEnd = 8,
    kDrawStart = 9,
    kDrawEnd = 10,
    kFunctionStart = 11,
    kFunctionEnd = 12,
    kSectionStart = 13,
    kSectionEnd = 14,
    kRuntimeProfiler = 15,
    kMarkerTypeUser = 16,  // 16 to 31
  };
  enum NotificationType : int {
    kInformational = 1,
    kWarning = 2,
    kError = 3,
    kNotificationTypeUser = 4,  // 4 to 15
  };
  enum NotificationCode : int {
    kNotificationCodeAny = 0,
    kNotificationReserved = 1,   // 1 to 31
    kNotificationCodeUser = 32,  // 32 to 63
  };
  // Kinds of custom values, 2 bits each in `customKinds`.
  enum CustomKind : int { kCustomNone = 0, kCustomInt = 1, kCustomUnsigned = 2, kCustomString = 3 };
  static constexpr int kCustomValueCount = 16;

  igTrackerEvent() { clear(); }

  // Every field zero.
  void clear();

  static void makeMemoryEvent(igTrackerEvent* event, int type, unsigned int address, unsigned int size,
                              unsigned int alignment, const char* group, const char* className, const char* memberName,
                              const char* annotation, const char* sourceFile, unsigned int sourceLine,
                              const char* poolName);
  // A marker (type 13).
  static void makeMarkerEvent(igTrackerEvent* event, int markerType, int markerValue, const char* markerLabel,
                              const char* group, const char* className, const char* memberName, const char* annotation,
                              const char* sourceFile, unsigned int sourceLine);

  // Custom values 0 to 15; setters ignore other indexes, getters answer 0
  // (kind), -1 (numbers) or null (text) for them.
  void setCustomInt(int i, int value);
  void setCustomUnsigned(int i, unsigned int value);
  void setCustomString(int i, const char* value);
  int getCustomKind(int i) const;
  int getCustomInt(int i) const;
  unsigned int getCustomUnsigned(int i) const;
  const char* getCustomString(int i) const;
  // The index of the first value of kind 0: the values in use (16 for all).
  int getCustomCount() const;
  // Values i, i+1 and i+2 as unsigned values.
  void getCustomTriple(int i, unsigned int out[3]) const;
  void setCustomTriple(int i, const unsigned int in[3]);

  int type;
  int index;
  unsigned int address;
  unsigned int size;
  unsigned int alignment;
  int markerType;
  int markerValue;
  const char* markerLabel;
  int notificationType;
  int notificationCode;
  const char* notificationText;
  const char* group;
  const char* className;
  const char* memberName;
  const char* annotation;
  const char* tag;
  const char* poolName;
  const char* sourceFile;
  unsigned int sourceLine;
  const unsigned int* callStack;
  unsigned int customKinds;
  // An int, an unsigned or a text pointer each.
  uint32_t customValues[kCustomValueCount];
};

static_assert(sizeof(igTrackerEvent) == 21 * 4 + 16 * 4, "21 words and 16 custom values");

}  // namespace Gap::Core
