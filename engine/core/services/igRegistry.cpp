/*
 * Keeps named settings as text, grouped in sections, and converts them to and from int, float,
 * bool, string, list and enumeration values on request. A caller passes a section number and a
 * key; the number is first turned into the handle of a live section, then findValue searches that
 * section, and the getters and setters work on the string object it finds. Live sections hang off
 * _sectionList, while files carry a flat value table and a list of extra section names, which
 * resolve turns into sections after loading. Section numbers below kPredefinedSectionCount stand
 * for fixed names and are never handles themselves, so live handles start at that count.
 */
#include "engine/core/services/igRegistry.h"

#include <strings.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igRegistrySection.h"
#include "engine/core/services/igRegistrySectionList.h"
#include "engine/core/services/igRegistryValue.h"
#include "engine/core/services/igRegistryValueList.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// The position in this array is the number callers pass for a predefined section, so 2 means
// "CORE". resolve also creates the sections in this order, and the section positions stored in
// files count along it. Reordering or inserting names would thus shift both the callers' numbers
// and the meaning of saved files.
const char* const kPredefinedSectionNames[igRegistry::kPredefinedSectionCount] = {
    "APPS", "AUDIO", "CORE", "DISPLAY", "GFX", "MATH", "MODULES", "SG", "TESTS", "UTILS"};

// Enumerator names are read up to this many characters.
constexpr int kMaxEnumWord = 255;

// Turns a missing string object into an empty text, so callers can hand the result to string
// functions without a null test.
const char* textOf(const igStringObj* string) { return string ? string->getText() : ""; }

// Whether a field or list read from a file holds a string object; looked at
// as a plain object, since the file may have put any class there.
bool isStringObject(const void* object) {
  // Going through void* takes the address as it is, with no pointer adjustment, so this holds only
  // for objects whose igObject part lies at their start. dropUnlessObjectList relies on the same
  // layout.
  auto* base = static_cast<igObject*>(const_cast<void*>(object));
  return base && base->isOfType(igStringObj::_Meta);
}

// Checks a list field filled from a file. An object of another class gives up the field's
// reference and the field becomes null, so later code has to test just for null before using it as
// a list. A field that is already null stays as it is.
template <class List>
void dropUnlessObjectList(List*& list) {
  auto* base = static_cast<igObject*>(static_cast<void*>(list));
  if (!base || base->isOfType(igObjectList::_Meta)) return;
  base->release();
  list = nullptr;
}

// Stops at the first character that is not white space or at the terminating zero, so an empty or
// blank text gives a pointer to its end. The cast matters because isspace is undefined for
// negative char values.
const char* skipSpace(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  return text;
}

// A number as the enumeration readers take it: "0x" hexadecimal, else decimal.
bool parseEnumNumber(const char* text, int& value) {
  // "0x10" gives 16. Reading into an unsigned int first lets all 32 bits through, so "0xFFFFFFFF"
  // becomes -1 after the cast. The prefix is matched in lower case only.
  if (text[0] == '0' && text[1] == 'x') {
    unsigned int read;
    if (std::sscanf(text, "0x%x", &read) != 1) return false;
    value = static_cast<int>(read);
    return true;
  }
  // %d always reads decimal, so "010" gives 10 and not 8. Reading into a local keeps the caller's
  // value untouched when the text is no number.
  int read;
  if (std::sscanf(text, "%d", &read) != 1) return false;
  value = read;
  return true;
}

