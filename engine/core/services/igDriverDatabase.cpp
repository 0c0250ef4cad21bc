/*
 * Turns a rule text into registry settings that fit the current machine. load or loadFromText puts
 * the text into `_rawDatabase`; apply parses it into a tree of conditions and settings blocks,
 * evaluates the tree against the current properties and merges the collected assignments into the
 * caller's registry. The properties therefore have to be filled before apply, and since apply
 * empties the raw text, another run needs another load. Parsing moves one shared cursor,
 * `_dbIndex`, forward only, so a construct that fails to read ends the parse instead of being
 * tried another way.
 */
#include "engine/core/services/igDriverDatabase.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igFolder.h"
#include "engine/core/object/igContext.h"
#include "engine/core/object/igContextList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igStringRefListList.h"
#include "engine/core/services/Assignment.h"
#include "engine/core/services/AssignmentList.h"
#include "engine/core/services/PropertyToken.h"
#include "engine/core/services/SettingsToken.h"
#include "engine/core/services/TokenList.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// The enumerators, one row per property type and the count last; the
// properties' names are also the rule text's keywords.
std::span<const igMetaEnumRow> propertyTypeRows() {
  using enum igDriverDatabase::DRIVER_PROPERTY_TYPE;
  // Static, because the returned span only points at the rows and has to stay valid after the
  // call.
  static constexpr igMetaEnumRow rows[] = {
      IG_ENUMERATOR(OS),
      IG_ENUMERATOR(PLATFORM),
      IG_ENUMERATOR(PLATFORM_VERSION),
      IG_ENUMERATOR(VENDOR),
      IG_ENUMERATOR(CHIPSET),
      IG_ENUMERATOR(DRIVER),
      IG_ENUMERATOR(CPU_VENDOR),
      IG_ENUMERATOR(CPU_TYPE),
      IG_ENUMERATOR(GFX_CAPABILITY),
      IG_ENUMERATOR(USER_STRING),
      IG_ENUMERATOR(USER_INT),
      IG_ENUMERATOR(USER_FLOAT),
      IG_ENUMERATOR(USER_BOOL),
      IG_ENUMERATOR(NUM_PROPERTY_TYPES),
  };
  return rows;
}

// How the values of a property compare.
enum class Kind { kText, kInt, kFloat, kBool };

// Types not listed compare as text, version numbers included: a PLATFORM_VERSION of "1.0" does not
// equal "1.00", while a USER_FLOAT of 1.0 would.
Kind kindOf(int type) {
  switch (type) {
    case igDriverDatabase::GFX_CAPABILITY:
    case igDriverDatabase::USER_INT:
      return Kind::kInt;
    case igDriverDatabase::USER_FLOAT:
      return Kind::kFloat;
    case igDriverDatabase::USER_BOOL:
      return Kind::kBool;
    default:
      return Kind::kText;
  }
}

// Conditions nest at most this deep: parsing, evaluating and releasing the
// rule tree recurse once per level, and a text must not exhaust the stack.
constexpr int kMaxNestingDepth = 64;

// --- Reading ---------------------------------------------------------------------------------

// A zero-terminated text read as a file: its zero ends it.
class TextSource {
 public:
  explicit TextSource(const char* text) : _next(text) {}
  // The cast keeps bytes of 128 and above positive, so none of them can be mistaken for the -1
  // that marks the end. At the end the pointer stays put, and further calls keep answering -1.
  int get() { return *_next ? static_cast<unsigned char>(*_next++) : -1; }

 private:
  const char* _next;
};

// A file read to its end in blocks (every byte value is data; a zero byte
// only ends a line).
class FileSource {
 public:
  explicit FileSource(igFile* file) : _file(file) {}
  // Refills the block once its bytes are used up. A read that gives nothing or fails sets
  // `_ended`, so the file is not read again, and puts `_count` back to zero so that it still
  // equals `_next` on later calls.
  int get() {
    if (_next == _count) {
      if (_ended) return -1;
      _count = _file->read(_block, 1, sizeof _block);
      _next = 0;
      if (_count <= 0) {
        _count = 0;
        _ended = true;
        return -1;
      }
    }
    return static_cast<unsigned char>(_block[_next++]);
  }

