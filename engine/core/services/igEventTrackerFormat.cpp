// The event text format: one line of text for an event, from a format of
// one-character commands (see runFormat).
#include <cstring>

#include "engine/core/services/igBoundedText.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igPrintfFormat.h"

namespace Gap::Core {

namespace {

constexpr const char* kMemoryEventFormat = "ka(s)[i]: p(l)r', %s'";
constexpr const char* kMarkerEventFormat = "k[i] u v w j ";
constexpr const char* kNotificationEventFormat = "p(l)[i]: x: y - zc^s+o'0x%x' : f(l)^'\n    %s'";
constexpr const char* kOtherEventFormat = "k[i] t d";

constexpr int kPieceSize = 256;
constexpr int kModifierSize = 127;
constexpr int kLocationSize = 256;

const char kTypeCharacters[] = "c+*-<>otdrwrwmn";

const char* nonEmpty(const char* text) { return text && *text ? text : nullptr; }

const char* fileBaseName(const char* path) {
  const char* base = path;
  for (const char* c = path; *c; ++c)
    if (*c == '/' || *c == '\\') base = c + 1;
  return base;
}

// Frames a deallocation's stack passes through on the way out of the
// engine's release calls.
bool isReleaseFrame(const char* symbol) {
  return std::strstr(symbol, "igObject::internalRelease") || std::strstr(symbol, "igObject::release") ||
         std::strstr(symbol, "::~igSmartPointer<");
}

}  // namespace

const char* igEventTracker::chooseFormat(const igTrackerEvent& event) {
  if (const char* own = nonEmpty(getEventFormat(event.type))) return own;
  const igCoreState* state = igCoreState::getInstance();
  if (event.type >= igTrackerEvent::kMemoryAllocation && event.type <= igTrackerEvent::kMemberWrite) {
    if (const char* text = nonEmpty(_defaultMemoryEventFormat.getString())) return text;
    return state && state->_memoryEventFormat[0] ? state->_memoryEventFormat : kMemoryEventFormat;
  }
  if (event.type == igTrackerEvent::kMarker)
    return state && state->_markerEventFormat[0] ? state->_markerEventFormat : kMarkerEventFormat;
  if (event.type == igTrackerEvent::kNotification)
    return state && state->_notificationEventFormat[0] ? state->_notificationEventFormat : kNotificationEventFormat;
  return kOtherEventFormat;
}

char* igEventTracker::formatEvent(const igTrackerEvent* event, char* out, int size) {
  if (out && size > 0) out[0] = '\0';
  if (!event) return out;
  igTrackerEvent copy = *event;
  const char* format = chooseFormat(copy);
  char file[igCallStackTracer::kSymbolSize];
  if (copy.type == igTrackerEvent::kObjectDeallocation && !nonEmpty(copy.sourceFile) && copy.callStack) {
    char symbol[igCallStackTracer::kSymbolSize];
    int offset = 0;
    int line = 0;
    for (const unsigned int* frame = copy.callStack; *frame; ++frame) {
      lookupSymbol(*frame, symbol, sizeof symbol, &offset, file, sizeof file, &line);
      if (isReleaseFrame(symbol)) continue;
      copy.sourceFile = file;
      copy.sourceLine = static_cast<unsigned int>(line);
      copy.callStack = frame;
      break;
    }
  }
  runFormat(format, copy, out, size);
  return out;
}

// The event format language. Each step: a command character, an optional
// decimal number N, then any number of modifiers: a printf format between
// single quotes and a location format between carets (each at most 127
// characters). A command with an empty text field prints nothing. Commands:
// a address, c call stack (a line per frame), d custom values (N: only
// value N), e alignment, f base name of the source file, g group, i index,
// j tag, k type character, l line, m member, n annotation, o class,
// p source file, q pool, r call stack on one line, s size, t type name,
// u marker type name, v marker value, w marker label, x notification type
// name, y notification code name, z notification text; a backslash escape,
// "literal text", or any other character for itself. Printf formats that do
// not fit their value are not used (the default is).
void igEventTracker::runFormat(const char* format, const igTrackerEvent& event, char* out, int size) {
  igBoundedOutput output(out, size);
  char piece[kPieceSize];
  char printfText[kModifierSize + 1];
  char locationText[kModifierSize + 1];
  char location[kLocationSize];
  const int customCount = event.getCustomCount();
  auto text = [&](const char* value, const char* defaultFormat, const char* printf) {
    if (!nonEmpty(value)) return;
    igFormatText(piece, kPieceSize, printf, defaultFormat, value);
    output.append(piece);
  };
  auto integer = [&](int value, const char* defaultFormat, const char* printf) {
    igFormatInt(piece, kPieceSize, printf, defaultFormat, value);
    output.append(piece);
  };
  auto unsignedValue = [&](unsigned int value, const char* defaultFormat, const char* printf) {
    igFormatUnsigned(piece, kPieceSize, printf, defaultFormat, value);
    output.append(piece);
  };
  auto customValue = [&](int i, const char* printf) {
    switch (event.getCustomKind(i)) {
      case igTrackerEvent::kCustomInt:
        integer(event.getCustomInt(i), "%d", printf);
        break;
      case igTrackerEvent::kCustomUnsigned:
        unsignedValue(event.getCustomUnsigned(i), "%u", printf);
        break;
      case igTrackerEvent::kCustomString: {
        const char* value = event.getCustomString(i);
        igFormatText(piece, kPieceSize, printf, "%s", value ? value : "");
        output.append(piece);
        break;
      }
      default:
        break;
    }
  };
  // The frames of the call stack, each through the location format; ends
  // after the frame of "main".
  auto stack = [&](const char* locationFormat, const char* printf, bool oneLine) {
    if (!event.callStack) return;
    for (const unsigned int* frame = event.callStack; *frame; ++frame) {
      formatLocation(*frame, locationFormat, location, kLocationSize);
      if (oneLine && !printf && frame != event.callStack) output.appendChar(' ');
      text(location, oneLine ? "%s" : "\n%s", printf);
      if (std::strncmp(location, "main", 4) == 0 || std::strstr(location, " main")) break;
    }
  };
  auto name = [&](const char* value, const char* printf) { text(value ? value : "(Unknown)", "%s", printf); };

  for (const char* c = format ? format : ""; *c;) {
    const char command = *c++;
    const igFormatLiteral literal = igAppendFormatLiteral(command, c, output, piece, kPieceSize - 1);
    if (literal == igFormatLiteral::kFormatEnd) break;
    if (literal == igFormatLiteral::kAppended) continue;
    int number = -1;
    if (*c >= '0' && *c <= '9') {
      number = 0;
      for (; *c >= '0' && *c <= '9'; ++c)
        if (number < 1000) number = number * 10 + (*c - '0');
    }
    const char* printf = nullptr;
    const char* locationFormat = nullptr;
    for (;;) {
      if (*c == '\'') {
        ++c;
        igReadFormatText(c, '\'', printfText, kModifierSize);
        printf = printfText;
      } else if (*c == '^') {
        ++c;
        igReadFormatText(c, '^', locationText, kModifierSize);
        locationFormat = locationText;
      } else {
        break;
      }
    }
    switch (command) {
      case 'a':
        unsignedValue(event.address, "0x%08x", printf);
        break;
      case 'c':
        stack(locationFormat, printf, false);
        break;
      case 'd':
        if (number >= 0) {
          customValue(number, printf);
        } else {
          for (int i = 0; i < customCount; ++i) {
            if (i > 0) output.appendChar(' ');
            customValue(i, printf);
          }
        }
        break;
      case 'e':
        unsignedValue(event.alignment, "%d", printf);
        break;
      case 'f':
        if (nonEmpty(event.sourceFile)) text(fileBaseName(event.sourceFile), "%s", printf);
        break;
      case 'g':
        text(event.group, "%s", printf);
        break;
      case 'i':
        integer(event.index, "%d", printf);
        break;
      case 'j':
        if (nonEmpty(event.tag))
          text(event.tag, "%s", printf);
        else if (customCount == 3)
          integer(static_cast<int>(event.customValues[2]), "%d", printf);
        break;
      case 'k': {
        const int type = event.type;
        const char character = type >= 0 && type < 15 ? kTypeCharacters[type] : 'c';
        integer(static_cast<unsigned char>(character), "%c", printf);
        break;
      }
      case 'l':
        unsignedValue(event.sourceLine, "%d", printf);
        break;
      case 'm':
        text(event.memberName, "%s", printf);
        break;
      case 'n':
        text(event.annotation, "%s", printf);
        break;
      case 'o':
        text(event.className, "%s", printf);
        break;
      case 'p':
        text(event.sourceFile, "%s", printf);
        break;
      case 'q':
        text(event.poolName, "%s", printf);
        break;
      case 'r':
        stack(locationFormat, printf, true);
        break;
      case 's':
        unsignedValue(event.size, "0x%06x", printf);
        break;
      case 't':
        name(getEventTypeName(event.type), printf);
        break;
      case 'u':
        if (event.markerType != 0) name(getMarkerTypeName(event.markerType), printf);
        break;
      case 'v':
        if (event.markerValue != 0)
          integer(event.markerValue, "%d", printf);
        else if (customCount == 3)
          integer(static_cast<int>(event.customValues[1]), "%d", printf);
        break;
      case 'w':
        if (nonEmpty(event.markerLabel))
          text(event.markerLabel, "%s", printf);
        else if (customCount == 3)
          unsignedValue(event.customValues[0], "%u", printf);
        break;
      case 'x':
        if (event.notificationType != 0) name(getNotificationTypeName(event.notificationType), printf);
        break;
      case 'y':
        if (event.notificationCode != 0) {
          if (const char* codeName = getNotificationCodeName(event.notificationCode))
            text(codeName, "%s", printf);
          else
            integer(event.notificationCode, "%d", printf);
        }
        break;
      case 'z':
        text(event.notificationText, "%s", printf);
        break;
      default:
        integer(static_cast<unsigned char>(command), "%c", printf);
        break;
    }
  }
  output.appendChar('\n');
  if (out && size >= 2) {
    out[size - 2] = '\n';
    out[size - 1] = '\0';
  }
}

}  // namespace Gap::Core
