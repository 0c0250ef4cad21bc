// The registry's text format and its loading.
//
// A logical line is read with continuations joined (a backslash just before
// the line end), comments dropped (from ';' or "//" to the end of the logical
// line; a comment ending in a backslash swallows the next line too), the
// blanks at its start and the bytes below 33 at its end removed. Shift JIS
// text passes through: a lead byte (0x81-0x9F, 0xE0-0xEF) and the byte after
// it are one character, so its second byte never starts a comment, continues
// a line or is trimmed. A line end is never a second byte: a lead byte just
// before one is dropped.
//
// The lines of the text:
//   [name]                 opens a section; the name is made of letters,
//                          digits and _ . / \ - and ends at any other byte,
//                          whatever follows it
//   key = value            sets a key (the name characters and ':') in the
//                          current section; keys before the first section
//                          are dropped
//   #include "file"        merges the values of another file in at this
//   #include <file>        place; other '#' lines are comments
// Anything else is ignored. A zero byte ends the text.
#include <cctype>
#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igFolder.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

constexpr int kMaxLineLength = igRegistry::kLineBufferSize - 1;
constexpr const char* kDefaultFileName = "corvane.ini";

// Include directives being processed, over all registries (loading runs on
// one thread at a time).
int includeDepth = 0;
// Include directives taken since the outermost text began, and whether a
// refused directive was reported (once per outermost text: a file that
// includes itself meets the limits at every turn).
int includesThisText = 0;
bool depthReported = false;
bool countReported = false;

bool isLeadByte(int c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' || c == '\\' || c == '-';
}

bool isKeyChar(char c) { return isNameChar(c) || c == ':'; }

template <class C>
C* skipSpace(C* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  return text;
}

const char* nameOf(const igFile& file) {
  const char* name = file.getFileName();
  return name ? name : "(registry text)";
}

}  // namespace

// --- Loading ------------------------------------------------------------------------------

bool igRegistry::openForLoad(const char* name, const char* directory) {
  igFile* file = _registryFile;
  if (!file) return false;
  if (!name || !*name) name = kDefaultFileName;
  // A pooled copy: the name may be the text of the file's own name, which
  // each try replaces.
  igStringRef pooledName;
  pooledName.adopt(igInternShared(name));
  if (pooledName.getString()) name = pooledName.getString();
  if (file->openNamed(name, "r")) return true;
  igSmartPointer<igFolder> folder;
  folder.adopt(igFolder::instantiateFromPool(getMemoryPool()));
  if (!folder) return false;
  // The file named in the folder, tried once.
  auto openIn = [&](const char* folderName) {
    folder->setFolderName(folderName);
    igStringObj* made = nullptr;
    folder->makePath(name, made);
    igSmartPointer<igStringObj> path;
    path.adopt(made);
    return path && file->openNamed(path->getText(), "r");
  };
  const igCoreState* state = igCoreState::getInstance();
  const char* first = directory && *directory ? directory : (state ? state->getPrimarySearchDirectory() : nullptr);
  if (first && *first && openIn(first)) return true;
  // The secondary directory is tried even when empty: "/" and the name.
  const char* second = state ? state->getSecondarySearchDirectory() : nullptr;
  if (openIn(second ? second : "")) return true;
  igSmartPointer<igStringObj> parent;
  parent.adopt(igStringObj::instantiateFromPool(getMemoryPool()));
  if (!parent) return false;
  parent->set("../");
  parent->insert(name, parent->getLength(), static_cast<unsigned int>(std::strlen(name)));
  return file->openNamed(parent->getText(), "r") != nullptr;
}

bool igRegistry::load(const char* name, const char* directory) {
  if (!openForLoad(name, directory)) return false;
  clear();
  parse(*_registryFile, true);
  _registryFile->closeFile();
  return true;
}

// --- Lines --------------------------------------------------------------------------------

namespace {

// One logical line (igRegistry::readLine). A zero byte ends the text as the
// end of the file does: `ended` is set, and later calls read nothing more.
bool readLogicalLine(igFile& file, char* buffer, int& counter, bool& ended) {
  int length = 0;
  // Trimming stops here: the end of the last double-byte character.
  int kept = 0;
  int previous = 0;
  // Whether `previous` is the last byte stored (a backslash or slash that a
  // continuation or comment takes back out).
  bool previousStored = false;
  bool atStart = true;
  bool comment = false;
  bool stored = false;
  bool newline = false;
  bool cut = false;
  // A line end met where a second byte was expected, read again as itself.
  int pending = -1;
  while (!ended) {
    int c = pending >= 0 ? pending : file.getc();
    pending = -1;
    if (c == -1 || c == 0) {
      ended = true;
      break;
    }
    c &= 0xFF;
    if (c == '\r') continue;
    if (c == '\n') {
      if (previous != '\\') {
        newline = true;
        break;
      }
      ++counter;
      if (previousStored) --length;
      previous = c;
      previousStored = false;
      atStart = true;
      continue;
    }
    if (atStart && (c == ' ' || c == '\t')) {
      previous = c;
      previousStored = false;
      continue;
    }
    atStart = false;
    if (isLeadByte(c)) {
      int trail = file.getc();
      // A character cut by the end of the file is dropped.
      if (trail == -1 || trail == 0) {
        ended = true;
        break;
      }
      trail &= 0xFF;
      // A line end is never a second byte: the character is cut (its lead
      // byte dropped) and the line ends as it would without it.
      if (trail == '\r' || trail == '\n') {
        pending = trail;
        previous = 0;
        previousStored = false;
        continue;
      }
      if (!comment) {
        if (length + 2 <= kMaxLineLength) {
          buffer[length++] = static_cast<char>(c);
          buffer[length++] = static_cast<char>(trail);
          kept = length;
          stored = true;
        } else {
          cut = true;
        }
      }
      previous = 0;
      previousStored = false;
      continue;
    }
    if (!comment && (c == ';' || (c == '/' && previous == '/'))) {
      comment = true;
      if (c == '/' && previousStored) --length;
    } else if (!comment) {
      if (length < kMaxLineLength) {
        buffer[length++] = static_cast<char>(c);
        stored = true;
        previousStored = true;
        previous = c;
        continue;
      }
      cut = true;
    }
    previous = c;
    previousStored = false;
  }
  while (length > kept && static_cast<unsigned char>(buffer[length - 1]) < 33) --length;
  buffer[length] = '\0';
  if (cut)
    igReportError("%s(%d): a registry line is longer than %d characters; the rest of it is ignored", nameOf(file),
                  counter + 1, kMaxLineLength);
  if (!stored && !newline) return false;
  ++counter;
  return true;
}

}  // namespace