 private:
  igFile* _file;
  char _block[512];
  int _count = 0;
  int _next = 0;
  bool _ended = false;
};

// The rule text while it is read: grown in the database's pool and handed
// to `_rawDatabase` at once, so reading stays linear in the text's size.
class TextBuffer {
 public:
  explicit TextBuffer(igObject* owner) : _owner(owner) {}
  ~TextBuffer() {
    if (_text) _owner->poolFree(_text);
  }
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // False (nothing appended) when the pool gives no larger block.
  bool append(const char* text, unsigned int n) {
    if (n == 0) return true;
    // The length never exceeds the capacity, so this subtraction cannot wrap, whereas adding n to
    // the length could. Capacity starts at 256 and doubles until the text fits: a first append of
    // 300 bytes takes 512.
    if (n > _capacity - _length) {
      unsigned int capacity = _capacity ? _capacity : 256;
      while (n > capacity - _length) {
        // Doubling 0x80000000 would wrap to zero in 32 bits, so growth is refused there.
        if (capacity > 0x40000000u) return false;
        capacity *= 2;
      }
      // The result goes to a local first: after a failed request `_text` still names the block
      // that the destructor has to free.
      auto* grown = static_cast<char*>(_owner->poolRealloc(_text, capacity));
      if (!grown) return false;
      _text = grown;
      _capacity = capacity;
    }
    std::memcpy(_text + _length, text, n);
    _length += n;
    return true;
  }
  const char* text() const { return _text; }
  unsigned int length() const { return _length; }

 private:
  igObject* _owner;
  char* _text = nullptr;
  unsigned int _length = 0;
  unsigned int _capacity = 0;
};

// One line of the rule text: ';' ends the statement and drops the rest.
bool appendRuleLine(TextBuffer& buffer, const char* line, unsigned int length) {
  // The line buffer carries no terminating zero, so the search is bounded by the length. The
  // newline written in place of the semicolon matters to the parser, because it is what ends a
  // value in readValue.
  if (const void* semicolon = std::memchr(line, ';', length)) {
    length = static_cast<unsigned int>(static_cast<const char*>(semicolon) - line);
    if (!buffer.append(line, length) || !buffer.append("\n", 1)) return false;
  } else if (!buffer.append(line, length)) {
    return false;
  }
  return buffer.append("\n", 1);
}

// Splits the source into lines and passes each one to appendRuleLine. If the buffer cannot grow,
// reading stops and the lines gathered so far remain.
template <class Source>
void readRuleText(Source& source, TextBuffer& buffer) {
  // Characters beyond this size are dropped until the line ends, so an overlong line is cut short
  // and not continued as a second one.
  char line[igDriverDatabase::kMaxLineLength];
  unsigned int length = 0;
  for (;;) {
    const int c = source.get();
    if (c == -1) {
      // The last line may lack a line end; without this step its text would be lost.
      if (length > 0) appendRuleLine(buffer, line, length);
      return;
    }
    // A "\r\n" pair ends two lines, the second one empty. The parser skips it as white space.
    if (c == '\n' || c == '\r' || c == 0) {
      if (!appendRuleLine(buffer, line, length)) return;
      length = 0;
    } else if (length < sizeof line) {
      line[length++] = static_cast<char>(c);
    }
  }
}

// --- Tokenizer helpers -------------------------------------------------------------------------

bool isIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' || c == '\\' || c == '-';
}

bool isOperatorChar(char c) { return c == '=' || c == '<' || c == '>' || c == '!'; }

// The zero needs its own test because strchr also finds the terminator of its search string;
// without it a value would run past the end of the text.
bool isValueChar(char c) { return c != '\0' && !std::strchr("\r\n{};", c); }

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Comparing the lengths first demands a whole-word match: "OS" fits neither "OSX" nor "O".
// Keywords are case-sensitive, unlike the property values in compareValues.
bool spanIs(const char* text, unsigned int length, const char* word) {
  return std::strlen(word) == length && std::strncmp(text, word, length) == 0;
}