// Looks up the word at `text` (up to white space, at most kMaxEnumWord
// characters); answers the position after it.
const char* parseEnumWord(const char* text, const igMetaEnum* enumeration, int& value, bool& known) {
  // One place more than kMaxEnumWord, so the terminating zero fits even after 255 stored
  // characters.
  char word[kMaxEnumWord + 1];
  int n = 0;
  while (*text && !std::isspace(static_cast<unsigned char>(*text))) {
    // Characters beyond the limit are not stored, yet text still moves past them. Otherwise the
    // tail of an overlong word would be read as a further word by the flags loop.
    if (n < kMaxEnumWord) word[n++] = *text;
    ++text;
  }
  word[n] = '\0';
  // getValue answers 0 when it finds the name. Without an enumeration no word is known. Callers
  // should read value only when known is true, which is why they pass a local and not their own
  // output.
  known = enumeration && enumeration->getValue(word, &value) == 0;
  return text;
}

}  // namespace

IG_FIELDS(igRegistry) = {
    IG_FIELD(igObjectRefMetaField, _valueTable),
    // An open-file object means nothing outside this run.
    IG_FIELD(igObjectRefMetaField, _registryFile).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _additionalSectionNames),
    IG_FIELD(igBoolMetaField, _showQueries),
    IG_FIELD(igBoolMetaField, _valueNameCaseSensitive).value(true),
    // Files carry the flat form (`_valueTable`); the live sections are rebuilt
    // from it.
    IG_FIELD(igObjectRefMetaField, _sectionList).constructed().transient(),
};

IG_DEFINE_META(igRegistry, igObject, .fields = &igRegistry::_fields, .libraryGuard = &igCoreLibraryGuard)

void igRegistry::userInitialize(bool fromFile) {
  // The base class goes first. A registry made in memory then starts out empty, while clearing one
  // read from a file would throw away the value table and names that userResolve still needs.
  igObject::userInitialize(fromFile);
  // A registry read from a file keeps its persistent form for resolve.
  if (!fromFile) clear();
}

// The second half of loading: once the base class has resolved its part, the flat form from the
// file is turned into live sections.
void igRegistry::userResolve() {
  igObject::userResolve();
  resolve();
}

// --- Sections -----------------------------------------------------------------------------

igRegistrySection* igRegistry::findSection(int handle) {
  // Numbers in the predefined range are turned away at once, since no live section carries such a
  // handle. Callers holding one go through resolveSection first.
  if (handle < kPredefinedSectionCount || !_sectionList) return nullptr;
  for (int i = 0; i < _sectionList->getCount(); ++i) {
    auto* section = static_cast<igRegistrySection*>(_sectionList->get(i));
    if (section && section->_handle == handle) return section;
  }
  return nullptr;
}

// Maps what a caller passes to a live handle. A predefined number is looked up by name and its
// section is created if absent, so even a plain read such as getValueCount can add an empty
// section. Any other number must already be the handle of a live section, or the answer is
// kNoSection.
int igRegistry::resolveSection(int section) {
  if (section >= 0 && section < kPredefinedSectionCount)
    return getSectionHandle(kPredefinedSectionNames[section], true);
  return findSection(section) ? section : kNoSection;
}

// Finds a section by name without regard to case, whatever _valueNameCaseSensitive says, since
// that flag covers keys only. With create set, a missing section is added under a new handle. The
// answer is kNoSection for a null name, a missing list, a failed allocation or a failed append.
int igRegistry::getSectionHandle(const char* name, bool create) {
  if (!name || !_sectionList) return kNoSection;
  for (int i = 0; i < _sectionList->getCount(); ++i) {
    auto* section = static_cast<igRegistrySection*>(_sectionList->get(i));
    if (!section) break;
    const char* own = section->_name.getString();
    if (own && strcasecmp(own, name) == 0) return section->_handle;
  }
  if (!create) return kNoSection;
  // Starting one below the predefined count makes the first handle equal that count. With ten
  // predefined names, an empty registry hands out 10, then 11; if the live handles are 10 and 14,
  // the next is 15. Taking the largest plus one means a new handle can never equal a live one.
  int largest = kPredefinedSectionCount - 1;
  for (int i = 0; i < _sectionList->getCount(); ++i) {
    auto* section = static_cast<igRegistrySection*>(_sectionList->get(i));
    if (section && section->_handle > largest) largest = section->_handle;
  }
  // One more than INT_MAX would overflow a signed int, so no further section is made at that
  // point.
  if (largest == INT_MAX) return kNoSection;
  igRegistrySection* section = igRegistrySection::instantiateFromPool(getMemoryPool());
  if (!section) return kNoSection;
  section->_name = igPooledString(name);
  section->_handle = largest + 1;
  // The count is taken before appending, because growth of the list is the only sign used here
  // that the section was really added.
  const int before = _sectionList->getCount();
  _sectionList->append(section);
  // Gives up the reference from creation; from here on the list's reference keeps the section
  // alive.
  section->release();
  return _sectionList->getCount() > before ? largest + 1 : kNoSection;
}

