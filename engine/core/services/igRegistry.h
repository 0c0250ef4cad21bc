// The engine's settings store: named sections of key/value pairs, all kept
// as text and parsed by the typed getters on every read. The core registry
// (the core state's) is read from the configuration text "corvane.ini";
// further registries serve included files and other owners.
//
// Sections have int handles, unique within a registry, given in creation
// order from 10 on. A section argument of 0 to 9 is not a handle but the
// index of a predefined name ("APPS", "AUDIO", "CORE", "DISPLAY", "GFX",
// "MATH", "MODULES", "SG", "TESTS", "UTILS"): it is turned into the handle
// of the section of that name, which is created when missing. -1 means no
// section. Section names compare without case; keys exactly, or without
// case when `_valueNameCaseSensitive` is false.
//
// Getters never report: a missing key or a text that does not parse yields
// the default, which addIfMissing also writes into the registry.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igFile;
class igMetaEnum;
class igRegistrySection;
class igRegistrySectionList;
class igRegistryValue;
class igRegistryValueList;
class igStringObj;
class igStringObjList;
class igStringRefList;

class igRegistry : public igObject {
  IG_DECLARE_META(igRegistry)

 public:
  static constexpr int kNoSection = -1;
  static constexpr int kPredefinedSectionCount = 10;
  // The predefined section "CORE", where the engine core reads its options.
  static constexpr int kCoreSection = 2;
  // The loader's line buffer: a logical line keeps at most 4,095 characters.
  static constexpr int kLineBufferSize = 4096;
  // Included files nest at most this deep.
  static constexpr int kMaxIncludeDepth = 12;
  // Include directives one text may trigger in all, its includes' included:
  // a few files that each include themselves several times would otherwise
  // multiply the work by the count at every level.
  static constexpr int kMaxIncludesPerText = 256;

  // A fresh registry starts empty. A registry read from a file keeps what
  // it read until it is resolved.
  void userInitialize(bool fromFile) override;
  // Rebuilds the live sections from the persistent form.
  void userResolve() override;

  // --- Sections ---------------------------------------------------------------
  // The handle of the section named so (without case); -1 when there is
  // none and create is false, else the new section's handle.
  int getSectionHandle(const char* name, bool create);
  // The section's name; null when there is no such section.
  const char* getSectionName(int section);
  // Values of the section that are not null.
  unsigned int getValueCount(int section);
  // The key object (shared, not a copy) of the n-th value that is not null;
  // false, and `key` untouched, when the section has fewer values.
  bool getValueByIndex(int section, int n, igSmartPointer<igStringObj>& key);
  // The value of the key (retained in `value`), or null. With create, a
  // missing key is added with an empty value, in the first null slot or at
  // the end. Answers 0.
  int findValue(igSmartPointer<igRegistryValue>& value, int section, const char* key, bool create);

  // --- Getters: (section, key, out, default, addIfMissing) -> found ----------
  // True when the key exists and its text parsed into `value`.
  bool getIntValue(int section, const char* key, int& value, int defaultValue, bool addIfMissing);
  bool getFloatValue(int section, const char* key, float& value, float defaultValue, bool addIfMissing);
  bool getBoolValue(int section, const char* key, bool& value, bool defaultValue, bool addIfMissing);
  // Found: the registry's own value object (changing it changes the
  // registry). Missing: a new string object with the default text, in the
  // registry's pool.
  bool getStringValue(int section, const char* key, igSmartPointer<igStringObj>& value, const char* defaultValue,
                      bool addIfMissing);
  // The pooled value text, or the pooled default when missing.
  bool getStringRefValue(int section, const char* key, igStringRef& value, const char* defaultValue,
                         bool addIfMissing);
  // Found: the list becomes the value's comma-separated items, each trimmed
  // (empty items kept). Missing: the list, which holds the default, is left
  // as it is; with addIfMissing its items are written joined by ",".
  bool getStringListValue(int section, const char* key, igStringRefList* list, bool addIfMissing);
  // An enumerator name of the enumeration, or a number ("0x" hexadecimal,
  // else decimal). Found whenever the key exists: a text that does not
  // parse leaves `value` as the caller set it.
  bool getEnumValue(int section, const char* key, int& value, igMetaEnum* enumeration, int defaultValue,
                    bool addIfMissing);
  // Blank-separated enumerator names whose values are OR-ed (unknown names
  // are skipped), or a number. Found whenever the key exists.
  bool getEnumFlagsValue(int section, const char* key, int& value, igMetaEnum* enumeration, int defaultValue,
                         bool addIfMissing);

  // --- Setters: false only when there is no such section ---------------------
  bool setIntValue(int section, const char* key, int value);
  bool setFloatValue(int section, const char* key, float value);
  bool setBoolValue(int section, const char* key, bool value);
  // Null empties the value.
  bool setStringValue(int section, const char* key, const char* value);

  // --- The whole registry -----------------------------------------------------
  // Releases every value and section and the persistent form.
  void clear();
  // Copies every value of the other registry in, section by section (matched
  // by name); without overwrite, keys this registry has keep their values.
  void merge(igRegistry* other, bool overwrite);
  // After a registry was read from a file: rebuilds the sections from
  // `_valueTable` and `_additionalSectionNames`, then drops both.
  void resolve();

  // --- Loading (text format: see igRegistryLoader.cpp) -----------------------
  // Opens the file through `_registryFile` (the name, default "corvane.ini";
  // then the directory, or the core's primary search directory, joined with
  // it; the core's secondary search directory joined with it; "../" and the
  // name), empties the registry, parses the file into it and closes it.
  // False, with the registry unchanged, when no try opened.
  bool load(const char* name, const char* directory);
  // Reads every line of the open file into the registry; without overwrite,
  // keys already present keep their values. A zero byte ends the text.
  void parse(igFile& file, bool overwrite);
  // Reads one logical line into the buffer (kLineBufferSize bytes, always
  // zero-terminated): continuations joined, comments and trailing blanks
  // removed. The counter counts physical lines. False at the end of the file
  // with nothing read.
  bool readLine(igFile& file, char* buffer, int& counter);
  // Handles one '#' line: an include directive merges the named file's
  // values in; any other '#' line is a comment.
  void include(igFile& file, const char* line, int lineNumber, bool overwrite);

  // Reflected fields, in registration order.
  // Persistent flat form of the values, present only in a registry read
  // back from a file.
  igRegistryValueList* _valueTable;
  // The file object through which load reads (made with the registry: the
  // platform's file class; the core start-up puts a memory file here).
  igFile* _registryFile;
  // Persistent names of the sections beyond the ten predefined ones.
  igStringObjList* _additionalSectionNames;
  bool _showQueries;
  bool _valueNameCaseSensitive;
  // The live sections, in creation order (made with the registry; not
  // written to files).
  igRegistrySectionList* _sectionList;

 private:
  // The section of a handle, or null.
  igRegistrySection* findSection(int handle);
  // The handle an argument stands for (creating a predefined section), or -1.
  int resolveSection(int section);
  // The value of the key in the section, or null.
  igRegistryValue* findExisting(int section, const char* key);
  bool sameKey(const char* a, const char* b) const;
  // Opens `_registryFile` on the first of the loader's tries that opens.
  bool openForLoad(const char* name, const char* directory);
};

static_assert(sizeof(igRegistry) == 28, "header and six fields");

}  // namespace Gap::Core