// --- Comparison --------------------------------------------------------------------------------

bool readInt(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 0);
  return end != text;
}

bool readFloat(const char* text, float& value) {
  char* end = nullptr;
  value = std::strtof(text, &end);
  return end != text;
}

// An operator outside the three cases answers false, so a condition carrying one never holds.
template <class T>
bool compareNumbers(T actual, T expected, int op) {
  switch (op) {
    case igDriverDatabase::OP_EQUAL:
      return actual == expected;
    case igDriverDatabase::OP_GREATER_EQUAL:
      return actual >= expected;
    case igDriverDatabase::OP_NOT_EQUAL:
      return actual != expected;
    default:
      return false;
  }
}

// Decides one condition by the kind of its property. Text ignores case. Where a number or bool is
// expected and either side cannot be read, the answer is false for every operator, so "!=" does
// not hold just because a value is malformed.
bool compareValues(Kind kind, const char* actual, const char* expected, int op) {
  switch (kind) {
    case Kind::kText:
      switch (op) {
        case igDriverDatabase::OP_EQUAL:
          return strcasecmp(actual, expected) == 0;
        case igDriverDatabase::OP_GREATER_EQUAL:
          // For text, ">=" means "starts with", not alphabetical order: an actual "MW1.0"
          // satisfies an expected "MW", but an actual "MW" does not satisfy "MW1.0".
          return strncasecmp(actual, expected, std::strlen(expected)) == 0;
        case igDriverDatabase::OP_NOT_EQUAL:
          return strcasecmp(actual, expected) != 0;
        default:
          return false;
      }
    case Kind::kInt: {
      long a = 0;
      long e = 0;
      return readInt(actual, a) && readInt(expected, e) && compareNumbers(a, e, op);
    }
    case Kind::kFloat: {
      float a = 0;
      float e = 0;
      return readFloat(actual, a) && readFloat(expected, e) && compareNumbers(a, e, op);
    }
    case Kind::kBool: {
      bool a = false;
      bool e = false;
      // Bools have no order, so ">=" is refused before either text is read.
      if (op == igDriverDatabase::OP_GREATER_EQUAL || !igReadBoolText(actual, a) || !igReadBoolText(expected, e))
        return false;
      return compareNumbers(a, e, op);
    }
  }
  return false;
}

}  // namespace

IG_FIELDS(igDriverDatabase) = {
    IG_FIELD(igObjectRefMetaField, _currentProperties).constructed(),
    IG_FIELD(igObjectRefMetaField, _subPropertyNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _subPropertyValues).constructed(),
    IG_FIELD(igObjectRefMetaField, _overrideSource),
    IG_FIELD(igIntMetaField, _overrideSourceSection).value(-1),
    IG_FIELD(igEnumMetaField, _overrideMode).finish([](igMetaField* field) {
      // The enum alone: the field keeps no default value.
      static_cast<igEnumMetaField*>(field)->_getMetaEnumFunction = &igDriverDatabase::getSectionOverrideModeMetaEnum;
    }),
    // The loading state means nothing in a file.
    IG_FIELD(igObjectRefMetaField, _databaseFile).transient(),
    IG_FIELD(igObjectRefMetaField, _databaseFileName).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _rawDatabase).constructed().transient(),
    IG_FIELD(igIntMetaField, _currentLine).transient(),
    IG_FIELD(igBoolMetaField, _verbose).transient(),
    IG_FIELD(igRawRefMetaField, _dbIndex).transient(),
};