// Answers null when the number leads to no section. The text belongs to the section's name, so the
// caller does not free it.
const char* igRegistry::getSectionName(int section) {
  igRegistrySection* found = findSection(resolveSection(section));
  return found ? found->_name.getString() : nullptr;
}

unsigned int igRegistry::getValueCount(int section) {
  igRegistrySection* found = findSection(resolveSection(section));
  if (!found) return 0;
  // Slots in a section can be null, so the values are counted one by one instead of taking the
  // section's slot count.
  unsigned int count = 0;
  for (int i = 0; i < found->getCount(); ++i)
    if (found->get(i)) ++count;
  return count;
}

// Takes n as a position among the filled slots, the same rule getValueCount uses, so n runs from 0
// up to that count less one. With slots A, null, B, n = 1 passes A, skips the gap and gives B's
// key. Positions may shift when a value is added, because findValue fills the first gap before it
// appends.
bool igRegistry::getValueByIndex(int section, int n, igSmartPointer<igStringObj>& key) {
  igRegistrySection* found = findSection(resolveSection(section));
  if (!found || n < 0) return false;
  for (int i = 0; i < found->getCount(); ++i) {
    igRegistryValue* value = found->getValue(i);
    if (!value) continue;
    if (n-- == 0) {
      key = value->_valueName;
      return true;
    }
  }
  return false;
}

// --- Values -------------------------------------------------------------------------------

bool igRegistry::sameKey(const char* a, const char* b) const {
  // Under the default, "Width" and "width" are two separate keys. With the flag off they are one,
  // and if both are already stored, findValue takes whichever comes first in the section.
  return _valueNameCaseSensitive ? std::strcmp(a, b) == 0 : strcasecmp(a, b) == 0;
}

// Looks a key up without creating it. A result that is not null has both its strings, because
// findValue passes over values lacking either, so the getters use _value without testing it. The
// pointer carries no reference of its own and should not be kept across changes to the section.
igRegistryValue* igRegistry::findExisting(int section, const char* key) {
  igSmartPointer<igRegistryValue> value;
  findValue(value, section, key, false);
  // The section holds it.
  return value.get();
}

// The shared lookup behind all getters and setters. The outcome is in value, null meaning not
// found or not made; the int result is 0 on every path and says nothing. When several values
// match, the first one in slot order wins.
int igRegistry::findValue(igSmartPointer<igRegistryValue>& value, int section, const char* key, bool create) {
  value = nullptr;
  if (!key) return 0;
  const int handle = resolveSection(section);
  igRegistrySection* found = findSection(handle);
  if (!found) return 0;
  // Remembers the first gap during the search, so a new value can go there without a second pass
  // and the section does not grow while it has holes.
  int firstNull = -1;
  for (int i = 0; i < found->getCount(); ++i) {
    igRegistryValue* candidate = found->getValue(i);
    if (!candidate) {
      if (firstNull < 0) firstNull = i;
      continue;
    }
    // A value without its strings (a damaged file) is no value.
    if (!candidate->_value || !candidate->_valueName) continue;
    if (sameKey(textOf(candidate->_valueName), key)) {
      value = candidate;
      return 0;
    }
  }
  if (!create) return 0;
  igSmartPointer<igRegistryValue> made;
  // adopt takes over the reference from creation, so a value that is dropped on one of the early
  // returns below is released along with made.
  made.adopt(igRegistryValue::instantiateFromPool(getMemoryPool()));
  if (!made || !made->_value || !made->_valueName) return 0;
  // Stores the resolved handle, not the predefined number the caller may have passed.
  made->_section = handle;
  made->_valueName->set(key);
  if (firstNull >= 0) {
    found->set(firstNull, made);
  } else {
    found->append(made);
    // Checks that the new value really is the last element, since append reports no failure here.
    // If it is not, value stays null and the setter that called answers false.
    if (found->getCount() == 0 || found->get(found->getCount() - 1) != made) return 0;
  }
  value = made;
  return 0;
}

