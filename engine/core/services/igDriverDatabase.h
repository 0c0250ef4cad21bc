// The driver database: the running platform's identity as thirteen
// properties, and a rule text ("drivers.ini" by default) whose conditions on
// those properties enclose blocks of settings. Applying the rules merges the
// settings of every block whose conditions hold into a registry.
//
// The rule text (';' ends a statement; the rest of its line is a comment):
//
//   SETTINGS { key = value ... }              settings for the default section
//   SETTINGS (SECTION) { key = value ... }    settings for a named section
//   PROPERTY op value { rules ... }           rules that apply when it holds
//   PROPERTY (name) op value { rules ... }    the same on a sub-property
//
// PROPERTY is one of the property names below (exact case) and op one of
// "=", ">=" (text: starts with) and "!=". An unknown word or a syntax error
// ends the rules there: the rules before it still apply.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igContextList;
class igFile;
class igMetaEnum;
class igRegistry;
class igStringObj;
class igStringObjList;
class igStringRefList;
class igStringRefListList;
class Token;
class TokenList;
class PropertyToken;
class SettingsToken;

class igDriverDatabase : public igObject {
  IG_DECLARE_META(igDriverDatabase)

 public:
  // The names are also the keywords of the rule text.
  enum DRIVER_PROPERTY_TYPE : int {
    OS = 0,
    PLATFORM = 1,
    PLATFORM_VERSION = 2,
    VENDOR = 3,
    CHIPSET = 4,
    DRIVER = 5,
    CPU_VENDOR = 6,
    CPU_TYPE = 7,
    GFX_CAPABILITY = 8,
    USER_STRING = 9,
    USER_INT = 10,
    USER_FLOAT = 11,
    USER_BOOL = 12,
    NUM_PROPERTY_TYPES = 13,
  };
  enum OPERATOR : int {
    OP_EQUAL = 0,
    OP_GREATER_EQUAL = 1,
    OP_NOT_EQUAL = 2,
    OP_NUM_OPERATORS = 3,
  };
  // What a settings block does when its section is not mapped (see
  // `_overrideSource`).
  enum SECTION_OVERRIDE_MODE : int {
    USE_DEFAULT_SECTION = 0,
    IGNORE_SETTING = 1,
  };
  static igMetaEnum* getDriverPropertyTypeMetaEnum();
  static igMetaEnum* getOperatorMetaEnum();
  static igMetaEnum* getSectionOverrideModeMetaEnum();

  // The rule file read when load is given no name.
  static constexpr const char* kDefaultFileName = "drivers.ini";
  // Characters kept of one line of the rule text.
  static constexpr int kMaxLineLength = 4094;

  // Reads CORE "driverDatabaseVerbose" and makes the property slots.
  void userInitialize(bool fromFile) override;
  // Drops the rule text.
  void userRelease() override;

  // --- Properties ------------------------------------------------------------
  // Null empties the property. A type outside the properties is ignored.
  void setProperty(int type, const char* text);
  // Never null: "" when unset or for a type outside the properties.
  const char* getProperty(int type);
  // Sets (or replaces) the named value in the type's slot.
  void setSubProperty(int type, const char* name, const char* value);
  // The named value of the type's slot; null when absent.
  const char* getSubProperty(int type, const char* name);
  // The console's operating-system and processor properties, then each
  // context's own (in list order); the list may be null.
  void fillProperties(igContextList* contexts);

  // --- Rule text ---------------------------------------------------------------
  // Finds the rule file (the name, default "drivers.ini"; then the
  // directory, or the core's primary search directory, joined with it; then
  // the core's secondary search directory joined with it) and reads it.
  // False when no try opened.
  bool load(const char* name, const char* directory);
  // Reads a zero-terminated text as if it were the file `name`; false for a
  // null text.
  bool loadFromText(const char* text, const char* name);
  // Evaluates the rules read into a temporary registry and merges that into
  // `registry`; without overwrite, keys the registry has keep their values.
  // Settings without a section go to `defaultSection` (0-9: a predefined
  // section). Drops the rule text. True when the whole text was understood.
  bool apply(igRegistry* registry, int defaultSection, bool overwrite);
  // The rule tree of the text (the caller's reference); parsing stops at the
  // first token that cannot be read, and `_dbIndex` is left there.
  TokenList* tokenize(const char* database);
  // Evaluates one rule node into the registry.
  void evaluate(Token* token, igRegistry* registry, int section);
  // The graphics backend calls this after applying; nothing to finish here.
  int finishApply(igRegistry* registry);

  // Reflected fields, in registration order.
  igStringObjList* _currentProperties;
  igStringRefListList* _subPropertyNames;
  igStringRefListList* _subPropertyValues;
  // Maps the section names of the rule text (keys of its section
  // `_overrideSourceSection`) to other section names.
  igRegistry* _overrideSource;
  int _overrideSourceSection;
  SECTION_OVERRIDE_MODE _overrideMode;
  igFile* _databaseFile;
  igStringObj* _databaseFileName;
  // The rule text, comments removed, one line feed after each line.
  igStringObj* _rawDatabase;
  int _currentLine;
  bool _verbose;
  const char* _dbIndex;

 private:
  // A piece of the rule text.
  struct Span {
    const char* text = nullptr;
    unsigned int length = 0;
  };
  enum class NameState { kAbsent, kPresent, kMalformed };

  static bool isPropertyType(int type) { return type >= 0 && type < NUM_PROPERTY_TYPES; }
  // The slot list of the type, made when absent with `create`.
  igStringRefList* subPropertyList(igStringRefListList* lists, int type, bool create);
  // Replaces `_rawDatabase` with the lines of the source.
  template <class Source>
  void readLines(Source& source);

  // Tokenizer steps; each skips white space first.
  void skipWhiteSpace();
  bool readIdentifier(Span& out);
  bool readOperator(OPERATOR& out);
  bool readValue(Span& out);
  NameState readParenthesisedName(Span& out);
  bool readCharacter(char expected);
  // `depth`: the conditions enclosing the token.
  Token* readToken(int depth);
  SettingsToken* readSettings();
  PropertyToken* readCondition(int type, int depth);
  // Appends the tokens of the text to the list; true when it reached the
  // text's end.
  bool readTokens(const char* database, TokenList* list);

  bool holds(PropertyToken* condition);
  // The handle the block's settings go to, or -1 to skip them.
  int sectionOf(SettingsToken* settings, igRegistry* registry, int defaultSection);
};

static_assert(sizeof(igDriverDatabase) == 56, "header and twelve fields");

// The console's graphics driver identity (PLATFORM "psp", PLATFORM_VERSION
// "1.0", VENDOR "sony", CHIPSET "psp", DRIVER "MW1.0"): what the console's
// rendering context sets when asked to fill the database's properties.
void igSetConsoleDriverProperties(igDriverDatabase* database);

}  // namespace Gap::Core