IG_DEFINE_META(igDriverDatabase, igObject, .fields = &igDriverDatabase::_fields, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igDriverDatabase::getDriverPropertyTypeMetaEnum() {
  static igMetaEnum* made = nullptr;
  // Built on first use and kept for later calls; if creation gives null, the next call tries
  // again.
  if (!made) made = igMetaEnum::create("DRIVER_PROPERTY_TYPE", propertyTypeRows());
  return made;
}

igMetaEnum* igDriverDatabase::getOperatorMetaEnum() {
  static igMetaEnum* made = nullptr;
  if (!made) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(OP_EQUAL),
        IG_ENUMERATOR(OP_GREATER_EQUAL),
        IG_ENUMERATOR(OP_NOT_EQUAL),
        IG_ENUMERATOR(OP_NUM_OPERATORS),
    };
    made = igMetaEnum::create("OPERATOR", rows);
  }
  return made;
}

igMetaEnum* igDriverDatabase::getSectionOverrideModeMetaEnum() {
  static igMetaEnum* made = nullptr;
  if (!made) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(USE_DEFAULT_SECTION),
        IG_ENUMERATOR(IGNORE_SETTING),
    };
    made = igMetaEnum::create("SECTION_OVERRIDE_MODE", rows);
  }
  return made;
}

// --- Lifetime ------------------------------------------------------------------------------------

void igDriverDatabase::userInitialize(bool fromFile) {
  igObject::userInitialize(fromFile);
  const igCoreState* state = igCoreState::getInstance();
  if (igRegistry* core = state ? state->_registry : nullptr) {
    bool verbose = _verbose;
    core->getBoolValue(igRegistry::kCoreSection, "driverDatabaseVerbose", verbose, _verbose, true);
    _verbose = verbose;
  }
  if (_subPropertyNames && _subPropertyNames->getCount() < NUM_PROPERTY_TYPES)
    _subPropertyNames->setCount(NUM_PROPERTY_TYPES);
  if (_subPropertyValues && _subPropertyValues->getCount() < NUM_PROPERTY_TYPES)
    _subPropertyValues->setCount(NUM_PROPERTY_TYPES);
  if (!_currentProperties) return;
  if (_currentProperties->getCount() < NUM_PROPERTY_TYPES) _currentProperties->setCount(NUM_PROPERTY_TYPES);
  // Each empty slot gets a string object here because setProperty writes into existing objects
  // only; a slot left null would silently ignore every value set later.
  for (int type = 0; type < NUM_PROPERTY_TYPES; ++type) {
    if (_currentProperties->get(type)) continue;
    igStringObj* property = igStringObj::instantiateFromPool(getMemoryPool());
    _currentProperties->set(type, property);
    igObject::releaseIfSet(property);
  }
}

void igDriverDatabase::userRelease() {
  if (_rawDatabase) _rawDatabase->clear();
  igObject::userRelease();
}

// --- Properties ------------------------------------------------------------------------------

void igDriverDatabase::setProperty(int type, const char* text) {
  if (!isPropertyType(type) || !_currentProperties || type >= _currentProperties->getCount()) return;
  if (igStringObj* property = _currentProperties->getString(type)) property->set(text);
}

// Answers an empty text, not null, when the type or slot is missing. getSubProperty answers null
// instead, and holds treats both results as "unknown".
const char* igDriverDatabase::getProperty(int type) {
  if (!isPropertyType(type) || !_currentProperties || type >= _currentProperties->getCount()) return "";
  const igStringObj* property = _currentProperties->getString(type);
  return property ? property->getText() : "";
}

// Finds the name or value list of one property type. Readers pass false for `create`, so looking
// up a sub-property does not fill the table with empty lists; setSubProperty passes true and gets
// the list made on first use.
igStringRefList* igDriverDatabase::subPropertyList(igStringRefListList* lists, int type, bool create) {
  if (!isPropertyType(type) || !lists || type >= lists->getCount()) return nullptr;
  auto* list = static_cast<igStringRefList*>(lists->get(type));
  if (list || !create) return list;
  list = igStringRefList::instantiateFromPool(getMemoryPool());
  lists->set(type, list);
  igObject::releaseIfSet(list);
  return list;
}