bool igRegistry::readLine(igFile& file, char* buffer, int& counter) {
  bool ended = false;
  return readLogicalLine(file, buffer, counter, ended);
}

// --- Parsing ------------------------------------------------------------------------------

void igRegistry::parse(igFile& file, bool overwrite) {
  if (includeDepth == 0) {
    includesThisText = 0;
    depthReported = false;
    countReported = false;
  }
  // From the pool rather than the stack: includes nest a parse per level.
  auto* line = static_cast<char*>(poolMalloc(kLineBufferSize));
  if (!line) return;
  int counter = 0;
  int section = kNoSection;
  bool ended = false;
  while (readLogicalLine(file, line, counter, ended)) {
    char* start = skipSpace(line);
    if (!*start) continue;
    if (*start == '#') {
      include(file, line, counter, overwrite);
      continue;
    }
    if (*start == '[') {
      char* name = skipSpace(start + 1);
      char* end = name;
      while (isNameChar(*end)) ++end;
      if (end > name) {
        *end = '\0';
        section = getSectionHandle(name, true);
      }
      continue;
    }
    char* keyEnd = start;
    while (isKeyChar(*keyEnd)) ++keyEnd;
    if (keyEnd == start) continue;
    char* equals = skipSpace(keyEnd);
    if (*equals != '=') continue;
    char* value = skipSpace(equals + 1);
    value[std::strcspn(value, "\r\n")] = '\0';
    *keyEnd = '\0';
    if (section == kNoSection) continue;
    if (!overwrite && findExisting(section, start)) continue;
    setStringValue(section, start, value);
  }
  poolFree(line);
  const igCoreState* state = igCoreState::getInstance();
  if (igRegistry* core = state ? state->_registry : nullptr)
    core->getBoolValue(2, "showRegistryQueries", _showQueries, _showQueries, false);
}

void igRegistry::include(igFile& file, const char* line, int lineNumber, bool overwrite) {
  const char* p = skipSpace(line);
  if (*p != '#') return;
  p = skipSpace(p + 1);
  if (std::strncmp(p, "include", 7) != 0) return;
  p = skipSpace(p + 7);
  const char opening = *p;
  if (!opening) return;
  const char* name = skipSpace(p + 1);
  const char* nameEnd = name + std::strcspn(name, "<>\"\r\n");
  if (nameEnd == name) return;
  const char closing = *skipSpace(nameEnd);
  if (!(opening == '"' && closing == '"') && !(opening == '<' && closing == '>')) return;

  igSmartPointer<igStringObj> fileName;
  fileName.adopt(igStringObj::instantiateFromPool(getMemoryPool()));
  if (!fileName) return;
  fileName->setText(name, static_cast<unsigned int>(nameEnd - name));
  if (includeDepth >= kMaxIncludeDepth) {
    if (depthReported) return;
    depthReported = true;
    igReportError("%s(%d): \"%s\" is not included: included files nest at most %d levels deep", nameOf(file),
                  lineNumber, fileName->getText(), kMaxIncludeDepth);
    return;
  }
  if (includesThisText >= kMaxIncludesPerText) {
    if (countReported) return;
    countReported = true;
    igReportError("%s(%d): \"%s\" is not included: a registry text may include at most %d files", nameOf(file),
                  lineNumber, fileName->getText(), kMaxIncludesPerText);
    return;
  }
  ++includeDepth;
  ++includesThisText;
  igSmartPointer<igRegistry> included;
  included.adopt(igRegistry::instantiateFromPool(getMemoryPool()));
  igSmartPointer<igStringObj> directory;
  directory.adopt(igStringObj::instantiateFromPool(getMemoryPool()));
  if (included && directory) {
    directory->set(file.getFileName());
    directory->removeFileName();
    bool loaded = !directory->isEmpty() && included->load(fileName->getText(), directory->getText());
    if (!loaded) loaded = included->load(fileName->getText(), "");
    if (loaded) merge(included, overwrite);
  }
  --includeDepth;
}

}  // namespace Gap::Core
