/*
 * Fills event records and packs their custom values. Both make functions start from a cleared
 * record, so a field they do not set reads as zero. A custom value is spread over two places, its
 * word in `customValues` and its 2-bit kind in `customKinds`; the setters write both, while the
 * value getters read the word alone.
 */
#include "engine/core/services/igTrackerEvent.h"

#include <cstring>

namespace Gap::Core {

// Zero also stands for kCustomNone, so clearing leaves no custom value in use.
void igTrackerEvent::clear() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void igTrackerEvent::makeMemoryEvent(igTrackerEvent* event, int type, unsigned int address, unsigned int size,
                                     unsigned int alignment, const char* group, const char* className,
                                     const char* memberName, const char* annotation, const char* sourceFile,
                                     unsigned int sourceLine, const char* poolName) {
  event->clear();
  event->type = type;
  event->address = address;
  event->size = size;
  event->alignment = alignment;
  event->group = group;
  event->className = className;
  event->memberName = memberName;
  event->annotation = annotation;
  event->sourceFile = sourceFile;
  event->sourceLine = sourceLine;
  event->poolName = poolName;
}

void igTrackerEvent::makeMarkerEvent(igTrackerEvent* event, int markerType, int markerValue, const char* markerLabel,
                                     const char* group, const char* className, const char* memberName,
                                     const char* annotation, const char* sourceFile, unsigned int sourceLine) {
  // A marker has no address, size, alignment or pool.
  makeMemoryEvent(event, kMarker, 0, 0, 0, group, className, memberName, annotation, sourceFile, sourceLine, nullptr);
  // Set only after makeMemoryEvent, which clears the whole record and would wipe them.
  event->markerType = markerType;
  event->markerValue = markerValue;
  event->markerLabel = markerLabel;
}

namespace {

bool isCustomIndex(int i) { return i >= 0 && i < igTrackerEvent::kCustomValueCount; }

// Replaces the two bits of value i and keeps the others: for i = 2 and kind 3 the shift is 4, so
// bits 4 and 5 are cleared, then set to 3.
void setKind(unsigned int& kinds, int i, int kind) {
  kinds = (kinds & ~(3u << (2 * i))) | (static_cast<unsigned int>(kind) << (2 * i));
}

}  // namespace

void igTrackerEvent::setCustomInt(int i, int value) {
  if (!isCustomIndex(i)) return;
  setKind(customKinds, i, kCustomInt);
  customValues[i] = static_cast<uint32_t>(value);
}

void igTrackerEvent::setCustomUnsigned(int i, unsigned int value) {
  if (!isCustomIndex(i)) return;
  setKind(customKinds, i, kCustomUnsigned);
  customValues[i] = value;
}

void igTrackerEvent::setCustomString(int i, const char* value) {
  if (!isCustomIndex(i)) return;
  setKind(customKinds, i, kCustomString);
  // Only the pointer is stored, so the text must outlive the event's use of it. It fits the 32-bit
  // word because the record's size check requires 4-byte pointers.
  customValues[i] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
}

int igTrackerEvent::getCustomKind(int i) const {
  return isCustomIndex(i) ? static_cast<int>((customKinds >> (2 * i)) & 3u) : kCustomNone;
}

// The kind is not consulted: an unsigned value or a text comes back as its raw word, and -1 may
// also be a stored value.
int igTrackerEvent::getCustomInt(int i) const { return isCustomIndex(i) ? static_cast<int>(customValues[i]) : -1; }

unsigned int igTrackerEvent::getCustomUnsigned(int i) const { return isCustomIndex(i) ? customValues[i] : ~0u; }

const char* igTrackerEvent::getCustomString(int i) const {
  return isCustomIndex(i) ? reinterpret_cast<const char*>(static_cast<uintptr_t>(customValues[i])) : nullptr;
}

// Counting stops at the first gap: with values 0 and 2 set and 1 unset, the answer is 1.
int igTrackerEvent::getCustomCount() const {
  int count = 0;
  while (count < kCustomValueCount && getCustomKind(count) != kCustomNone) ++count;
  return count;
}

// Each index is checked by itself, so i = 14 gives values 14 and 15, then ~0u.
void igTrackerEvent::getCustomTriple(int i, unsigned int out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = getCustomUnsigned(i + k);
}

// With i = 14 the third number is dropped and the first two are stored.
void igTrackerEvent::setCustomTriple(int i, const unsigned int in[3]) {
  for (int k = 0; k < 3; ++k) setCustomUnsigned(i + k, in[k]);
}

}  // namespace Gap::Core