// Names and values sit in two lists matched by index. A known name has its value replaced in
// place; a new one is appended to both lists.
void igDriverDatabase::setSubProperty(int type, const char* name, const char* value) {
  if (!name) return;
  igStringRefList* names = subPropertyList(_subPropertyNames, type, true);
  igStringRefList* values = subPropertyList(_subPropertyValues, type, true);
  if (!names || !values) return;
  const igStringRef pooledName = igPooledString(name);
  const igStringRef pooledValue = igPooledString(value);
  const int index = names->find(pooledName);
  if (index >= 0 && index < values->getCount()) {
    values->set(index, pooledValue);
    return;
  }
  // The two lists stay parallel: a name goes in only with its value.
  if (index >= 0 || values->getCount() != names->getCount()) return;
  if (values->append(pooledValue) != 0) return;
  // If the name cannot be added, the value just appended is taken off again. With two pairs
  // stored, the values go from 2 to 3 and back to 2, so later pairs still share an index.
  if (names->append(pooledName) != 0) values->setCount(values->getCount() - 1);
}

const char* igDriverDatabase::getSubProperty(int type, const char* name) {
  igStringRefList* names = subPropertyList(_subPropertyNames, type, false);
  igStringRefList* values = subPropertyList(_subPropertyValues, type, false);
  if (!name || !names || !values) return nullptr;
  const int index = names->find(igPooledString(name));
  return index >= 0 && index < values->getCount() ? values->get(index).getString() : nullptr;
}

// The fixed values go in first and the contexts run afterwards, so a context that sets the same
// property has the last word. A null list leaves just the three values.
void igDriverDatabase::fillProperties(igContextList* contexts) {
  setProperty(OS, "psp");
  setProperty(CPU_VENDOR, "mips");
  setProperty(CPU_TYPE, "psp");
  if (!contexts) return;
  for (int i = 0; i < contexts->getCount(); ++i)
    if (auto* context = static_cast<igContext*>(contexts->get(i))) context->fillDriverProperties(this);
}

// Supplies the five properties that fillProperties leaves unset itself. Like any setProperty call,
// these take effect only once userInitialize has made the slots.
void igSetConsoleDriverProperties(igDriverDatabase* database) {
  if (!database) return;
  database->setProperty(igDriverDatabase::PLATFORM, "psp");
  database->setProperty(igDriverDatabase::PLATFORM_VERSION, "1.0");
  database->setProperty(igDriverDatabase::VENDOR, "sony");
  database->setProperty(igDriverDatabase::CHIPSET, "psp");
  database->setProperty(igDriverDatabase::DRIVER, "MW1.0");
}

// --- Reading the rule text -------------------------------------------------------------------

template <class Source>
void igDriverDatabase::readLines(Source& source) {
  TextBuffer buffer(this);
  readRuleText(source, buffer);
  if (_rawDatabase) _rawDatabase->setText(buffer.text(), buffer.length());
}

// The name is merely recorded as the database's file name; nothing is opened. A null text fails
// before the stored name or rules are touched.
bool igDriverDatabase::loadFromText(const char* text, const char* name) {
  if (!text) return false;
  if (_databaseFileName) _databaseFileName->set(name);
  TextSource source(text);
  readLines(source);
  return true;
}