// --- Getters ------------------------------------------------------------------------------

bool igRegistry::getIntValue(int section, const char* key, int& value, int defaultValue, bool addIfMissing) {
  // The same steps serve the int, float and bool getters. False means the default was handed out,
  // either because the key is missing or because its text did not convert. With addIfMissing the
  // default is stored in both cases, so text that did not convert is replaced by it.
  igRegistryValue* found = findExisting(section, key);
  if (found && found->_value->getInt(value)) return true;
  value = defaultValue;
  if (addIfMissing) setIntValue(section, key, defaultValue);
  return false;
}

bool igRegistry::getFloatValue(int section, const char* key, float& value, float defaultValue, bool addIfMissing) {
  igRegistryValue* found = findExisting(section, key);
  if (found && found->_value->getFloat(value)) return true;
  value = defaultValue;
  if (addIfMissing) setFloatValue(section, key, defaultValue);
  return false;
}

bool igRegistry::getBoolValue(int section, const char* key, bool& value, bool defaultValue, bool addIfMissing) {
  igRegistryValue* found = findExisting(section, key);
  if (found && found->_value->getBool(value)) return true;
  value = defaultValue;
  if (addIfMissing) setBoolValue(section, key, defaultValue);
  return false;
}

bool igRegistry::getStringValue(int section, const char* key, igSmartPointer<igStringObj>& value,
                                const char* defaultValue, bool addIfMissing) {
  if (igRegistryValue* found = findExisting(section, key)) {
    // Hands out the registry's own string object, not a copy. A change made through it changes the
    // stored setting, and a later set on the same key shows up in it.
    value = found->_value;
    return true;
  }
  // Here the caller gets a fresh string holding the default. It is separate from the one
  // setStringValue stores, so changing it leaves the registry alone.
  value.adopt(igStringObj::instantiateFromPool(getMemoryPool()));
  if (value) value->set(defaultValue);
  if (addIfMissing) setStringValue(section, key, defaultValue);
  return false;
}

bool igRegistry::getStringRefValue(int section, const char* key, igStringRef& value, const char* defaultValue,
                                   bool addIfMissing) {
  if (igRegistryValue* found = findExisting(section, key)) {
    // Unlike getStringValue, this gives a pooled string made from the current text, so the caller
    // holds no link to the stored object and does not see later changes.
    value = igPooledString(textOf(found->_value));
    return true;
  }
  value = igPooledString(defaultValue);
  if (addIfMissing) setStringValue(section, key, defaultValue);
  return false;
}

// The list serves both ways: if the key exists, it receives the stored items; if not, its contents
// on entry are the default and are left as they are. A null list turns the call into a test for
// whether the key exists, with nothing stored.
bool igRegistry::getStringListValue(int section, const char* key, igStringRefList* list, bool addIfMissing) {
  igRegistryValue* found = findExisting(section, key);
  if (!list) return found != nullptr;
  igSmartPointer<igStringObj> work;
  work.adopt(igStringObj::instantiateFromPool(getMemoryPool()));
  if (!work) return found != nullptr;
  auto* items = static_cast<igStringRef*>(list->getData());
  if (found) {
    found->_value->split(',', list);
    // The pointer is fetched again because split fills the list and may move its storage.
    items = static_cast<igStringRef*>(list->getData());
    for (int i = 0; i < list->getCount(); ++i) {
      work->set(items[i].getString());
      // Splitting happens at the commas alone, so a stored "a, b" gives "a" and " b"; trimming
      // then makes the second item "b".
      work->trim();
      items[i] = igPooledString(work->getText());
    }
    return true;
  }
  if (addIfMissing) {
    for (int i = 0; i < list->getCount(); ++i) {
      const char* item = items[i].getString();
      // The comma goes in before every item but the first, so items "a" and "b" are stored as
      // "a,b". A null item adds no text but still gets its comma, which keeps the positions of the
      // others.
      if (i > 0) work->insert(",", work->getLength(), 1);
      if (item) work->insert(item, work->getLength(), static_cast<unsigned int>(std::strlen(item)));
    }
    setStringValue(section, key, work->getText());
  }
  return false;
}

bool igRegistry::getEnumValue(int section, const char* key, int& value, igMetaEnum* enumeration, int defaultValue,
                              bool addIfMissing) {
  igRegistryValue* found = findExisting(section, key);
  if (!found) {
    value = defaultValue;
    if (addIfMissing) setIntValue(section, key, defaultValue);
    return false;
  }
  // The first character after white space decides how the text is read: a digit means a number, as
  // in "12" or "0x10", anything else a name to look up in the enumeration. Only the first word
  // counts here; getEnumFlagsValue reads them all.
  const char* text = skipSpace(textOf(found->_value));
  if (std::isdigit(static_cast<unsigned char>(*text))) {
    parseEnumNumber(text, value);
  } else {
    int named = 0;
    bool known;
    parseEnumWord(text, enumeration, named, known);
    if (known) value = named;
  }
  return true;
}

bool igRegistry::getEnumFlagsValue(int section, const char* key, int& value, igMetaEnum* enumeration, int defaultValue,
                                   bool addIfMissing) {
  igRegistryValue* found = findExisting(section, key);
  if (!found) {
    value = defaultValue;
    if (addIfMissing) setIntValue(section, key, defaultValue);
    return false;
  }
  // Starts from no flags, so names the enumeration lacks simply add nothing. If READ is 1 and
  // WRITE is 2, the text "READ WRITE" goes from 0 to 1 to 3.
  value = 0;
  const char* text = skipSpace(textOf(found->_value));
  if (std::isdigit(static_cast<unsigned char>(*text))) {
    // A leading number stands for the whole set of flags, and whatever follows it is ignored.
    parseEnumNumber(text, value);
    return true;
  }
  while (*text) {
    int named = 0;
    bool known;
    // Each pass starts on a character that is not white space, so parseEnumWord moves at least one
    // place forward and the loop is sure to end.
    text = skipSpace(parseEnumWord(text, enumeration, named, known));
    if (known) value |= named;
  }
  return true;
}

// --- Setters ------------------------------------------------------------------------------

bool igRegistry::setIntValue(int section, const char* key, int value) {
  igSmartPointer<igRegistryValue> found;
  findValue(found, section, key, true);
  if (!found) return false;
  found->_value->setInt(value, "%d");
  return true;
}

bool igRegistry::setFloatValue(int section, const char* key, float value) {
  igSmartPointer<igRegistryValue> found;
  findValue(found, section, key, true);
  if (!found) return false;
  found->_value->setFloat("%f", value);
  return true;
}

bool igRegistry::setBoolValue(int section, const char* key, bool value) {
  igSmartPointer<igRegistryValue> found;
  findValue(found, section, key, true);
  if (!found) return false;
  found->_value->setBool(value, false);
  return true;
}

bool igRegistry::setStringValue(int section, const char* key, const char* value) {
  igSmartPointer<igRegistryValue> found;
  findValue(found, section, key, true);
  if (!found) return false;
  found->_value->set(value);
  return true;
}