// Tries the bare name first, then the primary directory, then the secondary one, and stops at the
// first that opens. When none does, the earlier rule text and file name stay unchanged.
bool igDriverDatabase::load(const char* name, const char* directory) {
  const char* fileName = name && *name ? name : kDefaultFileName;
  igFile* file = igFile::instantiateFromPool(getMemoryPool());
  if (!file) return false;
  // The field holds the file while it is read.
  igObject::releaseIfSet(_databaseFile);
  _databaseFile = file;
  bool opened = file->openNamed(fileName, "r") != nullptr;
  if (!opened) {
    igFolder* folder = igFolder::instantiateFromPool(getMemoryPool());
    // Each attempt builds its own path object and releases it whether or not the file opened.
    // Without a folder or a path the attempt simply counts as not found.
    auto tryIn = [&](const char* folderName) {
      if (!folder) return false;
      folder->setFolderName(folderName);
      igStringObj* path = nullptr;
      folder->makePath(fileName, path);
      const bool found = path && file->openNamed(path->getText(), "r") != nullptr;
      igObject::releaseIfSet(path);
      return found;
    };
    const igCoreState* state = igCoreState::getInstance();
    // A directory given by the caller takes the place of the primary search directory; the two are
    // not both tried.
    const char* primary = directory && *directory ? directory : (state ? state->getPrimarySearchDirectory() : nullptr);
    if (primary && *primary) opened = tryIn(primary);
    // The secondary directory is tried even when empty, as the registry's loader does.
    if (!opened) opened = tryIn(state ? state->getSecondarySearchDirectory() : nullptr);
    igObject::releaseIfSet(folder);
  }
  if (opened) {
    if (_databaseFileName) _databaseFileName->set(file->getFileName());
    FileSource source(file);
    readLines(source);
    file->closeFile();
  }
  // The field and the local share one reference, so the field is cleared and the file released
  // once.
  _databaseFile = nullptr;
  file->release();
  return opened;
}

// --- Tokenizer -------------------------------------------------------------------------------

void igDriverDatabase::skipWhiteSpace() {
  while (isSpace(*_dbIndex)) {
    if (*_dbIndex == '\n') ++_currentLine;
    ++_dbIndex;
  }
}

// The span points into the rule text and is not terminated. It has to be copied, as the token
// setters do with its length, before that text is cleared.
bool igDriverDatabase::readIdentifier(Span& out) {
  skipWhiteSpace();
  const char* start = _dbIndex;
  while (isIdentifierChar(*_dbIndex)) ++_dbIndex;
  out = {start, static_cast<unsigned int>(_dbIndex - start)};
  return out.length > 0;
}

// Takes the whole run of operator characters before judging it, so "==" or "=>" is rejected
// instead of being read as "=" with something left over.
bool igDriverDatabase::readOperator(OPERATOR& out) {
  skipWhiteSpace();
  const char* start = _dbIndex;
  while (isOperatorChar(*_dbIndex)) ++_dbIndex;
  const auto length = static_cast<unsigned int>(_dbIndex - start);
  if (spanIs(start, length, "="))
    out = OP_EQUAL;
  else if (spanIs(start, length, ">="))
    out = OP_GREATER_EQUAL;
  else if (spanIs(start, length, "!="))
    out = OP_NOT_EQUAL;
  else
    return false;
  return true;
}

// A value runs to the line's end, a brace or a semicolon and may contain spaces; only trailing
// ones are trimmed. In "VENDOR = some name {" the value is "some name", and the brace is left for
// the caller.
bool igDriverDatabase::readValue(Span& out) {
  skipWhiteSpace();
  const char* start = _dbIndex;
  while (isValueChar(*_dbIndex)) ++_dbIndex;
  const char* end = _dbIndex;
  while (end > start && isSpace(end[-1])) --end;
  out = {start, static_cast<unsigned int>(end - start)};
  return out.length > 0;
}

// The name is optional, so its absence is a result of its own and leaves the cursor on the next
// character. An opening bracket with no name behind it is an error.
igDriverDatabase::NameState igDriverDatabase::readParenthesisedName(Span& out) {
  skipWhiteSpace();
  if (*_dbIndex != '(') return NameState::kAbsent;
  ++_dbIndex;
  if (!readIdentifier(out)) return NameState::kMalformed;
  // The closing character is taken on trust, but never the text's end.
  if (*_dbIndex) ++_dbIndex;
  return NameState::kPresent;
}

// Moves on only when the character matches, which lets callers probe for a closing brace and carry
// on reading if it is not there.
bool igDriverDatabase::readCharacter(char expected) {
  skipWhiteSpace();
  if (*_dbIndex != expected) return false;
  ++_dbIndex;
  return true;
}

// Null can mean a closing brace, an unknown word or a broken block. The caller tells them apart by
// what stands at the cursor.
Token* igDriverDatabase::readToken(int depth) {
  Span word;
  if (!readIdentifier(word)) return nullptr;
  if (spanIs(word.text, word.length, "SETTINGS")) return readSettings();
  for (const igMetaEnumRow& row : propertyTypeRows())
    if (isPropertyType(row.value) && spanIs(word.text, word.length, row.name)) return readCondition(row.value, depth);
  return nullptr;
}

// Reads "SETTINGS(name) { id = value ... }" and gives either the complete block or null, never a
// partial one. Each assignment needs its own line: "a = 1 b = 2" on a single line gives `a` the
// value "1 b = 2".
SettingsToken* igDriverDatabase::readSettings() {
  SettingsToken* settings = SettingsToken::instantiateFromPool(getMemoryPool());
  if (!settings) return nullptr;
  Span name;
  const NameState state = readParenthesisedName(name);
  if (state == NameState::kPresent) settings->_sectionName->setText(name.text, name.length);
  bool complete = state != NameState::kMalformed && readCharacter('{');
  while (complete && !readCharacter('}')) {
    Span id;
    Span value;
    OPERATOR op;
    // Every operator assigns.
    if (!*_dbIndex || !readIdentifier(id) || !readOperator(op) || !readValue(value)) {
      complete = false;
      break;
    }
    Assignment* assignment = Assignment::instantiateFromPool(getMemoryPool());
    if (!assignment) {
      complete = false;
      break;
    }
    assignment->_id->setText(id.text, id.length);
    assignment->_value->setText(value.text, value.length);
    settings->_assignments->append(assignment);
    // Once appended, the assignment belongs to the list, so the local reference is given up.
    // Releasing an incomplete block at the end then covers its assignments too.
    assignment->release();
  }
  if (complete) return settings;
  settings->release();
  return nullptr;
}

// Reads "PROPERTY(sub) op value { ... }" with nested conditions and settings inside the braces. As
// in readSettings, an unfinished condition is released with its children and null is returned.
PropertyToken* igDriverDatabase::readCondition(int type, int depth) {
  // The outermost condition has depth 0, so 64 levels are accepted and the next one fails the
  // parse. Settings blocks contain no tokens and need no such check.
  if (depth >= kMaxNestingDepth) return nullptr;
  PropertyToken* condition = PropertyToken::instantiateFromPool(getMemoryPool());
  if (!condition) return nullptr;
  condition->_propertyType = static_cast<DRIVER_PROPERTY_TYPE>(type);
  Span subType;
  Span value;
  const NameState state = readParenthesisedName(subType);
  if (state == NameState::kPresent) {
    condition->_subType = igStringObj::instantiateFromPool(getMemoryPool());
    if (condition->_subType) condition->_subType->setText(subType.text, subType.length);
  }
  // The order of the tests is the order of the text: each call consumes its part, and the first
  // failure stops the rest from reading. A bracketed name whose string object could not be made
  // also counts as failure.
  bool complete = state != NameState::kMalformed && (state == NameState::kAbsent || condition->_subType) &&
                  readOperator(condition->_operator) && readValue(value) && readCharacter('{');
  if (complete) {
    condition->_property->setText(value.text, value.length);
    // At the closing brace readToken finds no word and answers null without consuming it, which
    // ends the loop; the check below then takes the brace.
    while (Token* child = readToken(depth + 1)) {
      condition->_children->append(child);
      child->release();
    }
    complete = readCharacter('}');
  }
  if (complete) return condition;
  condition->release();
  return nullptr;
}

// True only when the text was read to its end. After an error the list keeps the top-level tokens
// completed before it. An empty or null text is complete and gives none.
bool igDriverDatabase::readTokens(const char* database, TokenList* list) {
  _currentLine = 1;
  _dbIndex = database ? database : "";
  for (;;) {
    skipWhiteSpace();
    if (!*_dbIndex) return true;
    Token* token = readToken(0);
    if (!token) return false;
    list->append(token);
    token->release();
  }
}

// The caller owns the returned list. A parse error is not reported here; the list is just shorter.
TokenList* igDriverDatabase::tokenize(const char* database) {
  TokenList* list = TokenList::instantiateFromPool(getMemoryPool());
  if (list) readTokens(database, list);
  return list;
}