// --- The whole registry -------------------------------------------------------------------

void igRegistry::clear() {
  if (_sectionList) {
    for (int i = 0; i < _sectionList->getCount(); ++i)
      if (auto* section = static_cast<igRegistrySection*>(_sectionList->get(i))) section->clear();
    _sectionList->clear();
    _sectionList->setCapacity(0, _sectionList->getElementSize());
  }
  igObject::releaseIfSet(_additionalSectionNames);
  _additionalSectionNames = nullptr;
  igObject::releaseIfSet(_valueTable);
  _valueTable = nullptr;
}

// Copies the other registry's settings into this one as text. With overwrite off, keys already
// present here keep their value. Merging with null or with itself does nothing.
void igRegistry::merge(igRegistry* other, bool overwrite) {
  if (!other || other == this || !other->_sectionList) return;
  for (int i = 0; i < other->_sectionList->getCount(); ++i) {
    auto* section = static_cast<igRegistrySection*>(other->_sectionList->get(i));
    if (!section) continue;
    // Sections are matched by name because the same name can have different handles in the two
    // registries: "AUDIO" may be 10 there and 12 here. A section missing here is created, even if
    // it holds no values.
    const int handle = getSectionHandle(section->_name.getString(), true);
    if (handle == kNoSection) continue;
    for (int j = 0; j < section->getCount(); ++j) {
      igRegistryValue* value = section->getValue(j);
      if (!value) continue;
      const char* key = textOf(value->_valueName);
      // Keys are compared under this registry's case rule, not the other's.
      if (!overwrite && findExisting(handle, key)) continue;
      setStringValue(handle, key, textOf(value->_value));
    }
  }
}

void igRegistry::resolve() {
  // The persistent form comes from a file: its objects are checked, not trusted.
  dropUnlessObjectList(_valueTable);
  dropUnlessObjectList(_additionalSectionNames);
  if (_valueTable)
    for (const char* name : kPredefinedSectionNames) getSectionHandle(name, true);
  // The extra names follow the predefined ones, and each new name takes the next handle. In a
  // registry with no sections yet and ten predefined names, "APPS" gets 10, "UTILS" 19 and the
  // first new extra name 20, which is the order the stored positions count in.
  if (_additionalSectionNames) {
    for (int i = 0; i < _additionalSectionNames->getCount(); ++i) {
      igObject* name = _additionalSectionNames->get(i);
      if (isStringObject(name)) getSectionHandle(static_cast<igStringObj*>(name)->getText(), true);
    }
    // The live sections now carry the names, so the list from the file is no longer needed.
    _additionalSectionNames->release();
    _additionalSectionNames = nullptr;
  }
  if (!_valueTable) return;
  for (int i = 0; i < _valueTable->getCount(); ++i) {
    igObject* element = _valueTable->get(i);
    if (!element || !element->isOfType(igRegistryValue::_Meta)) continue;
    auto* value = static_cast<igRegistryValue*>(element);
    // A stored section is a position among the section names; one outside
    // them (a damaged file) names no section.
    if (!isStringObject(value->_valueName) || (value->_value && !isStringObject(value->_value)) ||
        value->_section < 0 || value->_section > INT_MAX - kPredefinedSectionCount)
      continue;
    // Turns the stored position into a live handle: 2 becomes 12 with ten predefined names, the
    // handle "CORE" received above. The upper limit in the test before keeps this sum within int.
    // A position with no section behind it is dropped by the lookup, a missing value is stored as
    // empty text, and when a key occurs twice the later entry wins.
    setStringValue(value->_section + kPredefinedSectionCount, textOf(value->_valueName), textOf(value->_value));
  }
  // With both persistent fields now null, a second call to resolve finds nothing to do and leaves
  // the live sections as they are.
  _valueTable->release();
  _valueTable = nullptr;
}

}  // namespace Gap::Core