// --- Evaluation ------------------------------------------------------------------------------

bool igDriverDatabase::holds(PropertyToken* condition) {
  const int type = condition->_propertyType;
  const char* actual = condition->_subType ? getSubProperty(type, condition->_subType->getText()) : getProperty(type);
  if (!actual || !*actual || !isPropertyType(type)) return false;
  const char* expected = condition->_property ? condition->_property->getText() : "";
  return compareValues(kindOf(type), actual, expected, condition->_operator);
}

// Chooses the section a settings block writes to. An unnamed block uses the default section, or is
// skipped under IGNORE_SETTING. A named block is first looked up in `_overrideSource`: if "gfx" is
// mapped to "low" there, its assignments go to "low". An unmapped name is skipped under
// IGNORE_SETTING and otherwise used as it stands.
int igDriverDatabase::sectionOf(SettingsToken* settings, igRegistry* registry, int defaultSection) {
  const char* name = settings->_sectionName ? settings->_sectionName->getText() : "";
  if (!*name) return _overrideMode == IGNORE_SETTING ? igRegistry::kNoSection : defaultSection;
  // Declared outside the lookup because `name` may point into this string until the section has
  // been found.
  igSmartPointer<igStringObj> mapped;
  if (_overrideSource) {
    if (_overrideSource->getStringValue(_overrideSourceSection, name, mapped, nullptr, false))
      name = mapped->getText();
    else if (_overrideMode == IGNORE_SETTING)
      return igRegistry::kNoSection;
  }
  return registry->getSectionHandle(name, true);
}

// Nested conditions act as "and", since children are visited only when their parent holds;
// siblings are independent of one another. Tokens are visited in text order, and the default
// section is handed down unchanged.
void igDriverDatabase::evaluate(Token* token, igRegistry* registry, int section) {
  if (!token || !registry) return;
  if (token->isOfType(SettingsToken::getClassMeta())) {
    auto* settings = static_cast<SettingsToken*>(token);
    const int target = sectionOf(settings, registry, section);
    if (target == igRegistry::kNoSection || !settings->_assignments) return;
    for (int i = 0; i < settings->_assignments->getCount(); ++i) {
      const Assignment* assignment = settings->_assignments->getAssignment(i);
      if (assignment && assignment->_id && assignment->_value)
        registry->setStringValue(target, assignment->_id->getText(), assignment->_value->getText());
    }
  } else if (token->isOfType(PropertyToken::getClassMeta())) {
    auto* condition = static_cast<PropertyToken*>(token);
    if (!holds(condition) || !condition->_children) return;
    for (int i = 0; i < condition->_children->getCount(); ++i)
      evaluate(condition->_children->getToken(i), registry, section);
  }
}

// Collects the assignments in a temporary registry and merges them in one step, so `overwrite`
// governs the whole result against the caller's values. If the text has an error, the tokens
// before it are still applied and the answer is false.
bool igDriverDatabase::apply(igRegistry* registry, int defaultSection, bool overwrite) {
  bool complete = false;
  igRegistry* settings = registry ? igRegistry::instantiateFromPool(getMemoryPool()) : nullptr;
  TokenList* tokens = settings ? TokenList::instantiateFromPool(getMemoryPool()) : nullptr;
  if (tokens) {
    complete = readTokens(_rawDatabase ? _rawDatabase->getText() : "", tokens);
    for (int i = 0; i < tokens->getCount(); ++i) evaluate(tokens->getToken(i), settings, defaultSection);
    registry->merge(settings, overwrite);
  }
  igObject::releaseIfSet(tokens);
  igObject::releaseIfSet(settings);
  // The cursor points into the raw text cleared on the next line, so it is dropped first. This
  // happens even when no registry was given.
  _dbIndex = nullptr;
  if (_rawDatabase) _rawDatabase->clear();
  return complete;
}

int igDriverDatabase::finishApply(igRegistry*) { return 1; }

}  // namespace Gap::Core
